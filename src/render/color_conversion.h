// The sample's value converted from the profile of the monitor it lies on to
// sRGB or Display P3 by the Windows colour system (mscms, loaded at the first
// conversion and kept). Each transform is made once per profile and space and
// kept until the displays change; a sample is converted only when it changed.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "color/color_space.h"
#include "foundation/counted_string.h"
#include "foundation/file_path.h"
#include "foundation/pixel_geometry.h"

class ColorSystem;

class ColorConversion {
public:
    ColorConversion();
    ~ColorConversion();
    ColorConversion(const ColorConversion&) = delete;
    ColorConversion& operator=(const ColorConversion&) = delete;

    // The device value of the pixel in space, from chosenProfile when it is
    // not empty, else from the profile the system associates with the
    // pixel's monitor; a monitor without one, or a profile that cannot be
    // used, is taken as sRGB.
    const SpaceValue& Convert(Color device, PixelPoint pixel, int space, const FilePath& chosenProfile);
    // The header's line of the last conversion: "sRGB from AdobeRGB (1998)".
    const CountedString& SourceLine() const { return sourceLine; }
    // The monitors or their profiles may have changed: everything is made
    // anew at the next conversion.
    void DisplaysChanged();
    // Throws, with the system's reason, when the file cannot be converted
    // from to space.
    void CheckProfile(const FilePath& file, int space);

private:
    struct Transform;
    const Transform& TransformFor(const FilePath& profile, int space);
    FilePath MonitorProfile(PixelPoint pixel);

    std::unique_ptr<ColorSystem> system;
    std::map<std::pair<FilePath, int>, std::unique_ptr<Transform>> transforms;
    std::map<void*, FilePath> monitorProfiles;
    // The last conversion's inputs and result.
    bool converted;
    Color lastDevice;
    int lastSpace;
    FilePath lastProfile;
    SpaceValue value;
    CountedString sourceLine;
};
