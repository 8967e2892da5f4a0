// The show's side of drawing: what a frame shows, written as a draw list. Whoever runs the
// show describes each frame and hands the list to a drawing path; the path never sees the show.
#pragma once

#include "show/draw_list.h"
#include "show/frame_step.h"

// The frame of `view` on a display of `aspect`, into `list` (whatever it held is replaced).
// The list points into what `view` points into: valid until the show's next step.
void describeFrame(const FrameView& view, float aspect, DrawList& list);

// The frame a path draws unseen before the show starts: the first bath at the start of the
// show, its water still, the taps off. Needs no show (no random number is drawn); the list
// points into constant data only.
void describeWarmUpFrame(float aspect, DrawList& list);
