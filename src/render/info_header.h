// The layout of the info header band.
#pragma once

// The three value lines, and the contrast line below them when it is shown.
constexpr int INFO_VALUE_LINES = 3;
int InfoLineCount(bool showContrast);

// The band's height for a given step between its lines: the lines inside a
// sunken frame with a row of margin above and below them, and two rows in
// the face colour under the frame that part it from the picture.
int InfoHeaderHeight(int lineStep, int lineCount);
