#pragma once
// MainSceneNavigator: turns the "navigateOpen..." events that data sends (quest go-to buttons,
// screen buttons) into the main scene's open-screen calls. Every request is refused while the
// deck builder is open; a request the content locks refuse changes nothing, and a refused
// request never closes the player's popups. A component of the main scene; main thread.
#include <string>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"

namespace Zeph {

class MainSceneNavigator final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PARAM_CATEGORY = "category";
    static constexpr const char* PARAM_MAP_ID = "mapID";
    static constexpr const char* EVENT_NAVIGATE_OPEN_SHOP_AT_CATEGORY = "navigateOpenShopAtCategory";
    static constexpr const char* EVENT_NAVIGATE_OPEN_MEDIA_POPUP = "navigateOpenMediaPopup";
    static constexpr const char* EVENT_NAVIGATE_OPEN_PVP_AD_POPUP = "navigateOpenPVPAdPopup";
    static constexpr const char* EVENT_NAVIGATE_OPEN_PVE = "navigateOpenPVE";
    static constexpr const char* EVENT_NAVIGATE_OPEN_PVP = "navigateOpenPVP";
    static constexpr const char* EVENT_NAVIGATE_OPEN_CHALLENGE = "navigateOpenChallenge";
    static constexpr const char* EVENT_NAVIGATE_OPEN_DECK_OPTION_SCREEN = "navigateOpenDeckOptions";
    static constexpr const char* EVENT_NAVIGATE_OPEN_DECK_BUILDER = "navigateOpenDeckBuilder";
    static constexpr const char* EVENT_NAVIGATE_OPEN_CARD_FUSING = "navigateOpenCardFusing";
    static constexpr const char* EVENT_NAVIGATE_OPEN_CARD_RETIRING = "navigateOpenCardRetiring";
    static constexpr const char* EVENT_NAVIGATE_OPEN_PARAGON = "navigateOpenParagons";
    static constexpr const char* EVENT_NAVIGATE_OPEN_INVENTORY = "navigateOpenInventory";
    static constexpr const char* EVENT_NAVIGATE_OPEN_MAIL = "navigateOpenMail";
    static constexpr const char* EVENT_NAVIGATE_OPEN_NEW_CAMPAIGN = "navigateOpenNewCampaign";

    static bool canNavigate();                     // no deck builder is open
    void Awake() override;
    void OpenInventoryTab(int tab);

private:
    void Register(const char* event, void (MainSceneNavigator::*handler)(const Hexling::Core::EventParamsInfo&));
    void OnShopAtCategory(const Hexling::Core::EventParamsInfo& args);
    void OnMediaPopup(const Hexling::Core::EventParamsInfo& args);
    void OnPvpAdPopup(const Hexling::Core::EventParamsInfo& args);
    void OnPve(const Hexling::Core::EventParamsInfo& args);
    void OnPvp(const Hexling::Core::EventParamsInfo& args);
    void OnChallenge(const Hexling::Core::EventParamsInfo& args);
    void OnDeckOptions(const Hexling::Core::EventParamsInfo& args);
    void OnDeckBuilder(const Hexling::Core::EventParamsInfo& args);
    void OnCardFusing(const Hexling::Core::EventParamsInfo& args);
    void OnCardRetiring(const Hexling::Core::EventParamsInfo& args);
    void OnParagons(const Hexling::Core::EventParamsInfo& args);
    void OnInventory(const Hexling::Core::EventParamsInfo& args);
    void OnMail(const Hexling::Core::EventParamsInfo& args);
    void OnNewCampaign(const Hexling::Core::EventParamsInfo& args);
};

}  // namespace Zeph
