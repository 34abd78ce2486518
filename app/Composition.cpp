#include "app/Composition.h"

#include "analytics/ui/DeltaImageMessagePopup.h"
#include "app/CardKitComposition.h"
#include "campaign/ui/CampaignUiTemplates.h"
#include "collection/CollectionTemplates.h"
#include "rewards/ui/RewardUiTemplates.h"
#include "app/CampaignScreensHost.h"
#include "app/InboxScreensHost.h"
#include "app/LaunchScene.h"
#include "app/PvpBattleEntry.h"
#include "app/ShopScreensHost.h"
#include "battle/BattleComposition.h"
#include "battle/BattleTemplates.h"
#include "content/net/EngineContentHttp.h"
#include "core/settings/HexlingStartup.h"
#include "app/tools/BuildTools.h"
#include "engine/platform/DesktopLinks.h"
#include "frontend/FrontendTemplates.h"
#include "liveops/LiveOpsComposition.h"
#include "liveops/ui/LiveOpsUiTemplates.h"
#include "profile/ui/ProfileUiTemplates.h"
#include "pvp/ranking/PlayerRanking.h"
#include "persistence/startup/PersistenceStartup.h"
#include "platform/ui/NotificationReminderPopup.h"
#include "platform/device/Haptics.h"
#include "platform/ui/NotificationSettingPopup.h"
#include "platform/ui/PlatformUiTemplates.h"
#include "platform/ui/ReferralPopup.h"
#include "pvp/ui/PvpUiTemplates.h"
#include "rules/reset/VuRividar.h"
#include "shop/ui/ShopUiTemplates.h"
#include "ui/manager/VuUIActions.h"
#include "ui/manager/VuUIFrameworkTemplates.h"

namespace Zeph {

namespace {
CompositionOptions& options() {
    static CompositionOptions composed;
    return composed;
}

}  // namespace

const CompositionOptions& compositionOptions() { return options(); }

void RegisterComponentTypes() {
    Pemble::Unity::UI::VuUIFrameworkTemplates::Register();   // the dialogs' components and the blockers, before the UI manager loads
    FrontendTemplates::Register();                           // the front end's screens and its condition numbers
    DeltaImageMessagePopup::RegisterComponentType();         // the engagement service's picture messages
    NotificationReminderPopup::RegisterComponentType();      // the notification popups (after the framework's dialogs)
    NotificationSettingPopup::RegisterComponentType();
    ReferralPopup::RegisterComponentType();                  // the invite-a-friend popup
    ProfileUiTemplates::Register();                          // the content-lock guard and the new-player assistant
    PlatformUiTemplates::Register();                         // the settings popup and its panels, name, portrait, rate us, support
    InstallCardKit();                                        // the card, paragon and skill widgets and the catalogue's art
    RewardUiTemplates::Register();                           // the reward reveal, reward widgets and reward cards
    CampaignUiTemplates::Register();                         // the campaign map, its popups and the quest screens
    LiveOpsUiTemplates::Register();                          // the inbox: mail, inventory and calendars
    BattleTemplates::Register();                             // the battle scene's HUD, its screens and popups
    CollectionTemplates::Register();                         // the collection hub, the deck builder and its carousels
    ShopUiTemplates::Register();                             // the shop, its tiles, confirmations and odds
    PvpUiTemplates::Register();                              // the versus screen and its opponent tile
}

void ComposeServices(const CompositionOptions& composition) {
    options() = composition;
    Pemble::Unity::Sideloading::VuContentHttp::Install(std::make_shared<Pemble::Unity::Sideloading::EngineContentHttp>());
    Hexling::Unity::HexlingStartup::Install();
    RegisterComponentTypes();
    Hexling::Core::Serialization::InstallPersistenceStartupSteps();
    Pemble::Unity::VuRividar::RegisterResetScene(std::string(kLaunchSceneName));
    Zeph::InstallLiveOpsServices();
    InstallPvpBattleEntry();                                  // FightPVP opens its battle through the main scene
    InstallBattleServices();                                  // the battle scene and the campaign behind the main scene
    InstallCampaignScreensHost();                             // the campaign screens start battles and navigate through it
    InstallShopScreensHost();                                 // the top bar's energies and the shop's debug-panel options
    InstallInboxScreensHost();                                // the menu's mail badge and the inbox's tabs
    PlayerRanking::InstallProfileSource();                    // the profile's ranking is the PvP area's
    BuildTools::Install();                                    // development: the debug options, wallet and buttons; production: none
    if (composition.interactive) {
        // The windowed game hands web, store and mail links to the desktop; every link still
        // passes the UI framework's scheme check first. Batch runs open nothing.
        Pemble::Unity::UI::VuDeviceLinks::Install([](const std::string& url) { Engine::OpenDesktopLink(url); }, nullptr);
        VuDevice::openURL = [](const std::string& url) { Pemble::Unity::UI::VuDeviceLinks::OpenURL(url); };
    }
}

void ReleaseServices() {
    Pemble::Unity::Sideloading::VuContentHttp::Install(nullptr);
    Zeph::ReleaseLiveOpsServices();
    ReleasePvpBattleEntry();
    ReleaseBattleServices();
    ReleaseCardKit();
    ReleaseCampaignScreensHost();
    ReleaseShopScreensHost();
    ReleaseInboxScreensHost();
    PlayerRanking::ReleaseProfileSource();
    BuildTools::Release();
    Pemble::Unity::UI::VuDeviceLinks::Reset();
    VuDevice::openURL = nullptr;
}

} // namespace Zeph
