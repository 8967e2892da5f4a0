/*
 * Builds every generated asset in memory, pairing each file name with a serialised mesh blob or,
 * for the duck's texture, its bytes.
 */
#include "assets.h"

#include "bath.h"
#include "duck.h"
#include "feet.h"
#include "tap.h"

std::vector<GeneratedAsset> generateAssets()
{
    return {
        {"bath0.mesh", buildBath(bathShape(0)).blob()},
        {"bath1.mesh", buildBath(bathShape(1)).blob()},
        {"feet0.mesh", buildFeet(0).blob()},
        {"feet1.mesh", buildFeet(1).blob()},
        {"tap.mesh", buildTap().blob()},
        {"duck.mesh", buildDuck().blob()},
        {"duck_texture.rgb", buildDuckTexture()},
    };
}
