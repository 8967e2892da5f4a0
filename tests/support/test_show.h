// A show of a test's own: every test that works on the show gets a fresh one, with the
// scratch its frames use, so no test sees what another left behind.
#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "app/frame_step.h"
#include "app/show_start.h"

// The show as the demo starts it (seed 1 unless told otherwise), with no media handler.
void startTestShow(ShowState& show, uint32_t seed = 1);

// One scroller step on the show's heights; the end code and the bath code are kept in the
// show, as the frame step keeps them.
void stepScroller(ShowState& show, int32_t dtMs);

// Both are too big for a test's stack, so they are made on the heap, once a test.
struct TestShowStorage {
    ShowState show;
    FrameScratch scratch;
};

class ShowTest : public ::testing::Test {
protected:
    void startTestShow(uint32_t seed = 1) { ::startTestShow(show, seed); }
    void stepScroller(int32_t dtMs) { ::stepScroller(show, dtMs); }
    bool step(const FrameTarget& target, int32_t dtMs) { return frameStep(show, scratch, target, dtMs); }

    std::unique_ptr<TestShowStorage> storage_ = std::make_unique<TestShowStorage>();
    ShowState& show = storage_->show;
    FrameScratch& scratch = storage_->scratch;
};

template <class Param>
class ShowTestWithParam : public ShowTest, public ::testing::WithParamInterface<Param> {};
