# The real backends: SDL2 window and input, OpenGL ES 3, Bullet, OpenAL, sound files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

file(GLOB KOVEL_ENGINE_SRC CONFIGURE_DEPENDS src/engine/*.cpp)
add_library(kovel_engine STATIC ${KOVEL_ENGINE_SRC})
target_link_libraries(kovel_engine PUBLIC kovel_game
  PRIVATE PkgConfig::SDL2 PkgConfig::GLES PkgConfig::BULLET PkgConfig::OPENAL PkgConfig::SNDFILE
  PUBLIC PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::FRIBIDI PkgConfig::UNIBREAK PkgConfig::FONTCONFIG)
target_include_directories(kovel_engine PRIVATE /usr/include/stb)
