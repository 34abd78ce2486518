/*
 * Loads the front end's screen definitions into the UI manager and connects the reward and profile
 * code to the UI. Reward reveals are not opened at once but wrapped as records in the profile's
 * delayed popup queue, and debug labels are forwarded to the developer panel. LoadModule does this
 * in a single step, without waiting.
 */
#include "frontend/mainscene/FrontendManager.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "ui/debug/VuDebugger.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardSeams.h"
#include "rewards/presentation/RewardPresentationRequest.h"
#include "ui/manager/VuUIManager.h"

ZEPH_REGISTER_TYPE(Zeph::FrontendManager, "Zeph.FrontendManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Pemble::Unity::UI::VuUIEntityData;
using Pemble::Unity::UI::VuUIManager;

namespace {

class DelayedRevealQueue final : public IRewardPopupQueue {
public:
    void Enqueue(RewardPresentationRequest request) override {
        auto profile = PlayerInfo::Get();
        if (!profile) return;   // the request's last copy goes here and releases any held wallet amounts
        DelayedMainMenuPopupInfo record;
        record.priority = request.priority;
        record.prototypeID = request.prototypeID;
        // Priority and prototype id are copied out above because this move empties the request.
        // The callback then shares ownership, so the request lives as long as a copy of the
        // callback does.
        auto shared = std::make_shared<RewardPresentationRequest>(std::move(request));
        record.open = [shared] { shared->Spawn(); };
        profile->delayedPopupQueue.Enqueue(std::move(record));
    }
};

// A function-local static is built on first use and stays at one address until the program exits,
// so the installed reference outlives the module object.
DelayedRevealQueue& RevealQueue() {
    static DelayedRevealQueue queue;
    return queue;
}

// The profile's information labels on the developer panel (which shows nothing in a production build).
class DebugPanelLabels final : public IProfileDebugLabels {
public:
    void SetLabel(const std::string& title, const std::string& value) override { Pemble::Unity::VuDebugger::SetLabel(title, value); }
};

DebugPanelLabels& PanelLabels() {
    static DebugPanelLabels labels;
    return labels;
}

} // namespace

Engine::Routine FrontendManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    LoadPrototypes();
    m_revealQueue = RewardSeams::popupQueue().Install(RevealQueue());
    m_debugLabels = ProfileSeams::debugLabels().Install(PanelLabels());
    // Success does not depend on the number of definitions registered; a missing list still lets
    // the module finish.
    context.isSuccessful = true;
    co_return;
}

int FrontendManager::LoadPrototypes() {
    auto list = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<VuUIEntityData>>(PROTOTYPE_ASSET_PATH);
    auto manager = VuUIManager::Get();
    if (!list || !manager) return 0;
    int registered = 0;
    for (const auto& definition : *list) {
        try {
            manager->RegisterEntityData(definition);
            // Counted only after registration returns: with five definitions of which one throws,
            // the other four are registered and the result is 4.
            ++registered;
        } catch (const std::exception& error) {
            Hexling::Core::VuLogger::LogWarning("UI", "[FrontendManager] Skipped the definition \"" + definition.id + "\": " + error.what());
        }
    }
    return registered;
}

}  // namespace Zeph
