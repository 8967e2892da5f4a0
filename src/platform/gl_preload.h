// Loads the OpenGL libraries in the background while the start-up question is open, so that
// creating the window and the context after the answer does not wait for them.
#pragma once

// Starts the loading on a thread of its own and returns at once. Nothing is ever unloaded; a
// library that cannot be found is simply left to the normal loading later.
void startGlPreload();
