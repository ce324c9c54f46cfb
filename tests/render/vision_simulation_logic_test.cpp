// The colour-vision simulation against values computed a colour at a time
// from the papers' definitions by another program (fixtures/
// make_vision_values.py), and the properties every model keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "render/vision_simulation.h"

namespace {

struct VisionFixture {
    int deficiency;
    int severity;
    std::uint32_t pixel;
    std::uint32_t simulated;
    int ties;
};

#include "fixtures/vision_values.inc"

int Channel(std::uint32_t pixel, int i) {
    return static_cast<int>((pixel >> (16 - 8 * i)) & 0xFF);
}

constexpr Deficiency ALL[] = {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia,
                              Deficiency::Achromatopsia};

}  // namespace

TEST(VisionSimulationLogic, EveryModelAndSeverityGivesThePublishedModelsValues) {
    int checked = 0;
    for (const VisionFixture& f : VISION_VALUES) {
        const VisionSimulation simulation(VisionChoice{static_cast<Deficiency>(f.deficiency), f.severity});
        const std::uint32_t got = simulation.Pixel(f.pixel);
        for (int i = 0; i < 3; ++i) {
            const int allowed = (f.ties >> i) & 1;
            EXPECT_LE(std::abs(Channel(got, i) - Channel(f.simulated, i)), allowed)
                << "deficiency " << f.deficiency << " severity " << f.severity << std::hex << " pixel 0x" << f.pixel
                << " gave 0x" << got << ", wanted 0x" << f.simulated;
        }
        ++checked;
    }
    EXPECT_GT(checked, 800);
}

TEST(VisionSimulationLogic, GreysStayGreyAndNoChannelLeavesItsRange) {
    for (Deficiency d : ALL) {
        for (int severity = 10; severity <= 100; severity += 5) {
            const VisionSimulation simulation(VisionChoice{d, severity});
            ASSERT_TRUE(simulation.Active());
            for (std::uint32_t v = 0; v < 256; ++v) {
                const std::uint32_t grey = v << 16 | v << 8 | v;
                ASSERT_EQ(simulation.Pixel(grey), grey) << static_cast<int>(d) << " " << severity << " " << v;
            }
            // Saturated colours at the corners and edges of the cube are the
            // ones a matrix pushes furthest out of it.
            for (std::uint32_t pixel = 0; pixel <= 0xFFFFFF; pixel += 0x0F0F0F / 3 + 0x110) {
                const std::uint32_t out = simulation.Pixel(pixel);
                ASSERT_EQ(out & 0xFF000000u, 0u);
            }
            for (std::uint32_t corner : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0xFF00FFu, 0x00FFFFu}) {
                ASSERT_EQ(simulation.Pixel(corner) & 0xFF000000u, 0u);
            }
        }
    }
}

TEST(VisionSimulationLogic, NormalVisionAndSeverityZeroLeaveEveryPixel) {
    const VisionSimulation normal;
    EXPECT_FALSE(normal.Active());
    for (Deficiency d : {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia}) {
        const VisionSimulation none(VisionChoice{d, 0});
        EXPECT_FALSE(none.Active());
        for (std::uint32_t pixel : {0x123456u, 0xFF0000u, 0x00FF00u, 0xABCDEFu}) {
            EXPECT_EQ(none.Pixel(pixel), pixel);
            EXPECT_EQ(normal.Pixel(pixel), pixel);
        }
    }
}

TEST(VisionSimulationLogic, AColourValueIsTheSimulatedPixelWithItsChannelsSwapped) {
    const VisionSimulation simulation(VisionChoice{Deficiency::Tritanopia, 100});
    // Red and blue as a pixel; the same red and blue as a colour value.
    EXPECT_EQ(simulation.Pixel(0xFF0000), 0xFF004Eu);
    EXPECT_EQ(simulation.Color(0x0000FF), 0x4E00FFu);
    std::uint32_t row[3] = {0xFF0000, 0x808080, 0xFF0000};
    simulation.Pixels(row, row, 3);
    EXPECT_EQ(row[0], 0xFF004Eu);
    EXPECT_EQ(row[1], 0x808080u);
    EXPECT_EQ(row[2], 0xFF004Eu);
}

// The cache gives what the transform gives, also for pixels that share an
// entry and push each other out.
TEST(VisionSimulationLogic, TheCacheGivesTheTransformsValues) {
    const VisionSimulation simulation(VisionChoice{Deficiency::Tritanopia, 100});
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t pixel = 0; pixel <= 0xFFFFFF; pixel += 0x1013) {
            ASSERT_EQ(simulation.Pixel(pixel), simulation.CachedPixel(pixel)) << std::hex << pixel;
        }
    }
    // Whatever the byte above the channels holds.
    EXPECT_EQ(simulation.Pixel(0xFF0000), simulation.CachedPixel(0xFFFF0000));
}
