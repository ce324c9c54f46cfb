// The program's string table and version text. The Windows build reads the
// real resources; the native build reads the same table compiled in.
#pragma once

#include "foundation/counted_string.h"
#include "resources/string_ids.h"

// The string-table entry id, or the empty value when there is none.
CountedString LoadResourceString(int id);

// The program's own FileVersion into out (260 bytes); empty when unreadable.
void ReadFileVersion(char* out);
