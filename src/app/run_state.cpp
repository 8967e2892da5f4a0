/*
 * Defines the shared run flags, both lowered, and the starting aspect ratio.
 */
#include "app/run_state.h"

std::atomic<bool> sceneReady{false};
std::atomic<bool> quitRequested{false};
float aspectRatio = 1.3333334f;
