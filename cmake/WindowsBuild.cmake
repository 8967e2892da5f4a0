# The Windows side of the build (cross-built with MinGW-w64, see cmake/toolchains/): the demo
# alone, over the Win32 backend in src/platform/win32/. No SDL, libmpg123 or libpng.

# <GL/gl.h> brings in <windows.h>: keep it from defining min, max and the rarely used APIs.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
# libstdc++, libgcc and winpthread inside the exe, so it runs alone.
add_link_options(-static)

# The platform layer: the Win32 backend, and the sound channel and media notices it shares
# with the other systems.
file(GLOB KABRINO_WINDOWS_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/win32/*.cpp)
foreach(shared media_notices sound_channel)
  list(APPEND KABRINO_WINDOWS_PLATFORM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/${shared}.cpp)
endforeach()
# PNG output serves the tools and tests only.
set(KABRINO_WINDOWS_EXCLUDED ".*/src/util/png_file\\.cpp$")
