#include "render/vision_simulation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

struct Matrix3 {
    double m[9];
};

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                r.m[i * 3 + j] += a.m[i * 3 + k] * b.m[k * 3 + j];
            }
        }
    }
    return r;
}

Matrix3 Inverse(const Matrix3& a) {
    const double* m = a.m;
    const double c0 = m[4] * m[8] - m[5] * m[7];
    const double c1 = m[5] * m[6] - m[3] * m[8];
    const double c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    return Matrix3{{c0 / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
                    c1 / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                    c2 / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det}};
}

void Apply(const Matrix3& a, const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = a.m[i * 3] * v[0] + a.m[i * 3 + 1] * v[1] + a.m[i * 3 + 2] * v[2];
    }
}

// Linear sRGB to CIE XYZ, from the chromaticities of ITU-R BT.709 (which
// sRGB, IEC 61966-2-1, shares) and the D65 white: each primary's XYZ scaled
// so that the three add up to the white with Y = 1.
Matrix3 XyzFromLinearRgb() {
    const double x[3] = {0.64, 0.30, 0.15};
    const double y[3] = {0.33, 0.60, 0.06};
    const double wx = 0.3127;
    const double wy = 0.3290;
    Matrix3 primaries = {};
    for (int c = 0; c < 3; ++c) {
        primaries.m[c] = x[c] / y[c];
        primaries.m[3 + c] = 1.0;
        primaries.m[6 + c] = (1.0 - x[c] - y[c]) / y[c];
    }
    const double white[3] = {wx / wy, 1.0, (1.0 - wx - wy) / wy};
    double scale[3];
    Apply(Inverse(primaries), white, scale);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            primaries.m[r * 3 + c] *= scale[c];
        }
    }
    return primaries;
}

// Cone excitations from XYZ: the Smith and Pokorny (1975) fundamentals as
// Viénot, Brettel and Mollon (1999), "Digital video colourmaps for checking
// the legibility of displays by dichromats", Color Res. Appl. 24(4), print
// them (L + M = Y).
constexpr Matrix3 LMS_FROM_XYZ = {{0.15514, 0.54312, -0.03286, -0.15514, 0.45684, 0.03286, 0.0, 0.0, 0.00801}};

