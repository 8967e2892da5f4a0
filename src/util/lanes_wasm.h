// WebAssembly's 128-bit SIMD (the web build is compiled with -msimd128): util/lanes_one.h's
// interface on two double or four float lanes. Each operation here is one IEEE operation per
// lane (or bit logic), as its scalar counterpart, so these lanes give the one-lane bits.
#pragma once

#include <wasm_simd128.h>

#include <concepts>
#include <cstdint>

namespace lanes {

struct WasmMask {
    v128_t v;  // all ones or all zeros per 64-bit lane
};
inline WasmMask operator&(WasmMask a, WasmMask b) { return {wasm_v128_and(a.v, b.v)}; }
inline WasmMask operator|(WasmMask a, WasmMask b) { return {wasm_v128_or(a.v, b.v)}; }

struct WasmDouble {
    v128_t v;
    WasmDouble() = default;
    WasmDouble(v128_t value) : v(value) {}
    WasmDouble(double value) : v(wasm_f64x2_splat(value)) {}
};
inline WasmDouble operator+(WasmDouble a, WasmDouble b) { return wasm_f64x2_add(a.v, b.v); }
inline WasmDouble operator-(WasmDouble a, WasmDouble b) { return wasm_f64x2_sub(a.v, b.v); }
inline WasmDouble operator*(WasmDouble a, WasmDouble b) { return wasm_f64x2_mul(a.v, b.v); }
inline WasmDouble operator/(WasmDouble a, WasmDouble b) { return wasm_f64x2_div(a.v, b.v); }
inline WasmDouble operator-(WasmDouble a) { return wasm_f64x2_neg(a.v); }
inline WasmMask operator<(WasmDouble a, WasmDouble b) { return {wasm_f64x2_lt(a.v, b.v)}; }
inline WasmMask operator>(WasmDouble a, WasmDouble b) { return {wasm_f64x2_gt(a.v, b.v)}; }
inline WasmMask operator>=(WasmDouble a, WasmDouble b) { return {wasm_f64x2_ge(a.v, b.v)}; }
inline WasmMask operator==(WasmDouble a, WasmDouble b) { return {wasm_f64x2_eq(a.v, b.v)}; }

struct WasmInt {
    v128_t v;
    WasmInt() = default;
    WasmInt(v128_t value) : v(value) {}
    template <std::integral T>
    WasmInt(T value) : v(wasm_i64x2_splat(static_cast<int64_t>(value)))
    {
    }
};
inline WasmInt operator+(WasmInt a, WasmInt b) { return wasm_i64x2_add(a.v, b.v); }
inline WasmInt operator-(WasmInt a, WasmInt b) { return wasm_i64x2_sub(a.v, b.v); }
inline WasmInt operator&(WasmInt a, WasmInt b) { return wasm_v128_and(a.v, b.v); }
inline WasmInt operator^(WasmInt a, WasmInt b) { return wasm_v128_xor(a.v, b.v); }
inline WasmInt operator<<(WasmInt a, int n) { return wasm_i64x2_shl(a.v, n); }
inline WasmInt operator>>(WasmInt a, int n) { return wasm_u64x2_shr(a.v, n); }
inline WasmMask operator==(WasmInt a, WasmInt b) { return {wasm_i64x2_eq(a.v, b.v)}; }
inline WasmMask operator<(WasmInt a, WasmInt b) { return {wasm_i64x2_lt(a.v, b.v)}; }

struct WasmFloat {
    v128_t v;
    WasmFloat() = default;
    WasmFloat(v128_t value) : v(value) {}
    WasmFloat(float value) : v(wasm_f32x4_splat(value)) {}
};
inline WasmFloat operator+(WasmFloat a, WasmFloat b) { return wasm_f32x4_add(a.v, b.v); }
inline WasmFloat operator-(WasmFloat a, WasmFloat b) { return wasm_f32x4_sub(a.v, b.v); }
inline WasmFloat operator*(WasmFloat a, WasmFloat b) { return wasm_f32x4_mul(a.v, b.v); }

// Two double lanes: the batch sine's interface.
struct Wasm2 {
    static constexpr int kLanes = 2;
    using D = WasmDouble;
    using U = WasmInt;
    using M = WasmMask;

    static D load(const double* p) { return wasm_v128_load(p); }
    static void store(double* p, D v) { wasm_v128_store(p, v.v); }

    static U bits(D v) { return v.v; }
    static D fromBits(U v) { return v.v; }
    static D bitAnd(D a, D b) { return wasm_v128_and(a.v, b.v); }
    static D bitXor(D a, D b) { return wasm_v128_xor(a.v, b.v); }
    static D magnitude(D v) { return wasm_f64x2_abs(v.v); }

    static D zeroUnless(M m, D v) { return wasm_v128_and(v.v, m.v); }
    static D zeroWhere(M m, D v) { return wasm_v128_andnot(v.v, m.v); }
    static U zeroWhere(M m, U v) { return wasm_v128_andnot(v.v, m.v); }
    static U oneWhere(M m) { return wasm_v128_and(m.v, wasm_i64x2_splat(1)); }
    static M negative(U v) { return {wasm_i64x2_lt(v.v, wasm_i64x2_splat(0))}; }
    static int laneBits(M m) { return static_cast<int>(wasm_i64x2_bitmask(m.v)); }

    static D truncate(D v) { return wasm_f64x2_trunc(v.v); }
    // pmin(b, a) is "a < b ? a : b", the one lane's choice on ties and NaNs alike; the
    // instruction min would take -0 over +0 and pass NaNs on.
    static D min(D a, D b) { return wasm_f64x2_pmin(b.v, a.v); }
    // Through the significand: exact below 2^52.
    static U index(D v) { return bits(v + 0x1p52) - bits(D(0x1p52)); }
    static D gather(const double* base, U index)
    {
        return wasm_f64x2_make(base[wasm_i64x2_extract_lane(index.v, 0)], base[wasm_i64x2_extract_lane(index.v, 1)]);
    }
};

// Four float lanes, widened to double in two halves of two: the surface normals' interface.
struct Wasm4 {
    static constexpr int kLanes = 4;
    static constexpr int kHalves = 2;
    static constexpr int kHalfLanes = 2;
    using D = WasmDouble;
    using M = WasmMask;
    using F = WasmFloat;

    static F load(const float* p) { return wasm_v128_load(p); }
    static bool all(M m) { return wasm_i64x2_all_true(m.v); }
    static D sqrt(D v) { return wasm_f64x2_sqrt(v.v); }
    static D widen(F v, int half)
    {
        return wasm_f64x2_promote_low_f32x4(half == 0 ? v.v : wasm_i32x4_shuffle(v.v, v.v, 2, 3, 2, 3));
    }
    static void narrowStore(float* p, D v) { wasm_v128_store64_lane(p, wasm_f32x4_demote_f64x2_zero(v.v), 0); }
};

}  // namespace lanes
