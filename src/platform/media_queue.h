// Media commands handed to a thread of their own: the caller (the render thread, on every
// draining frame) never waits on the system's media interface, which can take a minute over a
// file of junk, and one thread owns every sound (Windows' MCI knows an alias only on the thread
// that opened it).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class MediaCommandQueue {
public:
    using Serve = void (*)(const char* command);

    explicit MediaCommandQueue(Serve serve) : serve_(serve) {}
    ~MediaCommandQueue();
    MediaCommandQueue(const MediaCommandQueue&) = delete;
    MediaCommandQueue& operator=(const MediaCommandQueue&) = delete;

    // Queues a copy of `command` for the media thread (started on the first post) and returns
    // at once. A command that would only repeat what waits at the queue's end (the same
    // command, or the same pair of commands twice, as the show's drain pair on every frame) is
    // not queued again: the media rule makes such a repeat a no-op, and so a stuck media thread
    // cannot make the queue overflow. False when it is too long or the queue is full.
    bool post(const char* command);

    // Waits until every command posted so far has been served; false after `waitMs`.
    bool waitServed(uint32_t waitMs);

    // Serves what is queued, then ends the thread; false when it has not ended within `waitMs`
    // (stuck in the system: it serves the rest once it comes back, and a later finish can
    // wait for it again).
    bool finish(uint32_t waitMs);

    static constexpr size_t kCommandSize = 640;
    static constexpr int kCapacity = 32;

private:
    void run();
    const char* fromEnd(int back) const;  // the waiting command `back` places before the end

    Serve serve_;
    std::mutex mutex_;
    std::condition_variable changed_;
    char pending_[kCapacity][kCommandSize] = {};
    int first_ = 0;
    int count_ = 0;
    bool serving_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
