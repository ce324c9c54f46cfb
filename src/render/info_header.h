// The layout of the info header band.
#pragma once

// The band's height for a given step between its lines and their number:
// the lines inside a sunken frame with a row of margin above and below them,
// and two rows in the face colour under the frame that part it from the
// picture.
// The band is never lower than its icons need; the lines then stand in the
// middle of it.
int InfoHeaderHeight(int lineStep, int lines);
// The first line's top in the band.
int InfoTextTop(int lineStep, int lines);
