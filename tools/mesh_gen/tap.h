// One tap: a round base on the rim, a column, a cross handle on top and a spout that leaves
// the column along +z and bends down to pour.
#pragma once

#include "geometry.h"

MeshData buildTap();
