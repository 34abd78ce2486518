#!/usr/bin/env bash
# Checks that a skipped battle stays at or under its instruction budget per
# attack event (default 1,100): runs the replay tool under callgrind for 1 and
# 11 seeded battles and divides the difference of the instruction counts by the
# difference of the attack counts (the set-up is the same in both runs).
# Run it whenever the battle rules or their core change.
#
# The count depends on how the core was compiled, so the budget holds for one
# build: the one tools/test.sh makes first (static libraries, RelWithDebInfo with
# "-O2 -g1 -DNDEBUG", the battle core compiled from its profile). The script keeps
# that build in its own folder (build/combat-check), configures it when missing and
# builds only the replay tool there. A folder given on the command line must be
# configured the same way; --any-build measures another build and says so (its
# figure is not the budget's: shared libraries, for one, read about 10% more).
#   tools/check-combat-instructions.sh [--any-build] [build folder] [budget]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
any=0
if [[ "${1:-}" == "--any-build" ]]; then any=1; shift; fi
build="${1:-$root/build/combat-check}"
budget="${2:-1100}"
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null | head -1; }

if [[ ! -f "$build/CMakeCache.txt" && "$build" == "$root/build/combat-check" ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZEPH_SHARED_LIBS=OFF -DZEPH_PROFILE_FEEDBACK=ON \
    -DZEPH_LINK_JOBS=1 "${launcher[@]}"
fi
[[ -f "$build/CMakeCache.txt" ]] || { echo "no build configured in $build" >&2; exit 2; }

# The build the budget is for.
differs=()
[[ "$(cache_value CMAKE_BUILD_TYPE)" == "RelWithDebInfo" ]] || differs+=("build type $(cache_value CMAKE_BUILD_TYPE)")
[[ "$(cache_value CMAKE_CXX_FLAGS_RELWITHDEBINFO)" == "-O2 -g1 -DNDEBUG" ]] || differs+=("flags \"$(cache_value CMAKE_CXX_FLAGS_RELWITHDEBINFO)\"")
[[ "$(cache_value ZEPH_SHARED_LIBS)" != "ON" ]] || differs+=("shared libraries")
[[ "$(cache_value ZEPH_PROFILE_FEEDBACK)" == "ON" ]] || differs+=("no profile feedback (it needs GCC 10 or later and Ninja)")
if (( ${#differs[@]} > 0 )); then
  if (( any == 0 )); then
    echo "$build is not the build the budget is for: ${differs[*]}" >&2
    echo "(run without a folder to use build/combat-check, or pass --any-build to measure this one anyway)" >&2
    exit 2
  fi
  echo "measuring a build other than the budget's: ${differs[*]}"
fi

jobs="${ZEPH_JOBS:-3}"
cmake --build "$build" -j "$jobs" --target zeph_combat_replay >/dev/null ||
  { echo "building zeph_combat_replay in $build failed" >&2; exit 2; }
replay="$build/bench/combat/zeph_combat_replay"
[[ -x "$replay" ]] || { echo "no replay tool at $replay" >&2; exit 2; }
# The option asks for the profile; only a trained profile shows it was used (clang, for one, builds without).
if [[ ! -f "$build/battle-core-profile/counts.sha256" ]] && (( any == 0 )); then
  echo "$build compiled the battle core without its profile (it needs GCC 10 or later and Ninja): not the budget's build" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A collected attacks
outcome=""
for n in 1 11; do
  out="$(valgrind --tool=callgrind --callgrind-out-file="$work/replay.$n.out" "$replay" --battles "$n" --seed 1 2>&1)"
  collected[$n]="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out" | tail -1)"
  attacks[$n]="$(sed -n 's/.*battles=[0-9]* attacks=\([0-9]*\).*/\1/p' <<<"$out" | tail -1)"
  outcome="$(sed -n 's/.*outcomes=\([0-9a-f]*\).*/\1/p' <<<"$out" | tail -1)"
  [[ -n "${collected[$n]}" && -n "${attacks[$n]}" ]] || { echo "could not read the run of $n battles:" >&2; echo "$out" | tail -5 >&2; exit 2; }
done
extra=$(( attacks[11] - attacks[1] ))
(( extra > 0 )) || { echo "no extra attacks between the runs" >&2; exit 2; }
per=$(awk -v i="$(( collected[11] - collected[1] ))" -v a="$extra" 'BEGIN { printf "%.1f", i / a }')
echo "instructions per attack event: $per (budget $budget; $extra extra attacks; outcomes=$outcome; build $build)"
awk -v p="$per" -v b="$budget" 'BEGIN { exit !(p <= b) }' || { echo "over budget" >&2; exit 1; }
