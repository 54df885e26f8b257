#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a plain build, and
# once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
if git rev-parse --git-dir >/dev/null 2>&1; then
  echo "== format (.clang-format)"
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMEDPLAY_SANITIZE=ON \
  -DMEDPLAY_SDL=OFF -DMEDPLAY_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "== sanitizer build"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
echo "== plain build"
ctest --test-dir build --output-on-failure -j"$jobs"
