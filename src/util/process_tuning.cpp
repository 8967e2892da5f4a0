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
#if !defined(_WIN32)
    // Mesa runs its driver on a thread of its own, so the frame's simulation and buffer
    // filling overlap the driver's vertex work (a software rasteriser gains most). A user's
    // own setting stays; read when the first context is made, so this must come before it.
    setenv("mesa_glthread", "true", 0);
    // Mesa would note that setting on standard error at every start ("default value of
    // option mesa_glthread overridden by environment"); a release Mesa prints nothing else
    // differently under this one.
    setenv("MESA_DEBUG", "silent", 0);
#endif
}
