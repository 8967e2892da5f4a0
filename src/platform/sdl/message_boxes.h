// The SDL backend's message boxes: each drawn by a box process (box_process.h) while the
// asking thread waits for its answer. A quit closes every open box (each answers none), and so
// does SIGINT, SIGTERM or SIGHUP (quit_signals.h), which SDL's event loop cannot pass on while
// the main thread waits in the start-up question.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/sdl/box_process.h"

class MessageBoxes {
public:
    // Starts the process for the first box ahead of time. Call on the main thread: a box
    // process lives only as long as the thread that started it.
    void startSpare();
    // Ends the spare process if no box took it.
    void endSpare();

    // Shows a box and waits for its answer; none when none could be shown or it was closed.
    BoxAnswer show(const char* text, const char* caption, BoxButtons buttons);
    // Closes the open boxes and answers every later one with none at once.
    void closeAll();

    // For a thread that sets up OpenGL while the start-up question is open: waits until the
    // first box's process has started to draw it and a head start has passed, or until it is
    // answered (or no box could be shown).
    void waitForQuestion();

private:
    int await(const BoxProcess& box);
    void markQuestionShowing();
    void markQuestionDone();

    std::mutex mutex_;
    BoxProcess spare_;
    std::vector<const BoxProcess*> open_;  // their threads wait in them
    bool closed_ = false;

    // The start-up question's progress (the first box shown).
    std::mutex questionMutex_;
    std::condition_variable questionChanged_;
    bool questionShowing_ = false;
    bool questionDone_ = false;  // answered, or no box could be shown
    std::chrono::steady_clock::time_point questionShowingAt_;
};
