# The game installed as a desktop program, in the standard places of GNUInstallDirs: the binary,
# its assets (found from the binary at KOVEL_INSTALLED_ASSETS, a path relative to its folder), a
# menu entry, the icon in the hicolor sizes and the AppStream metainfo; and CPack's .deb of it.
include(GNUInstallDirs)

set(KOVEL_APP_ID org.kovel.DrivingSchool)
set(KOVEL_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kovel/assets)
file(RELATIVE_PATH KOVEL_ASSETS_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${KOVEL_ASSETS_INSTALL_DIR})
target_compile_definitions(kovel PRIVATE KOVEL_INSTALLED_ASSETS="${KOVEL_ASSETS_FROM_BIN}")

install(TARGETS kovel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${KOVEL_ASSETS_INSTALL_DIR})
install(FILES dist/${KOVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${KOVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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

# The .deb: its library dependencies read from the binary by dpkg-shlibdeps; the font the game
# draws its text with is a file, not a library, so it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovel)
set(CPACK_PACKAGE_VENDOR "The Kovel developers")
set(CPACK_PACKAGE_CONTACT "The Kovel developers <kovel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving-school game: lessons in the rules of the road")
set(CPACK_PACKAGE_DESCRIPTION "A 3D driving-school game. You drive one car through short lessons in traffic rules:
checkpoints, stop lines, give way, no-entry and no-turn signs, bends, a roundabout,
traffic lights and parking; then a second series of levels and a free drive in traffic.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, fonts-noto-ui-core, fonts-noto-cjk")
# Mesa's drivers, for a machine with no other OpenGL ES driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The package made, installed into a scratch root, run and removed (tests/package/install_check.sh).
# Release-type builds only: a sanitizer build is not what a player installs.
if(KOVEL_BUILD_ENGINE AND NOT KOVEL_SANITIZE)
  add_test(NAME PackageInstallsRunsAndRemoves
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(PackageInstallsRunsAndRemoves PROPERTIES TIMEOUT 300)
endif()
