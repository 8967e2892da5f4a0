// The shoreline is found every frame by cutting the bath mesh with the water plane. These
// tests cut the real bath meshes at every level the show uses and check what the collision
// map relies on: closed outlines, inside the grid's safe band, with the tap areas in the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "data/asset_data.h"
#include "data/mesh.h"

namespace {

// Grid the cut points are scaled into: mesh X spans columns 0 to 288 and mesh Z spans rows 0 to
// 128, and every map here is indexed r * kColumns + c.
constexpr int kColumns = 288;
constexpr int kRows = 128;

struct Point {
    double c, r;  // grid column and row coordinates
};

struct Section {
    std::vector<std::vector<Point>> loops;
    bool branched = false;  // a crossing edge shared by other than exactly two cut faces
    bool saddle = false;    // a face crossed on four edges
};

// Cuts every quad with the plane Y = level. An edge crosses when exactly one end is below the
// level, and a vertex exactly on the level counts as above. Around a quad the below/above state
// changes an even number of times, so a cut quad has two or four crossings. Two crossings are
// linked to each other, four set saddle and link nothing, and the links are then walked into
// loops.
Section cutAt(const Mesh& mesh, float level)
{
    using Edge = std::pair<int32_t, int32_t>;
    std::map<Edge, std::vector<int>> links;  // crossing edge -> partner edges (by id)
    std::map<Edge, int> ids;
    std::vector<Edge> edges;
    auto idOf = [&](int32_t a, int32_t b) {
        const Edge e{std::min(a, b), std::max(a, b)};
        // Sorting the pair lets both quads that share an edge reach the same id. try_emplace
        // inserts only an unseen pair, giving it the next index, and the push_back keeps edges[id]
        // in step with that index.
        auto [it, fresh] = ids.try_emplace(e, static_cast<int>(edges.size()));
        if (fresh)
            edges.push_back(e);
        return it->second;
    };
    // adjacency[id] collects the partner crossing from every quad the edge was cut in, so an edge
    // shared by two cut quads ends with exactly two entries.
    std::vector<std::vector<int>> adjacency;
    Section out;
    for (int32_t q = 0; q < mesh.quadCount; ++q) {
        const int32_t* v = mesh.quads[q].vertex;
        std::vector<int> crossing;
        for (int k = 0; k < 4; ++k) {
            const int32_t a = v[k], b = v[(k + 1) % 4];
            const bool belowA = mesh.vertices[a][1] < level, belowB = mesh.vertices[b][1] < level;
            if (belowA != belowB)
                crossing.push_back(idOf(a, b));
        }
        if (crossing.empty())
            continue;
        if (crossing.size() != 2) {
            out.saddle = true;
            continue;
        }
        // Grown before indexing because idOf may just have added ids; resize keeps the entries
        // already there.
        adjacency.resize(edges.size());
        adjacency[crossing[0]].push_back(crossing[1]);
        adjacency[crossing[1]].push_back(crossing[0]);
    }
    adjacency.resize(edges.size());

    // The ends lie on opposite sides of the level, so yB - yA is never zero in t. X and Z are then
    // mapped linearly into the grid: an X halfway between minX and maxX lands on column 144.
    auto position = [&](int id) {
        const float* a = mesh.vertices[edges[id].first];
        const float* b = mesh.vertices[edges[id].second];
        const double t = (static_cast<double>(level) - a[1]) / (static_cast<double>(b[1]) - a[1]);
        const double x = a[0] + (b[0] - a[0]) * t, z = a[2] + (b[2] - a[2]) * t;
        return Point{(x - mesh.minX) / (mesh.maxX - mesh.minX) * kColumns,
                     (z - mesh.minZ) / (mesh.maxZ - mesh.minZ) * kRows};
    };

    std::vector<bool> seen(edges.size(), false);
    // An edge without exactly two partners marks the section branched and can never start a walk.
    for (size_t start = 0; start < edges.size(); ++start) {
        if (adjacency[start].size() != 2)
            out.branched = true;
        if (seen[start] || adjacency[start].size() != 2)
            continue;
        std::vector<Point> loop;
        int previous = -1, current = static_cast<int>(start);
        while (!seen[current]) {
            seen[current] = true;
            loop.push_back(position(current));
            const auto& next = adjacency[current];
            // Moves on to the partner it did not come from: an edge with partners {3, 8} reached
            // from 3 goes to 8. The first step, with previous -1, takes next[0].
            const int step = next[0] != previous ? next[0] : next[1];
            previous = current;
            current = step;
        }
        // A walk that stops anywhere but its start ran into an earlier loop or a branch, so it is
        // no closed outline; the partial loop is still kept.
        if (current != static_cast<int>(start))
            out.branched = true;
        out.loops.push_back(loop);
    }
    return out;
}

// Shoelace formula, made positive so either winding works: the unit square (0,0), (1,0), (1,1),
// (0,1) sums 0 + 1 + 1 + 0 = 2, giving area 1.
double area(const std::vector<Point>& loop)
{
    double sum = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point& a = loop[i];
        const Point& b = loop[(i + 1) % loop.size()];
        sum += a.c * b.r - b.c * a.r;
    }
    return std::fabs(sum) / 2;
}

