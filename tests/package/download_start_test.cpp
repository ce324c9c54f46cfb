// The download as a user unpacks it on a fresh Windows: the Hueglass.exe of
// the zip shows its window, ends by Exit with code 0 and writes its options
// where README.txt says, per user or, once a Hueglass.ini stands beside it,
// there alone. tests/package/package_test.py unpacks the zip into a fresh
// Wine prefix and names the folder in HUEGLASS_DOWNLOAD_FOLDER and the zip in
// HUEGLASS_DOWNLOAD_NAME; without them the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

#include "magnifier_harness.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Expanded(const char* text) {
    char expanded[MAX_PATH] = "";
    ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
    return expanded;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The FileVersion of a program file, as Explorer's properties show it.
std::string FileVersionOf(const std::string& path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    std::vector<char> block(size);
    void* value = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length)) {
        return "";
    }
    return static_cast<const char*>(value);
}

class Download : public testing::Test {
protected:
    void SetUp() override {
        folder = Environment("HUEGLASS_DOWNLOAD_FOLDER");
        if (folder.empty()) GTEST_SKIP() << "HUEGLASS_DOWNLOAD_FOLDER names no unpacked download";
        RemoveOptions();
    }
    void TearDown() override {
        if (!folder.empty()) RemoveOptions();
    }

    void RemoveOptions() {
        DeleteFileA(UserFile().c_str());
        DeleteFileA((UserFile() + ".new").c_str());
        RemoveDirectoryA(Expanded("%APPDATA%\\Hueglass").c_str());
        DeleteFileA(PortableFile().c_str());
    }

    // The two places README.txt names.
    std::string UserFile() const { return Expanded("%APPDATA%\\Hueglass\\Hueglass.ini"); }
    std::string PortableFile() const { return folder + "\\Hueglass.ini"; }
    std::string Exe() const { return folder + "\\Hueglass.exe"; }

    // Starts the program, waits for its window and ends it by File > Exit.
    void StartAndExit() {
        HueglassProcess process;
        ASSERT_TRUE(process.Start(Exe())) << Exe();
        // The first start in a fresh prefix sets up fonts and the like.
        HWND window = process.WaitForWindow(30000);
        ASSERT_NE(nullptr, window) << "no window appeared";
        EXPECT_TRUE(IsWindowVisible(window));
        PostMessageA(window, WM_COMMAND, CMD_EXIT, 0);
        EXPECT_EQ(0, process.WaitForExit(10000));
    }

    std::string folder;
};

TEST_F(Download, StartsAndKeepsItsOptionsPerUser) {
    StartAndExit();
    EXPECT_EQ("4", SettingsFileKeys(UserFile())["MAGNIFICATION"]) << UserFile();
    EXPECT_FALSE(Exists(PortableFile()));
}

TEST_F(Download, AHueglassIniBesideItMakesItPortable) {
    WriteWholeFile(PortableFile(), "");
    StartAndExit();
    EXPECT_EQ("4", SettingsFileKeys(PortableFile())["MAGNIFICATION"]);
    EXPECT_FALSE(Exists(UserFile()));
}

TEST_F(Download, NamedAfterTheVersionItShows) {
    std::string version = FileVersionOf(Exe());
    ASSERT_FALSE(version.empty());
    EXPECT_EQ("Hueglass-" + version + "-win32.zip", Environment("HUEGLASS_DOWNLOAD_NAME"));
}

}  // namespace
