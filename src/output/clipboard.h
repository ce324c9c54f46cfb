// Handing data to the system clipboard.
#pragma once

#include <windows.h>

#include "foundation/counted_string.h"
#include "foundation/offscreen_bitmap.h"
#include "foundation/scoped_handles.h"

// How long a copy waits for a clipboard that another program holds open.
constexpr DWORD CLIPBOARD_WAIT_MS = 250;

// A memory block (CF_TEXT) or bitmap (CF_BITMAP) on its way to the clipboard.
// It is freed with the wrapper unless the clipboard took it.
class ClipboardData {
public:
    ClipboardData(UINT format, HANDLE handle);
    ClipboardData(const ClipboardData&) = delete;
    ClipboardData& operator=(const ClipboardData&) = delete;

    UINT Format() const { return format; }
    HANDLE Get() const { return format == CF_BITMAP ? HANDLE(bitmap.Get()) : HANDLE(block.Get()); }
    // The clipboard owns the handle from now on.
    void Release() {
        bitmap.Release();
        block.Release();
    }

private:
    UINT format;
    // One of the two holds the handle, as the format says.
    ScopedGdiObject<HBITMAP> bitmap;
    ScopedGlobalMemory block;
};

// The clipboard opened for owner, waiting up to CLIPBOARD_WAIT_MS while
// another program or thread holds it; closed again by the destructor.
// Throws CException when it cannot be opened: still held after the wait,
// ProgramError(STR_CLIPBOARD_IN_USE), which says so in those words.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner);
    ~OpenClipboardScope();
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

// Replaces the clipboard's contents with data, owned by owner. Throws
// CException on any failure; data then still owns (and frees) its handle.
void PutOnClipboard(HWND owner, ClipboardData& data);

// Copy Values and Copy Contrast: text as CF_TEXT. Throws CException.
void CopyTextToClipboard(HWND owner, const CountedString& text);
// Copy Image: area of picture (in its bounds' coordinates) as a bitmap, with
// the shutter sound once the bitmap is made. Throws CException.
void CopyPictureToClipboard(HWND owner, const OffscreenBitmap& picture, const RECT& area);
