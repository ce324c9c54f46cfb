// The colours as people with a colour-vision deficiency see them, for the
// magnified view: each pixel decoded to linear RGB with sRGB's transfer
// function, multiplied by a 3x3 matrix (for tritanopia one of two, by the side
// of the plane that separates Brettel's half-planes), clamped to [0, 1] and
// encoded back. The decode is a 256-entry table, the encode a table of 4096
// steps with one comparison that makes its rounding exact; the arithmetic is
// in 24-bit fixed point. No Win32 call.
#pragma once

#include <cstdint>
#include <memory>

enum class Deficiency { Normal = 0, Protanopia = 1, Deuteranopia = 2, Tritanopia = 3, Achromatopsia = 4 };

// What to simulate; severity in percent, used by the first three deficiencies.
struct VisionChoice {
    Deficiency deficiency = Deficiency::Normal;
    int severity = 100;
};

inline bool operator==(const VisionChoice& a, const VisionChoice& b) {
    return a.deficiency == b.deficiency && a.severity == b.severity;
}
inline bool operator!=(const VisionChoice& a, const VisionChoice& b) {
    return !(a == b);
}

// Severity steps of the menu; whether a deficiency has a severity at all.
constexpr int SEVERITY_STEP = 10;
constexpr bool HasSeverity(Deficiency d) {
    return d == Deficiency::Protanopia || d == Deficiency::Deuteranopia || d == Deficiency::Tritanopia;
}

class VisionSimulation {
public:
    // Normal vision: no transform.
    VisionSimulation();
    explicit VisionSimulation(VisionChoice choice);

    // False for normal vision and severity 0, which leave every pixel as it is.
    bool Active() const { return active; }
    const VisionChoice& Choice() const { return choice; }

    // A 0x00RRGGBB pixel.
    std::uint32_t Pixel(std::uint32_t pixel) const;
    // The same through a cache of the pixels met before: the view shows the
    // same screen pixels update after update.
    std::uint32_t CachedPixel(std::uint32_t pixel) const;
    // A colour value 0x00BBGGRR.
    std::uint32_t Color(std::uint32_t color) const;
    // count pixels from in to out (which may be in), through the cache.
    void Pixels(const std::uint32_t* in, std::uint32_t* out, int count) const;

private:
    VisionChoice choice;
    bool active;
    bool twoPlanes;
    // Row-major, linear RGB to linear RGB, in units of 2^-24 (computed in
    // double precision); for tritanopia the first for the side where
    // separator . rgb >= 0, the second for the other.
    std::int32_t fixedMatrix[2][9];
    std::int32_t fixedSeparator[3];
    // Direct-mapped by a hash of the pixel: each entry the pixel (or
    // NO_PIXEL) in the high half, its simulation in the low half. Made with
    // the first pixel it is asked for.
    mutable std::unique_ptr<std::uint64_t[]> cache;
};
