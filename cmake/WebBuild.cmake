# The browser side of the build (Debian's emscripten, see scripts/build-web.sh): the show as
# WebAssembly drawn with WebGL 2 through the shader path, its platform in src/platform/web/
# on the page's own APIs, and the capture tool's state snapshots for node. No SDL, libmpg123,
# libpng, threads or GL 1.x here.

# The platform layer: the page's canvas, overlays, keys, full screen and sound channel
# (src/platform/web/) beside the channel's rule shared with the other systems, and the POSIX
# self-pipe the capture tool's stop signals wake through under node; the app layer adds the
# page's own program (src/app/page/): its start-up and the browser's main loop.
set(KABRINO_PLATFORM_FOLDERS platform/web platform/posix)
# The classic drawing needs GL 1.x: only the shader path.
set(KABRINO_DRAWING_FOLDERS render/shader)
# The desktop shell runs a render thread and a message loop, the page runs the browser's main
# loop instead.
set(KABRINO_LEFT_OUT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/app/shell.cpp)

# Results must match the native builds bit for bit: no fast-math. WebAssembly's 128-bit SIMD
# (every current browser runs it) carries the kernels' lanes (util/lanes_wasm.h); its vector
# arithmetic rounds as the scalar one does, and without fast-math no sum is vectorised out of
# its order.
add_compile_options(-fno-fast-math -msimd128)
