#include "window/live_refresh.h"

LiveRefresh::LiveRefresh(std::uint32_t periodMs) : period(periodMs), capturedAt(0), captured(false) {}

void LiveRefresh::Captured(std::uint32_t now) {
    capturedAt = now;
    captured = true;
}

bool LiveRefresh::Due(std::uint32_t now) const {
    // Unsigned difference: right across the wrap of the tick count.
    return !captured || now - capturedAt >= period;
}
