#include "app/show_start.h"

#include "app/run_state.h"
#include "show/media.h"
#include "util/numeric.h"
#include "water/photons.h"

void startShow(ShowState& show, uint32_t seed)
{
    show = ShowState{};
    randomSeed = seed;
    buildScene(show.scene);
    // The taps still run, so every photon starts at one of them.
    for (Photon& photon : show.water.photons)
        spawnPhoton(photon, show.timeline.tapsRunning != 0);

    // Without the file or a sound device the show simply runs silent.
    sendMediaCommand(kMusicOpen);
    sendMediaCommand(kMusicPlay);
    sceneReady = true;
}
