# Debian packages built by cpack: "picopoko" (the game, its pictures and map, a launcher, a
# desktop entry and icon) and "libku-dev" (headers, libku.a, the CMake package, ku.pc and the
# engine's tools). The engine's own install rules fall in the component "dev".
set(KU_PACKAGE_VERSION 0.1.0)

# pkg-config file: the static library needs the libraries the platform layer uses.
set(KU_PC_REQUIRES "sdl2 freetype2 fontconfig x11 xext fluidsynth")
set(KU_PC_LIBS "-lku -lku_platform")
configure_file(${CMAKE_SOURCE_DIR}/cmake/ku.pc.in ${CMAKE_BINARY_DIR}/ku.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ku.pc DESTINATION lib/pkgconfig COMPONENT dev)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION share/doc/libku-dev
  COMPONENT dev)

# The engine's tools install themselves into this same component: ku-pack into bin, ku-gallery
# beside its data in lib/ku-gallery with bin/ku-gallery leading to it (examples/gallery).

if(TARGET picopoko)
  # The program beside its pictures and map, as it finds them; a launcher on the games path.
  set(KU_GAME_DIR lib/games/picopoko)
  install(TARGETS picopoko RUNTIME DESTINATION ${KU_GAME_DIR} COMPONENT game)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/BMP DESTINATION ${KU_GAME_DIR} COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/map_data.txt DESTINATION ${KU_GAME_DIR} COMPONENT game)
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/cmake/debian/picopoko.sh DESTINATION games
    RENAME picopoko COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/picopoko.desktop
    DESTINATION share/applications COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/artgen/picopoko.xpm DESTINATION share/pixmaps COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION share/doc/picopoko
    COMPONENT game)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picopoko)
set(CPACK_PACKAGE_VERSION ${KU_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "picopoko developers")
set(CPACK_PACKAGE_CONTACT "picopoko developers <picopoko@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_COMPONENTS_ALL dev)
if(TARGET picopoko)
  list(APPEND CPACK_COMPONENTS_ALL game)
endif()
set(CPACK_DEBIAN_GAME_PACKAGE_NAME picopoko)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_COMPONENT_GAME_DESCRIPTION "action game: a princess and her three companions
 ピコポコダッシュ！ - the princess and her three companions cross a world of 36 rooms.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libku-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "libsdl2-dev, libfreetype-dev, libfontconfig-dev, libx11-dev, libxext-dev, libfluidsynth-dev,
  pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION "ku 2D game engine: headers, static library and tools
 The ku engine (shell, graphics, sound) as a static library with its headers, a CMake package
 (find_package(ku)), a pkg-config file (ku) and the engine's tools.")
include(CPack)

# Installs both packages into a scratch root with dpkg -x, runs the installed game (its
# directory mounted read-only) under Xvfb to its first frame and Escape, and builds the outside
# program against the installed engine with pkg-config and with CMake.
if(KU_BUILD_TESTS AND TARGET picopoko AND NOT KU_SANITIZE)
  add_test(NAME window.installed_packages
    COMMAND ${CMAKE_SOURCE_DIR}/tests/package/installed_packages.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR})
  set_tests_properties(window.installed_packages PROPERTIES LABELS window RUN_SERIAL TRUE
    TIMEOUT 600)
endif()