// Even-odd test on a ray from p toward larger c: each edge that straddles row p.r and meets it
// right of p.c flips the result. A vertex exactly on row p.r counts as below it, so b.r - a.r is
// nonzero wherever the division runs. An empty loop gives false.
bool inside(const std::vector<Point>& loop, Point p)
{
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Point& a = loop[i];
        const Point& b = loop[j];
        if ((a.r > p.r) != (b.r > p.r) && p.c < (b.c - a.c) * (p.r - a.r) / (b.r - a.r) + a.c)
            in = !in;
    }
    return in;
}

// The map the shoreline builds from these outlines: the border, a 3 x 3 block every cell
// along each segment, and the outside filled from (1, 1) moving right, down and up.
std::vector<uint8_t> collisionMap(const Section& section)
{
    // 0 is water and 1 is solid; set drops cells off the grid, so stamps near the edge write
    // nothing outside the vector.
    std::vector<uint8_t> map(kColumns * kRows, 0);
    auto set = [&](int c, int r) {
        if (c >= 0 && c < kColumns && r >= 0 && r < kRows)
            map[r * kColumns + c] = 1;
    };
    for (int c = 0; c < kColumns; ++c) {
        set(c, 0);
        set(c, kRows - 1);
    }
    for (int r = 0; r < kRows; ++r) {
        set(0, r);
        set(kColumns - 1, r);
    }
    // Each segment is sampled at floor(len) + 1 points one cell apart. A length 5 segment gives f
    // = 0, 0.2, ... 1.0 and stamps both ends. With len 5.5 the last sample falls 0.5 short of b,
    // and b is stamped as the next segment's first point.
    for (const auto& loop : section.loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const Point a = loop[i], b = loop[(i + 1) % loop.size()];
            const double len = std::hypot(b.c - a.c, b.r - a.r);
            const int count = static_cast<int>(len) + 1;
            for (int s = 0; s < count; ++s) {
                const double f = len > 0 ? s / len : 0;
                const int c = static_cast<int>(a.c + (b.c - a.c) * f);
                const int r = static_cast<int>(a.r + (b.r - a.r) * f);
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        set(c + dc, r + dr);
            }
        }
    }
    std::vector<std::pair<int, int>> stack;
    if (map[1 * kColumns + 1] == 0)
        stack.push_back({1, 1});
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        stack.pop_back();
        if (map[r * kColumns + c] != 0)
            continue;
        map[r * kColumns + c] = 1;
        // No left neighbour is pushed, so water reachable from (1, 1) only by moving left keeps 0
        // and becomes an extra region in the region test.
        if (c + 1 < kColumns && map[r * kColumns + c + 1] == 0)
            stack.push_back({c + 1, r});
        if (r + 1 < kRows && map[(r + 1) * kColumns + c] == 0)
            stack.push_back({c, r + 1});
        if (r - 1 >= 0 && map[(r - 1) * kColumns + c] == 0)
            stack.push_back({c, r - 1});
    }
    return map;
}

// Levels 1.65 to 4.2 in 0.05 steps (i = 51 gives 1.65 + 2.55), computed in double and rounded to
// float. 4.0, 1.65 and 4.2 are then added as float literals.
std::vector<float> showLevels()
{
    std::vector<float> levels;
    for (int i = 0; i <= 51; ++i)
        levels.push_back(static_cast<float>(1.65 + 0.05 * i));
    levels.push_back(4.0f);
    levels.push_back(1.65f);
    levels.push_back(4.2f);
    return levels;
}

