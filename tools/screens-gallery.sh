#!/usr/bin/env bash
# Runs the play-through with pictures and rewrites docs/SCREENS.md and docs/screens/ from them.
# Usage: tools/screens-gallery.sh [BUILD_FOLDER]   (default build/ci; the walk's test program must be built)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/ci}"
pictures="$(mktemp -d)"
trap 'rm -rf "$pictures"' EXIT
ZEPH_RESOURCES_DIR="$root/data/Resources" ZEPH_WALK_PICTURES="$pictures" \
  "$build/tests/walk/zeph_tests_walk" --gtest_filter='Walk.AFirstSession*' > "$pictures/walk.log" 2>&1 ||
  { tail -40 "$pictures/walk.log"; echo "the walk failed: no gallery written" >&2; exit 1; }
python3 "$root/tools/screens_gallery.py" "$pictures" "$root"
