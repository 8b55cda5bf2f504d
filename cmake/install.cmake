# Installing the game as a desktop program, and its Debian package.
#   bin/kelvaro                      the program
#   share/kelvaro/                   its read-only data: Data, Skins, Screen, Sound, Fonts
#   share/applications/, share/metainfo/, share/icons/hicolor/
# The program finds share/kelvaro from its own folder (../share/kelvaro), so
# the tree works wherever it is unpacked.
include(GNUInstallDirs)

set(KELVARO_APP_ID org.kelvaro.Kelvaro)
# The date of the release that carries PROJECT_VERSION; change both together.
set(KELVARO_RELEASE_DATE 2026-12-15)
# No licence has been chosen for the game yet.
set(KELVARO_LICENSE LicenseRef-proprietary)

install(PROGRAMS $<TARGET_FILE:kelvaro-game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kelvaro)
# A renamed file is no target, so `cmake --install --strip` (and cpack) strip it here.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelvaro\")
    endif()")
endif()
# The video decoder, which the program starts for each video it plays.
install(TARGETS kelvaro-video RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvaro)
foreach(dir Data Skins Screen Sound Fonts)
  install(DIRECTORY ${KELVARO_GAME_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaro)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${KELVARO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/${KELVARO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${KELVARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KELVARO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, drawn by the skin generator from the game's own art.
set(KELVARO_ICON_STAMP ${CMAKE_BINARY_DIR}/icons.stamp)
add_custom_command(
  OUTPUT ${KELVARO_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/desktop/hicolor
  COMMAND kelvaro-skingen --icons ${CMAKE_BINARY_DIR}/desktop/hicolor ${KELVARO_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${KELVARO_ICON_STAMP}
  DEPENDS kelvaro-skingen
  COMMENT "Drawing the program's icon")
add_custom_target(kelvaro_icons ALL DEPENDS ${KELVARO_ICON_STAMP})
install(DIRECTORY ${CMAKE_BINARY_DIR}/desktop/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# cpack -G DEB: the package's dependencies come from the libraries the
# program links (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvaro developers")
set(CPACK_PACKAGE_CONTACT "The Kelvaro developers <kelvaro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "property-trading board game in space")
set(CPACK_PACKAGE_DESCRIPTION "Kelvaro is a turn-based property-trading board game set in \
space for two to four players: hot seat, against the computer or over the network.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
