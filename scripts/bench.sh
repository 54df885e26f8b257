#!/usr/bin/env bash
# Builds the benchmarks and runs them all; each prints its ratios against their goals. Without
# a display it starts Xvfb (installed when missing) so the game's GL renderer is measured; with
# MEDPLAY_BENCH_SOFTWARE=1 it uses SDL's software renderer instead. Exits 1 when a goal is
# missed. The game's own console lines go to build/bench.log.
set -euo pipefail
cd "$(dirname "$0")/.."
export MEDPLAY_NEED_XVFB=1
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j8 --target scale_bench draw_bench pages_bench scene_entry_bench startup_bench
export SDL_AUDIODRIVER=dummy
xvfb=""
if [ "${MEDPLAY_BENCH_SOFTWARE:-0}" = 1 ]; then
  export SDL_VIDEODRIVER=dummy
elif [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
log=build/bench.log
: >"$log"
missed=0
run() {
  echo "== $1" >>"$log"
  "build/bench/$1" "${@:2}" 2>>"$log" || { [ $? -eq 3 ] && missed=$((missed + 1)) || exit 1; }
}
run scale_bench
run draw_bench
run pages_bench
run scene_entry_bench
run startup_bench
if [ "$missed" -ne 0 ]; then
  echo "benchmarks with a missed goal: $missed (see the README's Benchmarks section)"
  exit 1
fi
echo "every benchmark goal met"
