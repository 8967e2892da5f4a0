#include "random_probe.h"

#include "util/numeric.h"

int drawsSince(uint32_t saved, int limit)
{
    const uint32_t now = randomSeed;
    randomSeed = saved;
    int count = 0;
    while (randomSeed != now && count < limit) {
        nextRandom();
        ++count;
    }
    randomSeed = now;
    return count;
}
