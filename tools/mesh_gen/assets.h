// The whole generated asset set, file by file.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"

struct GeneratedAsset {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<GeneratedAsset> generateAssets();
