# The installed demo, as the Debian package lays it out: the program in games/, its music in
# share/games/kabrino/ (where the media player looks when the working directory has none),
# a menu entry. scripts/package.sh runs CPack on this tree; the version is the project's.
install(TARGETS kabrino RUNTIME DESTINATION games)
install(FILES ${KABRINO_MUSIC_DIR}/rubberduckie.mp3 ${KABRINO_MUSIC_DIR}/tubdrain.mp3
        DESTINATION share/games/kabrino)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kabrino.desktop DESTINATION share/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION share/doc/kabrino)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kabrino)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kabrino")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running real-time OpenGL demo: a bath tub, rubber ducks and music")
set(CPACK_PACKAGE_CONTACT "kabrino <kabrino@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
