// Owners of Win32 handles for the length of a scope or of the object they are
// members of: each frees what it holds with the function that belongs to it,
// on every path, and none can be copied. Members are freed in the reverse
// order of their declaration, so an owner declared after another is freed
// first (a selection after its bitmap, a bitmap after its DC).
#pragma once

#include <windows.h>

// A handle and the one call that frees it. Kind names the handle type, the
// value that means "none" and the freeing call.
template <typename Kind>
class ScopedHandle {
public:
    using Handle = typename Kind::Handle;

    ScopedHandle() : handle(Kind::None()) {}
    explicit ScopedHandle(Handle handle) : handle(handle) {}
    ~ScopedHandle() { Free(handle); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle; }
    bool IsValid() const { return handle != Kind::None(); }
    // The caller owns the handle from now on.
    Handle Release() {
        Handle released = handle;
        handle = Kind::None();
        return released;
    }
    // Holds replacement and frees the old handle after, so that a new object
    // can take the old one's place (in a DC, say) before the old one goes.
    void Reset(Handle replacement = Kind::None()) {
        Handle old = handle;
        handle = replacement;
        Free(old);
    }

private:
    static void Free(Handle h) {
        if (h != Kind::None()) Kind::Free(h);
    }

    Handle handle;
};

namespace handle_kinds {

template <typename H>
struct NullIsNone {
    using Handle = H;
    static Handle None() { return nullptr; }
};

struct KernelObject : NullIsNone<HANDLE> {
    static void Free(HANDLE h) { CloseHandle(h); }
};
// CreateFile reports failure with INVALID_HANDLE_VALUE, not null.
struct File {
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static void Free(HANDLE h) { CloseHandle(h); }
};
struct GlobalMemory : NullIsNone<HGLOBAL> {
    static void Free(HGLOBAL h) { GlobalFree(h); }
};
struct LocalMemory : NullIsNone<HLOCAL> {
    static void Free(HLOCAL h) { LocalFree(h); }
};
// A view of a file mapping, from MapViewOfFile.
struct MappedView : NullIsNone<void*> {
    static void Free(void* view) { UnmapViewOfFile(view); }
};
struct Library : NullIsNone<HMODULE> {
    static void Free(HMODULE h) { FreeLibrary(h); }
};
struct Menu : NullIsNone<HMENU> {
    static void Free(HMENU h) { DestroyMenu(h); }
};
struct CreatedDC : NullIsNone<HDC> {
    static void Free(HDC h) { DeleteDC(h); }
};
template <typename H>
struct GdiObject : NullIsNone<H> {
    static void Free(H h) { DeleteObject(h); }
};

}  // namespace handle_kinds

// A kernel handle whose early close can fail and must be seen: Close()
// returns CloseHandle's result, and the owner holds nothing after it.
template <typename Kind>
class ClosableHandle : public ScopedHandle<Kind> {
public:
    using ScopedHandle<Kind>::ScopedHandle;
    BOOL Close() { return CloseHandle(this->Release()); }
};

// A mutex, event, file mapping, thread or process handle; null is none.
using ScopedKernelHandle = ClosableHandle<handle_kinds::KernelObject>;
// A file from CreateFile; INVALID_HANDLE_VALUE is none. Closed before the
// file is moved or deleted.
using ScopedFile = ClosableHandle<handle_kinds::File>;
using ScopedGlobalMemory = ScopedHandle<handle_kinds::GlobalMemory>;
using ScopedLocalMemory = ScopedHandle<handle_kinds::LocalMemory>;
using ScopedMappedView = ScopedHandle<handle_kinds::MappedView>;
using ScopedLibrary = ScopedHandle<handle_kinds::Library>;
using ScopedMenu = ScopedHandle<handle_kinds::Menu>;
// A DC made by CreateCompatibleDC or CreateDC. Whatever is still selected
// into it is deselected by DeleteDC, but a bitmap or font is only deleted by
// its own owner.
using ScopedCreatedDC = ScopedHandle<handle_kinds::CreatedDC>;
// An HBITMAP, HFONT, HPEN, HBRUSH or HRGN that this program made. It must
// not be selected into a DC any more when it goes: DeleteObject refuses one
// that is.
template <typename H>
using ScopedGdiObject = ScopedHandle<handle_kinds::GdiObject<H>>;

// A window's DC from GetDC or GetWindowDC, given back with ReleaseDC.
class ScopedGetDC {
public:
    // GetDC(window); a null window stands for the screen.
    explicit ScopedGetDC(HWND window) : window(window), dc(GetDC(window)) {}
    // A DC already got for window, e.g. from GetWindowDC.
    ScopedGetDC(HWND window, HDC dc) : window(window), dc(dc) {}
    ~ScopedGetDC() {
        if (dc != nullptr) ReleaseDC(window, dc);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;

    HDC Get() const { return dc; }

private:
    HWND window;
    HDC dc;
};

// An object selected into a DC, with the DC's own object of that type put
// back when the scope ends, so that either can then be deleted.
class ScopedSelection {
public:
    ScopedSelection() : dc(nullptr), previous(nullptr) {}
    ScopedSelection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    ~ScopedSelection() { Restore(); }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

    // Selects object into dc. Only the first object taken out is kept to go
    // back: a later one is this owner's own earlier selection.
    void Select(HDC into, HGDIOBJ object) {
        HGDIOBJ old = SelectObject(into, object);
        if (previous == nullptr) {
            dc = into;
            previous = old;
        }
    }
    // Puts the DC's own object back now.
    void Restore() {
        if (previous != nullptr) SelectObject(dc, previous);
        previous = nullptr;
    }

private:
    HDC dc;
    HGDIOBJ previous;
};

// BeginPaint and EndPaint around a WM_PAINT's drawing.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND window) : window(window), dc(BeginPaint(window, &paint)) {}
    ~ScopedPaint() { EndPaint(window, &paint); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;

    HDC Get() const { return dc; }
    const PAINTSTRUCT& Info() const { return paint; }

private:
    HWND window;
    PAINTSTRUCT paint;
    HDC dc;
};
