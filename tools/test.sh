#!/usr/bin/env bash
# Installs what is missing, checks that includes keep to the layer table,
# builds everything with warnings as errors and runs every test through CTest
# (the crash test's 50 kills and each fuzz target's seed corpus among them);
# then does the same under AddressSanitizer and UndefinedBehaviorSanitizer;
# then, when clang with libFuzzer is there, fuzzes each target for a few seconds.
# Exits non-zero when the layering check, any build or any test fails.
#   --no-sanitize   skip the sanitizer pass (quicker local runs)
#   --no-fuzz       skip the fuzzing pass
#   --keep-builds   keep each pass's build folder afterwards (by default a pass
#                   that succeeded removes its folder, so the three passes never
#                   need more disk than the largest of them)
#
# The passes build with line-table debug information (-g1): stack traces still
# name files and lines, at a fraction of the disk of full debug information. The
# sanitizer pass builds our libraries shared, so its ~40 test programs do not each
# carry a whole instrumented copy of the game.
#
# ZEPH_JOBS sets how many compiles and tests run at once, ZEPH_LINK_JOBS how many programs
# link at once (defaults from the cores and the free memory: tools/build-jobs.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(bash "$root/tools/build-jobs.sh" compile)"
link_jobs="$(bash "$root/tools/build-jobs.sh" link)"
sanitize=1
fuzz=1
keep=0
for arg in "$@"; do
  case "$arg" in
    --no-sanitize) sanitize=0 ;;
    --no-fuzz) fuzz=0 ;;
    --keep-builds) keep=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

bash "$root/tools/install-deps.sh"
echo "== $jobs compile jobs, $link_jobs link jobs (ZEPH_JOBS and ZEPH_LINK_JOBS set them)"

echo "== layering check"
bash "$root/tools/check-layers.sh" "$root"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

run_pass() {
  local dir="$1"; shift
  # Warnings and errors of the configure step are shown; its progress lines are not.
  if ! cmake -S "$root" -B "$dir" -G Ninja --log-level=WARNING -DZEPH_WERROR=ON -DZEPH_LINK_JOBS="$link_jobs" \
        "${launcher[@]}" "$@"; then
    echo "test.sh: configuring $dir failed; the lines above say why" >&2
    exit 1
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    echo "test.sh: the build in $dir failed (above). Compilers killed for lack of memory show as" \
         "\"Killed\" or \"signal 9\": run again with fewer jobs, for example ZEPH_JOBS=4 bash tools/test.sh" >&2
    exit 1
  fi
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
  if [ "$keep" -eq 0 ]; then rm -rf "$dir"; fi
}

echo "== build and test (RelWithDebInfo)"
run_pass "$root/build/ci" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZEPH_OPERATOR_TOOLS=ON
if [ "$sanitize" -eq 1 ]; then
  echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
    run_pass "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DZEPH_SHARED_LIBS=ON -DZEPH_SANITIZE=ON -DZEPH_BUILD_BENCH=OFF -DZEPH_OPERATOR_TOOLS=ON
fi
if [ "$fuzz" -eq 1 ]; then
  if command -v clang++-14 >/dev/null || command -v clang++ >/dev/null; then
    echo "== fuzz each target for a few seconds (clang, libFuzzer)"
    FUZZ_JOBS="$jobs" bash "$root/tools/fuzz.sh" all "${ZEPH_CI_FUZZ_SECONDS:-5}"
    if [ "$keep" -eq 0 ]; then rm -rf "$root/build/fuzz"; fi
  else
    echo "== no clang: the fuzz targets ran over their seeds only"
  fi
fi