// CIE 1931 2-degree colour matching functions at the two wavelengths that
// Brettel, Viénot and Mollon (1997), "Computerized simulation of color
// appearance for dichromats", JOSA A 14(10), take as the tritanope's anchors.
constexpr double XYZ_485NM[3] = {0.05795, 0.16930, 0.61620};
constexpr double XYZ_660NM[3] = {0.16490, 0.06100, 0.00000};

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", IEEE TVCG 15(6): their published
// matrices on linear RGB for severity 0.1 to 1.0 in steps of 0.1 (severity 0
// is the identity), row-major, as printed in the paper's table.
constexpr Matrix3 MACHADO[3][10] = {
    // Protanomaly
    {{{0.856167, 0.182038, -0.038205, 0.029342, 0.955115, 0.015544, -0.002880, -0.001563, 1.004443}},
     {{0.734766, 0.334872, -0.069637, 0.051840, 0.919198, 0.028963, -0.004928, -0.004209, 1.009137}},
     {{0.630323, 0.465641, -0.095964, 0.069181, 0.890046, 0.040773, -0.006308, -0.007724, 1.014032}},
     {{0.539009, 0.579343, -0.118352, 0.082546, 0.866121, 0.051332, -0.007136, -0.011959, 1.019095}},
     {{0.458064, 0.679578, -0.137642, 0.092785, 0.846313, 0.060902, -0.007494, -0.016807, 1.024301}},
     {{0.385450, 0.769005, -0.154455, 0.100526, 0.829802, 0.069673, -0.007442, -0.022190, 1.029632}},
     {{0.319627, 0.849633, -0.169261, 0.106241, 0.815969, 0.077790, -0.007025, -0.028051, 1.035076}},
     {{0.259411, 0.923008, -0.182420, 0.110296, 0.804340, 0.085364, -0.006276, -0.034346, 1.040622}},
     {{0.203876, 0.990338, -0.194214, 0.112975, 0.794542, 0.092483, -0.005222, -0.041043, 1.046265}},
     {{0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}}},
    // Deuteranomaly
    {{{0.866435, 0.177704, -0.044139, 0.049567, 0.939063, 0.011370, -0.003453, 0.007233, 0.996220}},
     {{0.760729, 0.319078, -0.079807, 0.090568, 0.889315, 0.020117, -0.006027, 0.013325, 0.992702}},
     {{0.675425, 0.433850, -0.109275, 0.125303, 0.847755, 0.026942, -0.007950, 0.018572, 0.989378}},
     {{0.605511, 0.528560, -0.134071, 0.155318, 0.812366, 0.032316, -0.009376, 0.023176, 0.986200}},
     {{0.547494, 0.607765, -0.155259, 0.181692, 0.781742, 0.036566, -0.010410, 0.027275, 0.983136}},
     {{0.498864, 0.674741, -0.173604, 0.205199, 0.754872, 0.039929, -0.011131, 0.030969, 0.980162}},
     {{0.457771, 0.731899, -0.189670, 0.226409, 0.731012, 0.042579, -0.011595, 0.034333, 0.977261}},
     {{0.422823, 0.781057, -0.203881, 0.245752, 0.709602, 0.044646, -0.011843, 0.037423, 0.974421}},
     {{0.392952, 0.823610, -0.216562, 0.263559, 0.690210, 0.046232, -0.011910, 0.040281, 0.971630}},
     {{0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}}},
    // Tritanomaly
    {{{0.926670, 0.092514, -0.019184, 0.021191, 0.964503, 0.014306, 0.008437, 0.054813, 0.936750}},
     {{0.895720, 0.133330, -0.029050, 0.029997, 0.945400, 0.024603, 0.013027, 0.104707, 0.882266}},
     {{0.905871, 0.127791, -0.033662, 0.026856, 0.941251, 0.031893, 0.013410, 0.148296, 0.838294}},
     {{0.948035, 0.089490, -0.037526, 0.014364, 0.946792, 0.038844, 0.010853, 0.193991, 0.795156}},
     {{1.017277, 0.027029, -0.044306, -0.006113, 0.958479, 0.047634, 0.006379, 0.248708, 0.744913}},
     {{1.104996, -0.046633, -0.058363, -0.032137, 0.971635, 0.060503, 0.001336, 0.317922, 0.680742}},
     {{1.193214, -0.109812, -0.083402, -0.058496, 0.979410, 0.079086, -0.002346, 0.403492, 0.598854}},
     {{1.257728, -0.139648, -0.118081, -0.078003, 0.975409, 0.102594, -0.003316, 0.501214, 0.502102}},
     {{1.278864, -0.125333, -0.153531, -0.084748, 0.957674, 0.127074, -0.000989, 0.601151, 0.399838}},
     {{1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}}},
};

constexpr Matrix3 IDENTITY = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// Machado's matrix for a severity in percent, linear between the two
// tabulated steps round it.
Matrix3 MachadoMatrix(int table, int severity) {
    const auto step = [table](int i) { return i == 0 ? IDENTITY : MACHADO[table][i - 1]; };
    const int low = std::min(severity / SEVERITY_STEP, 9);
    const double t = (severity - low * SEVERITY_STEP) / static_cast<double>(SEVERITY_STEP);
    const Matrix3 a = step(low);
    const Matrix3 b = step(low + 1);
    Matrix3 r;
    for (int i = 0; i < 9; ++i) {
        r.m[i] = a.m[i] + (b.m[i] - a.m[i]) * t;
    }
    return r;
}

// The dichromat's projection in LMS: the missing cone's excitation replaced
// by a u + b v of the other two (cone u, v), on the plane through black and
// the two stimuli p and q, which such a viewer sees as anyone does. Back in
// linear RGB through the cone matrix.
Matrix3 Projection(const Matrix3& lmsFromRgb, int missing, const double p[3], const double q[3]) {
    const int u = missing == 0 ? 1 : 0;
    const int v = missing == 2 ? 1 : 2;
    // a p[u] + b p[v] = p[missing], a q[u] + b q[v] = q[missing].
    const double det = p[u] * q[v] - p[v] * q[u];
    const double a = (p[missing] * q[v] - p[v] * q[missing]) / det;
    const double b = (p[u] * q[missing] - p[missing] * q[u]) / det;
    Matrix3 projection = IDENTITY;
    projection.m[missing * 3 + missing] = 0.0;
    projection.m[missing * 3 + u] = a;
    projection.m[missing * 3 + v] = b;
    return Multiply(Inverse(lmsFromRgb), Multiply(projection, lmsFromRgb));
}

