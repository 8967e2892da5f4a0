/*
 * Each query asks the processor once and keeps the answer in a function-local static.
 */
#include "util/cpu_features.h"

#if defined(KABRINO_WIDE_VECTORS)

bool cpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool cpuHasAvx512f()
{
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
}

#endif