struct Spawn {
    int firstColumn, lastColumn, firstRow, lastRow;
};
constexpr Spawn kSpawnAreas[] = {{25, 35, 37, 47}, {25, 35, 81, 91}};

// Built once per bath and kept: mesh records are never released.
Mesh bathMeshes[2];

class BathSection : public ::testing::TestWithParam<int> {
protected:
    // Builds this parameter's bath on first use, detected by a null vertex pointer, and reuses it
    // after that. Every test and level shares one build per bath.
    const Mesh& bath()
    {
        Mesh& mesh = bathMeshes[GetParam()];
        if (mesh.vertices == nullptr)
            mesh = buildMesh(GetParam() == 0 ? kabrinoAsset_bath0_mesh : kabrinoAsset_bath1_mesh);
        return mesh;
    }
};

TEST_P(BathSection, EveryShowLevelGivesTwoClosedOutlinesInsideTheSafeBand)
{
    for (float level : showLevels()) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const Section section = cutAt(bath(), level);
        EXPECT_FALSE(section.branched);
        EXPECT_FALSE(section.saddle);
        // ASSERT returns from the whole test, so the first level with other than two loops ends
        // the checks of all later levels.
        ASSERT_EQ(section.loops.size(), 2u) << "outer and inner wall";
        for (const auto& loop : section.loops) {
            for (const Point& p : loop) {
                // Stamps reach one cell around the point's cell: keep them in columns 8..279, rows 7..123.
                EXPECT_GE(static_cast<int>(p.c), 9);
                EXPECT_LE(static_cast<int>(p.c), 278);
                EXPECT_GE(static_cast<int>(p.r), 8);
                EXPECT_LE(static_cast<int>(p.r), 122);
            }
        }
    }
}

TEST_P(BathSection, TapAreasLieInsideTheInnerWallAndStayWater)
{
    for (float level : showLevels()) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const Section section = cutAt(bath(), level);
        ASSERT_EQ(section.loops.size(), 2u);
        // The inner wall is taken as the loop of smaller area, which holds while the outer loop
        // encloses the inner one; spawn cells are then tested at their centres.
        const auto& innerLoop = area(section.loops[0]) < area(section.loops[1]) ? section.loops[0] : section.loops[1];
        const std::vector<uint8_t> map = collisionMap(section);
        EXPECT_EQ(map[1 * kColumns + 1], 1) << "the fill starts outside the outline";
        for (const Spawn& s : kSpawnAreas)
            for (int r = s.firstRow; r <= s.lastRow; ++r)
                for (int c = s.firstColumn; c <= s.lastColumn; ++c) {
                    EXPECT_TRUE(inside(innerLoop, {c + 0.5, r + 0.5})) << c << "," << r;
                    EXPECT_EQ(map[r * kColumns + c], 0) << c << "," << r;
                }
    }
}

TEST_P(BathSection, WaterBetweenTheWallsIsCoveredByTheStamps)
{
    // The wall is thin enough that the two stamped bands merge: no strip of water is left
    // inside the shell, so the only water is the one region inside the inner wall.
    for (float level : showLevels()) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const std::vector<uint8_t> map = collisionMap(cutAt(bath(), level));
        std::vector<uint8_t> seen(map.size(), 0);
        int regions = 0;
        for (int start = 0; start < kColumns * kRows; ++start) {
            if (map[start] != 0 || seen[start] != 0)
                continue;
            ++regions;
            std::vector<int> stack{start};
            seen[start] = 1;
            while (!stack.empty()) {
                const int cell = stack.back();
                stack.pop_back();
                const int c = cell % kColumns, r = cell / kColumns;
                const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
                for (const auto& n : next) {
                    // Neighbour indices stay on the grid because collisionMap sets the whole
                    // border to 1, so a water cell never sits on the outermost row or column.
                    const int k = n[1] * kColumns + n[0];
                    if (map[k] == 0 && seen[k] == 0) {
                        seen[k] = 1;
                        stack.push_back(k);
                    }
                }
            }
        }
        // One region is the water inside the inner wall. A second region means an unstamped strip
        // between the walls or a pocket the fill missed; zero means the inner area was stamped
        // over.
        EXPECT_EQ(regions, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothBaths, BathSection, ::testing::Values(0, 1));

}  // namespace
