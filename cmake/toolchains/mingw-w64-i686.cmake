# 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix: std::thread needs the
# POSIX threads flavour).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(KABRINO_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KABRINO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KABRINO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KABRINO_MINGW_TRIPLE}-windres)

# Float and double arithmetic in SSE2 registers, rounded to their own precision at every
# step as on x86-64; the x87 unit's wider intermediates would change the show. Windows only
# promises 4-byte stack alignment to callbacks and threads, so SSE spills realign.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

set(CMAKE_FIND_ROOT_PATH /usr/${KABRINO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
