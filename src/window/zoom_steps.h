// Zooming by steps: the wheel's notches, partial deltas added up, and the
// factor one or more steps in or out. No Win32 call.
#pragma once

// One notch of a standard wheel, the platform's WHEEL_DELTA.
constexpr int WHEEL_NOTCH = 120;

// The factor steps away from factor along 1, 2, 4, 8, 16, 32: positive
// steps zoom in, negative ones out, stopping at either end. A factor that is
// none of the six (a hand-edited 3) takes the next one in that direction as
// its first step.
int StepMagnification(int factor, int steps);

// The wheel's deltas added up into whole notches. Fine-grained wheels and
// touch pads send parts of a notch; a part left over is kept for the next
// delta in the same direction and dropped when the direction turns, so that
// a turn is never swallowed by what the other way left.
class WheelNotches {
public:
    // The whole notches the delta completes (negative towards the user).
    int Add(int delta);

private:
    int pending = 0;
};
