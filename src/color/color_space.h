// The colour space the values are written in, and the arithmetic round the
// system's conversion: the choice of the monitor's profile, what a profile's
// bytes say of themselves, the pass-through profile whose RGB is the CIE XYZ
// of the profile connection space, and Display P3 from that XYZ with CSS
// Color 4's published matrices. The conversion itself is the system's
// (render/color_conversion.cpp). No Win32 call here.
#pragma once

#include <string>
#include <vector>

#include "color/color_format.h"
#include "foundation/file_path.h"

// COLOR_SPACE: the device's own values, or converted to sRGB or Display P3.
enum ColorSpace {
    SPACE_AS_DISPLAYED = 0,
    SPACE_SRGB = 1,
    SPACE_DISPLAY_P3 = 2,
};

// "sRGB" or "Display P3"; empty for the device's values.
CountedString ColorSpaceName(int space);

// The stored value as a space: anything but 1 and 2 is the device's values.
int ColorSpaceOfStored(int stored);

// A sample's value in the chosen space: the 8-bit colour every format, copy
// and contrast uses, and the channels at the conversion's precision, 0 to 1.
struct SpaceValue {
    Color color = 0;
    double channels[3] = {0, 0, 0};
};

// The 8-bit value of 16-bit channels, and of 0-1 channels, rounded.
SpaceValue ValueFromWords(const unsigned short words[3]);
SpaceValue ValueFromChannels(const double channels[3]);
// A device value taken as it is.
SpaceValue ValueOfDevice(Color device);

// Display P3 (gamma-encoded, clipped to 0-1) from the XYZ of the profile
// connection space (D50, white Y = 1).
void DisplayP3FromXyzD50(const double xyz[3], double p3[3]);

// The CSS text of a Display P3 value: color(display-p3 0.9531 0.6890 0.3080).
CountedString FormatDisplayP3(const double channels[3]);

// The profile used for a monitor: the chosen file, when there is one, for
// every monitor; otherwise the system's.
FilePath ChooseMonitorProfile(const FilePath& chosenFile, const FilePath& systemProfile);

// What a profile's bytes say of it.
struct ProfileFacts {
    // An RGB display (or input, or colour space) profile whose size field
    // does not pass the end of the file.
    bool rgbDisplay = false;
    // The description tag (v2 text or v4 multi-localised, English first),
    // UTF-16; empty without one.
    std::u16string description;
};
ProfileFacts ReadProfileFacts(const std::vector<unsigned char>& bytes);

// A matrix-and-curves RGB profile with the XYZ axes for primaries and
// straight curves: its RGB is the connection space's XYZ, so that the system
// converts a device value to XYZ through it.
std::vector<unsigned char> XyzPassThroughProfile();

// The source named on the header's colour space line: at most maxUnits
// units, cut with an ellipsis.
std::u16string FitSourceName(const std::u16string& name, int maxUnits);
