#include "platform/message_boxes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <utility>

#include <poll.h>

#include "platform/quit_signals.h"

namespace {

// The start-up question's progress, for a thread that sets up OpenGL meanwhile: once the
// box's process starts to draw it, that process and the X server get a head start, so the
// question comes up as quickly as it would alone on a busy machine.
constexpr auto kQuestionHeadStart = std::chrono::milliseconds(120);
std::mutex questionMutex;
std::condition_variable questionChanged;
bool questionShowing = false;
bool questionDone = false;  // answered, or no box could be shown
std::chrono::steady_clock::time_point questionShowingAt;

void markQuestionShowing()
{
    {
        const std::lock_guard<std::mutex> lock(questionMutex);
        if (questionShowing)
            return;
        questionShowing = true;
        questionShowingAt = std::chrono::steady_clock::now();
    }
    questionChanged.notify_all();
}

void markQuestionDone()
{
    {
        const std::lock_guard<std::mutex> lock(questionMutex);
        questionDone = true;
    }
    questionChanged.notify_all();
}

}  // namespace

void waitForQuestion()
{
    std::unique_lock<std::mutex> lock(questionMutex);
    questionChanged.wait(lock, [] { return questionShowing || questionDone; });
    if (questionShowing)
        questionChanged.wait_until(lock, questionShowingAt + kQuestionHeadStart, [] { return questionDone; });
}

void MessageBoxes::startSpare()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (spare_.pid < 0)
        spare_ = startBoxProcess();
}

void MessageBoxes::endSpare()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    endBoxProcess(spare_);
}

BoxAnswer MessageBoxes::show(const char* text, const char* caption, BoxButtons buttons)
{
    BoxProcess box;
    bool closed = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed = closed_;
        if (!closed)
            std::swap(box, spare_);
    }
    // Started here, the process lives as long as this thread, which waits for it.
    if (box.pid < 0 && !closed)
        box = startBoxProcess();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || box.pid < 0) {
            endBoxProcess(box);
            markQuestionDone();
            return BoxAnswer::none;
        }
        open_.push_back(&box);
    }
    const int answer = sendBoxRequest(box, text, caption, buttons) ? await(box) : 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_.erase(std::find(open_.begin(), open_.end(), &box));
    }
    endBoxProcess(box);
    markQuestionDone();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || answer < static_cast<int>(BoxAnswer::none) || answer > static_cast<int>(BoxAnswer::no))
        return BoxAnswer::none;
    return static_cast<BoxAnswer>(answer);
}

void MessageBoxes::closeAll()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    // Their threads reap them; the child each one draws with dies with it.
    for (const BoxProcess* box : open_)
        kill(box->pid, SIGKILL);
}

// The box's answer; a quit signal meanwhile closes every box.
int MessageBoxes::await(const BoxProcess& box)
{
    for (;;) {
        pollfd ready[2] = {{box.reply, POLLIN, 0}, {quitSignalFd(), POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if ((ready[1].revents & POLLIN) != 0) {
            closeAll();
            return 0;
        }
        if (ready[0].revents == 0)
            continue;
        int said = 0;
        if (!readBoxReply(box, said))
            return 0;
        if (said != kBoxShowing)
            return said;
        markQuestionShowing();
    }
}
