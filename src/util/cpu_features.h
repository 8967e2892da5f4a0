// Which wide vector instructions this processor runs, for the few loops that have AVX2 or
// AVX-512 versions beside their portable ones. Those versions are built only where
// KABRINO_WIDE_VECTORS is defined: x86 outside Windows, as the 64-bit Windows ABI does not
// align the stack to 32 bytes and MinGW's GCC spills AVX registers with aligned moves.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define KABRINO_WIDE_VECTORS 1

bool cpuHasAvx2();
bool cpuHasAvx512f();

#endif
