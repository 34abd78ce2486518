#include "app/InboxScreensHost.h"
#include "app/ScreensHostKit.h"

#include <optional>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "frontend/FrontendSeams.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/MainScene.h"
#include "liveops/mail/VuMailMan.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

MailAndInventoryScreen* OpenInbox() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    auto handle = ui ? ui->GetHandleForID(MailAndInventoryScreen::PROTOTYPE_ID) : nullptr;
    return handle && handle->isAlive() ? dynamic_cast<MailAndInventoryScreen*>(handle->entity()) : nullptr;
}

// The mail half of the front end's seam; offers and the shop stay with their own screens, so
// this host counts none and opens the shop the plain way.
class MailForFrontend final : public IFrontendMailAndOffers {
public:
    int unreadMailCount() const override {
        auto* mailbox = Hexling::Unity::LiveOps::VuMailMan::Get();
        return mailbox ? mailbox->unreadMailCount() : 0;
    }
    int activeOfferCount() const override { return 0; }
    void SwitchMailAndInventoryTab(int tab) override {
        if (auto* inbox = OpenInbox()) inbox->SwitchToTab(tab);
    }
    int currentMailAndInventoryTab() const override {
        auto* inbox = OpenInbox();
        return inbox ? inbox->currentTab : MailAndInventoryScreen::TAB_MAIL;
    }
    void OpenShopAtCategory(const std::optional<std::string>&) override { MainScene::ViewShop(); }
    std::string versusScreenCurrentTab() const override { return {}; }
};

// Development builds: the inbox on one of its tabs and the settings popups, opened as the
// menu's buttons open them but past the content lock, so a headless run can picture them.
void AddDebugButtons(const PresentDebugButtons& present) {
    using Pemble::Unity::VuDebugger;
    if (!present.has("Open Inbox")) {
        VuDebugger::AddMultiSelectButton("Open Inbox", {"Mail", "Items", "Daily"}, [](const std::string& tab) {
            const int number = tab == "Items" ? MailAndInventoryScreen::TAB_INVENTORY
                               : tab == "Daily" ? static_cast<int>(MailAndInventoryScreen::Tab::dailies)
                                                : MailAndInventoryScreen::TAB_MAIL;
            if (auto* inbox = OpenInbox()) {
                inbox->SwitchToTab(number);
                return;
            }
            Hexling::Core::EventParamsInfo arguments;
            arguments.Set(MailAndInventoryScreen::ARG_STARTING_TAB, number);
            MainScene::SpawnScreen(MailAndInventoryScreen::PROTOTYPE_ID, arguments);
        }, true);
    }
    if (!present.has("Open Settings")) {
        VuDebugger::AddMultiSelectButton("Open Settings", {"ui_settings_popup", "ui_settings_popup_battle", "ui_settings_popup_cloud"},
                                         [](const std::string& id) { MainScene::SpawnScreen(id); }, true);
    }
}

struct Installed {
    MailForFrontend mail;
    MainSceneDebugOptions debugOptions{&AddDebugButtons};
    Engine::Subscription token;
};

}  // namespace

void InstallInboxScreensHost() {
    InstalledOnce<Installed>::Install([](Installed& parts) { parts.token = FrontendSeams::mailAndOffers().Install(parts.mail); });
}

void ReleaseInboxScreensHost() { InstalledOnce<Installed>::Release(); }

}  // namespace Zeph
