#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on its embedded defaults: in a window
# when there is a display, otherwise it says how to run it headless.
# Arguments are passed to the game (for example: --headless --frames 600 --screenshot shot.png).
# The build (build/release) makes only the game's executable, a production build (no debug panel,
# console or debug options), optimised, without the tests, the benchmarks or the battle core's
# profile training. ZEPH_JOBS sets how many compiles run at
# once (default: the cores, fewer when the free memory is short, tools/build-jobs.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
bash "$root/tools/install-deps.sh"
jobs="$(bash "$root/tools/build-jobs.sh" compile)"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "== configure $build"
# Warnings and errors of the configure step are shown; its progress lines are not.
if ! cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZEPH_BUILD_TESTS=OFF -DZEPH_BUILD_BENCH=OFF \
      -DZEPH_PROFILE_FEEDBACK=OFF -DZEPH_PRODUCTION_BUILD=ON "${launcher[@]}"; then
  echo "play.sh: the configure step failed; the lines above say why" >&2
  exit 1
fi
echo "== build the game with $jobs jobs (set ZEPH_JOBS to change)"
if ! cmake --build "$build" --target zephyra -j "$jobs"; then
  echo "play.sh: the build failed (above). Compilers killed for lack of memory show as \"Killed\" or" \
       "\"signal 9\": run again with fewer jobs, for example ZEPH_JOBS=2 bash tools/play.sh" >&2
  exit 1
fi
exec "$build/app/zephyra" "$@"
