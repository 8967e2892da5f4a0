// The classic path's executor, its row in the table of drawing paths.
#pragma once

#include "render/path_executor.h"

// Over a ClassicDrawing, made by its create, on a compatibility context. The browser has no
// GL 1.x: its build leaves the classic folder out, and the table finds no executor here.
#if defined(__EMSCRIPTEN__)
constexpr bool kClassicPathHere = false;
constexpr const PathExecutor* kClassicExecutorHere = nullptr;
#else
extern const PathExecutor kClassicExecutor;
constexpr bool kClassicPathHere = true;
constexpr const PathExecutor* kClassicExecutorHere = &kClassicExecutor;
#endif
