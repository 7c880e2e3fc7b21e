# The real backends: SDL2 window and input, OpenGL ES 3, Bullet, OpenAL, sound files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(EMSCRIPTEN)
  # WebGL 2 and OpenAL come with Emscripten; fonts are files of the page, line breaks the web's own.
  add_library(PkgConfig::GLES INTERFACE IMPORTED)
  target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
  target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
  add_library(PkgConfig::UNIBREAK INTERFACE IMPORTED)
  add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
else()
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
endif()
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
if(EMSCRIPTEN)
  # Static libraries: what each needs in turn (the sound formats' codecs) comes from its own file.
  foreach(lib SNDFILE HARFBUZZ)
    set_property(TARGET PkgConfig::${lib} APPEND PROPERTY INTERFACE_LINK_OPTIONS ${${lib}_STATIC_LDFLAGS})
  endforeach()
endif()
if(NOT EMSCRIPTEN)
  pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()

file(GLOB KOVEL_ENGINE_SRC CONFIGURE_DEPENDS src/engine/*.cpp)
add_library(kovel_engine STATIC ${KOVEL_ENGINE_SRC})
target_link_libraries(kovel_engine PUBLIC kovel_game
  PRIVATE PkgConfig::SDL2 PkgConfig::GLES PkgConfig::BULLET PkgConfig::OPENAL PkgConfig::SNDFILE
  PUBLIC PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::FRIBIDI PkgConfig::UNIBREAK PkgConfig::FONTCONFIG)
if(EMSCRIPTEN)
  target_include_directories(kovel_engine PRIVATE ${KOVEL_WEB_HEADERS}/stb)
else()
  target_include_directories(kovel_engine PRIVATE /usr/include/stb)
endif()

# The window around one game session (app/Game): SDL's events in, the session's frame, the
# backends' sound and drawing out.
add_library(kovel_window STATIC ${CMAKE_SOURCE_DIR}/src/app/Game.cpp)
target_link_libraries(kovel_window PUBLIC kovel_engine kovel_game PRIVATE PkgConfig::SDL2 PkgConfig::GLES)
