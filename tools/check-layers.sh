#!/usr/bin/env bash
# Fails when a source file includes a folder above its own in the layer table
# below, naming the file and line of every such include.
#   tools/check-layers.sh [root]     (root defaults to the repository)
#
# Rule: a folder may include only folders on lower rows, or on its own row to
# its left. Units are the top folders; each `services/<name>/` is a unit of its
# own; `<folder>/ui/` is the folder's screen library (row 10), so model code can
# never include its screens; `engine/` (all its subfolders, `engine/ui/` too),
# `core/` and the `ui/` framework are one unit each; the battle core `combat/core/` is a unit
# below the rest of `combat/` (its shell), so it includes nothing of the shell's. `fixtures/` (shipped-data
# helpers) and `bench/` may include the code but not `tests/`; `tests/` may
# include anything. An include of a top folder that is not in the table fails
# too, so a new folder gets a row first.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
root="$(cd "$root" && pwd)"

# layer: units, lowest first; within a row, left is lower.
layers='
1: engine services/*
2: core
3: persistence content
4: rules
5: ui
6: cards combat/core combat
7: backend
8: profile
9: rewards campaign pvp shop liveops analytics platform
10: cards/ui profile/ui rewards/ui campaign/ui shop/ui pvp/ui liveops/ui backend/ui platform/ui */ui
11: frontend battle collection devtools
12: app server
13: fixtures bench
14: tests
'
# Folders of the repository that hold no code.
ignored='build cmake data docs tools'

tops="$(cd "$root" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' | sort | tr '\n' ' ')"

cd "$root"
find . \( -path './build*' -o -path './.git' \) -prune -o \
       -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print |
  sed 's#^\./##' | sort |
  { xargs -r grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- || true; } |
  awk -v layers="$layers" -v tops="$tops" -v ignored="$ignored" '
    BEGIN {
        n = split(layers, rows, "\n")
        for (i = 1; i <= n; i++) {
            if (rows[i] !~ /:/) continue
            layer = rows[i]; sub(/:.*/, "", layer)
            rest = rows[i]; sub(/^[^:]*:/, "", rest)
            m = split(rest, units, " ")
            for (j = 1; j <= m; j++) rank[units[j]] = layer * 100 + j
        }
        split(tops, t, " "); for (i in t) top[t[i]] = 1
        split(ignored, g, " "); for (i in g) skip[g[i]] = 1
        bad = 0
    }
    # The unit a repository path belongs to; "" when it is no code of ours.
    function unit(path,    p, k) {
        k = split(path, p, "/")
        if (k < 2 || !(p[1] in top) || (p[1] in skip)) return ""
        if (p[1] == "services") return (k >= 3) ? "services/" p[2] : "services"
        if (p[1] == "engine" || p[1] == "core" || p[1] == "ui" || p[1] == "tests" || p[1] == "bench") return p[1]
        if (k >= 3 && p[2] == "ui") return p[1] "/ui"
        if (k >= 3 && p[1] == "combat" && p[2] == "core") return "combat/core"
        return p[1]
    }
    function rankOf(u) {
        if (u in rank) return rank[u]
        if (u ~ /^services\//) return rank["services/*"]
        if (u ~ /\/ui$/) return rank["*/ui"]
        return -1
    }
    {
        # file:line:#include "target"
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
        from = unit(file); to = unit(target)
        if (from == "" || to == "" || from == to) next
        rf = rankOf(from); rt = rankOf(to)
        if (rf < 0) { printf "%s:%s: folder %s is not in the layer table\n", file, line, from; bad = 1; next }
        if (rt < 0) { printf "%s:%s: includes \"%s\" of folder %s, which is not in the layer table\n", file, line, target, to; bad = 1; next }
        if (rt >= rf) {
            printf "%s:%s: upward include of \"%s\": %s (layer %d) may not include %s (layer %d)\n",
                   file, line, target, from, int(rf / 100), to, int(rt / 100)
            bad = 1
        }
    }
    END { exit bad }
  ' && status=0 || status=$?

if [ "$status" -ne 0 ]; then
  echo "check-layers: includes break the layer table (tools/check-layers.sh)" >&2
  exit 1
fi
echo "check-layers: every include keeps to the layer table"
