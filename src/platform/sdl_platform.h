// The platform of the real program: SDL2 video, events, message boxes and GL, and the
// media command interpreter.
#pragma once

#include <memory>

#include "platform/platform.h"

std::unique_ptr<Platform> createSdlPlatform();
