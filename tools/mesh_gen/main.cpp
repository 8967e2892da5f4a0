// Writes every generated asset (the six meshes and the duck texture) into one directory:
//   kabrino_mesh_gen OUTPUT_DIR
// The output depends on nothing but this code, so the committed assets can be checked by
// regenerating them.
#include <cstdio>
#include <string>

#include "assets.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (const GeneratedAsset& asset : generateAssets()) {
        const std::string path = dir + "/" + asset.name;
        if (!writeFile(path, asset.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
