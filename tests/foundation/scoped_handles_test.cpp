// The scoped owners free what they hold when they go, and only that: a
// released handle stays alive, a replaced one goes at once, a moved one is
// freed once, by its new owner; a selected object goes back into its DC.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <windows.h>

#include "foundation/scoped_handles.h"
#include "test_support.h"

namespace {

// GetTempPathA ends the folder with a backslash, so the name is appended without a separator.
std::string InTempFolder(const std::string& name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return folder + name;
}

// A new file of that path, open for writing and shared with no one.
HANDLE CreateForWriting(const std::string& path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    // The share mode of 0 makes a second open or a delete fail until this handle closes.
    // CREATE_ALWAYS empties a file left over from an earlier run, so a fixed name can be used
    // again.
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
}

// Files that are gone again when their last handle closes.
HANDLE MakeScratchFile() {
    // A test holds two scratch files at once, and opening the same unshared path twice would fail,
    // so the counter gives each call its own name. The process id keeps test programs that run
    // side by side apart.
    static int made = 0;
    return CreateForWriting(InTempFolder("hueglass-scoped-" + std::to_string(GetCurrentProcessId()) + "-" +
                                         std::to_string(++made) + ".tmp"),
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
}

// Reading the flags succeeds only for an open handle. Windows may hand a closed value out again,
// so ask before anything else opens a handle.
bool HandleIsOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != 0;
}

// Each kind of owner with how to make a handle for it, whether the handle
// still stands for a live object, and how a test frees one it took back.
struct GdiBitmapCase {
    using Owner = ScopedGdiObject<HBITMAP>;
    static HBITMAP Make() { return CreateBitmap(2, 2, 1, 32, nullptr); }
    // GetObjectType returns 0 for a handle that GDI no longer knows, so a deleted bitmap fails the
    // comparison.
    static bool Alive(HBITMAP h) { return GetObjectType(h) == OBJ_BITMAP; }
    static void Free(HBITMAP h) { DeleteObject(h); }
};
struct CreatedDCCase {
    using Owner = ScopedCreatedDC;
    static HDC Make() { return CreateCompatibleDC(nullptr); }
    static bool Alive(HDC h) { return GetObjectType(h) == OBJ_MEMDC; }
    static void Free(HDC h) { DeleteDC(h); }
};
struct MenuCase {
    using Owner = ScopedMenu;
    static HMENU Make() { return CreatePopupMenu(); }
    static bool Alive(HMENU h) { return IsMenu(h) != FALSE; }
    static void Free(HMENU h) { DestroyMenu(h); }
};
struct KernelHandleCase {
    using Owner = ScopedKernelHandle;
    // A manual-reset event, not signalled. Nothing waits on it; it is just a cheap kernel object
    // to close.
    static HANDLE Make() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }
    static bool Alive(HANDLE h) { return HandleIsOpen(h); }
    static void Free(HANDLE h) { CloseHandle(h); }
};
struct FileCase {
    using Owner = ScopedFile;
    // Closing the handle also deletes the file, so these tests leave nothing on the disk.
    static HANDLE Make() { return MakeScratchFile(); }
    static bool Alive(HANDLE h) { return HandleIsOpen(h); }
    static void Free(HANDLE h) { CloseHandle(h); }
};
// Movable blocks, since only their handles tell whether they were freed.
struct GlobalMemoryCase {
    using Owner = ScopedGlobalMemory;
    static HGLOBAL Make() { return GlobalAlloc(GMEM_MOVEABLE, 64); }
    static bool Alive(HGLOBAL h) { return GlobalFlags(h) != GMEM_INVALID_HANDLE; }
    static void Free(HGLOBAL h) { GlobalFree(h); }
};
struct LocalMemoryCase {
    using Owner = ScopedLocalMemory;
    static HLOCAL Make() { return LocalAlloc(LMEM_MOVEABLE, 64); }
    static bool Alive(HLOCAL h) { return LocalFlags(h) != LMEM_INVALID_HANDLE; }
    static void Free(HLOCAL h) { LocalFree(h); }
};

// Views of a mapping of the paging file, whose handle closes at once: the
// view alone keeps the mapping.
struct MappedViewCase {
    using Owner = ScopedMappedView;
    static void* Make() {
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
        // A size of 0 maps the whole section, here 4096 bytes.
        void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
        CloseHandle(mapping);
        return view;
    }
    static bool Alive(void* h) {
        // VirtualQuery also succeeds for an address that is free, so its return value alone proves
        // nothing. The state and the type must show committed, mapped memory.
        MEMORY_BASIC_INFORMATION info = {};
        return VirtualQuery(h, &info, sizeof info) != 0 && info.State == MEM_COMMIT && info.Type == MEM_MAPPED;
    }
    static void Free(void* h) { UnmapViewOfFile(h); }
};

// Two live handles of the case's kind for each test.
template <typename Case>
class ScopedOwner : public testing::Test {
protected:
    using Owner = typename Case::Owner;
    using Handle = typename Owner::Handle;

