// The platform the build picked: SDL (sdl/) or Win32 (win32/). Each backend defines it.
#pragma once

#include <memory>

#include "platform/platform.h"

std::unique_ptr<Platform> createPlatform();
