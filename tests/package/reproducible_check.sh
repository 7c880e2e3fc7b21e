#!/usr/bin/env bash
# A clean, reproducible build: the game built again in a temporary folder of another name is the
# same binary, byte for byte, as the release build's; neither holds the path of its source or build
# folder; and building writes nothing into the source tree.
#   reproducible_check.sh BUILD_DIR SOURCE_DIR [JOBS]
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
jobs=${3:-2}
work=$(mktemp -d "${TMPDIR:-/tmp}/kovel-again.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible_check: $*" >&2; exit 1; }

# The files of the source tree outside its build folders, with their times: compared after.
tree() { (cd "$source" && find . -path ./build -prune -o -path ./.git -prune -o -printf '%p %T@\n' | sort); }
tree >"$work/before"
cmake -S "$source" -B "$work/b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVEL_BUILD_BENCH=OFF >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "configure failed"; }
cmake --build "$work/b" --target kovel -j "$jobs" >>"$work/log" 2>&1 || { tail -40 "$work/log"; fail "build failed"; }
tree >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the build wrote into the source tree"; }

for bin in "$build/kovel" "$work/b/kovel"; do
  for dir in "$source" "$build" "$work"; do
    strings "$bin" | grep -qF "$dir" && fail "$bin holds the path $dir"
  done
done
cmp "$build/kovel" "$work/b/kovel" || fail "the two builds differ"
echo "reproducible_check: the game built in $work/b is the release build's, byte for byte"