    // Both handles must be seen alive here, or a later "not alive" would not prove that an owner
    // freed them.
    void SetUp() override {
        first = Case::Make();
        second = Case::Make();
        ASSERT_TRUE(Case::Alive(first));
        ASSERT_TRUE(Case::Alive(second));
    }

    // Plain handles, with no TearDown to free them: each typed test has to see to it that both are
    // freed by its end, through an owner or through Case::Free.
    Handle first;
    Handle second;
};

using OwnerCases = testing::Types<GdiBitmapCase, CreatedDCCase, MenuCase, KernelHandleCase, FileCase,
                                  GlobalMemoryCase, LocalMemoryCase, MappedViewCase>;
// Every TYPED_TEST below runs once for each case: three tests with eight kinds of owner make 24
// runs. A new kind needs only a case struct with Owner, Make, Alive and Free, and a place in
// OwnerCases.
TYPED_TEST_SUITE(ScopedOwner, OwnerCases);

TYPED_TEST(ScopedOwner, FreesWhatItHoldsWhenItGoesUnlessReleased) {
    {
        typename TestFixture::Owner kept(this->first);
        typename TestFixture::Owner freed(this->second);
        // Release returns the handle and empties the owner, so the end of the scope frees second
        // but not first.
        EXPECT_EQ(this->first, kept.Release());
        EXPECT_FALSE(kept.IsValid());
        EXPECT_TRUE(freed.IsValid());
        EXPECT_EQ(this->second, freed.Get());
    }
    EXPECT_TRUE(TypeParam::Alive(this->first)) << "released";
    EXPECT_FALSE(TypeParam::Alive(this->second));
    // After Release nothing else owns the handle, so the test frees it itself.
    TypeParam::Free(this->first);
}

TYPED_TEST(ScopedOwner, ResetFreesTheOldHandleAndKeepsTheNewOne) {
    typename TestFixture::Owner owner(this->first);
    // The owner must free first during this call, not at its own end, and must not free second
    // along with it.
    owner.Reset(this->second);
    EXPECT_FALSE(TypeParam::Alive(this->first));
    EXPECT_TRUE(TypeParam::Alive(this->second));
    EXPECT_EQ(this->second, owner.Get());
    // Without an argument, Reset frees the handle and leaves the owner empty.
    owner.Reset();
    EXPECT_FALSE(TypeParam::Alive(this->second));
    EXPECT_FALSE(owner.IsValid());
}

// The first handle passes from source to middle by move construction and on to target by move
// assignment. Each giver must end up empty, or its destructor would free a handle that target
// still holds.
TYPED_TEST(ScopedOwner, AMovedHandleIsFreedOnceByItsNewOwner) {
    {
        typename TestFixture::Owner target(this->second);
        {
            typename TestFixture::Owner source(this->first);
            typename TestFixture::Owner middle(std::move(source));
            EXPECT_FALSE(source.IsValid());
            // Target already owns second. The assignment has to free that before it takes first
            // over, or the handle would be lost.
            target = std::move(middle);
            EXPECT_FALSE(middle.IsValid());
            EXPECT_FALSE(TypeParam::Alive(this->second)) << "the handle the target held";
        }
        // The destructors of source and middle have run by now; only target may still hold the
        // handle.
        EXPECT_TRUE(TypeParam::Alive(this->first)) << "freed by an owner that had given it away";
        EXPECT_EQ(this->first, target.Get());
    }
    EXPECT_FALSE(TypeParam::Alive(this->first));
}

