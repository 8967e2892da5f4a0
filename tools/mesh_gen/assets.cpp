#include "assets.h"

#include "bath.h"

std::vector<GeneratedAsset> generateAssets()
{
    std::vector<GeneratedAsset> out;
    out.push_back({"bath0.mesh", buildBath(bathShape(0)).blob()});
    out.push_back({"bath1.mesh", buildBath(bathShape(1)).blob()});
    return out;
}
