#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang, AddressSanitizer and UBSan, coverage on the
# scene loader, the engine core and the settings store) and runs each for SECONDS (default 60).
# What a run finds is kept in build/fuzz/findings/TARGET/; the grown corpus in build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVEL_FUZZ=ON \
  -DKOVEL_BUILD_ENGINE=OFF -DKOVEL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target scene_fuzz settings_fuzz settings_schema_fuzz
status=0
# target, seed folder, largest input tried: scene files up to 1 MB so deep and large ones are made.
for target_seeds_maxlen in "scene_fuzz scene 1048576" "settings_fuzz settings 65536" "settings_schema_fuzz settings-schema 4096"; do
  read -r target seeds maxlen <<<"$target_seeds_maxlen"
  corpus="build/fuzz/corpus/$target" findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== fuzz $target for ${seconds}s"
  if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$seeds" 2>"build/fuzz/$target.log"; then
    echo "fuzz: $target found a fault (build/fuzz/$target.log, input in $findings/)"
    tail -n 40 "build/fuzz/$target.log"
    status=1
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|DONE" "build/fuzz/$target.log" | tail -n 3 || true
done
exit $status
