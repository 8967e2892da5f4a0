#include "scene/ducks.h"

DuckMotion mainDuckMotion = {};
DuckMotion extraDuckMotion[2] = {};

void resetDucks()
{
    mainDuckMotion = {};
    extraDuckMotion[0] = {};
    extraDuckMotion[1] = {};
}
