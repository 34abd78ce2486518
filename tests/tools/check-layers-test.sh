#!/usr/bin/env bash
# Plants one include in a small tree and runs the layering check on it: an
# upward include must fail and name the file and line, an allowed one pass.
#   check-layers-test.sh <path to check-layers.sh>
set -uo pipefail
checker="$1"
failures=0

# including file | included file | expected (pass or fail)
cases='
combat/CombatInstance.cpp|cards/CardInstance.h|pass
cards/CardInstance.cpp|combat/CombatInstance.h|fail
cards/CardInstance.cpp|cards/ui/CardWidget.h|fail
cards/ui/CardWidget.cpp|cards/CardInstance.h|pass
rewards/ui/RewardScreen.cpp|cards/ui/CardWidget.h|pass
cards/ui/CardWidget.cpp|rewards/ui/RewardScreen.h|fail
rewards/ui/RewardScreen.cpp|ui/UIManager.h|pass
ui/UIManager.cpp|rewards/ui/RewardScreen.h|fail
frontend/Home.cpp|shop/ui/ShopScreen.h|pass
engine/ui/Graphic.cpp|engine/object/Object.h|pass
engine/object/Object.cpp|core/base/Guid.h|fail
core/base/Guid.cpp|engine/platform/Log.h|pass
services/store/StoreClient.cpp|engine/frame/Runtime.h|pass
services/store/StoreClient.cpp|services/ads/AdsClient.h|fail
engine/net/UdpSocket.cpp|services/ads/AdsClient.h|fail
combat/LeanShell.cpp|combat/core/LeanBattle.h|pass
combat/core/LeanBattle.cpp|cards/CardInstance.h|pass
combat/core/LeanBattle.h|combat/CombatEvent.h|fail
cards/CardInstance.cpp|combat/core/LeanBattle.h|fail
server/Replay.cpp|combat/CombatInstance.h|pass
combat/CombatInstance.cpp|server/Replay.h|fail
bench/combat/Bench.cpp|tests/combat/Support.h|fail
bench/combat/Bench.cpp|fixtures/ShippedData.h|pass
tests/combat/Test.cpp|app/Composition.h|pass
cards/CardInstance.cpp|newfolder/Thing.h|fail
'

while IFS='|' read -r from to expected; do
  [ -z "$from" ] && continue
  tree="$(mktemp -d)"
  mkdir -p "$tree/$(dirname "$from")" "$tree/$(dirname "$to")"
  printf '// planted\n\n#include "%s"\n' "$to" > "$tree/$from"
  printf '#pragma once\n' > "$tree/$to"
  output="$(bash "$checker" "$tree" 2>&1)"
  status=$?
  if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $from including $to was refused:"; echo "$output"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && [ "$status" -eq 0 ]; then
    echo "FAIL: $from including $to was let through"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && ! grep -qF "$from:3:" <<<"$output"; then
    echo "FAIL: the refusal of $from including $to does not name $from:3:"; echo "$output"; failures=$((failures + 1))
  fi
  rm -rf "$tree"
done <<<"$cases"

# Includes of files that are no code of ours (system headers in quotes, the
# include's own folder) are left alone.
tree="$(mktemp -d)"
mkdir -p "$tree/cards"
printf '#include "nlohmann/json.hpp"\n#include "CardLocal.h"\n' > "$tree/cards/Card.cpp"
if ! bash "$checker" "$tree" >/dev/null 2>&1; then
  echo "FAIL: includes outside the repository's folders were refused"; failures=$((failures + 1))
fi
rm -rf "$tree"

[ "$failures" -eq 0 ] && echo "check-layers: every case behaves" || exit 1
