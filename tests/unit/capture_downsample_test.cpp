// Supersampling's filter: each block of the large picture averaged into one pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "downsample.h"

namespace {

TEST(BoxDownsample, EachBlockBecomesItsRoundedMean)
{
    // 2 x 1 pixels from 4 x 2 (factor 2): the left block holds 0, 1, 2, 3 in red (mean 1.5,
    // rounded up), the right one 255s and a 0 in green, blue constant.
    const uint8_t large[] = {
        0, 255, 9,  1, 255, 9,    10, 255, 9, 10, 0, 9,   // bottom row
        2, 255, 9,  3, 255, 9,    10, 255, 9, 10, 255, 9, // top row
    };
    uint8_t small[6] = {};
    boxDownsample(large, 2, 1, 2, small);
    const uint8_t expected[] = {2, 255, 9, 10, 191, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(small[i], expected[i]) << "byte " << i;
}

TEST(BoxDownsample, EveryFactorKeepsAFlatPictureAndTheRowOrder)
{
    for (int factor = 1; factor <= 4; ++factor) {
        SCOPED_TRACE(factor);
        const int width = 3, height = 2;
        // Each large row holds its small row's number in red: rows stay in order.
        std::vector<uint8_t> large(static_cast<size_t>(width) * height * factor * factor * 3);
        for (int y = 0; y < height * factor; ++y)
            for (int x = 0; x < width * factor; ++x) {
                uint8_t* p = &large[(static_cast<size_t>(y) * width * factor + x) * 3];
                p[0] = static_cast<uint8_t>(100 + y / factor);
                p[1] = static_cast<uint8_t>(x / factor);
                p[2] = 7;
            }
        std::vector<uint8_t> small(static_cast<size_t>(width) * height * 3);
        boxDownsample(large.data(), width, height, factor, small.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &small[(static_cast<size_t>(y) * width + x) * 3];
                EXPECT_EQ(p[0], 100 + y);
                EXPECT_EQ(p[1], x);
                EXPECT_EQ(p[2], 7);
            }
    }
}

} // namespace
