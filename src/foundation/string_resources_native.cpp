// The native build has no resources: the same string table, compiled in.
#include "foundation/string_resources.h"

#include <algorithm>
#include <cstring>

#include "resources/resource_ids.h"

namespace {

struct Entry {
    int id;
    const char* text;
};

const Entry STRING_TABLE[] = {
#define HG_STRING(name, id, text) {id, text},
#include "resources/string_table.inc"
#undef HG_STRING
};

}  // namespace

CountedString LoadResourceString(int id) {
    for (const Entry& entry : STRING_TABLE) {
        if (entry.id == id) {
            // The platform call copies at most 259 characters.
            return CountedString().SetBytes(entry.text, static_cast<int>(std::min<size_t>(std::strlen(entry.text), 259)));
        }
    }
    return CountedString();
}

void ReadFileVersion(char* out) {
    std::strcpy(out, HUEGLASS_VERSION_TEXT);
}
