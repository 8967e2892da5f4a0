// The bits of one value as another type of the same size, as std::bit_cast gives them; the
// web build's standard library has no std::bit_cast yet, its compiler has the built-in.
#pragma once

template <typename To, typename From>
constexpr To bitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
    return __builtin_bit_cast(To, from);
}
