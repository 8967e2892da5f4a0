// One lane: the plain scalar types behind the interface the width-generic kernels are written
// against (util/sine_fast.h, water/surface_normals_lanes.h). The vector widths give the same
// operations on registers (util/lanes_sse2.h, lanes_avx2.h, lanes_avx512.h); each operation
// rounds once, as its scalar counterpart does, so every width gives the same bits.
//
// The interface: D holds doubles, U 64-bit integers (compared only while small; >> is
// logical), M a condition per lane (& and | combine them), F floats. Arithmetic and
// comparisons are the usual operators, a plain number converts to all lanes, the rest are the
// functions below; each width has what its kernels use.
#pragma once

#include <cmath>
#include <cstdint>

#include "util/bit_cast.h"

namespace lanes {

struct One {
    static constexpr int kLanes = 1;
    // Float lanes widen to double in this many parts of kHalfLanes.
    static constexpr int kHalves = 1;
    static constexpr int kHalfLanes = 1;
    using D = double;
    using U = uint64_t;
    using M = bool;
    using F = float;

    static D load(const double* p) { return *p; }
    static F load(const float* p) { return *p; }
    static void store(double* p, D v) { *p = v; }

    static U bits(D v) { return bitCast<uint64_t>(v); }
    static D fromBits(U v) { return bitCast<double>(v); }
    static D bitAnd(D a, D b) { return fromBits(bits(a) & bits(b)); }
    static D bitXor(D a, D b) { return fromBits(bits(a) ^ bits(b)); }
    static D magnitude(D v) { return std::fabs(v); }

    // Lanes where the condition holds keep their value, the others are zero (or the reverse).
    // zeroUnless and zeroWhere on integers may branch: in the sine their conditions (within the
    // fast path, an exponent that is not tiny) hardly ever change, and bit logic there would
    // lengthen the one lane's chain of dependent operations, which sets its speed (measured:
    // masking the argument made nearestSin twice as slow). zeroWhere on doubles stays bit
    // logic: its condition there, an odd quadrant, is random.
    static D zeroUnless(M m, D v) { return m ? v : 0.0; }
    static D zeroWhere(M m, D v) { return fromBits(bits(v) & (U{m} - 1)); }
    static U zeroWhere(M m, U v) { return m ? 0 : v; }
    static U oneWhere(M m) { return m; }
    static M negative(U v) { return (v >> 63) != 0; }
    static int laneBits(M m) { return m; }
    static bool all(M m) { return m; }

    // Toward zero, for values that fit an int32 (one instruction on 32-bit x86 too).
    static D truncate(D v) { return static_cast<double>(static_cast<int32_t>(v)); }
    static D min(D a, D b) { return a < b ? a : b; }
    static D sqrt(D v) { return std::sqrt(v); }
    // The integer in a lane that holds a small whole number >= 0, and base[index] per lane.
    static U index(D v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); }
    static D gather(const double* base, U index) { return base[index]; }

    // Part `half` of the float lanes as doubles, and doubles rounded to float and stored.
    static D widen(F v, int) { return v; }
    static void narrowStore(float* p, D v) { *p = static_cast<float>(v); }
};

}  // namespace lanes
