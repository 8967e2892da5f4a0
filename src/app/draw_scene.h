// Draws one frame of the scene, in its fixed order, into the current GL context.
#pragma once

void drawScene();
