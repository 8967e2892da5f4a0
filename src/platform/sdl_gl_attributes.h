// The GL context every window of ours asks for: OpenGL 2.0 or newer, compatibility
// profile, double-buffered RGBA with a depth buffer. Set before the window is created.
#pragma once

void setGlContextAttributes();
