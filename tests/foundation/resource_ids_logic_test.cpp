// Each text of the string table has an id of its own: a text that shares its
// id with another shows in the other's place, and the resource compiler does
// not say so.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "resources/string_ids.h"

namespace {

struct Named {
    const char* name;
    int id;
};

const Named STRINGS[] = {
#define HG_STRING(name, id, text) {#name, id},
#include "resources/string_table.inc"
#undef HG_STRING
};

}  // namespace

TEST(ResourceIds, EveryStringHasAnIdOfItsOwn) {
    std::map<int, std::string> seen;
    for (const Named& s : STRINGS) {
        auto placed = seen.emplace(s.id, s.name);
        EXPECT_TRUE(placed.second) << s.name << " has the id " << s.id << " of " << placed.first->second;
    }
}
