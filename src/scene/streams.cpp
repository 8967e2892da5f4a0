/*
 * Makes the taps' stream triangles for one frame from the shared random state, so drawing them
 * needs no random numbers. buildStreams records whether the taps run and refills both streams only
 * then. Each triangle costs 8 draws: an angle, a choice, and two offsets for each of its 3
 * corners. So a stream always takes 80 draws, and the sequence stays in step.
 */
#include "scene/streams.h"

#include "util/numeric.h"

void buildStream(StreamTriangle (&triangles)[kStreamTriangles], RandomState& random, float level)
{
    // In the tap's frame: a level of 7.0 puts the water 1.4 above the tap's origin.
    const float surface = level - kTapHeight;
    for (StreamTriangle& triangle : triangles) {
        const float a = static_cast<float>(randomFloat(random, 0.0f, 360.0f));
        triangle.normal[0] = static_cast<float>(sinDeg(a));
        triangle.normal[1] = 0.0f;
        triangle.normal[2] = static_cast<float>(cosDeg(a));
        // k = 1 puts the middle corner on the water instead of at the spout.
        const int32_t k = randomInt(random, 0, 1);
        const float heights[3] = {kSpoutDrop, k == 0 ? kSpoutDrop : surface, surface};
        for (int corner = 0; corner < 3; ++corner) {
            // dz is drawn before dx; swapping them changes every later draw. Corners sit within
            // 0.1 of (1, y, 0).
            const double dz = randomFloat(random, -0.1f, 0.1f);
            const double dx = randomFloat(random, -0.1f, 0.1f);
            triangle.corners[corner][0] = static_cast<float>(1.0 + dx);
            triangle.corners[corner][1] = heights[corner];
            triangle.corners[corner][2] = static_cast<float>(dz);
        }
    }
}

void buildStreams(StreamState& streams, RandomState& random, bool tapsRunning, float level)
{
    // Cleared when the taps stop; the old triangles stay but are not drawn.
    streams.flowing = tapsRunning ? 1 : 0;
    if (!tapsRunning)
        return;
    buildStream(streams.triangles[0], random, level);
    buildStream(streams.triangles[1], random, level);
}
