/*
 * Averages each factor x factor block of a supersampled RGB picture into one output pixel. It
 * walks the output pixels row by row and sums the block's three channels before a rounded divide.
 */
#include "downsample.h"

#include <cstddef>

void boxDownsample(const uint8_t* large, int width, int height, int factor, uint8_t* small)
{
    const size_t largeRow = static_cast<size_t>(width) * factor * 3;
    const uint32_t count = static_cast<uint32_t>(factor * factor);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* row = large + (static_cast<size_t>(y) * factor + dy) * largeRow
                    + static_cast<size_t>(x) * factor * 3;
                for (int dx = 0; dx < factor * 3; dx += 3) {
                    sum[0] += row[dx];
                    sum[1] += row[dx + 1];
                    sum[2] += row[dx + 2];
                }
            }
            uint8_t* out = small + (static_cast<size_t>(y) * width + x) * 3;
            // Adding count / 2 rounds to nearest: factor 2 gives count 4, so a channel sum of 6
            // becomes (6 + 2) / 4 = 2.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
}
