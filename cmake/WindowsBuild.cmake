# The Windows side of the build (cross-built with MinGW-w64, see cmake/toolchains/): the demo
# alone, over the Win32 backend in src/platform/win32/. No SDL, libmpg123 or libpng.

# <GL/gl.h> brings in <windows.h>: keep it from defining min, max and the rarely used APIs.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
# libstdc++, libgcc and winpthread inside the exe, so it runs alone.
add_link_options(-static)

# The platform layer: the Win32 backend (src/platform/win32/) beside the sound channel and media
# notices it shares with the other systems; both drawings.
set(KABRINO_PLATFORM_FOLDERS platform/win32)
set(KABRINO_DRAWING_FOLDERS render/classic render/shader)
set(KABRINO_LEFT_OUT_SOURCES "")

# The exe's icon: the project's SVG rendered at the sizes Explorer shows (rsvg-convert), packed
# into an .ico (icotool; the 256 pixel one kept as PNG, as Windows reads it) and linked in.
enable_language(RC)
find_program(KABRINO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KABRINO_ICOTOOL icotool REQUIRED)
set(KABRINO_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/packaging/kabrino.svg)
set(KABRINO_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icon)
set(icon_commands "")
set(icon_pngs "")
foreach(size 16 32 48 256)
  list(APPEND icon_commands COMMAND ${KABRINO_RSVG_CONVERT} -w ${size} -h ${size}
       -o ${KABRINO_ICON_DIR}/kabrino-${size}.png ${KABRINO_ICON_SVG})
  if(size EQUAL 256)
    list(APPEND icon_pngs -r)
  endif()
  list(APPEND icon_pngs ${KABRINO_ICON_DIR}/kabrino-${size}.png)
endforeach()
add_custom_command(OUTPUT ${KABRINO_ICON_DIR}/kabrino.ico
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KABRINO_ICON_DIR}
  ${icon_commands}
  COMMAND ${KABRINO_ICOTOOL} -c -o ${KABRINO_ICON_DIR}/kabrino.ico ${icon_pngs}
  DEPENDS ${KABRINO_ICON_SVG}
  COMMENT "Rendering the exe's icon")
file(WRITE ${KABRINO_ICON_DIR}/kabrino.rc "1 ICON \"kabrino.ico\"\n")
set_source_files_properties(${KABRINO_ICON_DIR}/kabrino.rc PROPERTIES
  OBJECT_DEPENDS ${KABRINO_ICON_DIR}/kabrino.ico)
set(KABRINO_WINDOWS_RESOURCES ${KABRINO_ICON_DIR}/kabrino.rc)
