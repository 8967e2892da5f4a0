// The room as a viewer sees it: the chequered floor and the tiled walls.
#include <cstring>

#include "scene_probe.h"
#include "test_show.h"
#include "render/frame_size.h"
#include "show/frame_step.h"

#include "show/timeline.h"

namespace {

using namespace probe;

class RoomTest : public ShowTest {
protected:
    void SetUp() override
    {
        REQUIRE_GL();
        show.camera = CameraState{};
        show.timeline = TimelineState{};
        glClearColor(0.5f, 0.0f, 0.5f, 1.0f);  // magenta: nothing of the room has this colour
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The first frame's view: eye (0, 9, 10) towards (0, level, 0).
    Mat4 firstFrameView(double level) const
    {
        const double eye[3] = {0.0, 9.0, 10.0};
        const double target[3] = {0.0, level, 0.0};
        return perspective(67.0, 4.0 / 3.0, 0.125, 32768.0) * lookAt(eye, target);
    }
};

TEST_F(RoomTest, FloorSquareAtTheOriginIsBlackAndItsNeighboursWhite)
{
    show.timeline.waterLevel = 1.65f;
    aimCamera(show.camera, show.timeline.waterLevel);
    loadSight(cameraSight(show.camera, kFrameAspect));
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::floor});
    Frame frame;
    frame.read();
    frame.save("room_floor");
    const Mat4 view = firstFrameView(1.65);

    struct Square {
        double x, z;
        bool black;
    };
    // Centres of the 2.5-unit squares around the origin; black where the indices add up even.
    const Square squares[] = {
        {1.25, 1.25, true},   {3.75, 1.25, false}, {-1.25, 1.25, false}, {1.25, 3.75, false},
        {1.25, -1.25, false}, {-1.25, -1.25, true}, {3.75, 3.75, true},  {6.25, 1.25, true},
    };
    for (const Square& s : squares) {
        const Rgb c = frame.at(project(view, s.x, 0.0, s.z));
        if (s.black)
            EXPECT_TRUE(isBlack(c)) << "square at " << s.x << ", " << s.z << " is " << c;
        else
            EXPECT_TRUE(isWhite(c)) << "square at " << s.x << ", " << s.z << " is " << c;
    }
    // Hard edges on multiples of 2.5.
    EXPECT_TRUE(isBlack(frame.at(project(view, 2.4, 0.0, 1.25))));
    EXPECT_TRUE(isWhite(frame.at(project(view, 2.6, 0.0, 1.25))));
    EXPECT_TRUE(isBlack(frame.at(project(view, 1.25, 0.0, 2.4))));
    EXPECT_TRUE(isWhite(frame.at(project(view, 1.25, 0.0, 2.6))));
}

TEST_F(RoomTest, WallsAreWhiteTilesWithDarkerGroutLines)
{
    show.timeline.waterLevel = 4.0f;
    aimCamera(show.camera, show.timeline.waterLevel);
    loadSight(cameraSight(show.camera, kFrameAspect));
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::walls, Shape::ceiling});
    Frame frame;
    frame.read();
    frame.save("room_walls");
    const Mat4 view = firstFrameView(4.0);

    // Back wall z = -20: tiles 2.5 wide from x = -20 and 1.875 high from the floor.
    for (int column : {6, 8, 9}) {
        for (int row : {1, 3}) {
            const double left = -20.0 + 2.5 * column;
            const double bottom = 1.875 * row;
            const Rgb middle = frame.at(project(view, left + 1.25, bottom + 0.94, -20.0));
            EXPECT_TRUE(isWhite(middle)) << "tile " << column << "," << row << " middle " << middle;

            // The vertical grout line: the darkest pixel across the tile's left edge.
            const Pixel edge = project(view, left + 0.04, bottom + 0.94, -20.0);
            int darkest = 255;
            for (int dx = -3; dx <= 3; ++dx) {
                const Rgb c = frame.at(edge.x + dx, edge.y);
                darkest = std::min(darkest, c.r);
                EXPECT_TRUE(c.r == c.g && c.g == c.b) << "grout is grey, saw " << c;
            }
            EXPECT_LT(darkest, 170) << "tile " << column << "," << row;

            // The horizontal grout line along the tile's bottom edge.
            const Pixel floorEdge = project(view, left + 1.25, bottom + 0.03, -20.0);
            darkest = 255;
            for (int dy = -3; dy <= 3; ++dy)
                darkest = std::min(darkest, frame.at(floorEdge.x, floorEdge.y + dy).r);
            EXPECT_LT(darkest, 170) << "tile " << column << "," << row;
        }
    }
    // The side walls are tiled too: a tile middle on x = -20 is white.
    EXPECT_TRUE(isWhite(frame.at(project(view, -20.0, 1.875 * 2 + 0.94, -17.5 + 1.25))));
}

TEST_F(RoomTest, TileImageIsMadeOnceWithGreyFirstRowAndColumn)
{
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::walls, Shape::ceiling});
    ASSERT_TRUE(drawing().tileTextureMade);
    uint8_t* first = drawing().tileTexture;
    auto texel = [&](int row, int column) {
        uint32_t word;
        std::memcpy(&word, first + (row * 32 + column) * 4, 4);
        return word;
    };
    EXPECT_EQ(texel(0, 0), 0xff3f3f3fu);
    EXPECT_EQ(texel(0, 17), 0xff3f3f3fu);
    EXPECT_EQ(texel(9, 0), 0xff3f3f3fu);
    EXPECT_EQ(texel(31, 0), 0xff3f3f3fu);
    EXPECT_EQ(texel(1, 1), 0xffffffffu);
    EXPECT_EQ(texel(31, 31), 0xffffffffu);
    EXPECT_EQ(texel(5, 1), 0xffffffffu);

    // A later call uploads the same image and does not regenerate it.
    first[1 * 128 + 4] = 7;
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::walls, Shape::ceiling});
    EXPECT_EQ(first[1 * 128 + 4], 7);
    first[1 * 128 + 4] = 255;
}

TEST_F(RoomTest, FloorAndWallsLeaveTexturingOffAndTheMatrixAlone)
{
    aimCamera(show.camera, show.timeline.waterLevel);
    loadSight(cameraSight(show.camera, kFrameAspect));
    const std::vector<float> before = modelViewMatrix();
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::floor});
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    drawListed(viewOfShow(show, show.water.HeightField), {Shape::walls, Shape::ceiling});
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(modelViewMatrix(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
