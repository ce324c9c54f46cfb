/*
 * Reads the program's own resources: string-table entries, and the FileVersion text of the running
 * executable. Neither function reports an error; a failed lookup gives empty text.
 */
#include "foundation/string_resources.h"

#include <cstring>
#include <vector>
#include <windows.h>

#include "foundation/app_handles.h"

CountedString LoadResourceString(int id) {
    char text[260];
    if (LoadStringA(GetAppInstance(), id, text, sizeof text) == 0) {
        text[0] = 0;
    }
    return CountedString(text);
}

void ReadFileVersion(char* out) {
    // Emptied first, so that each early return leaves the caller a valid empty string.
    out[0] = 0;
    char path[260];
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) {
        return;
    }
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) {
        return;
    }
    std::vector<char> block(size);
    if (GetFileVersionInfoA(path, 0, size, block.data())) {
        void* value = nullptr;
        UINT valueLength = 0;
        // On success value points into block, so the text must be copied out before block is
        // freed.
        if (VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &valueLength) &&
            value != nullptr) {
            // The length counts characters and may include the terminator;
            // never copy more than the caller's buffer holds.
            if (valueLength > 259) valueLength = 259;
            std::memcpy(out, value, valueLength);
            out[valueLength] = 0;
        }
    }
}
