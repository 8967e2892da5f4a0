/*
 * A fixed ring of kCapacity requests, guarded by one mutex and served in order by a worker thread.
 * post starts the worker whenever none is running, and the worker ends itself once stopping_ is
 * set and the ring is empty. One condition variable announces every change: a new request, a
 * request served, and the thread's end. serving_ lets waitServed account for a request that has
 * left the ring but is still being served.
 */
#include "platform/win32/media_queue.h"

#include <chrono>

MediaRequestQueue::~MediaRequestQueue()
{
    // Only at the process's end can a thread still be stuck in the system: it is left there.
    if (!finish(2000))
        thread_.detach();
}

bool MediaRequestQueue::post(const MediaRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // When the ring is full the request is dropped and the caller is told.
    if (count_ == kCapacity)
        return false;
    // Example: with first_ 30 and count_ 3, the new request goes into slot (30 + 3) % 32 = 1.
    pending_[(first_ + count_) % kCapacity] = request;
    ++count_;
    if (!running_) {
        if (thread_.joinable())
            thread_.join();  // it has ended: running_ is its last word
        running_ = true;
        // stopping_ must be cleared on a restart after finish; left set, the new thread would end
        // at its first empty ring.
        stopping_ = false;
        thread_ = std::thread(&MediaRequestQueue::run, this);
    }
    changed_.notify_all();
    return true;
}

void MediaRequestQueue::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return count_ > 0 || stopping_; });
        // Only an empty ring ends the loop, so after a stop every queued request is still served
        // first.
        if (count_ == 0)
            break;
        const MediaRequest request = pending_[first_];
        first_ = (first_ + 1) % kCapacity;
        --count_;
        serving_ = true;
        // Unlocked while serving, so posts and waits can go on during a slow call.
        lock.unlock();
        serve_(request);
        lock.lock();
        serving_ = false;
        changed_.notify_all();
    }
    // Set under the lock and then announced, so finish can see it and join.
    running_ = false;
    changed_.notify_all();
}

bool MediaRequestQueue::waitServed(uint32_t waitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Both conditions are needed: an empty ring is not enough while the last request is still
    // being served.
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                             [this] { return count_ == 0 && !serving_; });
}

bool MediaRequestQueue::finish(uint32_t waitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable())
        return true;
    stopping_ = true;
    changed_.notify_all();
    const bool ended = changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                         [this] { return !running_; });
    lock.unlock();
    // Joined only once the thread has reported its end; otherwise thread_ stays joinable for a
    // later finish or the destructor.
    if (ended)
        thread_.join();
    return ended;
}
