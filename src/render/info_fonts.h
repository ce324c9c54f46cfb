// The two fonts of the info header. The label font also sets the line height.
#pragma once

constexpr const char* LABEL_FONT_FACE = "MS Sans Serif";
constexpr int LABEL_FONT_HEIGHT = 8;
constexpr const char* VALUE_FONT_FACE = "Courier";
constexpr int VALUE_FONT_HEIGHT = 10;
