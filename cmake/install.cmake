# Installing the game as a desktop program, and its Debian package.
#   games/kelvaro                    the program (where Debian keeps games)
#   share/kelvaro/                   its read-only data: Data, Skins, Screen, Sound, Fonts
#   share/applications/, share/metainfo/, share/icons/hicolor/
#   share/doc/kelvaro/ (copyright, changelog.gz), share/man/man6/kelvaro.6.gz
# The program finds share/kelvaro from its own folder (../share/kelvaro), so
# the tree works wherever it is unpacked.
set(KELVARO_INSTALL_GAMESDIR games)
include(GNUInstallDirs)

set(KELVARO_APP_ID org.kelvaro.kelvaro)
# The date of the release that carries PROJECT_VERSION; change both together.
set(KELVARO_RELEASE_DATE 2026-12-15)
# No licence has been chosen for the game yet.
set(KELVARO_LICENSE LicenseRef-proprietary)

install(PROGRAMS $<TARGET_FILE:kelvaro-game> DESTINATION ${KELVARO_INSTALL_GAMESDIR}
        RENAME kelvaro)
# A renamed file is no target, so `cmake --install --strip` (and cpack) strip it here.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KELVARO_INSTALL_GAMESDIR}/kelvaro\")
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
# (The stamp carries the id: a new id draws the icons under their new names.)
set(KELVARO_ICON_STAMP ${CMAKE_BINARY_DIR}/icons-${KELVARO_APP_ID}.stamp)
add_custom_command(
  OUTPUT ${KELVARO_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/desktop/hicolor
  COMMAND kelvaro-skingen --icons ${CMAKE_BINARY_DIR}/desktop/hicolor ${KELVARO_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${KELVARO_ICON_STAMP}
  DEPENDS kelvaro-skingen
  COMMENT "Drawing the program's icon")
add_custom_target(kelvaro_icons ALL DEPENDS ${KELVARO_ICON_STAMP})
install(DIRECTORY ${CMAKE_BINARY_DIR}/desktop/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# What Debian asks of every package: the copyright (the game's and the bundled
# font's), the changelog and a manual page, compressed as dpkg does (gzip -9n:
# no name or time inside, so the same sources give the same bytes).
find_program(KELVARO_GZIP gzip REQUIRED)
set(KELVARO_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${KELVARO_DOC_DIR}/changelog.gz ${KELVARO_DOC_DIR}/kelvaro.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARO_DOC_DIR}
  COMMAND ${KELVARO_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/data/debian/changelog
          > ${KELVARO_DOC_DIR}/changelog.gz
  COMMAND ${KELVARO_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/data/man/kelvaro.6
          > ${KELVARO_DOC_DIR}/kelvaro.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog ${PROJECT_SOURCE_DIR}/data/man/kelvaro.6
  COMMENT "Compressing the changelog and the manual page")
add_custom_target(kelvaro_docs ALL
  DEPENDS ${KELVARO_DOC_DIR}/changelog.gz ${KELVARO_DOC_DIR}/kelvaro.6.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${KELVARO_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)
install(FILES ${KELVARO_DOC_DIR}/kelvaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# lintian's notes on the package that are meant, each with its reason there.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvaro)

# cpack -G DEB: the package's dependencies come from the libraries the
# program links (dpkg-shlibdeps), and the sound mixer it loads itself.
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvaro developers")
# The domain of the AppStream id (org.kelvaro); the changelog names the same.
set(CPACK_PACKAGE_CONTACT "The Kelvaro developers <developers@kelvaro.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "property-trading board game in space")
# Lines of at most 80 characters, as Debian's description wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvaro is a turn-based property-trading board game set in space for two to\n\
four players: hot seat, against the computer or over the network. Roll the\n\
dice, buy planets and starports, build, trade and stay solvent until everyone\n\
else has gone bankrupt.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded with the first sound, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
set(CPACK_STRIP_FILES ON)
# Files 0644 and folders 0755 whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
