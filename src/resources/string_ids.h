// Named ids of the string table entries, generated from string_table.inc.
#pragma once

enum StringId {
#define HG_STRING(name, id, text) name = id,
#include "resources/string_table.inc"
#undef HG_STRING
};
