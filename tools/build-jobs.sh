#!/usr/bin/env bash
# Prints how many jobs a build may run at once on this machine, for the build scripts.
#   tools/build-jobs.sh compile   compiles at once: ZEPH_JOBS when set, else the cores, but no more
#                                 than the available memory allows at about 0.9 GB a compile
#   tools/build-jobs.sh link      programs linked at once: ZEPH_LINK_JOBS when set, else one per
#                                 3 GB of available memory, from 1 to 4 (a whole-archive link of the
#                                 sanitized test programs takes more than a gigabyte)
# Both are at least 1. The memory is read once, when the script runs: a machine that other
# builds share gets fewer jobs. Reads /proc/meminfo (MemAvailable; ZEPH_MEMINFO names another
# file of that form); without it, the cores.
set -euo pipefail

kind="${1:-compile}"

whole_number() { case "$1" in (''|*[!0-9]*) return 1 ;; (*) [ "$1" -ge 1 ] ;; esac; }

available_mb() {
  awk '/^MemAvailable:/ { print int($2 / 1024); found = 1 } END { if (!found) exit 1 }' "${ZEPH_MEMINFO:-/proc/meminfo}" 2>/dev/null
}

case "$kind" in
  compile)
    if [ -n "${ZEPH_JOBS:-}" ]; then
      whole_number "$ZEPH_JOBS" || { echo "build-jobs.sh: ZEPH_JOBS must be a whole number of at least 1, not \"$ZEPH_JOBS\"" >&2; exit 2; }
      echo "$ZEPH_JOBS"; exit 0
    fi
    jobs="$(nproc)"
    if mb="$(available_mb)"; then
      by_memory=$(( mb / 900 ))
      [ "$by_memory" -lt "$jobs" ] && jobs="$by_memory"
    fi
    ;;
  link)
    if [ -n "${ZEPH_LINK_JOBS:-}" ]; then
      whole_number "$ZEPH_LINK_JOBS" || { echo "build-jobs.sh: ZEPH_LINK_JOBS must be a whole number of at least 1, not \"$ZEPH_LINK_JOBS\"" >&2; exit 2; }
      echo "$ZEPH_LINK_JOBS"; exit 0
    fi
    jobs=4
    if mb="$(available_mb)"; then
      by_memory=$(( mb / 3072 ))
      [ "$by_memory" -lt "$jobs" ] && jobs="$by_memory"
    fi
    ;;
  *) echo "usage: tools/build-jobs.sh compile|link" >&2; exit 2 ;;
esac
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