TEST(ScopedFileOwner, CloseReportsAndLetsTheFileGoWhileTheOwnerLasts) {
    const std::string path = InTempFolder("hueglass-scoped-close.tmp");
    ScopedFile file(CreateForWriting(path));
    ASSERT_TRUE(file.IsValid());
    // Copied before Close, because the owner forgets the value and the test still has to ask about
    // it.
    const HANDLE opened = file.Get();
    // The refused delete shows that the file is really open. The same call succeeds after Close,
    // while the owner is still in scope.
    EXPECT_FALSE(DeleteFileA(path.c_str())) << "open without sharing";
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(HandleIsOpen(opened));
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST(ScopedFileOwner, AFailedCreateFileHoldsNothing) {
    // CreateFileA does not create missing folders, so this open fails and the owner is given
    // INVALID_HANDLE_VALUE.
    ScopedFile file(CreateForWriting(InTempFolder("hueglass-no-such-folder\\file.tmp")));
    EXPECT_EQ(INVALID_HANDLE_VALUE, file.Get());
    EXPECT_FALSE(file.IsValid()) << "INVALID_HANDLE_VALUE, not null, is a file's none";
}

// A library that the test program does not load for anything else.
constexpr const char* SPARE_LIBRARY = "cabinet.dll";

TEST(ScopedLibraryOwner, FreesTheLibraryUnlessReleased) {
    // GetModuleHandleA does not add a reference, so asking does not keep the library loaded. Were
    // it loaded already, it would stay after the owner's FreeLibrary and the checks below would
    // fail.
    ASSERT_EQ(nullptr, GetModuleHandleA(SPARE_LIBRARY)) << "loaded already: its unloading cannot be seen";
    {
        ScopedLibrary library(LoadLibraryA(SPARE_LIBRARY));
        ASSERT_TRUE(library.IsValid());
        EXPECT_EQ(library.Get(), GetModuleHandleA(SPARE_LIBRARY));
    }
    EXPECT_EQ(nullptr, GetModuleHandleA(SPARE_LIBRARY));

    HMODULE kept = nullptr;
    {
        ScopedLibrary library(LoadLibraryA(SPARE_LIBRARY));
        kept = library.Release();
    }
    EXPECT_EQ(kept, GetModuleHandleA(SPARE_LIBRARY));
    // This gives up the one reference that LoadLibraryA added, which Release left to the test.
    FreeLibrary(kept);
    EXPECT_EQ(nullptr, GetModuleHandleA(SPARE_LIBRARY));
}

class ScopedSelectionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.IsValid());
        ASSERT_TRUE(first.IsValid());
        ASSERT_TRUE(second.IsValid());
        // The font that a new DC starts with, read before any test selects another; the tests
        // expect it back.
        own = GetCurrentObject(dc.Get(), OBJ_FONT);
        ASSERT_NE(nullptr, own);
    }
    HGDIOBJ Current() const { return GetCurrentObject(dc.Get(), OBJ_FONT); }

    static HFONT MakeFont(int height) {
        return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    }

    // Members are destroyed in reverse order, so both fonts go before the DC. A test must
    // therefore end with neither font selected.
    ScopedCreatedDC dc{CreateCompatibleDC(nullptr)};
    ScopedGdiObject<HFONT> first{MakeFont(11)};
    ScopedGdiObject<HFONT> second{MakeFont(17)};
    HGDIOBJ own = nullptr;
};

TEST_F(ScopedSelectionTest, TheDcsOwnObjectIsBackWhenTheScopeEnds) {
    {
        ScopedSelection selected(dc.Get(), first.Get());
        EXPECT_EQ(first.Get(), Current());
    }
    EXPECT_EQ(own, Current());
    // Taken out of its owner so that it is deleted just once, here. GetObjectType returning 0 then
    // shows that the font is really gone and not held by the DC.
    HFONT font = first.Release();
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(0u, GetObjectType(font));
}

TEST_F(ScopedSelectionTest, ALaterSelectKeepsTheDcsOwnObjectToGoBack) {
    {
        ScopedSelection selection;
        selection.Select(dc.Get(), first.Get());
        // This call replaces the first font, not the DC's own. If the selection remembered what
        // the latest call replaced, Restore would bring back the first font.
        selection.Select(dc.Get(), second.Get());
        EXPECT_EQ(second.Get(), Current());
        selection.Restore();
        EXPECT_EQ(own, Current()) << "the DC's own font, not the first selection";
        // Selected by hand after Restore, so that a second restore by the destructor would show as
        // a change of font.
        SelectObject(dc.Get(), first.Get());
    }
    EXPECT_EQ(first.Get(), Current()) << "nothing more goes back after Restore";
    // Frees the first font from the DC before the fixture deletes it.
    SelectObject(dc.Get(), own);
}

TEST(ScopedGetDCOwner, GivesBackTheDcItGotAndOneItWasGiven) {
    CachedDcWindow plain;
    ASSERT_NE(nullptr, plain.window);
    HDC got = nullptr;
    {
        // With a window alone the owner gets the DC itself; with a second argument, as further
        // down, it takes over a DC that the caller got.
        ScopedGetDC dc(plain.window);
        got = dc.Get();
        ASSERT_NE(nullptr, got);
    }
    // ReleaseDC returns 0 when it releases nothing, so a 0 here shows that the end of the scope
    // had already given the DC back.
    EXPECT_EQ(0, ReleaseDC(plain.window, got)) << "already given back";

    HDC whole = GetWindowDC(plain.window);
    ASSERT_NE(nullptr, whole);
    { ScopedGetDC dc(plain.window, whole); }
    EXPECT_EQ(0, ReleaseDC(plain.window, whole)) << "already given back";
}

TEST(ScopedPaintOwner, ValidatesTheWindowAndGivesItsDcBack) {
    CachedDcWindow plain;
    ASSERT_NE(nullptr, plain.window);
    // A hidden window has nothing to paint.
    ShowWindow(plain.window, SW_SHOWNOACTIVATE);
    // Marks the whole client area as needing paint, so there is something for the paint scope to
    // validate.
    InvalidateRect(plain.window, nullptr, FALSE);
    ASSERT_TRUE(GetUpdateRect(plain.window, nullptr, FALSE));
    HDC painted = nullptr;
    {
        ScopedPaint paint(plain.window);
        painted = paint.Get();
        ASSERT_NE(nullptr, painted);
        EXPECT_EQ(painted, paint.Info().hdc);
        // BeginPaint empties the update region, so the window is valid while the scope still
        // lasts.
        EXPECT_FALSE(GetUpdateRect(plain.window, nullptr, FALSE));
    }
    EXPECT_EQ(0, ReleaseDC(plain.window, painted)) << "EndPaint gave it back";
}

}  // namespace
