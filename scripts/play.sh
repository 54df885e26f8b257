#!/usr/bin/env bash
# Installs what is missing, builds the game with its pictures and sounds and starts it in a
# window, reading them from the build tree beside the binary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target medplay
exec build/medplay "$@"
