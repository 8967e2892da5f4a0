// The frame's draw list without GL: what is listed for each kind of frame and in which order,
// each item's transform steps, material and data, and the camera and light it is seen with.
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/assets.h"
#include "show/describe_frame.h"
#include "test_show.h"
#include "water/surface.h"

namespace {

// An expected transform step. Translations and scales use all three values and carry a filler
// axis; rotations use the axis and v[0] alone.
struct Step {
    TransformStep::Kind kind;
    Axis axis;
    float v[3];
};

// Axis::x in move and size is filler, since expectSteps compares the axis only for rotations. A
// turn's v[1] and v[2] are zero but never compared.
Step move(float x, float y, float z) { return {TransformStep::translate, Axis::x, {x, y, z}}; }
Step size(float x, float y, float z) { return {TransformStep::scale, Axis::x, {x, y, z}}; }
Step turn(float degrees, Axis axis) { return {TransformStep::rotate, axis, {degrees, 0.0f, 0.0f}}; }

std::string nameOf(Shape shape)
{
    // Indexed by the enum's integer value, so the names must follow Shape's order;
    // Shape::waterSheet prints as "water", matching the kFrames lists.
    static const char* const names[] = {"floor", "walls", "ceiling", "bath", "feet", "tap", "duck", "stream", "water"};
    return names[static_cast<int>(shape)];
}

// Each listed item becomes its name plus variant, such as "bath1". Only the first count items are
// read, so slots past the end never reach the comparison.
std::vector<std::string> shapesOf(const DrawList& list)
{
    std::vector<std::string> shapes;
    for (int i = 0; i < list.count; ++i)
        shapes.push_back(nameOf(list.items[i].shape) + std::to_string(list.items[i].variant));
    return shapes;
}

void expectSteps(const DrawItem& item, const std::vector<Step>& steps, const std::string& what)
{
    // ASSERT_EQ returns from this helper on a count mismatch, so the loop below never indexes
    // steps the item lacks.
    ASSERT_EQ(item.stepCount, static_cast<int>(steps.size())) << what;
    for (size_t s = 0; s < steps.size(); ++s) {
        const TransformStep& got = item.steps[s];
        EXPECT_EQ(got.kind, steps[s].kind) << what << " step " << s;
        // A rotation is checked by axis and angle only; its unused values are not compared.
        if (got.kind == TransformStep::rotate) {
            EXPECT_EQ(got.axis, steps[s].axis) << what << " step " << s;
            EXPECT_EQ(got.v[0], steps[s].v[0]) << what << " step " << s;
        } else {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(got.v[k], steps[s].v[k]) << what << " step " << s << " component " << k;
        }
    }
}

// The frames the show draws differ by bath and by whether the taps run.
struct FrameCase {
    const char* name;
    int32_t bath;
    bool flowing;
    // Expected shapesOf output, in drawing order.
    std::vector<std::string> shapes;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const FrameCase& frame, std::ostream* out)
{
    *out << frame.name;
}

class DrawListFrames : public ShowTestWithParam<FrameCase> {
protected:
    void SetUp() override
    {
        startTestShow();
        show.bathVariant = GetParam().bath;
        show.streams.flowing = GetParam().flowing ? 1 : 0;
        // Distinct heights and motions for the water and each duck make every item's expected
        // steps different, so a mixed-up duck or a wrong source field shows up as a failure.
        show.timeline.waterLevel = 2.75f;
        show.ducks.mainDuckY = 2.5f;
        show.ducks.extraDuckY[0] = 2.6f;
        show.ducks.extraDuckY[1] = 2.7f;
        show.ducks.mainDuckMotion = {0.1f, 0.7f, 1.3f, 2.9f};
        show.ducks.extraDuckMotion[0] = {0.2f, 1.1f, 0.4f, 5.0f};
        show.ducks.extraDuckMotion[1] = {0.3f, 3.5f, 2.2f, 0.6f};
        // The camera is aimed and swung before viewOfShow, so the view and the list describe the
        // final camera; 2.75 reappears as the target height checked below.
        aimCamera(show.camera, show.timeline.waterLevel);
        swingCamera(show.camera);
        view = viewOfShow(show, show.water.HeightField);
        // The aspect 1.5 given here is the list.camera.aspect checked later.
        describeFrame(view, 1.5f, list);
    }

