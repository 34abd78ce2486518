#pragma once
// One reward reveal of the reveal popup "ui_gacha_result_popup": which rewards to reveal, the
// headers, which box to open and how. The popup reads an array of these from its argument
// "ANIMATION_DATA"; the battle's end, the shop and the login calendars build or append their own.
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventParam.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

struct GachaResultPopupAnimationData {
    std::vector<Hexling::Core::VuReward> rewards;      // revealed in this order
    std::optional<std::string> headerLabel;             // shown over the reveal
    std::optional<std::string> delayedHeaderLabel;      // shown later in the reveal
    Engine::Ref<Engine::SceneObject> headerObject;      // an object shown as header
    Hexling::Core::EventParam entry;                    // a quest row to return to; nothing from the reward manager
    std::string boxPrefabName;                          // empty: the PvP box of the popup
    std::string boxAssetBundleID;                       // empty for the PvP box
    std::string animName;                               // empty for the PvP box
    float rewardScale = 1.0f;
    bool waitForTap = false;
    bool skipBoxOpen = false;
};

}  // namespace Zeph
