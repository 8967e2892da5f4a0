// The media thread's queue: the caller (the render thread, in the frame that cues a sound)
// never waits on MCI, which can take a minute over a file of junk, and one thread owns every
// sound (Wine's MCI does not see what another thread opened). Requests are served in order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/win32/mci_commands.h"
#include "show/sound_cue.h"

// What the media thread is asked to do: a few bytes, copied into the queue.
struct MediaRequest {
    enum class Kind : uint8_t {
        cue,       // start the cue's sound in place of what plays
        status,    // ask MCI about the sound (tests)
        closeAll,  // the show is over
    };
    Kind kind = Kind::cue;
    SoundCue cue = SoundCue::none;
    MciStatus status = MciStatus::position;

    bool operator==(const MediaRequest&) const = default;
};

class MediaRequestQueue {
public:
    using Serve = void (*)(const MediaRequest& request);

    explicit MediaRequestQueue(Serve serve) : serve_(serve) {}
    ~MediaRequestQueue();
    MediaRequestQueue(const MediaRequestQueue&) = delete;
    MediaRequestQueue& operator=(const MediaRequestQueue&) = delete;

    // Queues the request for the media thread (started on the first post) and returns at once;
    // false when the queue is full (only a server stuck for many requests fills it).
    bool post(const MediaRequest& request);

    // Waits until every request posted so far has been served; false after `waitMs`.
    bool waitServed(uint32_t waitMs);

    // Serves what is queued, then ends the thread; false when it has not ended within `waitMs`
    // (stuck in the system: it serves the rest once it comes back, and a later finish can
    // wait for it again).
    bool finish(uint32_t waitMs);

    static constexpr int kCapacity = 32;

private:
    void run();

    Serve serve_;
    std::mutex mutex_;
    std::condition_variable changed_;
    MediaRequest pending_[kCapacity] = {};
    int first_ = 0;
    int count_ = 0;
    bool serving_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
