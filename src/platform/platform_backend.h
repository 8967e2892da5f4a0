// The platform the build picked: SDL (sdl_platform.cpp) or Win32 (win32/). Each backend
// defines both.
#pragma once

#include <memory>

#include "platform/platform.h"

std::unique_ptr<Platform> createPlatform();

// Shows a failed shader compile's log in a message box (set as shaderErrorReporter).
void showShaderErrorBox(const char* log);
