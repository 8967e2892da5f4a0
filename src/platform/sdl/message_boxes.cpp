#include "platform/sdl/message_boxes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <utility>

#include <poll.h>

#include "platform/sdl/quit_signals.h"

namespace {

// Once the question's box process starts to draw it, that process and the X server get a
// head start, so the question comes up as quickly as it would alone on a busy machine.
constexpr auto kQuestionHeadStart = std::chrono::milliseconds(120);

}  // namespace

void MessageBoxes::markQuestionShowing()
{
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        if (questionShowing_)
            return;
        questionShowing_ = true;
        questionShowingAt_ = std::chrono::steady_clock::now();
    }
    questionChanged_.notify_all();
}

void MessageBoxes::markQuestionDone()
{
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        questionDone_ = true;
    }
    questionChanged_.notify_all();
}

void MessageBoxes::waitForQuestion()
{
    std::unique_lock<std::mutex> lock(questionMutex_);
    questionChanged_.wait(lock, [this] { return questionShowing_ || questionDone_; });
    if (questionShowing_)
        questionChanged_.wait_until(lock, questionShowingAt_ + kQuestionHeadStart, [this] { return questionDone_; });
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
