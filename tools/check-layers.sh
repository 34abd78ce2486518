#!/usr/bin/env bash
# Fails when a source file includes a folder above its own in the layer table
# below, or when a folder sits outside the band its layer belongs to, naming the
# file and line of every such include (or the misplaced folder).
#   tools/check-layers.sh [root]     (root defaults to the repository)
#
# The top level is grouped by band: `engine/` and `services/` (layer 1) at the
# root, `framework/` (layers 2-5, no game model), `game/` (layers 6-11), then
# `server/` and `app/` (layer 12) and the tests, benchmarks and fixtures at the
# root again. Headers are included by their path within their band
# ("core/base/Guid.h" is framework/core/base/Guid.h); an include that spells the
# band ("game/cards/...") is refused, so every include reads the same way.
#
# Rule: a folder may include only folders on lower rows, or on its own row to
# its left. Units are the band's folders; each `services/<name>/` is a unit of
# its own; `<folder>/ui/` is the folder's screen library (row 10), so model code
# can never include its screens; `engine/` (all its subfolders, `engine/ui/`
# too), `core/` and the `ui/` framework are one unit each; the battle core
# `combat/battlecore/` is a unit below the rest of `combat/` (its shell), so it
# includes nothing of the shell's. `fixtures/` (shipped-data helpers) and
# `bench/` may include the code but not `tests/`; `tests/` may include
# anything. An include of a folder that is not in the table fails too, so a new
# folder gets a row first.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
root="$(cd "$root" && pwd)"

# layer band: units, lowest first; within a row, left is lower. The band is the
# folder the units sit in ("." for the repository's root).
layers='
1 .: engine services/*
2 framework: core
3 framework: persistence content
4 framework: rules
5 framework: ui
6 game: cards combat/battlecore combat
7 game: backend
8 game: profile
9 game: rewards campaign pvp shop liveops analytics platform
10 game: cards/ui profile/ui rewards/ui campaign/ui shop/ui pvp/ui liveops/ui backend/ui platform/ui */ui
11 game: frontend battle collection devtools
12 .: app server
13 .: fixtures bench
14 .: tests
'
bands='framework game'
# Folders of the repository that hold no code.
ignored='build cmake data docs tools'

cd "$root"
# The folders a path or an include can begin with: the root's and each band's.
tops="$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' | sort | tr '\n' ' ')"
inner=""
for band in $bands; do
  [ -d "$band" ] && inner="$inner $(find "$band" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf "$band/%f\n" | sort | tr '\n' ' ')"
done

find . \( -path './build*' -o -path './.git' \) -prune -o \
       -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print |
  sed 's#^\./##' | sort |
  { xargs -r grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- || true; } |
  awk -v layers="$layers" -v tops="$tops" -v inner="$inner" -v bandlist="$bands" -v ignored="$ignored" '
    BEGIN {
        n = split(layers, rows, "\n")
        for (i = 1; i <= n; i++) {
            if (rows[i] !~ /:/) continue
            head = rows[i]; sub(/:.*/, "", head)
            split(head, hb, " ")
            rest = rows[i]; sub(/^[^:]*:/, "", rest)
            m = split(rest, units, " ")
            for (j = 1; j <= m; j++) { rank[units[j]] = hb[1] * 100 + j; bandOf[units[j]] = hb[2] }
        }
        split(tops, t, " "); for (i in t) top[t[i]] = 1
        split(bandlist, b, " "); for (i in b) isband[b[i]] = 1
        # A folder inside a band is reached by its own name in includes.
        split(inner, f, " "); for (i in f) { k = split(f[i], q, "/"); within[q[2]] = q[1] }
        split(ignored, g, " "); for (i in g) skip[g[i]] = 1
        bad = 0
    }
    # The unit of a path within its band ("cards/ui/X.h" -> "cards/ui"); "" when it is no code of ours.
    function unitWithin(path,    p, k) {
        k = split(path, p, "/")
        if (k < 2 || (p[1] in skip)) return ""
        if (p[1] == "services") return (k >= 3) ? "services/" p[2] : "services"
        if (p[1] == "engine" || p[1] == "core" || p[1] == "ui" || p[1] == "tests" || p[1] == "bench") return p[1]
        if (k >= 3 && p[2] == "ui") return p[1] "/ui"
        if (k >= 3 && p[1] == "combat" && p[2] == "battlecore") return "combat/battlecore"
        return p[1]
    }
    function rankOf(u) {
        if (u in rank) return rank[u]
        if (u ~ /^services\//) return rank["services/*"]
        if (u ~ /\/ui$/) return rank["*/ui"]
        return -1
    }
    function rowBand(u) {
        if (u in bandOf) return bandOf[u]
        if (u ~ /^services\//) return bandOf["services/*"]
        if (u ~ /\/ui$/) return bandOf["*/ui"]
        return ""
    }
    # The band a repository file sits in ("." for the root) and its unit.
    function place(path,    p, k, rest) {
        k = split(path, p, "/")
        if (p[1] in isband) { fileBand = p[1]; rest = substr(path, length(p[1]) + 2) }
        else if (p[1] in top) { fileBand = "."; rest = path }
        else { fileBand = ""; return "" }
        return unitWithin(rest)
    }
    # The unit an include names: a root folder, or a folder of a band by its own name.
    function target(path,    p, k) {
        k = split(path, p, "/")
        if (p[1] in isband) return "!band"
        if ((p[1] in top) || (p[1] in within)) return unitWithin(path)
        return ""
    }
    {
        # file:line:#include "target"
        file = $0; sub(/:.*/, "", file)
        rest = $0; rest = substr(rest, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        from = place(file)
        if (from == "") next
        rf = rankOf(from)
        if (rf < 0) { printf "%s:%s: folder %s is not in the layer table\n", file, line, from; bad = 1; next }
        want = rowBand(from)
        if (want != fileBand && !(misplaced[from]++)) {
            printf "%s: folder %s (layer %d) belongs in band %s, not %s\n", file, from, int(rf / 100),
                   (want == "." ? "the root" : want "/"), (fileBand == "." ? "the root" : fileBand "/")
            bad = 1
        }
        to = target(inc)
        if (to == "!band") {
            printf "%s:%s: \"%s\" names its band; include it by its path within the band\n", file, line, inc
            bad = 1; next
        }
        if (to == "" || from == to) next
        rt = rankOf(to)
        if (rt < 0) { printf "%s:%s: includes \"%s\" of folder %s, which is not in the layer table\n", file, line, inc, to; bad = 1; next }
        if (rt >= rf) {
            printf "%s:%s: upward include of \"%s\": %s (layer %d) may not include %s (layer %d)\n",
                   file, line, inc, from, int(rf / 100), to, int(rt / 100)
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
