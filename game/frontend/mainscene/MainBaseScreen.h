#pragma once
// MainBaseScreen: the screen under every front-end screen of the main scene: the top bar with
// the wallets, the energy and PvP-energy gauges and the player widget, the badges, the tab
// buttons that light up for the open screen, a secondary background other screens fade in, and
// the buttons that lead to the front-end screens (bound by name in the template's "bindings").
// It turns season rewards and login calendars from the backend layer into delayed popups and
// asks before quitting on the back key: the question starts at no, and only its yes quits.
// Spawned once per main scene as "ui_main_base_screen" (category "MainMenuBase"). Main thread.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/locks/MultiLock.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/economy/VuReward.h"
#include "profile/CurrencyType.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity {
class VuManagedAssetBundle;
}

namespace Zeph {

class MainBaseScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    struct TabEntry {
        std::vector<std::string> uiEntity;
        Engine::Ref<Engine::UI::Image> image;
    };
    struct ButtonBinding {
        Engine::Ref<Engine::UI::Button> button;
        std::string action;
    };

    static constexpr const char* REFRESH_QUEST_NOTIFICATION = "refreshQuestNotification";
    static constexpr const char* EVENT_HIDE_MAIN_MENU_TOP_BAR = "hideMainMenuTopBar";
    static constexpr const char* EVENT_UNHIDE_MAIN_MENU_TOP_BAR = "unhideMainMenuTopBar";
    static constexpr const char* EVENT_SHOW_PREFERRED_WALLET = "showPreferredWalletCurrency";
    static constexpr const char* EVENT_USER_REQUESTED_APP_QUIT = "userRequestedAppQuit";
    static constexpr const char* EVENT_ENTERING_VERSUS = "enteringVersus";
    static constexpr const char* EVENT_LEAVING_VERSUS = "leavingVersus";
    static constexpr const char* EVENT_ENTERING_DECK = "enteringDeck";
    static constexpr const char* EVENT_LEAVING_DECK = "leavingDeck";
    static constexpr const char* PARAM_LOCK = "lock";
    static constexpr const char* PARAM_CURRENCY = "currency";

    // Set in the template.
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::CanvasGroup> backgroundCanvasGroup;
    float backgroundEaseScaler = 3.5f;
    Engine::Ref<Engine::UI::CanvasGroup> topBarCanvasGroup;
    Engine::Ref<Engine::SceneObject> deckSelectButton;
    std::shared_ptr<Engine::Sprite> tabInactiveSprite, tabActiveSprite;
    std::vector<TabEntry> tabs;
    Engine::Ref<Engine::SceneObject> questNotification, referNotification, pvpNotification, eventNotification, mailNotification;
    Engine::Ref<Engine::UI::Text> energyText, pvpEnergyText, playerNameText, softCurrencyText, hardCurrencyText;
    Engine::Ref<Engine::UI::Image> energyFillImage, pvpFillImage;
    Engine::Ref<Engine::SceneObject> energyWallet, pvpEnergyWallet, upgradeCurrencyWallet, pvpCurrencyWallet;
    Engine::Ref<Engine::UI::Image> inventoryIcon;
    std::shared_ptr<Engine::Sprite> mailSprite, inventorySprite, calendarSprite;
    std::vector<ButtonBinding> bindings;

    // Run-time state.
    int secondaryBackgroundRefCount = 0;
    Hexling::Core::MultiLock hideTopBarLock;
    std::unordered_map<std::string, double> numbers;
    bool eventActive = false;
    CurrencyType shownWallet = CurrencyType::Energy;

    void BeginInitialize() override;
    bool OnBackButtonPressed() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Buttons.
    void StartDuel();
    void GoToMediaScreen();
    void GoToPVPAd();
    void GoToQuests();
    void DeckOptions();
    void ViewInventory();
    void ViewNarrative();
    void OpenParagon();
    void OpenShop();
    void OpenPVP();
    void OpenDeckSelection();
    void OpenSettings();
    void OpenQuests();
    void OpenPortrait();
    void OpenEventPopup();
    void OpenReferral();                       // the invite-a-friend popup, once its content is unlocked
    void DownloadHQCards();
    void Quit();
    bool InvokeAction(const std::string& action);           // a binding's action by name; false when unknown

    // Called by other screens.
    void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite);
    void ResetBackgroundImage();
    void SetDefaultImage();
    void ActivateDeckSelectionButton();
    void DeactivateDeckSelectionButton();

    void UpdateEnergy();
    void UpdateMailNotification();
    void RefreshQuestNotification();
    void RefreshTabs();
    void RefreshWhichWalletsAreVisible();
    void ShowPreferredWallet(CurrencyType currency);
    void NewFragmentInInventory(const Hexling::Core::VuReward& reward);
    void SpawnSeasonRewards(const std::vector<Hexling::Core::VuReward>& leaderboardRewards, const std::vector<Hexling::Core::VuReward>& leagueRewards);
    void ShowDailyReward(const std::vector<std::string>& calendarIDs);
    void UpdatePlayerWidget();

    static constexpr const char* EVENT_ATLAS = "eventatlas";   // the bundle and the sheet in it
    // The icon of that name from the bundle's sheet (the picture and its ".sprites.json" sidecar); none, logged, when absent.
    static std::shared_ptr<Engine::Sprite> EventIcon(Pemble::Unity::VuManagedAssetBundle& bundle, const std::string& iconID);

private:
    void ShowEventBadge();                                     // a running time event's icon, from the event atlas
    Engine::Routine LoadEventBadge(std::string iconID);
    std::vector<Engine::Subscription> m_buttonSubscriptions;
};

}  // namespace Zeph
