#include "platform/win32/window_messages.h"

namespace {

MessageOutcome event(EventKind kind, bool answered)
{
    MessageOutcome outcome;
    outcome.isEvent = true;
    outcome.event.kind = kind;
    outcome.answered = answered;
    return outcome;
}

MessageOutcome answer(intptr_t result)
{
    MessageOutcome outcome;
    outcome.answered = true;
    outcome.result = result;
    return outcome;
}

}  // namespace

MessageOutcome windowMessageOutcome(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case kWmSize: {
        // The client area's new size, in the low and high words; the system does the rest.
        MessageOutcome outcome = event(EventKind::windowResized, false);
        outcome.event.width = static_cast<int>(static_cast<uintptr_t>(lParam) & 0xFFFFu);
        outcome.event.height = static_cast<int>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFFu);
        return outcome;
    }
    case kWmClose:
    case kWmDestroy:
        return event(EventKind::windowClosed, true);
    case kWmPaint:
        // Every frame redraws the whole window: nothing to paint here, and nothing to tell.
        return answer(0);
    case kWmEraseBackground:
        return answer(1);
    case kWmTimer:
        return answer(0);
    case kWmKeyDown: {
        MessageOutcome outcome = event(EventKind::keyDown, true);
        outcome.event.key = wParam == kVkEscape ? InputKey::escape : wParam == kVkF2 ? InputKey::f2 : InputKey::other;
        return outcome;
    }
    case kWmLeftButtonDown:
        return event(EventKind::buttonDown, true);
    case kWmRightButtonDown:
    case kWmMiddleButtonDown: {
        // Heard, and otherwise left to the system.
        MessageOutcome outcome = event(EventKind::buttonDown, false);
        outcome.event.button = message == kWmRightButtonDown ? MouseButton::right : MouseButton::middle;
        return outcome;
    }
    default:
        return MessageOutcome{};
    }
}
