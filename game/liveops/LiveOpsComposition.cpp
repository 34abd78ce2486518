/*
 * Owns the live-ops providers together with the subscriptions that plug them into the seams, in
 * one process-wide holder that installing fills and releasing empties. Separately, it adds the
 * mailbox and manager components and sets their options.
 */
#include "liveops/LiveOpsComposition.h"

#include <memory>

#include "engine/scene/SceneObject.h"
#include "liveops/ProfileLetters.h"
#include "liveops/VuLiveOpsManager.h"
#include "liveops/calendar/ServerLoginRewards.h"
#include "liveops/mail/VuMailMan.h"

namespace Zeph {

namespace {
// Members are destroyed in reverse order, so each subscription ends before the object it was
// installed with goes away. Keep each token declared after its object.
struct Installed {
    ServerLoginRewardsProvider provider;
    Engine::Subscription token;
    ProfileLetters letters;
    Engine::Subscription lettersToken;
};
std::unique_ptr<Installed>& installed() {
    static std::unique_ptr<Installed> value;
    return value;
}
}  // namespace

void InstallLiveOpsServices() {
    // A repeated install does nothing; after a release, installing builds a fresh set.
    if (installed()) return;
    installed() = std::make_unique<Installed>();
    installed()->token = PvpSeams::loginRewards().Install(installed()->provider);
    installed()->lettersToken = ProfileSeams::mailbox().Install(installed()->letters);
}

void ReleaseLiveOpsServices() { installed().reset(); }

void AddLiveOpsModules(Engine::SceneObject& sceneObject) {
    using Hexling::Unity::LiveOps::VuLiveOpsManager;
    auto* mail = sceneObject.AddComponent<Hexling::Unity::LiveOps::VuMailMan>();
    mail->loadExtraData = true;
    auto* liveOps = sceneObject.AddComponent<VuLiveOpsManager>();
    liveOps->downloadCompensations = true;
    liveOps->compensationHandling = VuLiveOpsManager::CompensationHandling::CreateMail;
    liveOps->downloadNews = true;
    liveOps->newsHandling = VuLiveOpsManager::NewsHandling::CreateMail;
    liveOps->autoGiveCrossPromotions = true;
}

}  // namespace Zeph
