// Drawn frames for pictures and the video: an offscreen GL context, the scene drawn into it
// and read back. Only the Linux build has them (capture_drawing_gl.cpp); the Windows build
// writes state snapshots alone (capture_drawing_none.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "render/render_path.h"
#include "show/frame_step.h"

// False where this build cannot draw (no --png, no --video).
bool captureCanDraw();

// Makes the context at width x height that `path` draws in (the shader path's: OpenGL ES
// 3.0), once per process. False with a reason.
bool openCaptureContext(int width, int height, RenderPath path, std::string& error);

// Sets up `path`'s graphics in that context, once per process. False with a reason.
bool prepareCaptureGraphics(RenderPath path, std::string& error);

// The largest width or height the open context can draw; 0 when it does not say.
int largestCaptureSide();

// Draws the following frames into width x height (after prepareCaptureGraphics).
void setCaptureViewport(int width, int height);

// Draws the show's frame into the back buffer.
void drawCaptureFrame(RenderPath path, const FrameView& view, float aspect);

// Reads the back buffer (RGB, bottom row first) into `pixels` when not null, then swaps.
void presentCaptureFrame(RenderPath path, int width, int height, uint8_t* pixels);

// Writes width x height RGB pixels, bottom row first, as a PNG file. False with a reason.
bool writeCapturePicture(const std::string& path, int width, int height, const uint8_t* pixels,
                         std::string& error);
