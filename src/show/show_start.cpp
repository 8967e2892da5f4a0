#include "show/show_start.h"

#include "water/photons.h"

SoundCue startShow(ShowState& show, uint32_t seed)
{
    show = ShowState{};
    show.random.seed = seed;
    buildScene(show.scene);
    // The taps still run, so every photon starts at one of them.
    for (Photon& photon : show.water.photons)
        spawnPhoton(photon, show.random, show.timeline.tapsRunning != 0);
    show.sceneReady = true;
    return SoundCue::song;
}
