#pragma once
// The one-time upgrade reminder ("ui_upgrade_reminder"), queued by the campaign screen once the
// player has finished the reminder mission with enough upgrade currency: it tells how much
// upgrade currency the player holds, and its upgrade button leads to the collection, where cards
// are upgraded; the other button (and back) closes it. Main thread only.
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class UpgradeReminderPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_upgrade_reminder";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> messageText;
    Engine::Ref<Engine::UI::Button> upgradeButton;

    void BeginInitialize() override;
    void LateTerminate() override;
    void GoToUpgrade();                    // closes, then opens the collection

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
