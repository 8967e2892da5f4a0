// Counting what a piece of code drew from a random generator.
#pragma once

#include <cstdint>

#include "util/numeric.h"

// Generator steps taken from `saved` to `now`, found by replaying from `saved`. Gives up
// (returning the limit) when `now` is not reached.
int drawsSince(RandomState saved, RandomState now, int limit = 100000);
