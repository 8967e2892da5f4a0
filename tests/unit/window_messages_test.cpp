// The Windows window's messages: which reach the program as what event, and what the window
// answers itself (the rest goes to the system's default handling).
#include <gtest/gtest.h>

#include <ostream>

#include "platform/win32/window_messages.h"

namespace {

// One table row: a message with its two parameters, then the expected outcome, meaning whether an
// event is heard, its kind and the field that kind carries, and whether the window answers itself
// with what result.
struct MessageCase {
    const char* name;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool isEvent;
    EventKind kind;
    InputKey key;
    MouseButton button;
    bool answered;
    intptr_t result;
    // Zero by default so that only the size rows spell out width and height; these are compared
    // only for windowResized.
    int width = 0;  // windowResized only
    int height = 0;
};

// Googletest finds this by argument-dependent lookup and prints a failing row by its name rather
// than as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class WindowMessageTable : public ::testing::TestWithParam<MessageCase> {};

// Each row checks only the event field its kind carries, and the result only when the window
// answers, so placeholder values in other rows are never compared.
TEST_P(WindowMessageTable, EventAndAnswer)
{
    const MessageCase& c = GetParam();
    const MessageOutcome outcome = windowMessageOutcome(c.message, c.wParam, c.lParam);
    // ASSERT stops the test here on a mismatch, so the event's fields are never read from an
    // outcome that carries no event.
    ASSERT_EQ(outcome.isEvent, c.isEvent);
    if (c.isEvent) {
        EXPECT_EQ(outcome.event.kind, c.kind);
        if (c.kind == EventKind::keyDown) {
            EXPECT_EQ(outcome.event.key, c.key);
        }
        if (c.kind == EventKind::buttonDown) {
            EXPECT_EQ(outcome.event.button, c.button);
        }
        if (c.kind == EventKind::windowResized) {
            EXPECT_EQ(outcome.event.width, c.width);
            EXPECT_EQ(outcome.event.height, c.height);
        }
    }
    // An unanswered message is left to the system's default handling, so its result is not looked
    // at.
    ASSERT_EQ(outcome.answered, c.answered) << "answered by the window, not the system's default";
    if (c.answered) {
        EXPECT_EQ(outcome.result, c.result);
    }
}

// Placeholders that fill the columns a row's expectations never read.
constexpr EventKind kAnyKind = EventKind::keyDown;  // not looked at where no event is heard
constexpr InputKey kAnyKey = InputKey::other;
constexpr MouseButton kAnyButton = MouseButton::left;
// A message the window neither turns into an event nor answers itself.
constexpr uint32_t kWmNcHitTest = 0x0084;

// Rows are named by their name field, so each name must be unique and use only letters, digits and
// underscores. For size_1280x720, lParam is (720 << 16) | 1280, which is 0x02D00500: the low word
// 0x0500 gives width 1280 and the high word 0x02D0 gives height 720. For size_largest, 0xFFFF0001
// gives width 1 and height 65535.
INSTANTIATE_TEST_SUITE_P(
    Win32, WindowMessageTable,
    ::testing::Values(
        MessageCase{"destroy", kWmDestroy, 0, 0, true, EventKind::windowClosed, kAnyKey, kAnyButton, true, 0},
        MessageCase{"close_is_the_windows_end", kWmClose, 0, 0, true, EventKind::windowClosed, kAnyKey, kAnyButton, true, 0},
        MessageCase{"paint_answered_without_an_event", kWmPaint, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, true, 0},
        MessageCase{"erase_background", kWmEraseBackground, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, true, 1},
        MessageCase{"timer", kWmTimer, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, true, 0},
        MessageCase{"escape", kWmKeyDown, kVkEscape, 0, true, EventKind::keyDown, InputKey::escape, kAnyButton, true, 0},
        MessageCase{"f2", kWmKeyDown, kVkF2, 0, true, EventKind::keyDown, InputKey::f2, kAnyButton, true, 0},
        MessageCase{"f1", kWmKeyDown, kVkF1, 0, true, EventKind::keyDown, InputKey::other, kAnyButton, true, 0},
        MessageCase{"letter", kWmKeyDown, 'A', 0, true, EventKind::keyDown, InputKey::other, kAnyButton, true, 0},
        MessageCase{"return", kWmKeyDown, kVkReturn, 0, true, EventKind::keyDown, InputKey::other, kAnyButton, true, 0},
        MessageCase{"escape_released", kWmKeyUp, kVkEscape, 0, false, kAnyKind, kAnyKey, kAnyButton, false, 0},
        MessageCase{"left_click", kWmLeftButtonDown, 0, 0, true, EventKind::buttonDown, kAnyKey, MouseButton::left, true, 0},
        MessageCase{"left_release", kWmLeftButtonUp, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, false, 0},
        MessageCase{"right_click", kWmRightButtonDown, 0, 0, true, EventKind::buttonDown, kAnyKey, MouseButton::right, false, 0},
        MessageCase{"middle_click", kWmMiddleButtonDown, 0, 0, true, EventKind::buttonDown, kAnyKey, MouseButton::middle, false, 0},
        MessageCase{"mouse_move", kWmMouseMove, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, false, 0},
        MessageCase{"hit_test", kWmNcHitTest, 0, 0, false, kAnyKind, kAnyKey, kAnyButton, false, 0},
        // The client area's size: width in the low word, height in the high one.
        MessageCase{"size_1280x720", kWmSize, 0, (720 << 16) | 1280, true, EventKind::windowResized, kAnyKey,
                    kAnyButton, false, 0, 1280, 720},
        MessageCase{"size_largest", kWmSize, 0, static_cast<intptr_t>(0xFFFF0001u), true, EventKind::windowResized,
                    kAnyKey, kAnyButton, false, 0, 1, 65535},
        MessageCase{"size_minimised", kWmSize, 1, 0, true, EventKind::windowResized, kAnyKey, kAnyButton, false, 0,
                    0, 0}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
