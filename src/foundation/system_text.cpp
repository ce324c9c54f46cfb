/*
 * Converts between the ANSI code page and UTF-16 with two calls each way, one to measure and one
 * to fill.
 */
#include "foundation/system_text.h"

#include <vector>
#include <windows.h>

std::wstring WideFromAnsi(const char* text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The count includes the terminator: 1 means empty text, 0 a failure, and both give an empty
    // string.
    if (n <= 1) {
        return std::wstring();
    }
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return std::wstring(wide.data());
}

CountedString AnsiFromWide(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) {
        return CountedString();
    }
    std::vector<char> ansi(static_cast<size_t>(n));
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), n, nullptr, nullptr);
    return CountedString(ansi.data());
}
