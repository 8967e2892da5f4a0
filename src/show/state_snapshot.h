// State snapshots: the show's simulation state after a frame, in a fixed little-endian
// layout, so runs can be compared byte for byte and checked from outside.
//
// Fields back to back: "KBST", u32 version 1, u32 frame, u32 showTime, f32 waterLevel,
// u32 tapsRunning, i32 bathVariant, u32 random seed, i32 scrollX, i32 scrollPause,
// i32 scrollCursor (index into the scroll text, -1 when unset), f32 cameraSwing,
// f32 cameraEye[3], f32[12] duck motions (main, extra 0, extra 1: bob, tiltX, tiltZ, tiltY),
// f32 HeightField[36864], u8 CollisionMap[36864], f32 WallNormals[73728],
// f32 photons[10000 x 6] (x, y, amplitude, phase, dirX, dirY).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "show/show_state.h"

constexpr uint32_t kStateSnapshotVersion = 1;
constexpr size_t kStateHeaderBytes = 108;
constexpr size_t kStateSnapshotBytes = 719340;

// Encodes the show's state into `out`, which holds kStateSnapshotBytes.
void encodeStateSnapshot(const ShowState& show, uint32_t frame, uint8_t* out);

// "state-000012.bin" for frame 12.
std::string stateSnapshotName(uint32_t frame);
