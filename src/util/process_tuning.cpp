#include "util/process_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void tuneProcessForRendering()
{
#if defined(__GLIBC__)
    // Freed blocks stay in the heap: without this glibc trims the top of the heap back to the
    // kernel after each frame and faults it in again during the next one. Blocks up to 32 MB
    // (glibc's limit) come from the heap too, so per-frame buffers are not mapped afresh.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}
