// The window messages of Win32 that the demo's window answers, by their numbers, and what each
// means to the program. Free of <windows.h>, so the table is tested on any system.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmSize = 0x0005;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmEraseBackground = 0x0014;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLeftButtonDown = 0x0201;
constexpr uint32_t kWmLeftButtonUp = 0x0202;
constexpr uint32_t kWmRightButtonDown = 0x0204;
constexpr uint32_t kWmMiddleButtonDown = 0x0207;

constexpr uintptr_t kVkReturn = 0x0D;
constexpr uintptr_t kVkEscape = 0x1B;
constexpr uintptr_t kVkF1 = 0x70;
constexpr uintptr_t kVkF2 = 0x71;

struct MessageOutcome {
    bool isEvent = false;  // the program hears `event`
    PlatformEvent event;
    bool answered = false;  // the window answers `result` itself; otherwise the system's default
    intptr_t result = 0;
};

// What `message` (with its wParam and lParam) comes to. Closing the window counts as its end:
// it is destroyed only once the render thread is done with it.
MessageOutcome windowMessageOutcome(uint32_t message, uintptr_t wParam, intptr_t lParam = 0);
