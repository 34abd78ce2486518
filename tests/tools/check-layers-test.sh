#!/usr/bin/env bash
# Plants one include in a small tree and runs the layering check on it: an
# upward include, an include that spells its band and a folder outside its band
# must fail and name the file, an allowed include pass.
#   check-layers-test.sh <path to check-layers.sh>
set -uo pipefail
checker="$1"
failures=0

# including file (its path in the repository) | the include as written | expected (pass or fail)
cases='
game/combat/CombatInstance.cpp|cards/CardInstance.h|pass
game/cards/CardInstance.cpp|combat/CombatInstance.h|fail
game/cards/CardInstance.cpp|cards/ui/CardWidget.h|fail
game/cards/ui/CardWidget.cpp|cards/CardInstance.h|pass
game/rewards/ui/RewardScreen.cpp|cards/ui/CardWidget.h|pass
game/cards/ui/CardWidget.cpp|rewards/ui/RewardScreen.h|fail
game/rewards/ui/RewardScreen.cpp|ui/UIManager.h|pass
framework/ui/UIManager.cpp|rewards/ui/RewardScreen.h|fail
framework/ui/UIManager.cpp|cards/CardData.h|fail
framework/rules/Modifier.cpp|core/base/Guid.h|pass
game/frontend/Home.cpp|shop/ui/ShopScreen.h|pass
engine/ui/Graphic.cpp|engine/object/Object.h|pass
engine/object/Object.cpp|core/base/Guid.h|fail
framework/core/base/Guid.cpp|engine/platform/Log.h|pass
services/store/StoreClient.cpp|engine/frame/Runtime.h|pass
services/store/StoreClient.cpp|services/ads/AdsClient.h|fail
engine/net/UdpSocket.cpp|services/ads/AdsClient.h|fail
game/combat/BattleShell.cpp|combat/battlecore/Battle.h|pass
game/combat/battlecore/Battle.cpp|cards/CardInstance.h|pass
game/combat/battlecore/Battle.h|combat/CombatEvent.h|fail
game/cards/CardInstance.cpp|combat/battlecore/Battle.h|fail
server/Replay.cpp|combat/CombatInstance.h|pass
game/combat/CombatInstance.cpp|server/Replay.h|fail
bench/combat/Bench.cpp|tests/combat/Support.h|fail
bench/combat/Bench.cpp|fixtures/ShippedData.h|pass
tests/combat/Test.cpp|app/Composition.h|pass
game/cards/CardInstance.cpp|newfolder/Thing.h|fail
game/combat/CombatInstance.cpp|game/cards/CardInstance.h|fail
cards/CardInstance.cpp|core/base/Guid.h|fail
framework/cards/CardInstance.cpp|core/base/Guid.h|fail
game/rules/Modifier.cpp|core/base/Guid.h|fail
game/server/Replay.cpp|combat/CombatInstance.h|fail
'

# Where the file an include names sits: its folder's band, as the repository keeps it.
where() {
  case "${1%%/*}" in
    core|persistence|content|rules|ui) echo "framework/$1" ;;
    cards|combat|backend|profile|rewards|campaign|pvp|shop|liveops|analytics|platform|frontend|battle|collection|devtools)
      echo "game/$1" ;;
    *) echo "$1" ;;
  esac
}

while IFS='|' read -r from to expected; do
  [ -z "$from" ] && continue
  tree="$(mktemp -d)"
  header="$(where "$to")"
  mkdir -p "$tree/$(dirname "$from")" "$tree/$(dirname "$header")"
  printf '// planted\n\n#include "%s"\n' "$to" > "$tree/$from"
  printf '#pragma once\n' > "$tree/$header"
  output="$(bash "$checker" "$tree" 2>&1)"
  status=$?
  if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $from including $to was refused:"; echo "$output"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && [ "$status" -eq 0 ]; then
    echo "FAIL: $from including $to was let through"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && ! grep -qF "$from:" <<<"$output"; then
    echo "FAIL: the refusal of $from including $to does not name $from:"; echo "$output"; failures=$((failures + 1))
  fi
  rm -rf "$tree"
done <<<"$cases"

# Includes of files that are no code of ours (system headers in quotes, the
# include's own folder) are left alone.
tree="$(mktemp -d)"
mkdir -p "$tree/game/cards"
printf '#include "nlohmann/json.hpp"\n#include "CardLocal.h"\n' > "$tree/game/cards/Card.cpp"
if ! bash "$checker" "$tree" >/dev/null 2>&1; then
  echo "FAIL: includes outside the repository's folders were refused"; failures=$((failures + 1))
fi
rm -rf "$tree"

[ "$failures" -eq 0 ] && echo "check-layers: every case behaves" || exit 1
