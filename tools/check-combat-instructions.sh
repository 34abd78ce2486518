#!/usr/bin/env bash
# Checks that a skipped battle stays at or under its instruction budget per
# attack event (default 1,100): runs the replay tool under callgrind for 1 and
# 11 seeded battles and divides the difference of the instruction counts by the
# difference of the attack counts (the set-up is the same in both runs).
# Run it whenever the battle rules or their core change.
#   tools/check-combat-instructions.sh [build folder] [budget]
set -euo pipefail
build="${1:-build/ci}"
budget="${2:-1100}"
replay="$build/bench/combat/zeph_combat_replay"
[[ -x "$replay" ]] || { echo "no replay tool at $replay (build zeph_combat_replay)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A collected attacks
for n in 1 11; do
  out="$(valgrind --tool=callgrind --callgrind-out-file="$work/replay.$n.out" "$replay" --battles "$n" --seed 1 2>&1)"
  collected[$n]="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out" | tail -1)"
  attacks[$n]="$(sed -n 's/.*battles=[0-9]* attacks=\([0-9]*\).*/\1/p' <<<"$out" | tail -1)"
  [[ -n "${collected[$n]}" && -n "${attacks[$n]}" ]] || { echo "could not read the run of $n battles:" >&2; echo "$out" | tail -5 >&2; exit 2; }
done
extra=$(( attacks[11] - attacks[1] ))
(( extra > 0 )) || { echo "no extra attacks between the runs" >&2; exit 2; }
per=$(awk -v i="$(( collected[11] - collected[1] ))" -v a="$extra" 'BEGIN { printf "%.1f", i / a }')
echo "instructions per attack event: $per (budget $budget; $extra extra attacks)"
awk -v p="$per" -v b="$budget" 'BEGIN { exit !(p <= b) }' || { echo "over budget" >&2; exit 1; }
