/*
 * Writes a frame as a DrawList in a fixed order: room, ducks, tub and feet, each tap after its
 * stream, then water. add appends each item with its material, and up to five transform steps
 * mirror the GL matrix calls of the direct drawing code. Items made for the frame point into the
 * view's buffers instead of copying them. describeWarmUpFrame runs the same routine on constant
 * resting state.
 */
#include "show/describe_frame.h"

#include "scene/assets.h"
#include "scene/duck_motion.h"
#include "show/timeline.h"
#include "water/grid.h"
#include "water/surface.h"

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

TransformStep translateStep(float x, float y, float z)
{
    // Axis is unused for translate and scale, but set so the field always holds a value.
    return {TransformStep::translate, Axis::x, {x, y, z}};
}

TransformStep scaleStep(float x, float y, float z)
{
    return {TransformStep::scale, Axis::x, {x, y, z}};
}

TransformStep rotateStep(float degrees, Axis axis)
{
    return {TransformStep::rotate, axis, {degrees, 0.0f, 0.0f}};
}

Material material(const float* rgb, float alpha, Shading shading, Texture texture, bool blended)
{
    // The last field turns depth writes on for every material built here, blended ones included.
    return {{rgb[0], rgb[1], rgb[2], alpha}, shading, texture, blended, true};
}

// A new item at the end of the list, nothing moved, opaque.
DrawItem& add(DrawList& list, Shape shape, int32_t variant, const Material& look)
{
    // At most 13 items a frame (3 room, up to 3 ducks, tub, feet, 2 streams, 2 taps, water),
    // within kMaxDrawItems of 16.
    DrawItem& item = list.items[list.count++];
    // Reset so steps, flags and pointers from an earlier frame do not carry over.
    item = DrawItem{};
    item.shape = shape;
    item.variant = variant;
    item.material = look;
    return item;
}

void addStep(DrawItem& item, const TransformStep& step)
{
    // Ducks use the most steps, 5 (move, scale, three turns), exactly kMaxTransformSteps.
    item.steps[item.stepCount++] = step;
}

void describeRoom(DrawList& list)
{
    // The room is unlit, so its normals matter to no lit shading.
    add(list, Shape::floor, 0, material(kWhite, 1.0f, Shading::unlit, Texture::checker, false));
    add(list, Shape::walls, 0, material(kWhite, 1.0f, Shading::unlit, Texture::tile, false));
    add(list, Shape::ceiling, 0, material(kWhite, 1.0f, Shading::unlit, Texture::none, false));
}

// Placed on the water, scaled, then rocked about x, y and z.
void describeDuck(DrawList& list, float x, float y, float z, float scale, const DuckMotion& motion)
{
    DrawItem& duck = add(list, Shape::duck, 0, material(kWhite, 1.0f, Shading::litTextured, Texture::duck, false));
    float tilts[3];
    // The tilts in degrees, about x, y and z; the three rotate steps below keep that order.
    duckTilts(motion, tilts);
    addStep(duck, translateStep(x, y, z));
    addStep(duck, scaleStep(scale, scale, scale));
    addStep(duck, rotateStep(tilts[0], Axis::x));
    addStep(duck, rotateStep(tilts[1], Axis::y));
    addStep(duck, rotateStep(tilts[2], Axis::z));
}

void describeDucks(const FrameView& view, DrawList& list)
{
    const DuckState& ducks = *view.ducks;
    describeDuck(list, kMainDuckPlace[0], ducks.mainDuckY, kMainDuckPlace[1], kMainDuckScale,
                 ducks.mainDuckMotion);
    // Only bath variant 1 has the two small ducks.
    if (view.bathVariant != 1)
        return;
    for (int i = 0; i < 2; ++i)
        describeDuck(list, kExtraDuckPlace[i][0], ducks.extraDuckY[i], kExtraDuckPlace[i][1],
                     kExtraDuckScale, ducks.extraDuckMotion[i]);
}

