/*
 * Implements the memory helpers, the seeded linear congruential generator and the degree sines.
 * randomInt and randomFloat each take exactly one nextRandom step per call, so the shared sequence
 * advances the same way whatever the arguments.
 */
#include "util/numeric.h"

#include <cmath>
#include <cstring>

#include "util/sine.h"


void copyWords(void* destination, const void* source, uint32_t byteCount)
{
    std::memcpy(destination, source, (byteCount / 4u) * 4u);
}

void fillBytes(void* buffer, int value, uint32_t byteCount)
{
    if (byteCount == 0)
        return;
    std::memset(buffer, value & 0xFF, byteCount);
}

const char* findChar(const char* text, int ch)
{
    for (const char* p = text; *p != '\0'; ++p) {
        // Bytes are compared as signed char, so a byte of 0xE9 matches ch = -23 and not 233.
        if (static_cast<int>(static_cast<signed char>(*p)) == ch)
            return p;
    }
    return nullptr;
}

int32_t nextRandom(RandomState& random)
{
    random.seed = random.seed * 1103515245u + 12345u;
    // Keeps bits 16..30 of the new state, giving 0..32767.
    return static_cast<int32_t>((random.seed >> 16) & 0x7FFFu);
}

int32_t randomInt(RandomState& random, int32_t a, int32_t b)
{
    // Drawn before the bound check, so even an empty span advances the state.
    const int32_t r = nextRandom(random);
    // An empty span would divide by zero; such a call gets the lower bound.
    if (b < a)
        return a;
    // Formed in 64 bits: a = INT32_MIN, b = INT32_MAX gives 2^32, which would overflow int32.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    return static_cast<int32_t>(a + r % span);
}

double randomFloat(RandomState& random, float a, float b)
{
    const double r = nextRandom(random);
    const double d = static_cast<double>(b) - static_cast<double>(a);
    const double p = r * d;
    const double q = p * static_cast<double>(3.0518509e-05f);
    return q + static_cast<double>(a);
}

double sinDeg(float degrees)
{
    return nearestSin(degreesToRadians(degrees));
}

double cosDeg(float degrees)
{
    return nearestCos(degreesToRadians(degrees));
}
