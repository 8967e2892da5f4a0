// The batch sine's loop, written once for any lane type of util/lanes_one.h's interface:
// whole groups of L::kLanes arguments through the fast path (util/sine_fast.h), the lanes it
// cannot decide through nearestSin one by one. Included after a target switch by the wide
// files: everything here is a template.
#pragma once

#include "util/sine.h"
#include "util/sine_fast.h"

namespace sine_fast {

// Returns how many arguments it did: the whole groups.
template <class L>
int batchLanes(const double* x, double* out, int count)
{
    int first = 0;
    for (; first + L::kLanes <= count; first += L::kLanes) {
        const typename L::D group = L::load(x + first);
        typename L::D sines;
        const typename L::M decided = fastLanes<L>(group, false, sines);
        L::store(out + first, sines);
        // Below 2^-26 nearestSin returns x itself: those lanes are left to it as well.
        int undecided = L::laneBits(decided & (L::magnitude(group) >= 0x1p-26)) ^ ((1 << L::kLanes) - 1);
        while (undecided != 0) [[unlikely]] {
            const int lane = __builtin_ctz(static_cast<unsigned>(undecided));
            out[first + lane] = nearestSin(x[first + lane]);
            undecided &= undecided - 1;
        }
    }
    return first;
}

}  // namespace sine_fast
