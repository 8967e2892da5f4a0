# The installed demo, as the Debian package lays it out: the program in games/, its music in
# share/games/kabrino/ (where the media player looks when the working directory has none),
# a menu entry with its icon, AppStream metainfo, a manual page, the licence and changelog.
# scripts/package.sh runs CPack on this tree; the version is the project's.

# The texts with the release's identity (cmake/Release.cmake) filled in, into
# build/packaging/: what the Debian package installs, what scripts/package.sh puts in the
# tarball and the zips, and release.env, from which that script reads the same identity.
set(VERSION ${PROJECT_VERSION})
set(KABRINO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(KABRINO_TEXTS ${CMAKE_BINARY_DIR}/packaging)
set(KABRINO_METAINFO ${KABRINO_APPSTREAM_ID}.metainfo.xml)
foreach(text README.txt kabrino.6 kabrino-capture.1 copyright changelog release.env)
  configure_file(${KABRINO_PACKAGING}/${text} ${KABRINO_TEXTS}/${text} @ONLY)
endforeach()
configure_file(${KABRINO_PACKAGING}/metainfo.xml ${KABRINO_TEXTS}/${KABRINO_METAINFO} @ONLY)

install(TARGETS kabrino RUNTIME DESTINATION games)
# Stripped by CPack (below), and without the compilers' version notes that strip leaves.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/kabrino\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${KABRINO_MUSIC_DIR}/rubberduckie.mp3 ${KABRINO_MUSIC_DIR}/tubdrain.mp3
        DESTINATION share/games/kabrino)
install(FILES ${KABRINO_PACKAGING}/kabrino.desktop DESTINATION share/applications)
install(FILES ${KABRINO_TEXTS}/${KABRINO_METAINFO} DESTINATION share/metainfo)
install(FILES ${KABRINO_TEXTS}/README.txt ${KABRINO_TEXTS}/copyright
        DESTINATION share/doc/kabrino)

# The icon: the project's SVG, and PNGs rendered from it at install time (rsvg-convert, from
# librsvg2-bin) so no picture is kept twice in the repository.
install(FILES ${KABRINO_PACKAGING}/kabrino.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 64 128 256)
  set(icon_dir "share/icons/hicolor/${size}x${size}/apps")
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${icon_dir}\")
    file(MAKE_DIRECTORY \"\${dir}\")
    execute_process(COMMAND rsvg-convert -w ${size} -h ${size} -o \"\${dir}/kabrino.png\"
                            \"${KABRINO_PACKAGING}/kabrino.svg\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

# The manual page and the changelog, compressed as Debian keeps them (no name or date inside).
foreach(pair "${KABRINO_TEXTS}/kabrino.6|share/man/man6/kabrino.6.gz"
             "${KABRINO_TEXTS}/changelog|share/doc/kabrino/changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  install(CODE "
    set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${target}\")
    get_filename_component(dir \"\${file}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${dir}\")
    execute_process(COMMAND gzip -9n -c \"${source}\" OUTPUT_FILE \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KABRINO_MAINTAINER_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running real-time OpenGL demo with a bath tub and rubber ducks")
# The long description, below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A bath tub in a tiled room, seen from a slowly swinging camera. The water
surface is simulated live by ten thousand wave particles; rubber ducks rock,
two taps pour while the bath fills, the demo's own music plays, and a scroll
text pressed into the water drives the show until it ends by itself after
about four minutes.
.
It needs OpenGL 2.0; Mesa's software renderer is enough.")
set(CPACK_PACKAGE_CONTACT "${KABRINO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KABRINO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
