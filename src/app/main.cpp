// Until the window lands: runs the frame loop headless for a few seconds of show time.
#include <cstdio>

#include "app/frame_step.h"
#include "app/run_state.h"
#include "show/timeline.h"
#include "water/photons.h"

int main()
{
    for (Photon& p : photons)
        spawnPhoton(p);
    sceneReady = true;
    const FrameTarget headless{};
    int frames = 0;
    for (; frames < 500 && !showEnded; ++frames)
        frameStep(headless, 10);
    std::printf("kabrino: ran %d frames headless, show time %u ms\n", frames, showTime);
    return 0;
}
