// Small numeric and memory helpers, and the one seeded random generator.
// Their exact arithmetic matters: the photons, ducks and streams all draw from
// one shared sequence, and results must be reproducible bit for bit.
#pragma once

#include <cstdint>
#include <climits>

// The linear congruential generator's state; 1 until start-up seeds it. It is part of the
// show's state, so a copied show draws the same numbers as the original.
struct RandomState {
    uint32_t seed = 1;
};

// Copies byteCount / 4 whole 32-bit words, lowest address first; a 1..3 byte tail is left alone.
void copyWords(void* destination, const void* source, uint32_t byteCount);

// Stores the low byte of value into byteCount bytes (whole words first, then the tail).
void fillBytes(void* buffer, int value, uint32_t byteCount);

// Cuts toward zero whatever the rounding mode; out of range or NaN (which fails the range
// test) gives INT32_MIN. Inline: the photons call it several times per move.
inline int32_t truncToInt(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

// The same cut for a float, without the trip through double: every float at or above -2^31
// and below 2^31 truncates into range, everything else (NaN included) gives INT32_MIN.
inline int32_t truncToInt(float x)
{
    if (!(x >= -2147483648.0f && x < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

// First character equal to ch (characters compared as signed bytes), or null at the NUL.
const char* findChar(const char* text, int ch);

// Next value 0..32767 of the generator.
int32_t nextRandom(RandomState& random);

// a + (r mod (b - a + 1)). For b < a (an empty span) it returns a and still takes one step.
int32_t randomInt(RandomState& random, int32_t a, int32_t b);

// a + r * (b - a) * (32769 / 2^30), formed in double: a for r = 0, a hair under b for r = 32767.
double randomFloat(RandomState& random, float a, float b);

// Sine and cosine of an angle in degrees, with 3.14159 standing in for pi.
double sinDeg(float degrees);
double cosDeg(float degrees);

// The radians sinDeg and cosDeg take the sine of, for callers that batch the sines.
inline double degreesToRadians(float degrees)
{
    return static_cast<double>(degrees) * static_cast<double>(0.0055555557f) * 3.14159;
}
