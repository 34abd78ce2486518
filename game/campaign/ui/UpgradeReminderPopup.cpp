/*
 * Fills the message with the player's upgrade currency, or 0 without a profile, connects the
 * upgrade button to GoToUpgrade, and drops that connection when the popup terminates.
 */
#include "campaign/ui/UpgradeReminderPopup.h"

#include "campaign/ui/CampaignUiSeams.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;

void UpgradeReminderPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto profile = PlayerInfo::Get();
    const double amount = profile ? static_cast<double>(profile->UpgradeCurrency()) : 0.0;
    UT::SetText(messageText, UT::Translate("upgrade_reminder_message", {}, {{"amount", amount}}));
    const Engine::Ref<UpgradeReminderPopup> self(this);
    if (auto* button = upgradeButton.Get())
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* popup = self.Get()) popup->GoToUpgrade();
        }));
}

void UpgradeReminderPopup::GoToUpgrade() {
    // Closing comes first and does not depend on the scene, so the popup goes away even when no
    // main scene can open the collection.
    Despawn();
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ViewDeckOptions();
}

void UpgradeReminderPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
}

}  // namespace Zeph