double DecodeChannel(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The pixel path works in integers, linear values in units of 2^-24: a 32-bit
// x87 build spends more on each double-to-integer conversion than on all the
// arithmetic. The rounding to those units moves a value by less than 1e-6,
// far less than 8 bits can show.
constexpr int LINEAR_BITS = 24;
constexpr double LINEAR_ONE = 1 << LINEAR_BITS;
constexpr int ENCODE_BITS = 12;
constexpr int ENCODE_SHIFT = LINEAR_BITS - ENCODE_BITS;

std::int32_t Fixed(double v) {
    return static_cast<std::int32_t>(std::lround(v * LINEAR_ONE));
}

// The transfer tables, made once: the decode of each 8-bit value; the
// linear value from which each 8-bit value is the nearest encoding (its
// threshold); and for each of the encode's 4096 steps the 8-bit value at its
// low end. sRGB's steepest slope (12.92 at black) moves fewer than one 8-bit
// value across a step, so one comparison with the next threshold is exact.
struct TransferTables {
    std::int32_t decode[256];
    std::int32_t threshold[257];
    std::uint8_t encode[(1 << ENCODE_BITS) + 1];
    TransferTables() {
        for (int v = 0; v < 256; ++v) {
            decode[v] = Fixed(DecodeChannel(v / 255.0));
            threshold[v] = v == 0 ? -1 : Fixed(DecodeChannel((v - 0.5) / 255.0));
        }
        threshold[256] = INT32_MAX;
        int v = 0;
        for (int i = 0; i <= 1 << ENCODE_BITS; ++i) {
            while (threshold[v + 1] <= i << ENCODE_SHIFT) {
                ++v;
            }
            encode[i] = static_cast<std::uint8_t>(v);
        }
    }
};

const TransferTables TABLES;

}  // namespace

VisionSimulation::VisionSimulation() : VisionSimulation(VisionChoice{Deficiency::Normal, 100}) {}

VisionSimulation::VisionSimulation(VisionChoice chosen)
    : choice(chosen), active(false), twoPlanes(false), fixedMatrix{}, fixedSeparator{} {
    choice.severity = std::clamp(choice.severity, 0, 100);
    const Matrix3 xyz = XyzFromLinearRgb();
    const Matrix3 lms = Multiply(LMS_FROM_XYZ, xyz);
    const double one[3] = {1.0, 1.0, 1.0};
    const double blueRgb[3] = {0.0, 0.0, 1.0};
    double white[3];
    double blue[3];
    Apply(lms, one, white);
    Apply(lms, blueRgb, blue);
    Matrix3 first = IDENTITY;
    Matrix3 second = IDENTITY;
    const Deficiency d = choice.deficiency;
    const bool full = choice.severity == 100;
    if (d == Deficiency::Achromatopsia) {
        // The luminance Y of the BT.709 primaries, the middle row of the XYZ
        // matrix, in every channel.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                first.m[r * 3 + c] = xyz.m[3 + c];
            }
        }
        active = true;
    } else if (HasSeverity(d) && choice.severity > 0) {
        active = true;
        if (!full) {
            first = MachadoMatrix(static_cast<int>(d) - 1, choice.severity);
        } else if (d == Deficiency::Protanopia || d == Deficiency::Deuteranopia) {
            // Viénot, Brettel and Mollon (1999): the plane through black,
            // white and the screen's blue (with it its yellow, white - blue).
            first = Projection(lms, d == Deficiency::Protanopia ? 0 : 1, white, blue);
        } else {
            // Brettel, Viénot and Mollon (1997): two half-planes through black
            // and white, one to 485 nm and one to 660 nm; a colour goes to the
            // one on its side of the plane through the grey axis and the S
            // axis (its L/M against white's).
            double at485[3];
            double at660[3];
            Apply(LMS_FROM_XYZ, XYZ_485NM, at485);
            Apply(LMS_FROM_XYZ, XYZ_660NM, at660);
            first = Projection(lms, 2, white, at660);
            second = Projection(lms, 2, white, at485);
            twoPlanes = true;
            // Scaled to a unit normal, whose side only counts.
            const double normal[3] = {white[1], -white[0], 0.0};
            double separator[3];
            double length = 0.0;
            for (int c = 0; c < 3; ++c) {
                separator[c] = normal[0] * lms.m[c] + normal[1] * lms.m[3 + c];
                length += separator[c] * separator[c];
            }
            for (int c = 0; c < 3; ++c) {
                fixedSeparator[c] = Fixed(separator[c] / std::sqrt(length));
            }
        }
    }
    for (int i = 0; i < 9; ++i) {
        fixedMatrix[0][i] = Fixed(first.m[i]);
        fixedMatrix[1][i] = Fixed(second.m[i]);
    }
}

