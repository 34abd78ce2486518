#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/targets with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (in build/fuzz) and runs them.
#   tools/fuzz.sh [TARGET] [SECONDS]
#     TARGET   a target's file stem (SaveFile, Guid, ...) or "all" (the default)
#     SECONDS  how long each target runs (default 300); "all" runs FUZZ_JOBS targets at
#              once (default: half the cores)
# Each target keeps the inputs it found in build/fuzz/tests/fuzz/corpus/<TARGET>/ and
# writes a failing input to build/fuzz/tests/fuzz/artifacts/<TARGET>-crash-...; replay
# one with build/fuzz/tests/fuzz/zeph_fuzz_<TARGET> <file>. Exits non-zero when a target
# fails. The compiler is $FUZZ_CXX, else clang++-14, else clang++.
# The readers' caches (interned names, loaded tables) keep memory from one input to the
# next, which libFuzzer's leak check after each input takes for a leak and slows every
# target several times over; it is off unless FUZZ_LEAKS=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-all}"
seconds="${2:-300}"
build="$root/build/fuzz"
jobs="${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
case "$seconds" in (*[!0-9]*|'') echo "fuzz.sh: SECONDS must be a whole number" >&2; exit 2 ;; esac

cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  for candidate in clang++-14 clang++; do
    if command -v "$candidate" >/dev/null; then cxx="$candidate"; break; fi
  done
fi
if [ -z "$cxx" ]; then
  echo "fuzz.sh: no clang found (install clang-14 and libclang-rt-14-dev)" >&2
  exit 2
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZEPH_WERROR=ON -DZEPH_SANITIZE=ON -DZEPH_FUZZ=ON -DZEPH_BUILD_BENCH=OFF \
  -DZEPH_LINK_JOBS="$(bash "$root/tools/build-jobs.sh" link)" --log-level=WARNING "${launcher[@]}"
build_jobs="$(bash "$root/tools/build-jobs.sh" compile)"
fuzz_dir="$build/tests/fuzz"
if [ "$target" = "all" ]; then
  cmake --build "$build" --target zeph_fuzzers -j "$build_jobs"
  mapfile -t targets < <(cd "$root/tests/fuzz/targets" && ls -- *.cpp | sed 's/\.cpp$//')
else
  if [ ! -f "$root/tests/fuzz/targets/$target.cpp" ]; then
    echo "fuzz.sh: no target $target; the targets are:" >&2
    (cd "$root/tests/fuzz/targets" && ls -- *.cpp | sed 's/\.cpp$//' >&2)
    exit 2
  fi
  cmake --build "$build" --target "zeph_fuzz_$target" -j "$build_jobs"
  targets=("$target")
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
logs="$fuzz_dir/logs"
mkdir -p "$logs" "$fuzz_dir/artifacts"

run_one() {
  local name="$1"
  mkdir -p "$fuzz_dir/corpus/$name"
  if "$fuzz_dir/zeph_fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
       -detect_leaks="${FUZZ_LEAKS:-0}" \
       -artifact_prefix="$fuzz_dir/artifacts/$name-" "$fuzz_dir/corpus/$name" "$fuzz_dir/seeds/$name" \
       >"$logs/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || echo '?') inputs in ${seconds}s)"
  else
    echo "fuzz: $name FAILED; see $logs/$name.log"
    grep -E '== fuzz target failed|ERROR: |SUMMARY: |runtime error|Test unit written' "$logs/$name.log" | head -8 | sed 's/^/    /'
    return 1
  fi
}

failed=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