    // The first item of `shape` after `skip` others of it.
    const DrawItem& item(Shape shape, int skip = 0) const
    {
        // skip-- counts matches down: with skip 1 the first match turns skip to 0 and is passed
        // over, and the second match is returned.
        for (int i = 0; i < list.count; ++i)
            if (list.items[i].shape == shape && skip-- == 0)
                return list.items[i];
        // On a miss the failure is recorded and items[0] is returned, so callers still get a valid
        // reference and their own checks fail against it.
        ADD_FAILURE() << "no " << nameOf(shape);
        return list.items[0];
    }

    FrameView view;
    // Zeroed, so every field describeFrame leaves alone reads as zero.
    DrawList list = {};
};

TEST_P(DrawListFrames, ListsTheSceneInDrawingOrder)
{
    EXPECT_EQ(shapesOf(list), GetParam().shapes);
}

TEST_P(DrawListFrames, PlacesEachThingByItsSteps)
{
    const int32_t bath = GetParam().bath;
    for (Shape still : {Shape::floor, Shape::walls, Shape::ceiling, Shape::bath})
        expectSteps(item(still), {}, nameOf(still));
    // The feet are lowered 0.05 into the floor; every other still shape has no steps at all.
    expectSteps(item(Shape::feet), {move(0.0f, -0.05f, 0.0f)}, "feet");
    // The tap at -z comes first in the list, then the tap at +z. Both are placed, turned 90
    // degrees about y and scaled by 0.4.
    expectSteps(item(Shape::tap, 0), {move(-8.0f, 5.6f, -1.275f), turn(90.0f, Axis::y), size(0.4f, 0.4f, 0.4f)},
                "tap at -z");
    expectSteps(item(Shape::tap, 1), {move(-8.0f, 5.6f, 1.275f), turn(90.0f, Axis::y), size(0.4f, 0.4f, 0.4f)},
                "tap at +z");
    // The sheet sits at the water level, 2.75. Its z offset comes from waterGridOffset for the
    // bath, and it is flattened to 0.04 in y.
    expectSteps(item(Shape::waterSheet),
                {move(0.0f, 2.75f, waterGridOffset[bath]), size(1.0f, 0.04f, 1.0f)}, "water");
    if (GetParam().flowing) {
        expectSteps(item(Shape::stream, 0), {move(-8.0f, 5.6f, -1.275f)}, "stream at -z");
        expectSteps(item(Shape::stream, 1), {move(-8.0f, 5.6f, 1.275f)}, "stream at +z");
    }

    // Each duck: on the water at its place, scaled, then rocked about x, y and z.
    struct Duck {
        float x, y, z, scale;
        const DuckMotion& motion;
    };
    // The main duck sits at x -2, z 1 at scale 0.4. Bath 1 adds two ducks at scale 0.2, using the
    // heights 2.6 and 2.7 and the motions set in SetUp.
    std::vector<Duck> ducks = {{-2.0f, 2.5f, 1.0f, 0.4f, show.ducks.mainDuckMotion}};
    if (bath == 1) {
        ducks.push_back({0.0f, 2.6f, -3.0f, 0.2f, show.ducks.extraDuckMotion[0]});
        ducks.push_back({2.0f, 2.7f, 2.5f, 0.2f, show.ducks.extraDuckMotion[1]});
    }
    for (size_t d = 0; d < ducks.size(); ++d) {
        float tilts[3];
        // The angles come from duckTilts itself, so this checks where each tilt goes and in what
        // order (x, y, z after the scale), not the angle values.
        duckTilts(ducks[d].motion, tilts);
        const float s = ducks[d].scale;
        expectSteps(item(Shape::duck, static_cast<int>(d)),
                    {move(ducks[d].x, ducks[d].y, ducks[d].z), size(s, s, s), turn(tilts[0], Axis::x),
                     turn(tilts[1], Axis::y), turn(tilts[2], Axis::z)},
                    "duck " + std::to_string(d));
    }
}

TEST_P(DrawListFrames, GivesEachThingItsMaterialAndData)
{
    struct Look {
        Shape shape;
        float colour[4];
        Shading shading;
        Texture texture;
        bool blended;
    };
    // Only shapes present in the frame are matched, so stream rows are checked only in flowing
    // frames. Streams and water are the translucent, blended ones.
    const Look looks[] = {
        {Shape::floor, {1, 1, 1, 1}, Shading::unlit, Texture::checker, false},
        {Shape::walls, {1, 1, 1, 1}, Shading::unlit, Texture::tile, false},
        {Shape::ceiling, {1, 1, 1, 1}, Shading::unlit, Texture::none, false},
        {Shape::duck, {1, 1, 1, 1}, Shading::litTextured, Texture::duck, false},
        {Shape::bath, {0.7f, 0.9f, 0.7f, 1}, Shading::lit, Texture::none, false},
        {Shape::feet, {1.0f, 0.9f, 0.0f, 1}, Shading::lit, Texture::none, false},
        {Shape::tap, {0.9f, 0.7f, 0.0f, 1}, Shading::lit, Texture::none, false},
        {Shape::stream, {0.7f, 0.7f, 1.0f, 0.6f}, Shading::lit, Texture::none, true},
        {Shape::waterSheet, {0.7f, 0.7f, 1.0f, 0.6f}, Shading::lit, Texture::none, true},
    };
    for (int i = 0; i < list.count; ++i) {
        const DrawItem& got = list.items[i];
        for (const Look& look : looks) {
            if (look.shape != got.shape)
                continue;
            const std::string what = nameOf(got.shape);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(got.material.colour[k], look.colour[k]) << what << " colour " << k;
            EXPECT_EQ(got.material.shading, look.shading) << what;
            EXPECT_EQ(got.material.texture, look.texture) << what;
            EXPECT_EQ(got.material.blended, look.blended) << what;
            EXPECT_TRUE(got.material.depthWrites) << what;
        }
        // The opaque scene is done when the translucent water comes, and only then.
        EXPECT_EQ(got.opaqueDone, got.shape == Shape::waterSheet) << nameOf(got.shape);
    }

    // The item points at the show's own arrays. The addresses are compared, not the values.
    EXPECT_EQ(item(Shape::waterSheet).heights, show.water.HeightField);
    EXPECT_EQ(item(Shape::waterSheet).collisionMap, show.water.CollisionMap);
    if (GetParam().flowing) {
        EXPECT_EQ(item(Shape::stream, 0).triangles, show.streams.triangles[0]);
        EXPECT_EQ(item(Shape::stream, 1).triangles, show.streams.triangles[1]);
    }
}

TEST_P(DrawListFrames, SeesTheFrameWithTheCameraAndTheLight)
{
    const CameraState& camera = show.camera;
    // The field of view and depth range are fixed; only the aspect comes from the caller.
    EXPECT_EQ(list.camera.fovYDegrees, 67.0);
    EXPECT_EQ(list.camera.aspect, 1.5);
    EXPECT_EQ(list.camera.zNear, 0.125);
    EXPECT_EQ(list.camera.zFar, 32768.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(list.camera.eye[k], static_cast<double>(camera.cameraEye[k])) << k;
        EXPECT_EQ(list.camera.target[k], static_cast<double>(camera.cameraTarget[k])) << k;
        // Up is always +y.
        EXPECT_EQ(list.camera.up[k], k == 1 ? 1.0 : 0.0) << k;
    }
    // After swingCamera the target still sits at the water level set in SetUp.
    EXPECT_EQ(list.camera.target[1], 2.75);
    // The list refers to the one shared kSceneLight rather than to a copy.
    EXPECT_EQ(list.light, &kSceneLight);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(list.clearColour[k], 1.0f);
}

// Running taps put each stream just before its tap. Bath 1 adds two ducks and uses variant 1 of
// bath, feet and water, while the taps stay variant 0.
const FrameCase kFrames[] = {
    {"FirstBathStill", 0, false, {"floor0", "walls0", "ceiling0", "duck0", "bath0", "feet0", "tap0", "tap0", "water0"}},
    {"FirstBathFilling",
     0,
     true,
     {"floor0", "walls0", "ceiling0", "duck0", "bath0", "feet0", "stream0", "tap0", "stream1", "tap0", "water0"}},
    {"SecondBathStill",
     1,
     false,
     {"floor0", "walls0", "ceiling0", "duck0", "duck0", "duck0", "bath1", "feet1", "tap0", "tap0", "water1"}},
    {"SecondBathFilling",
     1,
     true,
     {"floor0", "walls0", "ceiling0", "duck0", "duck0", "duck0", "bath1", "feet1", "stream0", "tap0", "stream1",
      "tap0", "water1"}},
};

// Test names come from the case names, so each must be unique and valid as a gtest name.
INSTANTIATE_TEST_SUITE_P(Frames, DrawListFrames, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// A list rebuilt for another frame holds that frame alone.
TEST(DrawList, ReplacesWhatItHeld)
{
    auto run = std::make_unique<ShowRun>();
    startTestShow(run->show);
    run->show.bathVariant = 1;
    run->show.streams.flowing = 1;
    // The first frame is the largest, with 13 items (bath 1 and flowing). The second, with 9, must
    // replace it completely: no stale ducks or streams may stay past the new count.
    DrawList list = {};
    describeFrame(viewOfShow(run->show, run->show.water.HeightField), 1.0f, list);
    run->show.bathVariant = 0;
    run->show.streams.flowing = 0;
    describeFrame(viewOfShow(run->show, run->show.water.HeightField), 1.0f, list);
    EXPECT_EQ(shapesOf(list),
              (std::vector<std::string>{"floor0", "walls0", "ceiling0", "duck0", "bath0", "feet0", "tap0", "tap0",
                                        "water0"}));
}

// The warm-up frame is the frame of a fresh show, described without one: the list matches
// the one of a show made for it item for item (the water's heights and shore as values).
TEST(DrawList, WarmUpFrameIsTheFrameOfAFreshShow)
{
    // A default ShowState with only the camera aimed, and no startTestShow, is the fresh show the
    // warm-up frame must reproduce.
    auto show = std::make_unique<ShowState>();
    aimCamera(show->camera, show->timeline.waterLevel);
    DrawList fresh = {};
    describeFrame(viewOfShow(*show, show->water.HeightField), 1.5f, fresh);
    DrawList warm = {};
    describeWarmUpFrame(1.5f, warm);

    EXPECT_EQ(shapesOf(warm), shapesOf(fresh));
    EXPECT_EQ(shapesOf(warm), (std::vector<std::string>{"floor0", "walls0", "ceiling0", "duck0", "bath0", "feet0",
                                                         "tap0", "tap0", "water0"}));
    // The cameras and the materials below are compared byte for byte.
    EXPECT_EQ(std::memcmp(&warm.camera, &fresh.camera, sizeof warm.camera), 0);
    EXPECT_EQ(warm.light, fresh.light);
    ASSERT_EQ(warm.count, fresh.count);
    for (int i = 0; i < warm.count; ++i) {
        const DrawItem& a = warm.items[i];
        const DrawItem& b = fresh.items[i];
        const std::string what = nameOf(a.shape);
        EXPECT_EQ(a.stepCount, b.stepCount) << what;
        // Field by field: a step's padding and a rotation's unused values hold no meaning.
        for (int k = 0; k < a.stepCount && k < b.stepCount; ++k) {
            const TransformStep& p = a.steps[k];
            const TransformStep& q = b.steps[k];
            const int values = p.kind == TransformStep::rotate ? 1 : 3;
            EXPECT_EQ(p.kind, q.kind) << what << " step " << k;
            if (p.kind == TransformStep::rotate) {
                EXPECT_EQ(p.axis, q.axis) << what << " step " << k;
            }
            for (int v = 0; v < values; ++v)
                EXPECT_EQ(p.v[v], q.v[v]) << what << " step " << k << " value " << v;
        }
        EXPECT_EQ(std::memcmp(&a.material, &b.material, sizeof a.material), 0) << what;
    }
    // The water sheet is the last item. The warm list has no show to point into, so its heights
    // and collision map are compared cell by cell against the fresh show's.
    const DrawItem& water = warm.items[warm.count - 1];
    ASSERT_EQ(water.shape, Shape::waterSheet);
    for (int c = 0; c < kGridCells; ++c) {
        ASSERT_EQ(water.heights[c], show->water.HeightField[c]) << "cell " << c;
        ASSERT_EQ(water.collisionMap[c], show->water.CollisionMap[c]) << "cell " << c;
    }
}

}  // namespace