namespace {

// One channel's row of the matrix on linear r, g, b, clamped to [0, 1] and
// encoded.
int EncodeRow(const std::int32_t* m, std::int32_t r, std::int32_t g, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(m[0]) * r + static_cast<std::int64_t>(m[1]) * g +
                             static_cast<std::int64_t>(m[2]) * b;
    const std::int32_t linear = static_cast<std::int32_t>(sum >> LINEAR_BITS);
    if (linear <= 0) {
        return 0;
    }
    if (linear >= 1 << LINEAR_BITS) {
        return 255;
    }
    const int v = TABLES.encode[linear >> ENCODE_SHIFT];
    return v + (TABLES.threshold[v + 1] <= linear ? 1 : 0);
}

}  // namespace

std::uint32_t VisionSimulation::Pixel(std::uint32_t pixel) const {
    if (!active) {
        return pixel;
    }
    const std::int32_t r = TABLES.decode[(pixel >> 16) & 0xFF];
    const std::int32_t g = TABLES.decode[(pixel >> 8) & 0xFF];
    const std::int32_t b = TABLES.decode[pixel & 0xFF];
    const std::int32_t* m = fixedMatrix[0];
    if (twoPlanes && static_cast<std::int64_t>(fixedSeparator[0]) * r + static_cast<std::int64_t>(fixedSeparator[1]) * g +
                             static_cast<std::int64_t>(fixedSeparator[2]) * b <
                         0) {
        m = fixedMatrix[1];
    }
    return static_cast<std::uint32_t>(EncodeRow(m, r, g, b) << 16 | EncodeRow(m + 3, r, g, b) << 8 |
                                      EncodeRow(m + 6, r, g, b));
}

namespace {
constexpr int CACHE_BITS = 16;
// No pixel's key: pixels have no bits above 0x00FFFFFF.
constexpr std::uint64_t EMPTY_ENTRY = ~std::uint64_t{0};
}  // namespace

std::uint32_t VisionSimulation::CachedPixel(std::uint32_t pixel) const {
    if (!active) {
        return pixel;
    }
    pixel &= 0xFFFFFF;
    if (!cache) {
        cache.reset(new std::uint64_t[1 << CACHE_BITS]);
        std::fill(cache.get(), cache.get() + (1 << CACHE_BITS), EMPTY_ENTRY);
    }
    std::uint64_t& entry = cache[(pixel * 2654435761u) >> (32 - CACHE_BITS)];
    if (entry >> 32 != pixel) {
        entry = static_cast<std::uint64_t>(pixel) << 32 | Pixel(pixel);
    }
    return static_cast<std::uint32_t>(entry);
}

std::uint32_t VisionSimulation::Color(std::uint32_t color) const {
    const auto swap = [](std::uint32_t v) { return (v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF); };
    return swap(Pixel(swap(color)));
}

void VisionSimulation::Pixels(const std::uint32_t* in, std::uint32_t* out, int count) const {
    for (int i = 0; i < count; ++i) {
        out[i] = CachedPixel(in[i]);
    }
}
