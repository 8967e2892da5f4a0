/*
 * Writes the show's state into a fixed little-endian layout and names snapshot files by frame. A
 * small writer holds a raw output pointer and moves it on as each field goes out, integers low
 * byte first and floats as their bit patterns. The encoder walks the state in the header's field
 * order. The assertion and the static asserts tie the bytes written to the declared sizes, so the
 * layout and the constants cannot drift apart unnoticed.
 */
#include "show/state_snapshot.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(uint8_t* out) : out_(out) {}

    void u32(uint32_t value)
    {
        // Low byte first on any host: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            *out_++ = static_cast<uint8_t>(value >> shift);
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f32(float value)
    {
        uint32_t bits;
        // memcpy takes the float's exact bit pattern, so NaNs and negative zero are kept as they
        // are.
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void f32s(const float* values, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            f32(values[i]);
    }
    void bytes(const void* data, size_t count)
    {
        // Nothing is bounds-checked; the buffer must hold kStateSnapshotBytes.
        std::memcpy(out_, data, count);
        out_ += count;
    }
    void duck(const DuckMotion& motion)
    {
        f32(motion.bob);
        f32(motion.tiltX);
        f32(motion.tiltZ);
        f32(motion.tiltY);
    }
    uint8_t* position() const { return out_; }

private:
    uint8_t* out_;
};

} // namespace

void encodeStateSnapshot(const ShowState& show, uint32_t frame, uint8_t* out)
{
    const TimelineState& timeline = show.timeline;
    const ScrollerState& scroller = show.scroller;
    const WaterState& water = show.water;
    LittleEndianWriter w(out);
    w.bytes("KBST", 4);
    w.u32(kStateSnapshotVersion);
    w.u32(frame);
    w.u32(timeline.showTime);
    w.f32(timeline.waterLevel);
    w.u32(timeline.tapsRunning);
    w.i32(show.bathVariant);
    w.u32(show.random.seed);
    w.i32(scroller.scrollX);
    w.i32(scroller.scrollPause);
    // The cursor goes out as its offset into the text, so the value does not depend on where the
    // text lies in memory.
    w.i32(scroller.scrollCursor != nullptr && scroller.scrollText != nullptr
              ? static_cast<int32_t>(scroller.scrollCursor - scroller.scrollText)
              : -1);
    w.f32(show.camera.cameraSwing);
    w.f32s(show.camera.cameraEye, 3);
    w.duck(show.ducks.mainDuckMotion);
    w.duck(show.ducks.extraDuckMotion[0]);
    w.duck(show.ducks.extraDuckMotion[1]);
    w.f32s(water.HeightField, kGridCells);
    w.bytes(water.CollisionMap, kGridCells);
    w.f32s(water.WallNormals, kGridCells * 2);
    for (const Photon& p : water.photons) {
        const float fields[6] = {p.x, p.y, p.amplitude, p.phase, p.dirX, p.dirY};
        w.f32s(fields, 6);
    }
    assert(w.position() == out + kStateSnapshotBytes);
}

// Twelve four-byte fields from the magic to cameraSwing, the eye's three floats and three ducks of
// four floats: 48 + 12 + 48 = 108.
static_assert(kStateHeaderBytes == 4 * 12 + 4 * 3 + 4 * 12);
static_assert(kStateSnapshotBytes
              == kStateHeaderBytes + 4 * kGridCells + kGridCells + 8 * kGridCells
                  + 24 * kPhotonCount);

std::string stateSnapshotName(uint32_t frame)
{
    // Six zero-padded digits keep names in frame order up to 999999; 32 bytes hold even a
    // ten-digit frame.
    char name[32];
    std::snprintf(name, sizeof name, "state-%06u.bin", frame);
    return name;
}
