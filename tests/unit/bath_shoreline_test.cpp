// The built-in baths against what the show.water.photons and the water surface rely on, at every water
// level of the show: a solid rim, a shoreline well inside the grid, water left inside it, the
// photon spawn areas at the taps in the water, and no stray water outside the bath.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "data/asset_data.h"
#include "data/mesh.h"
#include "scene/scene.h"
#include "show/scroller.h"
#include "water/grid.h"
#include "water/shoreline.h"

namespace {

constexpr int kLastColumn = kGridColumns - 1;
constexpr int kLastRow = kGridRows - 1;

bool solid(const ShowState& show, int c, int r)
{
    return show.water.CollisionMap[gridIndex(c, r)] != 0;
}

// 1.65 to 4.2 in steps of 0.005, and the 4.0 of the first frame.
std::vector<float> showLevels()
{
    std::vector<float> levels;
    for (int i = 0; i <= 510; ++i)
        levels.push_back(static_cast<float>(1.65 + i * 0.005));
    levels.push_back(4.0f);
    return levels;
}

// Number of 4-connected regions the water cells form.
int waterRegions(const ShowState& show)
{
    static uint8_t seen[kGridCells];
    static int queue[kGridCells];
    for (int i = 0; i < kGridCells; ++i)
        seen[i] = show.water.CollisionMap[i];
    int regions = 0;
    for (int start = 0; start < kGridCells; ++start) {
        if (seen[start] != 0)
            continue;
        ++regions;
        int head = 0, tail = 0;
        seen[start] = 1;
        queue[tail++] = start;
        while (head < tail) {
            const int cell = queue[head++];
            const int c = cell % kGridColumns, r = cell / kGridColumns;
            const int next[4] = {c > 0 ? cell - 1 : -1, c < kLastColumn ? cell + 1 : -1,
                                 r > 0 ? cell - kGridColumns : -1,
                                 r < kLastRow ? cell + kGridColumns : -1};
            for (int n : next) {
                if (n >= 0 && seen[n] == 0) {
                    seen[n] = 1;
                    queue[tail++] = n;
                }
            }
        }
    }
    return regions;
}

class BathShorelineTest : public ShowTest {
protected:
    // The two baths straight from the embedded assets, where the scene set-up puts them.
    void SetUp() override { buildScene(show.scene); }

    // Every failure of one property, one line per bath and level, so a report names them all.
    std::vector<std::string> failures;
    void fail(int bath, float level, const std::string& what)
    {
        std::ostringstream line;
        line.precision(9);
        line << "bath " << bath << ", level " << level << ": " << what;
        failures.push_back(line.str());
    }
    std::string report() const
    {
        std::ostringstream all;
        all << failures.size() << " failures";
        for (size_t i = 0; i < failures.size() && i < 40; ++i)
            all << "\n  " << failures[i];
        return all.str();
    }
};

TEST_F(BathShorelineTest, ShorelineStaysWellInsideTheGrid)
{
    for (int bath = 0; bath < 2; ++bath) {
        for (float level : showLevels()) {
            resetCollisionBorder(show.water);
            traceShoreline(show.water, show.scene.bathMesh[bath], level);
            int stamped = 0;
            for (int r = 1; r < kLastRow; ++r) {
                for (int c = 1; c < kLastColumn; ++c) {
                    if (!solid(show, c, r))
                        continue;
                    ++stamped;
                    if (c < 8 || c > 279 || r < 6 || r > 123) {
                        fail(bath, level,
                             "stamp at column " + std::to_string(c) + ", row " + std::to_string(r));
                        r = kLastRow;
                        break;
                    }
                }
            }
            if (stamped == 0)
                fail(bath, level, "no shoreline");
        }
    }
    EXPECT_TRUE(failures.empty()) << report();
}

TEST_F(BathShorelineTest, RimIsSolidAndTheSpawnAreasAreWater)
{
    for (int bath = 0; bath < 2; ++bath) {
        show.bathVariant = bath;
        for (float level : showLevels()) {
            rebuildCollisionMap(show.water, scratch.water, show.scene.bathMesh[bath], level);
            for (int c = 0; c < kGridColumns; ++c)
                if (!solid(show, c, 0) || !solid(show, c, kLastRow))
                    fail(bath, level, "rim row open at column " + std::to_string(c));
            for (int r = 0; r < kGridRows; ++r)
                if (!solid(show, 0, r) || !solid(show, kLastColumn, r))
                    fail(bath, level, "rim column open at row " + std::to_string(r));
            int spawnSolid = 0;
            for (int c = 25; c <= 35; ++c) {
                for (int r = 37; r <= 47; ++r)
                    spawnSolid += solid(show, c, r) ? 1 : 0;
                for (int r = 81; r <= 91; ++r)
                    spawnSolid += solid(show, c, r) ? 1 : 0;
            }
            if (spawnSolid != 0)
                fail(bath, level, std::to_string(spawnSolid) + " solid cells in the spawn areas");
        }
    }
    EXPECT_TRUE(failures.empty()) << report();
}

TEST_F(BathShorelineTest, FillLeavesOneWaterRegion)
{
    // Water left over outside the bath (a left-only pocket, or water inside the tub's wall)
    // would be drawn as a stray sheet of water; none inside would leave nothing to draw.
    for (int bath = 0; bath < 2; ++bath) {
        show.bathVariant = bath;
        for (float level : showLevels()) {
            rebuildCollisionMap(show.water, scratch.water, show.scene.bathMesh[bath], level);
            const int regions = waterRegions(show);
            if (regions != 1)
                fail(bath, level, std::to_string(regions) + " water regions");
        }
    }
    EXPECT_TRUE(failures.empty()) << report();
}

} // namespace
