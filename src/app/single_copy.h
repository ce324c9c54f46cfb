// One copy of the program at a time. The copy that runs holds a named mutex
// from its start to its very end and keeps its process id where every copy
// can read it. A running copy has its main window (shown or not); a copy
// that is ending has none any more while it saves its options and shows a
// box about a failed save.
#pragma once

#include <windows.h>

#include "foundation/scoped_handles.h"

class SingleCopy {
public:
    // windowClass names the class of a running copy's main window.
    explicit SingleCopy(const char* windowClass);
    // Lets go of the mutex, so that a start waiting for this copy runs.
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // True once this copy may run. A running copy's window is brought to
    // the front and this copy must end (false); so is that of a copy that
    // is starting, once its window shows. While a copy is ending, this one
    // waits for it to end, bringing its box to the front meanwhile.
    bool WaitToRunAlone();

private:
    bool Acquire(DWORD timeoutMs);
    // The process that holds the mutex, 0 when none is known.
    DWORD HolderProcessId() const;
    volatile LONG* HolderRecord() const;

    const char* windowClass;
    ScopedKernelHandle mutex;
    bool owned;
    // The holder's process id, in memory that the copies share.
    ScopedKernelHandle holderMapping;
    ScopedMappedView holderView;
};
