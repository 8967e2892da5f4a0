// The executor that draws nothing: every call succeeds and leaves everything as it was. For
// the shell's tests, which run the show without a picture, and for a path a build has not got.
#pragma once

#include "render/path_executor.h"

extern const PathExecutor kNoDrawingExecutor;
