#!/usr/bin/env bash
# Sets up the web build: installs Emscripten and the browser the tests use from Debian, then
# builds each library the game links for WebAssembly from Debian's own source package, once,
# into a cache folder outside the clone that later builds and fresh clones reuse:
#   ${KOVEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kovel/web}/<package>-<version>-<key>
# where the key covers the compiler and the flags. OpenAL, OpenGL ES 3 (WebGL 2) and the C
# library come with Emscripten itself. Writes build/web-deps/ in the clone: links to each
# library's pkg-config file, which the `web` CMake preset reads.
set -euo pipefail
cd "$(dirname "$0")/.."
clone="$(pwd)"
cache="${KOVEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kovel/web}"
jobs="${KOVEL_WEB_JOBS:-$(nproc)}"
# Bump when a recipe below changes, so that what it built before is built again.
recipes=3
# The game's store and watchdog run on threads of their own: every library is built for shared
# memory (-pthread), as the game is.
cflags="-O2 -pthread"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# ---- Debian's packages: the compiler, the tools the sources' builds run, the browser ----
packages=(emscripten node-acorn dpkg-dev cmake ninja-build pkg-config make python3 tcl xz-utils bzip2
          nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core fonts-noto-core fonts-noto-ui-core
          fonts-noto-cjk chromium nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian: then only their commands are needed.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -q
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ---- source packages: a deb-src entry for each archive and suite the machine already uses ----
sources_list=/etc/apt/sources.list.d/kovel-sources.list
want_list="$(mktemp)"
trap 'rm -f "$want_list"' EXIT
{
  echo "# The archives this machine's packages come from, for their source packages (the web build)."
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822 stanzas: one deb-src line per URI and suite of each stanza that has Types: deb.
    awk 'function flush() {
           if (deb && uris != "" && suites != "") {
             n = split(uris, u, " "); m = split(suites, s, " ");
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
               printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps;
           }
           deb = 0; uris = ""; suites = ""; comps = "main"; key = "";
         }
         BEGIN { comps = "main" }
         /^[[:space:]]*$/ { flush(); next }
         /^#/ { next }
         /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/) }
         /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
         /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
         /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
         /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
         END { flush() }' /etc/apt/sources.list.d/debian.sources
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' || true
  fi
} >"$want_list"
if ! grep -q '^deb-src' "$want_list"; then
  echo "web-deps: no Debian archive found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
  exit 1
fi
if ! cmp -s "$want_list" "$sources_list" 2>/dev/null; then
  "${sudo_cmd[@]}" install -m 644 "$want_list" "$sources_list"
  "${sudo_cmd[@]}" apt-get update -q
  updated=1
fi

# Emscripten's optimizer loads acorn, which Debian keeps in its own folder for Node.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The test programs configure scripts run under Node load their WebAssembly from a file, which
# Node 18 and later would fetch as a URL.
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
compiler="$(emcc --version | head -n 1)"
key="$(printf '%s|%s|%s' "$compiler" "$cflags" "$recipes" | sha1sum | cut -c1-10)"
mkdir -p "$cache/src"
export CFLAGS="$cflags" CXXFLAGS="$cflags"

# The version apt would fetch for a source package.
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { sub(/^[^_]*_/, "", $2); sub(/\.dsc$/, "", $2); print $2; exit }'
}

