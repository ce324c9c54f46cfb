// Searches all 2^48 ordered pairs of 24-bit colours for the contrast ratios
// nearest each hundredth from 1.00 to 21.00, and checks that the program's
// integer decision (DecideContrast) is certain for every pair that comes
// within 1e-13 of one, where floating point could not tell the side. Pairs
// farther than that are decided by the integer arithmetic with margin to
// spare (its uncertainty is below 1e-26). Prints, for the hundredths near
// the grade thresholds 3, 4.5 and 7, the pair just below and just above.
//
//   g++ -O2 -std=c++17 -pthread -Isrc tools/contrast_search.cpp \
//       src/color/color_measures.cpp src/foundation/counted_string.cpp -o contrast_search
//   ./contrast_search > tests/color/fixtures/contrast_near_thresholds.txt
//
// It runs for about a minute and a half on two cores and exits 1 if any pair
// was uncertain.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "color/color_measures.h"

namespace {

struct Nearest {
    double gap = 1.0;  // ratio distance from the hundredth
    Color lighter = 0;
    Color darker = 0;
};

struct Result {
    Nearest below;
    Nearest above;
    long long checked = 0;
    long long uncertain = 0;
};

constexpr int FIRST = 100;
constexpr int LAST = 2100;

bool Reported(int k) {
    return (k >= 298 && k <= 302) || (k >= 448 && k <= 452) || (k >= 698 && k <= 702);
}

}  // namespace

int main() {
    const std::uint32_t count = 1u << 24;
    std::vector<std::pair<double, Color>> colors(count);
    for (std::uint32_t c = 0; c < count; ++c) {
        colors[c] = {RelativeLuminance(c), c};
    }
    std::sort(colors.begin(), colors.end());

    std::vector<Result> results(LAST + 1);
    auto sweep = [&](int first, int step) {
        for (int k = first; k <= LAST; k += step) {
            Result& r = results[k];
            const double ratio = k / 100.0;
            std::uint32_t j = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                const double l2 = colors[i].first;
                const double target = ratio * (l2 + 0.05) - 0.05;
                if (target > 1.0) break;
                while (j < count && colors[j].first < target) ++j;
                // The neighbours of the target, and every colour within the
                // window where floating point cannot tell the side.
                std::uint32_t low = j > 0 ? j - 1 : 0;
                while (low > 0 && colors[low - 1].first >= target - 1e-13) --low;
                std::uint32_t high = j;
                while (high + 1 < count && colors[high + 1].first <= target + 1e-13) ++high;
                for (std::uint32_t n = low; n <= high && n < count; ++n) {
                    const double l1 = colors[n].first;
                    const double gap = (l1 + 0.05) / (l2 + 0.05) - ratio;
                    if (std::fabs(l1 - target) <= 1e-13 && colors[n].second != colors[i].second) {
                        ++r.checked;
                        if (!DecideContrast(colors[n].second, colors[i].second).certain) {
                            ++r.uncertain;
                            std::fprintf(stderr, "uncertain: %06X on %06X near %d\n", colors[n].second,
                                         colors[i].second, k);
                        }
                    }
                    if (gap < 0 && -gap < r.below.gap) r.below = {-gap, colors[n].second, colors[i].second};
                    if (gap >= 0 && gap < r.above.gap && colors[n].second != colors[i].second)
                        r.above = {gap, colors[n].second, colors[i].second};
                }
            }
        }
    };
    std::thread other(sweep, FIRST + 1, 2);
    sweep(FIRST, 2);
    other.join();

    long long checked = 0, uncertain = 0;
    for (int k = FIRST; k <= LAST; ++k) {
        checked += results[k].checked;
        uncertain += results[k].uncertain;
    }
    std::printf("# made by tools/contrast_search.cpp, g++ %s\n", __VERSION__);
    std::printf("# pairs within 1e-13 of a hundredth (1.00 to 21.00): %lld, of them uncertain: %lld\n", checked,
                uncertain);
    std::printf("# hundredth lighter darker side approximate-gap (colours as #RRGGBB)\n");
    auto hex = [](Color c) {
        return static_cast<unsigned>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    };
    for (int k = FIRST; k <= LAST; ++k) {
        if (!Reported(k)) continue;
        const Result& r = results[k];
        std::printf("%d #%06X #%06X below %.3g\n", k, hex(r.below.lighter), hex(r.below.darker), r.below.gap);
        std::printf("%d #%06X #%06X above %.3g\n", k, hex(r.above.lighter), hex(r.above.darker), r.above.gap);
    }
    return uncertain == 0 ? 0 : 1;
}
