// The whole show as one value: every subsystem's state side by side. A fresh value is the
// show before start-up; the demo and the capture tool each own one, and tests copy, reset
// and compare it whole.
#pragma once

#include <cstdint>

#include "scene/camera.h"
#include "scene/duck_motion.h"
#include "scene/scene.h"
#include "scene/streams.h"
#include "show/scroller.h"
#include "show/timeline.h"
#include "util/numeric.h"
#include "water/grid.h"

struct ShowState {
    WaterState water;
    TimelineState timeline;
    ScrollerState scroller;
    SceneState scene;
    CameraState camera;
    DuckState ducks;
    StreamState streams;
    RandomState random;       // the one generator the photons, ducks and streams draw from
    int32_t bathVariant = 0;  // bath shown, 0 or 1; switched by the scroll text's "b" code
    bool sceneReady = false;  // raised by startShow; no frame runs before it
    bool showEnded = false;  // set by the frame step when the scroll text's end code fires
};
