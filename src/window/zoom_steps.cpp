#include "window/zoom_steps.h"

namespace {

constexpr int FACTORS[] = {1, 2, 4, 8, 16, 32};
constexpr int FACTOR_COUNT = sizeof FACTORS / sizeof FACTORS[0];

// The next factor above (up) or below a factor, itself at the ends.
int NextFactor(int factor, bool up) {
    if (up) {
        for (int f : FACTORS) {
            if (f > factor) return f;
        }
        return factor > FACTORS[FACTOR_COUNT - 1] ? factor : FACTORS[FACTOR_COUNT - 1];
    }
    for (int i = FACTOR_COUNT - 1; i >= 0; --i) {
        if (FACTORS[i] < factor) return FACTORS[i];
    }
    return factor < FACTORS[0] ? factor : FACTORS[0];
}

}  // namespace

int StepMagnification(int factor, int steps) {
    // More steps than factors reach an end all the same.
    if (steps > FACTOR_COUNT) steps = FACTOR_COUNT;
    if (steps < -FACTOR_COUNT) steps = -FACTOR_COUNT;
    for (; steps > 0; --steps) factor = NextFactor(factor, true);
    for (; steps < 0; ++steps) factor = NextFactor(factor, false);
    return factor;
}

int WheelNotches::Add(int delta) {
    if ((delta > 0 && pending < 0) || (delta < 0 && pending > 0)) {
        pending = 0;
    }
    // In 64 bits: a hostile delta near the int limits must not overflow.
    long long sum = static_cast<long long>(pending) + delta;
    long long notches = sum / WHEEL_NOTCH;
    pending = static_cast<int>(sum - notches * WHEEL_NOTCH);
    return static_cast<int>(notches);
}
