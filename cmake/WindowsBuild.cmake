# The Windows build (cross-built with MinGW-w64, see cmake/toolchains/): the demo alone, over
# the Win32 backend in src/platform/win32/. No SDL, libmpg123 or libpng; tools, tests and
# benchmarks are built on Linux only.

# <GL/gl.h> brings in <windows.h>: keep it from defining min, max and the rarely used APIs.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
# libstdc++, libgcc and winpthread inside the exe, so it runs alone.
add_link_options(-static)

find_package(Threads REQUIRED)
include(cmake/EmbedAssets.cmake)

file(GLOB CORE_SOURCES CONFIGURE_DEPENDS
  src/util/*.cpp src/water/*.cpp src/show/*.cpp src/scene/*.cpp src/gfx/*.cpp src/app/*.cpp)
# PNG output serves the tools and tests only.
list(FILTER CORE_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$|.*/src/util/png_file\\.cpp$")
add_library(kabrino_core STATIC ${CORE_SOURCES} ${KABRINO_ASSET_OBJECT})
target_include_directories(kabrino_core PUBLIC src)
target_link_libraries(kabrino_core PUBLIC opengl32 glu32 Threads::Threads)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
add_library(kabrino_platform STATIC ${PLATFORM_SOURCES}
  src/platform/media_command.cpp src/platform/media_alias_table.cpp)
target_link_libraries(kabrino_platform PUBLIC kabrino_core PRIVATE user32 gdi32 winmm)

# A GUI program (no console window of its own); standard error still reaches a console or
# a pipe it was started from.
add_executable(kabrino WIN32 src/app/main.cpp)
target_link_libraries(kabrino PRIVATE kabrino_platform)
