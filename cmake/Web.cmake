# The web build (Emscripten, the `web` preset): the libraries scripts/web-deps.sh built from
# Debian's sources, found through their pkg-config files in build/web-deps/; the header-only ones
# from Debian's packages, through a folder that holds only them (the host's /usr/include must not
# come before Emscripten's own C library).
set(KOVEL_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps)
if(NOT EXISTS ${KOVEL_WEB_DEPS}/prefixes.cmake)
  message(FATAL_ERROR "The web build's libraries are not set up: run scripts/web-deps.sh first")
endif()
include(${KOVEL_WEB_DEPS}/prefixes.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH ${KOVEL_WEB_PREFIXES})
set(ENV{PKG_CONFIG_LIBDIR} ${KOVEL_WEB_DEPS}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

set(KOVEL_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${KOVEL_WEB_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/web-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${KOVEL_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KOVEL_WEB_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${KOVEL_WEB_HEADERS})
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_PURE)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
add_library(SQLite::SQLite3 ALIAS PkgConfig::SQLITE3)

# Threads share the page's memory; exceptions are caught as on the desktop.
add_library(Threads::Threads INTERFACE IMPORTED)
target_compile_options(Threads::Threads INTERFACE -pthread)
target_link_options(Threads::Threads INTERFACE -pthread)
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# What clang 14's C++ library lacks for the game (std::coroutine_handle and the rest).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/web/include)
