#include "output/clipboard.h"

#include <cstring>

#include "foundation/draw_context.h"
#include "foundation/errors.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"

namespace {

constexpr DWORD CLIPBOARD_RETRY_MS = 10;

}  // namespace

ClipboardData::ClipboardData(UINT format, HANDLE handle)
    : format(format),
      bitmap(format == CF_BITMAP ? static_cast<HBITMAP>(handle) : nullptr),
      block(format == CF_BITMAP ? nullptr : static_cast<HGLOBAL>(handle)) {}

OpenClipboardScope::OpenClipboardScope(HWND owner) {
    DWORD start = GetTickCount();
    for (;;) {
        SetLastError(0);
        if (OpenClipboard(owner)) {
            return;
        }
        int code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        if (GetTickCount() - start >= CLIPBOARD_WAIT_MS) {
            // The system's "Access denied" says only that the clipboard is
            // open elsewhere, which the user can do something about.
            ThrowError(code == ERROR_ACCESS_DENIED ? ProgramError(STR_CLIPBOARD_IN_USE) : code);
        }
        // The holder is usually a clipboard viewer or another copy that lets
        // go within a few milliseconds. It may be waiting for this thread: a
        // program that empties the clipboard sends the owner
        // WM_DESTROYCLIPBOARD and waits for the answer while it holds the
        // clipboard open, so messages sent meanwhile are answered.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, CLIPBOARD_RETRY_MS, QS_SENDMESSAGE);
        MSG sent;
        PeekMessageA(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

OpenClipboardScope::~OpenClipboardScope() {
    CloseClipboard();
}

void PutOnClipboard(HWND owner, ClipboardData& data) {
    OpenClipboardScope open(owner);
    SetLastError(0);
    if (!EmptyClipboard()) {
        ThrowLastError();
    }
    SetLastError(0);
    if (SetClipboardData(data.Format(), data.Get()) == nullptr) {
        ThrowLastError();
    }
    data.Release();
}

void CopyTextToClipboard(HWND owner, const CountedString& text) {
    SetLastError(0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(text.Length()) + 1);
    ThrowIfNull(block);
    ClipboardData data(CF_TEXT, block);
    void* bytes = GlobalLock(block);
    ThrowIfNull(bytes);
    std::memcpy(bytes, text.Text(), static_cast<size_t>(text.Length()) + 1);
    GlobalUnlock(block);
    PutOnClipboard(owner, data);
}

void CopyPictureToClipboard(HWND owner, const OffscreenBitmap& picture, const RECT& area) {
    ClipboardData data(CF_BITMAP, picture.CopyBitmap(area));
    PlaySoundResource(IDW_SHUTTER);
    PutOnClipboard(owner, data);
}
