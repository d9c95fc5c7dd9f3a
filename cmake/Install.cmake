# What `cmake --install` lays down and what CPack packs: the game, its assets, a desktop entry
# and an icon. The assets go to share/roomhop/assets beside bin/, which is where the game looks
# first (relative to its own executable, so the prefix may be moved).
include(GNUInstallDirs)

install(TARGETS roomhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/roomhop/assets
        PATTERN "Demo" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/roomhop.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/roomhop.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/roomhop.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME roomhop)
set(CPACK_PACKAGE_VENDOR "Roomhop developers")
set(CPACK_PACKAGE_CONTACT "Roomhop developers <roomhop@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual puzzle game: drag the hero from room to room")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time rather than linked, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Towers of rooms and a hero you drag from room to room: it fights characters of its own sex,\n falls in love with the others and collects their children, and picks up items that add,\n subtract or multiply its power.")
include(CPack)
