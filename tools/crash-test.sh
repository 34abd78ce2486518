#!/usr/bin/env bash
# Kills the save harness of tests/crash with SIGKILL at random moments while it saves,
# KILLS times, and checks after each kill that the save left behind is whole and not
# older than the last generation it confirmed saved.
#   tools/crash-test.sh [KILLS] [SEED]   (default 1000 kills, a clock seed; the seed is printed)
# Runs the plain form (saves of 1-256 KiB) and then the encrypted form (a tenth of the
# kills). Uses build/dev when it exists, else configures build/crash. Exits non-zero on
# any failed check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-1000}"
seed="${2:-$(date +%s%N)}"
case "$kills$seed" in (*[!0-9]*) echo "crash-test.sh: KILLS and SEED are whole numbers" >&2; exit 2 ;; esac
build="$root/build/dev"
if [ ! -f "$build/build.ninja" ]; then
  build="$root/build/crash"
  cmake -S "$root" -B "$build" -G Ninja -DZEPH_WERROR=ON -DZEPH_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target zeph_crash_harness zeph_crash_driver -j "$(nproc)"
crash="$build/tests/crash"
"$crash/zeph_crash_driver" "$crash/zeph_crash_harness" "$crash/long-run" "$kills" "$seed"
"$crash/zeph_crash_driver" "$crash/zeph_crash_harness" "$crash/long-run-encrypted" "$(( (kills + 9) / 10 ))" "$seed" 1024 65536 encrypted
