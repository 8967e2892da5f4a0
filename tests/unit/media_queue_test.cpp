// The media thread's queue: the caller never waits on whatever serves the requests, they are
// served in order on one thread, and a stuck server neither holds up the caller nor the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/win32/media_queue.h"

// Readable failures: "cue drain", "status length", "closeAll".
void PrintTo(const MediaRequest& request, std::ostream* out)
{
    switch (request.kind) {
    case MediaRequest::Kind::cue:
        *out << "cue " << soundCueName(request.cue);
        break;
    case MediaRequest::Kind::status:
        *out << "status " << (request.status == MciStatus::length ? "length" : "position");
        break;
    case MediaRequest::Kind::closeAll:
        *out << "closeAll";
        break;
    }
}

namespace {

using Clock = std::chrono::steady_clock;

MediaRequest cue(SoundCue sound)
{
    MediaRequest request;
    request.cue = sound;
    return request;
}

MediaRequest status(MciStatus what)
{
    MediaRequest request;
    request.kind = MediaRequest::Kind::status;
    request.status = what;
    return request;
}

MediaRequest closeAll()
{
    MediaRequest request;
    request.kind = MediaRequest::Kind::closeAll;
    return request;
}

// What the served requests were, on which thread; and a gate that can hold the server up, as
// MCI does over a file of junk.
struct Server {
    std::mutex mutex;
    std::condition_variable opened;
    bool gateOpen = true;
    int entered = 0;  // requests the server has started on
    std::vector<MediaRequest> served;
    std::vector<std::thread::id> threads;
};
Server server;

void serveRequest(const MediaRequest& request)
{
    std::unique_lock<std::mutex> lock(server.mutex);
    ++server.entered;
    server.opened.notify_all();
    server.opened.wait(lock, [] { return server.gateOpen; });
    server.served.push_back(request);
    server.threads.push_back(std::this_thread::get_id());
}

void setGate(bool open)
{
    {
        const std::lock_guard<std::mutex> lock(server.mutex);
        server.gateOpen = open;
    }
    server.opened.notify_all();
}

std::vector<MediaRequest> served()
{
    const std::lock_guard<std::mutex> lock(server.mutex);
    return server.served;
}

class MediaQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::lock_guard<std::mutex> lock(server.mutex);
        server.gateOpen = true;
        server.entered = 0;
        server.served.clear();
        server.threads.clear();
    }
    void TearDown() override { setGate(true); }
};

TEST_F(MediaQueue, ServesInOrderOnOneThreadThatIsNotTheCallers)
{
    MediaRequestQueue queue(serveRequest);
    const std::vector<MediaRequest> requests = {cue(SoundCue::song), status(MciStatus::position),
                                                cue(SoundCue::drain), status(MciStatus::length),
                                                closeAll()};
    for (const MediaRequest& request : requests)
        EXPECT_TRUE(queue.post(request));
    ASSERT_TRUE(queue.waitServed(60000));
    EXPECT_EQ(served(), requests);
    ASSERT_EQ(server.threads.size(), requests.size());
    for (const std::thread::id id : server.threads) {
        EXPECT_EQ(id, server.threads[0]);
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(queue.finish(60000));
}

// The render thread's view: while MCI hangs over the song, the drain's cue still returns at
// once, and nothing is lost once MCI comes back.
TEST_F(MediaQueue, ABlockedServerNeverHoldsTheCallerUp)
{
    MediaRequestQueue queue(serveRequest);
    setGate(false);
    std::atomic<bool> cuesDone{false};
    std::thread render([&] {
        EXPECT_TRUE(queue.post(cue(SoundCue::song)));
        EXPECT_TRUE(queue.post(cue(SoundCue::drain)));
        cuesDone = true;
    });
    // The cues return while the server is still held: a hang would cost the whole minute.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!cuesDone && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(cuesDone);
    EXPECT_TRUE(served().empty());
    EXPECT_FALSE(queue.waitServed(50));
    setGate(true);
    render.join();
    ASSERT_TRUE(queue.waitServed(60000));
    EXPECT_EQ(served(), (std::vector<MediaRequest>{cue(SoundCue::song), cue(SoundCue::drain)}));
}

TEST_F(MediaQueue, FinishGivesUpOnAStuckServerAndAFullQueueRefuses)
{
    auto queue = std::make_unique<MediaRequestQueue>(serveRequest);
    setGate(false);
    ASSERT_TRUE(queue->post(cue(SoundCue::song)));
    {
        // Taken off the queue and stuck in the server, as MCI over a file of junk.
        std::unique_lock<std::mutex> lock(server.mutex);
        ASSERT_TRUE(server.opened.wait_for(lock, std::chrono::seconds(60), [] { return server.entered == 1; }));
    }
    std::vector<MediaRequest> expected = {cue(SoundCue::song)};
    for (int i = 0; i < MediaRequestQueue::kCapacity; ++i) {
        expected.push_back(i % 2 == 0 ? cue(SoundCue::drain) : status(MciStatus::position));
        ASSERT_TRUE(queue->post(expected.back()));
    }
    EXPECT_FALSE(queue->post(closeAll()));
    const auto start = Clock::now();
    EXPECT_FALSE(queue->finish(100));
    // Bounded by its own wait, not by the server.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    // The thread serves the rest, in order, once the server comes back, then ends.
    setGate(true);
    EXPECT_TRUE(queue->finish(60000));
    EXPECT_EQ(served(), expected);
    // And a later request starts a thread again.
    EXPECT_TRUE(queue->post(closeAll()));
    EXPECT_TRUE(queue->waitServed(60000));
    EXPECT_EQ(served().back(), closeAll());
}

}  // namespace
