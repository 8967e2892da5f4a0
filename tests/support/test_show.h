// A show of a test's own: every test that works on the show gets a fresh one, with the
// scratch its frames use, so no test sees what another left behind.
#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "show/frame_step.h"
#include "show/show_start.h"

// The show as the demo starts it (seed 1 unless told otherwise).
void startTestShow(ShowState& show, uint32_t seed = 1);

// One scroller step on the show's heights; the end code and the bath code are kept in the
// show, as the frame step keeps them.
void stepScroller(ShowState& show, int32_t dtMs);

class ShowTest : public ::testing::Test {
protected:
    void startTestShow(uint32_t seed = 1) { ::startTestShow(show, seed); }
    void stepScroller(int32_t dtMs) { ::stepScroller(show, dtMs); }
    FrameResult step(int32_t dtMs) { return frameStep(show, scratch, dtMs); }

    // Too big for a test's stack: made on the heap, once a test.
    std::unique_ptr<ShowRun> storage_ = std::make_unique<ShowRun>();
    ShowRun& run = *storage_;
    ShowState& show = storage_->show;
    FrameScratch& scratch = storage_->scratch;
};

template <class Param>
class ShowTestWithParam : public ShowTest, public ::testing::WithParamInterface<Param> {};
