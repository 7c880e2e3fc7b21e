# The game installed as a desktop program, in the places a distribution puts a game: the binary in
# games/ (/usr/games), its assets (found from the binary at KOVEL_INSTALLED_ASSETS, a path relative
# to its folder), a menu entry, the icon in the hicolor sizes, the AppStream metainfo, the manual
# page, the changelog and the copyright file; and CPack's .deb of it.
include(GNUInstallDirs)

set(KOVEL_APP_ID org.kovel.DrivingSchool)
set(KOVEL_GAMES_DIR games CACHE STRING "Folder of the game's binary, relative to the prefix")
set(KOVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kovel)
set(KOVEL_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kovel/assets)
file(RELATIVE_PATH KOVEL_ASSETS_FROM_BIN /${KOVEL_GAMES_DIR} /${KOVEL_ASSETS_INSTALL_DIR})
target_compile_definitions(kovel PRIVATE KOVEL_INSTALLED_ASSETS="${KOVEL_ASSETS_FROM_BIN}")

# Who answers for the package: $DEBFULLNAME <$DEBEMAIL> when both are set, else the project.
set(_maintainer "The Kovel developers <developers@kovel.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(KOVEL_MAINTAINER "${_maintainer}" CACHE STRING "The package's maintainer, \"Name <address>\"")

install(TARGETS kovel RUNTIME DESTINATION ${KOVEL_GAMES_DIR})
install(DIRECTORY assets/ DESTINATION ${KOVEL_ASSETS_INSTALL_DIR})
# The menu entry (translated: cmake/Catalogues.cmake) starts the binary by its installed path
# (/usr/games is not on every session's PATH): written at install time, when the prefix is known
# (CPack's /usr, or --prefix).
install(CODE "
  file(READ \"${CMAKE_BINARY_DIR}/dist/${KOVEL_APP_ID}.desktop\" _entry)
  string(REGEX REPLACE \"\nExec=kovel\" \"\nExec=\${CMAKE_INSTALL_PREFIX}/${KOVEL_GAMES_DIR}/kovel\" _entry \"\${_entry}\")
  set(_to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  message(STATUS \"Installing: \${_to}/${KOVEL_APP_ID}.desktop\")
  file(MAKE_DIRECTORY \"\${_to}\")
  file(WRITE \"\${_to}/${KOVEL_APP_ID}.desktop\" \"\${_entry}\")
")
install(FILES dist/copyright DESTINATION ${KOVEL_DOC_DIR})
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kovel)

# The manual page, from the same text as --help (help2man runs the built binary), and the
# changelog; both compressed as Debian keeps them, with no time stamp in the gzip header.
find_program(KOVEL_HELP2MAN help2man REQUIRED)
find_program(KOVEL_GZIP gzip REQUIRED)
set(KOVEL_MAN ${CMAKE_BINARY_DIR}/man/kovel.6)
add_custom_command(OUTPUT ${KOVEL_MAN}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KOVEL_RELEASE_EPOCH}
          ${KOVEL_HELP2MAN} --section=6 --no-info --no-discard-stderr
          "--name=3D driving-school game" --output=${KOVEL_MAN} $<TARGET_FILE:kovel>
  COMMAND ${KOVEL_GZIP} -9nf ${KOVEL_MAN}
  DEPENDS kovel VERBATIM)
configure_file(dist/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${KOVEL_GZIP} -9nkf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(kovel_docs ALL DEPENDS ${KOVEL_MAN}.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${KOVEL_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${KOVEL_DOC_DIR})

# The icon: the game's steering wheel, scaled by ImageMagick to each hicolor size.
find_program(KOVEL_CONVERT convert REQUIRED)
set(KOVEL_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/images/steering_wheel.png)
set(_icons "")
foreach(size 16 22 24 32 48 64 128 256)
  set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${KOVEL_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${KOVEL_CONVERT} ${KOVEL_ICON_SOURCE} -resize ${size}x${size} -strip PNG32:${_png}
    DEPENDS ${KOVEL_ICON_SOURCE} VERBATIM)
  list(APPEND _icons ${_png})
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kovel_icons ALL DEPENDS ${_icons})

# The .deb: its library dependencies read from the binary by dpkg-shlibdeps; the fonts the game
# draws its text with are files, not libraries, so they are named here. The large CJK font is
# only for Japanese, which falls back to English without it: recommended, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovel)
set(CPACK_PACKAGE_VENDOR "The Kovel developers")
set(CPACK_PACKAGE_CONTACT "${KOVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving-school game: lessons in the rules of the road")
set(CPACK_PACKAGE_DESCRIPTION "A 3D driving-school game. You drive one car through short lessons
in traffic rules: checkpoints, stop lines, give way, no-entry and no-turn
signs, bends, a roundabout, traffic lights and parking; then a second series
of levels and a free drive in traffic. In eleven languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, fonts-noto-ui-core")
# Mesa's drivers, for a machine with no other OpenGL ES driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package made, installed into a scratch root, run and removed (tests/package/install_check.sh).
# Release-type builds only: a sanitizer build is not what a player installs.
if(KOVEL_BUILD_ENGINE AND NOT KOVEL_SANITIZE)
  add_test(NAME PackageInstallsRunsAndRemoves
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_check.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(PackageInstallsRunsAndRemoves PROPERTIES TIMEOUT 300)
  # The command line's conventions on the built binary (tests/package/cli_check.sh).
  add_test(NAME CommandLineConventions
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/cli_check.sh $<TARGET_FILE:kovel> ${PROJECT_VERSION})
  # The game built again in another folder is the same binary (tests/package/reproducible_check.sh);
  # it compiles the game once more, so on the two jobs it is given it runs a few minutes.
  add_test(NAME BuildIsReproducible
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/reproducible_check.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} 2)
  set_tests_properties(BuildIsReproducible PROPERTIES TIMEOUT 2400 PROCESSORS 2)
endif()
