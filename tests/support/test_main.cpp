// The test programs' entry: the program's own resources are in each test
// program, so the module instance is set as WinMain would set it.
#include <gtest/gtest.h>
#include <windows.h>

#include "foundation/app_handles.h"

int main(int argc, char** argv) {
    SetAppInstance(GetModuleHandleA(nullptr));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
