// The media thread's queue: the caller never waits on whatever serves the commands, they are
// served in order on one thread, and the show's repeated drain pair does not pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the served commands were, on which thread; and a gate that can hold the server up, as
// MCI does over a file of junk.
struct Server {
    std::mutex mutex;
    std::condition_variable opened;
    bool gateOpen = true;
    int entered = 0;  // commands the server has started on
    std::vector<std::string> served;
    std::vector<std::thread::id> threads;
};
Server server;

void serveCommand(const char* command)
{
    std::unique_lock<std::mutex> lock(server.mutex);
    ++server.entered;
    server.opened.notify_all();
    server.opened.wait(lock, [] { return server.gateOpen; });
    server.served.emplace_back(command);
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
    MediaCommandQueue queue(serveCommand);
    const std::vector<std::string> commands = {"open \"a.mp3\" alias m", "play m", "stop m",
                                               "close m"};
    for (const std::string& command : commands)
        EXPECT_TRUE(queue.post(command.c_str()));
    ASSERT_TRUE(queue.waitServed(60000));
    EXPECT_EQ(server.served, commands);
    ASSERT_EQ(server.threads.size(), commands.size());
    for (const std::thread::id id : server.threads) {
        EXPECT_EQ(id, server.threads[0]);
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(queue.finish(60000));
}

// The render thread's view: while MCI hangs, every frame's pair still returns at once, and
// nothing is lost or repeated once it comes back.
TEST_F(MediaQueue, ABlockedServerNeverHoldsTheCallerUp)
{
    MediaCommandQueue queue(serveCommand);
    setGate(false);
    std::atomic<bool> framesDone{false};
    std::thread render([&] {
        ASSERT_TRUE(queue.post("open \"rubberduckie.mp3\" alias mympg"));
        ASSERT_TRUE(queue.post("play mympg"));
        for (int frame = 0; frame < 1000; ++frame) {
            ASSERT_TRUE(queue.post("open \"tubdrain.mp3\" alias mympg"));
            ASSERT_TRUE(queue.post("play mympg"));
        }
        framesDone = true;
    });
    // The frames finish while the server is still held: a hang would cost the whole minute.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!framesDone && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(framesDone);
    {
        const std::lock_guard<std::mutex> lock(server.mutex);
        EXPECT_TRUE(server.served.empty());
    }
    setGate(true);
    render.join();
    ASSERT_TRUE(queue.waitServed(60000));
    // The repeats that were still waiting were not queued again; what the rule sees is the
    // start-up's pair, then the drain's pair once.
    EXPECT_EQ(server.served, (std::vector<std::string>{"open \"rubberduckie.mp3\" alias mympg",
                                                       "play mympg",
                                                       "open \"tubdrain.mp3\" alias mympg",
                                                       "play mympg"}));
}

TEST_F(MediaQueue, FinishGivesUpOnAStuckServerAndAFullQueueRefuses)
{
    auto queue = std::make_unique<MediaCommandQueue>(serveCommand);
    setGate(false);
    ASSERT_TRUE(queue->post("stuck"));
    {
        // Taken off the queue and stuck in the server, as MCI over a file of junk.
        std::unique_lock<std::mutex> lock(server.mutex);
        ASSERT_TRUE(server.opened.wait_for(lock, std::chrono::seconds(60), [] { return server.entered == 1; }));
    }
    for (int i = 0; i < MediaCommandQueue::kCapacity; ++i)
        ASSERT_TRUE(queue->post(("command " + std::to_string(i)).c_str()));
    EXPECT_FALSE(queue->post("one too many"));
    EXPECT_FALSE(queue->post(std::string(MediaCommandQueue::kCommandSize, 'x').c_str()));
    const auto start = Clock::now();
    EXPECT_FALSE(queue->finish(100));
    // Bounded by its own wait, not by the server.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    // The thread serves the rest once the server comes back, then ends.
    setGate(true);
    EXPECT_TRUE(queue->finish(60000));
    EXPECT_EQ(server.served.size(), 1u + MediaCommandQueue::kCapacity);
    // And a later command starts a thread again.
    EXPECT_TRUE(queue->post("again"));
    EXPECT_TRUE(queue->waitServed(60000));
    EXPECT_EQ(server.served.back(), "again");
}

}  // namespace
