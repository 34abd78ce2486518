#!/usr/bin/env bash
# A headless check of the shop on the embedded backend: one run buys a real-money pack
# through the store stand-in (receipt signed and verified by the local backend), the next
# buys a gachapon pull with the soft currency that pack gave, the last only prints the
# wallet; each run starts from what the one before saved. Needs a development build; the
# runs play in real time in a window, on SDL's dummy video driver unless one is set.
# Usage: tools/shop-smoke.sh [path/to/zephyra]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/dev/app/zephyra}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

run() {   # run NAME OPTION...
    local name="$1"
    shift
    # Real time: the embedded backend answers in real time, which a headless batch run outpaces.
    SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" "$game" --window --frames 600 --data-dir "$work/data" --log-file "$work/$name.log" "$@" >"$work/$name.out" 2>&1
}
expect() {   # expect NAME TEXT
    if ! grep -qF -- "$2" "$work/$1.log"; then
        echo "shop-smoke: the $1 run did not log: $2" >&2
        tail -n 40 "$work/$1.log" >&2 || true
        exit 1
    fi
}

run pack --debug-option "Buy Shop Item=starter_pack"
expect pack 'Buying "starter_pack" ended with result 0; Wallet: Soft 2100, Hard 300'
run pull --debug-option "Buy Shop Item=gacha_basic_1"
expect pull 'Buying "gacha_basic_1" ended with result 0; Wallet: Soft 1850, Hard 300'
run wallet --debug-option "Print Wallet"
expect wallet 'Wallet: Soft 1850, Hard 300'
echo "shop-smoke: a real-money pack and a soft-currency pull were bought and both kept across restarts"
