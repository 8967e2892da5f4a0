// Every piece of show state at once, for the tools and tests that run the show more than once
// in one process.
#pragma once

// Back to how the program starts: water, photons, timeline, scroller, camera, ducks, surface
// and the shared flags. The built meshes and asset pointers are left as they are.
void resetShowState();