// The tub, its feet, and each tap after its stream while the taps run.
void describeTubAndTaps(const FrameView& view, DrawList& list)
{
    const int32_t bath = view.bathVariant;
    add(list, Shape::bath, bath, material(kBathColour, 1.0f, Shading::lit, Texture::none, false));
    DrawItem& feet = add(list, Shape::feet, bath, material(kFeetColour, 1.0f, Shading::lit, Texture::none, false));
    addStep(feet, translateStep(0.0f, kFeetDrop, 0.0f));

    const StreamState& streams = *view.streams;
    const float tapZ[2] = {-kTapZ, kTapZ};
    for (int i = 0; i < 2; ++i) {
        // Each stream comes just before its tap, under the same translate but without the tap's
        // turn and scale, since its triangles are in the unturned tap frame.
        if (streams.flowing != 0) {
            DrawItem& stream = add(list, Shape::stream, i,
                                   material(kWaterColour, kWaterColour[3], Shading::lit, Texture::none, true));
            // A pointer into the view's streams, valid until they are rebuilt.
            stream.triangles = streams.triangles[i];
            addStep(stream, translateStep(kTapX, kTapHeight, tapZ[i]));
        }
        DrawItem& tap = add(list, Shape::tap, 0, material(kTapColour, 1.0f, Shading::lit, Texture::none, false));
        addStep(tap, translateStep(kTapX, kTapHeight, tapZ[i]));
        addStep(tap, rotateStep(kTapTurnDegrees, Axis::y));
        addStep(tap, scaleStep(kTapScale, kTapScale, kTapScale));
    }
}

// Translucent, so last of all.
void describeWater(const FrameView& view, DrawList& list)
{
    const int32_t bath = view.bathVariant;
    DrawItem& water =
        add(list, Shape::waterSheet, bath, material(kWaterColour, kWaterColour[3], Shading::lit, Texture::none, true));
    // Set only on the water, the last item, so a path may start drawing everything before it while
    // it prepares the sheet.
    water.opaqueDone = true;
    water.heights = view.heights;
    water.collisionMap = view.collisionMap;
    // Lifted to the water level and shifted to this bath's grid; the heights are then stretched in
    // y by kSurfaceHeightScale.
    addStep(water, translateStep(0.0f, view.waterLevel, waterGridOffset[bath]));
    addStep(water, scaleStep(1.0f, kSurfaceHeightScale, 1.0f));
}

}  // namespace

void describeFrame(const FrameView& view, float aspect, DrawList& list)
{
    // A white clear colour.
    for (int i = 0; i < 4; ++i)
        list.clearColour[i] = 1.0f;
    list.camera = cameraSight(view.camera, aspect);
    list.light = &kSceneLight;
    // Counting from zero replaces whatever the list held.
    list.count = 0;
    describeRoom(list);
    describeDucks(view, list);
    describeTubAndTaps(view, list);
    describeWater(view, list);
}

void describeWarmUpFrame(float aspect, DrawList& list)
{
    // What a fresh show holds: no height, no shore, ducks at rest, no stream.
    alignas(64) static const float kStillWater[kGridCells] = {};
    // Static, so the list's pointers stay valid after return; all zero, like the water of a fresh
    // show.
    alignas(64) static const uint8_t kOpenWater[kGridCells] = {};
    static const DuckState kRestingDucks = {};
    static const StreamState kNoStreams = {};
    // The level of a default TimelineState, the show's starting level, without needing a running
    // show.
    const float level = TimelineState{}.waterLevel;

    FrameView view;
    view.ducks = &kRestingDucks;
    view.streams = &kNoStreams;
    view.heights = kStillWater;
    view.collisionMap = kOpenWater;
    // Aimed before describeFrame, which reads the camera through cameraSight.
    aimCamera(view.camera, level);
    view.waterLevel = level;
    // The first bath, so no small ducks are listed.
    view.bathVariant = 0;
    describeFrame(view, aspect, list);
}
