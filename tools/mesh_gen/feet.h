// The claw feet under each tub: a lobed paw on the floor, a slim leg, and a top that follows
// the tub's underside so every foot meets the bath it carries.
#pragma once

#include "geometry.h"

MeshData buildFeet(int variant);
