/*
 * A static flag makes the seeded scene build run only once.
 */
#include "scene_once.h"

#include "scene/scene.h"
#include "util/numeric.h"

void buildSceneOnce()
{
    static bool built = false;
    if (built)
        return;
    randomSeed = 1;
    buildScene();
    built = true;
}
