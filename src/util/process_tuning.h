// Process-wide settings the programs that draw the show make once, before anything else.
#pragma once

// Keeps the heap's freed memory instead of handing it back to the system after every frame
// (the driver frees and regrows several megabytes per frame, and each regrowth costs page
// faults), and asks Mesa for its driver thread unless the environment says otherwise.
// Call before the first allocation of any size, before GL is loaded and before any thread.
void tuneProcessForRendering();
