/*
 * Orders reveal requests, turns one into the popup's arguments and spawns it, settling at that
 * moment who releases the held-back wallet amounts.
 */
#include "rewards/presentation/RewardPresentationRequest.h"

#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Pemble::Unity::UI::VuUIHandleBase;
using Pemble::Unity::UI::VuUIHandlePtr;
using Pemble::Unity::UI::VuUIManager;

std::uint64_t RewardPresentationRequest::NextCounter() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Negative means this request goes first: priority 1 with counter 9 comes before priority 2 with
// counter 3. A copy keeps its source's counter, so it compares equal to it.
int RewardPresentationRequest::CompareTo(const RewardPresentationRequest& other) const {
    if (priority != other.priority) return priority < other.priority ? -1 : 1;
    if (creationCounter != other.creationCounter) return creationCounter < other.creationCounter ? -1 : 1;
    return 0;
}

Hexling::Core::EventParamsInfo RewardPresentationRequest::BuildArguments() const {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(ARG_ANIMATION_DATA, animationData);
    arguments.Set(ARG_QUEST_INSTANCE, questInstance);
    arguments.Set(ARG_SUBQUEST_INDEX, subquestIndex);
    return arguments;
}

VuUIHandlePtr RewardPresentationRequest::Spawn() {
    auto manager = VuUIManager::Get();
    if (!manager) {
        if (heldBack) heldBack->Release();
        return nullptr;
    }
    VuUIHandlePtr handle = manager->Spawn(prototypeID, BuildArguments());
    if (!handle || !handle->isAlive()) {
        if (heldBack) heldBack->Release();
        return handle;
    }
    if (heldBack) {
        // The handler owns a share of the hold, so the amounts stay held until the despawn even if
        // the request itself is gone by then.
        std::shared_ptr<HeldBackWalletAmounts> hold = heldBack;
        handle->AddOnDespawned([hold](VuUIHandleBase&) { hold->Release(); });
    }
    if (callback) callback(handle);
    return handle;
}

}  // namespace Zeph
