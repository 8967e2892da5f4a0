// Process-wide settings the programs that draw the show make once, before anything else.
#pragma once

// Keeps the heap's freed memory instead of handing it back to the system after every frame
// (the driver frees and regrows several megabytes per frame, and each regrowth costs page
// faults), and gives llvmpipe defaults that suit the show unless the environment says
// otherwise. Call before the first allocation of any size and before GL is loaded.
void tuneProcessForRendering();
