# The SDL2 layer: back surface and drawing operations, image lists, sprites,
# text, cursor, the window, sound and the video windows.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
# SDL_mixer is loaded when the first sound plays (platform/audio.cpp): its
# header only, not linked.
pkg_check_modules(SDL2_MIXER REQUIRED sdl2 SDL2_mixer)
# Xlib and its shared memory extension: the software path's picture on X.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext)
# fontconfig finds a system font for the characters the game font lacks.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

add_library(kelvaro_platform
  audio.cpp
  controls.cpp
  draw.cpp
  image_list.cpp
  login_name.cpp
  pixel_layer.cpp
  png_file.cpp
  scaled_picture.cpp
  sprites.cpp
  surface.cpp
  system_fonts.cpp
  text.cpp
  video_layer.cpp
  video_player.cpp
  video_process.cpp
  window.cpp
  x11_frame.cpp
)
target_include_directories(kelvaro_platform PUBLIC ${PROJECT_SOURCE_DIR}/src)
# zlib packs the screenshots' PNG files.
find_package(ZLIB REQUIRED)
target_link_libraries(kelvaro_platform PUBLIC kelvaro_formats kelvaro_core
                      PkgConfig::SDL2 ZLIB::ZLIB)
target_link_libraries(kelvaro_platform PRIVATE PkgConfig::X11 PkgConfig::FONTCONFIG)
target_include_directories(kelvaro_platform PRIVATE ${SDL2_MIXER_INCLUDE_DIRS})

# The font travels with the game, in its folder.
set(KELVARO_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(KELVARO_FONT ${KELVARO_GAME_DIR}/Fonts/DejaVuSans.ttf)
add_custom_command(OUTPUT ${KELVARO_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARO_GAME_DIR}/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${KELVARO_FONT_SOURCE} ${KELVARO_FONT}
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright
          ${KELVARO_GAME_DIR}/Fonts/DejaVuSans-copyright.txt
  DEPENDS ${KELVARO_FONT_SOURCE}
  COMMENT "Copying the game font")
add_custom_target(kelvaro_font ALL DEPENDS ${KELVARO_FONT})
add_dependencies(kelvaro_platform kelvaro_font)
