#include "app/show_start.h"

#include "show/media.h"
#include "water/photons.h"

void startShow(ShowState& show, uint32_t seed, MediaCommandHandler media)
{
    show = ShowState{};
    show.random.seed = seed;
    buildScene(show.scene);
    // The taps still run, so every photon starts at one of them.
    for (Photon& photon : show.water.photons)
        spawnPhoton(photon, show.random, show.timeline.tapsRunning != 0);

    // Without the file or a sound device the show simply runs silent.
    sendMediaCommand(media, kMusicOpen);
    sendMediaCommand(media, kMusicPlay);
    show.sceneReady = true;
}
