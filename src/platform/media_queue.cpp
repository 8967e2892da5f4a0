/*
 * A fixed ring of kCapacity command slots under one mutex feeds a worker thread. post copies a
 * command in and starts the worker if none runs, and run serves one command at a time with the
 * lock released. waitServed and finish wait on the condition variable that both sides notify. Only
 * the worker clears running_, as its last step.
 */
#include "platform/media_queue.h"

#include <chrono>
#include <cstring>

MediaCommandQueue::~MediaCommandQueue()
{
    // Only at the process's end can a thread still be stuck in the system: it is left there.
    if (!finish(2000))
        thread_.detach();
}

bool MediaCommandQueue::post(const char* command)
{
    const size_t length = std::strlen(command);
    if (length >= kCommandSize)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // A command equal to the last one waiting adds nothing, so it is dropped and still reported as
    // posted.
    if (count_ >= 1 && std::strcmp(fromEnd(1), command) == 0)
        return true;
    if (count_ >= 3 && std::strcmp(fromEnd(2), command) == 0 &&
        std::strcmp(fromEnd(3), fromEnd(1)) == 0) {
        // ... A C A + C: the second A C repeats the first.
        --count_;
        return true;
    }
    if (count_ == kCapacity)
        return false;
    std::memcpy(pending_[(first_ + count_) % kCapacity], command, length + 1);
    ++count_;
    if (!running_) {
        if (thread_.joinable())
            thread_.join();  // it has ended: running_ is its last word
        running_ = true;
        stopping_ = false;
        thread_ = std::thread(&MediaCommandQueue::run, this);
    }
    changed_.notify_all();
    return true;
}

const char* MediaCommandQueue::fromEnd(int back) const
{
    // The index stays in range because back never exceeds count_. With first_ 30, count_ 3 and
    // back 1, this is slot 33 - 1 = 32, and 32 % 32 = 0.
    return pending_[(first_ + count_ - back) % kCapacity];
}

void MediaCommandQueue::run()
{
    char command[kCommandSize];
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The worker ends only once the queue is empty and stopping_ is set, so finish still lets
        // every queued command be served first.
        changed_.wait(lock, [this] { return count_ > 0 || stopping_; });
        if (count_ == 0)
            break;
        // The command is copied out so that post can refill its slot while serve_ runs unlocked.
        std::memcpy(command, pending_[first_], kCommandSize);
        first_ = (first_ + 1) % kCapacity;
        --count_;
        serving_ = true;
        lock.unlock();
        serve_(command);
        lock.lock();
        serving_ = false;
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
}

bool MediaCommandQueue::waitServed(uint32_t waitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                             [this] { return count_ == 0 && !serving_; });
}

bool MediaCommandQueue::finish(uint32_t waitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable())
        return true;
    stopping_ = true;
    changed_.notify_all();
    const bool ended = changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                         [this] { return !running_; });
    lock.unlock();
    if (ended)
        thread_.join();
    return ended;
}
