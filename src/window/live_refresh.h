// When a live view whose pointer stands still is captured again, so that it
// follows what changes on the screen under the pointer (a video, an
// animation, a dialog that has just closed). No Win32 call.
#pragma once

#include <cstdint>

// Well inside the quarter second in which a change must show, and rare
// enough that a still view costs little.
constexpr std::uint32_t LIVE_REFRESH_MS = 100;

class LiveRefresh {
public:
    explicit LiveRefresh(std::uint32_t periodMs = LIVE_REFRESH_MS);

    // The live view was captured at now, a millisecond tick count that wraps.
    void Captured(std::uint32_t now);
    // A view not captured yet, or last captured a period or more before now.
    bool Due(std::uint32_t now) const;

private:
    std::uint32_t period;
    std::uint32_t capturedAt;
    bool captured;
};
