/*
 * Counts steps by replaying a copy of the saved generator until the seeds match.
 */
#include "random_probe.h"

int drawsSince(RandomState saved, RandomState now, int limit)
{
    int count = 0;
    while (saved.seed != now.seed && count < limit) {
        nextRandom(saved);
        ++count;
    }
    return count;
}
