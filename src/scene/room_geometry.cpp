/*
 * Fills a caller's buffer of kTileBytes with the wall tile: opaque white, with grout grey in the
 * colour bytes of the first row and first column.
 */
#include "scene/room_geometry.h"

#include <initializer_list>

#include "util/numeric.h"

namespace {
constexpr uint8_t kGroutGrey = 63;
}

void fillTileImage(uint8_t* image)
{
    fillBytes(image, 255, kTileBytes);
    for (int i = 0; i < kTileSize; ++i) {
        for (uint8_t* texel : {image + i * kTileSize * 4, image + i * 4}) {
            texel[0] = kGroutGrey;
            texel[1] = kGroutGrey;
            texel[2] = kGroutGrey;
        }
    }
}
