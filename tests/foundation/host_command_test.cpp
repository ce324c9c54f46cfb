#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// The BMP tests read files back with ImageMagick through this bridge.
TEST(HostCommand, RunsAHostProgramAndReportsItsStatus) {
    std::string output;
    EXPECT_EQ(0, RunHostCommand("echo hello", output));
    EXPECT_EQ("hello\n", output);
    EXPECT_EQ(3, RunHostCommand("echo 'it''s' \"quoted\"; exit 3", output));
    EXPECT_EQ("its quoted\n", output);
}

}  // namespace
