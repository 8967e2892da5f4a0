// The claw feet under each tub: a lobed paw on the floor, a slim leg, and a top that follows
// the tub's underside, seated just under it, so every foot meets the bath it carries without
// showing through it.
#pragma once

#include "geometry.h"

MeshData buildFeet(int variant);
