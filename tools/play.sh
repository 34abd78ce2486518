#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on its embedded defaults.
# Arguments are passed to the game (for example: --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZEPH_BUILD_TESTS=OFF -DZEPH_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target zephyra
exec "$root/build/release/app/zephyra" "$@"
