// The surface normals' wide loop, in a file of its own built for AVX-512F
// (water/surface_normals_avx512.cpp): row h from column c on, sixteen columns at a time,
// returning the first column left. Only for a processor that cpu_features says has it.
#pragma once

#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

namespace surface_normals {

int rowAvx512(const float* heights, float (*normals)[3], int c, int h);

}  // namespace surface_normals

#endif
