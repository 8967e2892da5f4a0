// The batch sine's wide loops, each in a file of its own built for its instruction set
// (util/sine_batch_avx2.cpp, sine_batch_avx512.cpp): whole groups of four or eight
// arguments, returning how many they did. Only for a processor that cpu_features says has it.
#pragma once

#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

namespace sine_detail {

int batchAvx2(const double* x, double* out, int count);
int batchAvx512(const double* x, double* out, int count);

}  // namespace sine_detail

#endif
