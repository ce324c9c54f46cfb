#include "app/single_copy.h"

namespace {

// Two copies started at the same moment cannot both pass the window test
// before either window exists: only one holds this.
constexpr const char* SINGLE_COPY_MUTEX = "Hueglass.SingleCopy";
constexpr const char* HOLDER_RECORD = "Hueglass.SingleCopy.Holder";
constexpr DWORD WAIT_POLL_MS = 20;

// The other copy may not be answering (stopped in a debugger, busy): the
// asynchronous show never waits for it.
void BringToFront(HWND window) {
    ShowWindowAsync(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchVisibleWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The topmost visible top-level window of a process, or null.
HWND VisibleWindowOf(DWORD processId) {
    WindowSearch search = {processId, nullptr};
    if (processId != 0) {
        EnumWindows(MatchVisibleWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

}  // namespace

SingleCopy::SingleCopy(const char* windowClass)
    : windowClass(windowClass),
      mutex(CreateMutexA(nullptr, FALSE, SINGLE_COPY_MUTEX)),
      owned(false),
      holderMapping(
          CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), HOLDER_RECORD)) {
    if (holderMapping.IsValid()) {
        holderView.Reset(MapViewOfFile(holderMapping.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
    }
}

SingleCopy::~SingleCopy() {
    if (owned) {
        // Cleared first: until the next holder writes its own, a waiting
        // start finds no process there.
        if (volatile LONG* record = HolderRecord()) {
            InterlockedExchange(record, 0);
        }
        ReleaseMutex(mutex.Get());
    }
}

bool SingleCopy::WaitToRunAlone() {
    // A running copy has its window, shown or hidden: it comes to the front
    // even while it is not answering.
    if (HWND running = FindWindowA(windowClass, nullptr)) {
        BringToFront(running);
        return false;
    }
    HWND boxInFront = nullptr;
    for (;;) {
        if (Acquire(WAIT_POLL_MS)) {
            return true;
        }
        // A copy that is starting holds the mutex before its window shows.
        HWND running = FindWindowA(windowClass, nullptr);
        if (running != nullptr && IsWindowVisible(running)) {
            BringToFront(running);
            return false;
        }
        // One that is ending has no window but may show a box: in front
        // once, so that the user sees what holds this start up.
        HWND box = VisibleWindowOf(HolderProcessId());
        if (box != nullptr && box != boxInFront) {
            BringToFront(box);
            boxInFront = box;
        }
    }
}

// A copy that ended without letting go (abandoned) counts as gone. Without
// a mutex only the window test guards.
bool SingleCopy::Acquire(DWORD timeoutMs) {
    if (!mutex.IsValid()) {
        return true;
    }
    DWORD result = WaitForSingleObject(mutex.Get(), timeoutMs);
    owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    if (owned) {
        if (volatile LONG* record = HolderRecord()) {
            InterlockedExchange(record, static_cast<LONG>(GetCurrentProcessId()));
        }
    }
    return owned;
}

DWORD SingleCopy::HolderProcessId() const {
    volatile LONG* record = HolderRecord();
    return record != nullptr ? static_cast<DWORD>(InterlockedCompareExchange(record, 0, 0)) : 0;
}

volatile LONG* SingleCopy::HolderRecord() const {
    return static_cast<volatile LONG*>(holderView.Get());
}
