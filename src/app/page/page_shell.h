// The show in a web page: the start-up question as an overlay, the browser's main loop in
// place of the render thread and its pacing, and an end that offers to play again. A lost
// WebGL context holds the show still (its sound too) until the drawing is made again.
#pragma once

#include <cstdint>

// The page's start-up: the WebGL 2 context and the shader drawing set up (and one frame drawn
// unseen) while the question is open. Without WebGL 2 a message says so and nothing runs.
void startPage();

// The question's answer: the canvas in full screen or in the page, the show started (seeded
// from the clock) with its music, and the frames running.
void answerPage(bool fullScreen);

// Another run of the show from its start, after the end.
void playPageAgain();

// What the show's frames have cost this thread since the show began: the simulation's steps
// and the drawing's calls (the scene's list, the water sheet, the uploads and the GL calls;
// the browser draws them afterwards, elsewhere). Doubles, read by the frame-rate benchmark.
struct PageFrameCosts {
    double frames;
    double simulationMs;
    double drawingMs;
};
const PageFrameCosts& pageFrameCosts();

// The show's clock, in milliseconds of show time (what the page's tests follow).
uint32_t pageShowTime();