# Unpacks a source package into a fresh folder and prints that folder (what an earlier build
# left there is gone: some builds write into their source tree).
unpack() {
  local pkg="$1" version="$2" where="$cache/src/$1-$2"
  mkdir -p "$where"
  (cd "$where" && { ls ./*.dsc >/dev/null 2>&1 || apt-get source -q --download-only "$pkg=$version" >/dev/null; } &&
     rm -rf tree && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
  echo "$where/tree"
}

# CMake's check_type_size reads the size from the compiled test program, which Emscripten's
# output does not give it back: WebAssembly's sizes (wasm32), given beforehand.
type_sizes=()
for entry in INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 UINT32_SIZE=4 U_INT32_SIZE=4 INT64_SIZE=8 \
             SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8 SIZEOF_SHORT=2 SIZEOF_INT=4 SIZEOF_LONG=4 \
             SIZEOF_LONG_LONG=8 SIZEOF_INT64_T=8 SIZEOF_OFF_T=8 SIZEOF_SIZE_T=4 SIZEOF_SSIZE_T=4 SIZEOF_VOIDP=4 \
             SIZEOF_WCHAR_T=4 SIZEOF_FLOAT=4 SIZEOF_DOUBLE=8; do
  type_sizes+=("-D$entry" "-DHAVE_${entry%%=*}=TRUE")
done
type_sizes+=(-DSIZEOF_LOFF_T= -DHAVE_SIZEOF_LOFF_T=FALSE -DSIZEOF_OFF64_T= -DHAVE_SIZEOF_OFF64_T=FALSE)

# A CMake project built for the web and installed into its prefix.
cmake_build() {
  local src="$1" prefix="$2"
  shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_PREFIX_PATH="$deps_path" -DCMAKE_FIND_ROOT_PATH="$deps_path" --no-warn-unused-cli "${type_sizes[@]}" "$@" >"$src/configure-web.log" 2>&1 &&
    cmake --build "$src/build-web" -j "$jobs" >"$src/build-web.log" 2>&1 &&
    cmake --install "$src/build-web" >/dev/null
}


recipe_libogg() { cmake_build "$1" "$2" -DINSTALL_DOCS=OFF; }
recipe_libvorbis() { cmake_build "$1" "$2"; }
recipe_flac() {
  cmake_build "$1" "$2" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
    -DBUILD_CXXLIBS=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
}
recipe_opus() {
  # Its release's CMake files are incomplete: its configure script.
  (cd "$1" && emconfigure ./configure --prefix="$2" --disable-shared --enable-static \
     --disable-doc --disable-extra-programs --disable-stack-protector --disable-intrinsics >configure-web.log 2>&1 &&
   emmake make -j "$jobs" >build-web.log 2>&1 && emmake make install >/dev/null 2>&1)
}
recipe_libsndfile() {
  cmake_build "$1" "$2" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DBUILD_REGTEST=OFF -DINSTALL_MANPAGES=OFF
}
recipe_freetype() {
  cmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}
recipe_harfbuzz() {
  cmake_build "$1" "$2" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}
recipe_fribidi() {
  local src="$1" prefix="$2"
  (cd "$src" && emconfigure ./configure --prefix="$prefix" --disable-shared \
     --enable-static --disable-docs >configure-web.log &&
   emmake make -j "$jobs" -C lib >build-web.log && emmake make -C lib install >/dev/null &&
   emmake make install-pkgconfigDATA >/dev/null)
}
recipe_sqlite3() {
  local src="$1" prefix="$2"
  # Its one-file form is generated by tools its build compiles and runs on this machine; then
  # that file alone is compiled for the web.
  mkdir -p "$src/native" "$prefix/lib/pkgconfig" "$prefix/include"
  (cd "$src/native" && ../configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >build.log 2>&1 &&
   emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_MATH_FUNCTIONS -c sqlite3.c -o sqlite3.o &&
   emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$prefix/include/" &&
   cp "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp sqlite3ext.h "$prefix/include/") || return 1
  printf 'prefix=%s\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
    "$prefix" "${version%%-*}" >"$prefix/lib/pkgconfig/sqlite3.pc"
}
recipe_bullet() {
  cmake_build "$1" "$2" -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}
recipe_libsdl2() {
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

# Each library after the ones it needs.
libraries=(libogg libvorbis flac opus libsndfile freetype harfbuzz fribidi sqlite3 bullet libsdl2)
deps_path=""
deps_pc=""
out="$clone/build/web-deps"
rm -rf "$out" && mkdir -p "$out/pkgconfig"
for lib in "${libraries[@]}"; do
  version="$(source_version "$lib")"
  if [ -z "$version" ]; then
    if [ "$updated" -eq 0 ]; then "${sudo_cmd[@]}" apt-get update -q && updated=1; fi
    version="$(source_version "$lib")"
  fi
  [ -n "$version" ] || { echo "web-deps: apt has no source package $lib" >&2; exit 1; }
  prefix="$cache/$lib-$version-$key"
  if [ ! -f "$prefix/.built" ]; then
    echo "web-deps: building $lib $version for the web"
    start=$SECONDS
    src="$(unpack "$lib" "$version")"
    rm -rf "$prefix" "$src/build-web"
    if ! "recipe_$lib" "$src" "$prefix"; then
      echo "web-deps: $lib did not build; its logs are in $src" >&2
      exit 1
    fi
    touch "$prefix/.built"
    echo "web-deps: $lib built in $((SECONDS - start)) s"
  fi
  deps_path="${deps_path:+$deps_path;}$prefix"
  deps_pc="${deps_pc:+$deps_pc:}$prefix/lib/pkgconfig"
  for pc in "$prefix"/lib/pkgconfig/*.pc "$prefix"/share/pkgconfig/*.pc; do
    [ -f "$pc" ] && ln -sf "$pc" "$out/pkgconfig/"
  done
done
# Where the web build finds the libraries: their prefixes, for CMake's search under Emscripten.
printf 'set(KOVEL_WEB_PREFIXES "%s")\n' "$deps_path" >"$out/prefixes.cmake"
echo "web-deps: libraries ready in $cache"
