// Counting what a piece of code drew from the shared random generator.
#pragma once

#include <cstdint>

// Generator steps taken since the state was `saved`, found by replaying it; the generator is
// left where it was. Gives up (returning the limit) when the state is not reached.
int drawsSince(uint32_t saved, int limit = 100000);
