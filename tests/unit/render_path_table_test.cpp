// The table of drawing paths: a row for every path on every build, each at its own path and
// with every call filled in (a caller never checks for a missing one), and the names a user
// may give.
#include <gtest/gtest.h>

#include <string>

#include "render/no_drawing.h"
#include "render/render_path.h"

namespace {

const RenderPath kPaths[] = {RenderPath::classic, RenderPath::shader, RenderPath::none};

TEST(RenderPathTable, EveryRowStandsAtItsPathWithEveryCall)
{
    for (const RenderPath path : kPaths) {
        const RenderPathRow& row = renderPathRow(path);
        const std::string name = renderPathName(path);
        EXPECT_EQ(row.path, path) << name;
        ASSERT_NE(row.executor, nullptr) << name;
        const PathExecutor& e = *row.executor;
        EXPECT_TRUE(e.create && e.destroy && e.init && e.execute && e.warmUp && e.readPixels &&
                    e.largestPictureSide && e.setViewport)
            << name;
        // A path this build has not got draws nothing rather than something else.
        if (!row.supported) {
            EXPECT_EQ(row.executor, &kNoDrawingExecutor) << name;
        }
    }
    // Both real paths run on the desktop; the shader path is tried where a browser runs it.
    EXPECT_TRUE(renderPathRow(RenderPath::classic).supported);
    EXPECT_NE(renderPathRow(RenderPath::classic).executor, &kNoDrawingExecutor);
    EXPECT_NE(renderPathRow(RenderPath::shader).executor, &kNoDrawingExecutor);
    EXPECT_EQ(renderPathRow(RenderPath::shader).testedOn, GlContextKind::es3);
}

struct NameCase {
    const char* name;
    bool taken;
    RenderPath path;
};

TEST(RenderPathTable, NamesOfferedPathsOnly)
{
    const NameCase cases[] = {
        {"classic", true, RenderPath::classic},
        {"shader", true, RenderPath::shader},
        {"none", false, RenderPath::classic},  // the tests' path is not a drawing to choose
        {"Shader", false, RenderPath::classic},
        {"", false, RenderPath::classic},
    };
    for (const NameCase& c : cases) {
        RenderPath path = RenderPath::classic;
        EXPECT_EQ(renderPathByName(c.name, path), c.taken) << '"' << c.name << '"';
        EXPECT_EQ(path, c.path) << '"' << c.name << '"';
    }
}

// The do-nothing path runs a whole frame without a context and touches nothing it is handed.
TEST(RenderPathTable, DoNothingPathLeavesEverythingAsItWas)
{
    const PathExecutor& e = *renderPathRow(RenderPath::none).executor;
    Drawing* drawing = e.create();
    ASSERT_NE(drawing, nullptr);
    std::string error = "kept";
    EXPECT_TRUE(e.init(*drawing, SceneState{}, nullptr, ShaderReport{}, error));
    EXPECT_EQ(error, "kept");
    const DrawList list = {};
    e.warmUp(*drawing, list);
    e.execute(*drawing, list);
    uint8_t pixel[3] = {1, 2, 3};
    e.readPixels(*drawing, 1, 1, pixel);
    EXPECT_EQ(pixel[0] + pixel[1] * 10 + pixel[2] * 100, 321);
    EXPECT_EQ(e.largestPictureSide(nullptr), 0);
    e.destroy(drawing);
}

}  // namespace
