#pragma once
// A request to open the reward reveal popup later: what the delayed-popup queue of the main
// scene holds for a reward reveal (quest claims, level-ups, season and PvP rewards, referrals).
// Smallest priority first, equal priorities in queue order. It carries the reveal records, the
// quest arguments and, when the wallet display is held back for the reveal, the hold: spawning
// hands the hold to the popup (released when it despawns); a request that is dropped without
// being spawned releases it when its last copy goes. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParam.h"
#include "core/events/EventParamsInfo.h"
#include "rewards/presentation/GachaResultPopupAnimationData.h"
#include "rewards/presentation/HeldBackWalletAmounts.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

struct RewardPresentationRequest {
    static constexpr const char* PROTOTYPE_ID = "ui_gacha_result_popup";
    static constexpr const char* ARG_ANIMATION_DATA = "ANIMATION_DATA";
    static constexpr const char* ARG_QUEST_INSTANCE = "QUEST_INSTANCE";
    static constexpr const char* ARG_SUBQUEST_INDEX = "SUBQUEST_INDEX";

    using SpawnedCallback = std::function<void(const Pemble::Unity::UI::VuUIHandlePtr&)>;

    int priority = 0;
    std::string prototypeID = PROTOTYPE_ID;
    std::vector<GachaResultPopupAnimationData> animationData;   // "ANIMATION_DATA"
    Hexling::Core::EventParam questInstance;                    // "QUEST_INSTANCE" (nothing for none)
    int subquestIndex = -1;                                     // "SUBQUEST_INDEX"
    std::shared_ptr<HeldBackWalletAmounts> heldBack;            // none when the display is not held back
    SpawnedCallback callback;                                   // told with the handle once spawned
    std::uint64_t creationCounter = NextCounter();

    Hexling::Core::EventParamsInfo BuildArguments() const;      // the popup's named arguments
    // Spawns the popup through the UI manager, hands the hold to its despawn and calls the
    // callback; without a UI manager or for an unknown prototype the hold is released at once.
    Pemble::Unity::UI::VuUIHandlePtr Spawn();
    int CompareTo(const RewardPresentationRequest& other) const;

private:
    static std::uint64_t NextCounter();
};

}  // namespace Zeph
