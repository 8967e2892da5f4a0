# The browser side of the build (Debian's emscripten, see scripts/build-web.sh): the show as
# WebAssembly drawn with WebGL 2 through the shader path, its platform in src/platform/web/
# on the page's own APIs, and the capture tool's state snapshots for node. No SDL, libmpg123,
# libpng, threads or GL 1.x here.

# The platform layer: the page's canvas, overlays, keys, full screen and sound channel, the
# channel's rule shared with the other systems, and the media command language the capture
# tool still records the show's sound in (the page itself takes the cues directly).
file(GLOB KABRINO_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/*.cpp)
foreach(shared sound_channel)
  list(APPEND KABRINO_WEB_PLATFORM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/${shared}.cpp)
endforeach()
# PNG output serves the native tools only; the classic drawing needs GL 1.x; the desktop shell
# runs a render thread and a message loop, the page runs the browser's main loop instead.
set(KABRINO_WEB_EXCLUDED
  ".*/src/(util/png_file|app/shell)\\.cpp$|.*/src/render/classic/.*")

# Results must match the native builds bit for bit: no SIMD the native code does not choose.
add_compile_options(-fno-fast-math)
