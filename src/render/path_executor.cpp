#include "render/path_executor.h"

#include <algorithm>

// Zero or negative limits are skipped. For example, (0, 4096, 8192) gives 4096, and all zeros give
// 0.
int pictureSideWithin(int renderbuffer, int viewportWidth, int viewportHeight)
{
    int side = 0;
    for (const int limit : {renderbuffer, viewportWidth, viewportHeight})
        if (limit > 0)
            side = side == 0 ? limit : std::min(side, limit);
    return side;
}
