#pragma once
// MainScene: the controller of the main scene and the one place that opens front-end screens
// and starts battles. When the scene starts it spawns the base screen, the main menu and the
// UI particles, brings the player back to the campaign or versus screen after a battle, shows
// the ban notice and, a second later, frees unused assets and saves. Every frame it pumps the
// profile's delayed-popup queue: one popup at a time, on the third consecutive quiet frame.
// The open-screen and battle functions are static; they spawn through the UI manager and do
// nothing without it. A screen whose prototype is not registered (a subsystem not built yet)
// is logged and nothing changes: open popups stay open. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "ui/manager/VuUIHandle.h"

namespace Pemble::Unity::UI {
class VuUILayer;
}

namespace Zeph {

class DeckInstance;
class ParagonInstance;

class MainScene final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_FAILED_ENTER_COMBAT_NO_ENERGY = "failedToEnterCombatBecauseNoEnergy";
    static constexpr const char* EVENT_CURRENCY = "currency";
    static constexpr const char* EVENT_MAIN_SCENE_LOADED = "mainSceneLoaded";
    static constexpr int DELAYED_POPUP_FRAMES_TO_WAIT = 2;

    Pemble::Unity::UI::VuUIHandlePtr currentDelayedPopupHandle;
    int delayedPopupFramesRemaining = DELAYED_POPUP_FRAMES_TO_WAIT;
    static inline bool hasSeenBannedWarning = false;
    static inline std::vector<std::string> distractionScreenIDs;
    // Set by the battle scene before it returns; read and cleared by the start-up.
    static inline bool fromCombatScreen = false;
    // Set when a delayed popup opened (the analytics report it after a battle).
    static inline bool didPlayerHaveDistractionsAfterCombat = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnAccountBanned();                                      // the ban notice, once per run
    void PumpDelayedPopups();                                    // one frame of the popup pump
    static bool isMainSceneOpenWithoutDistractions();            // the quiet-menu test

    // Open-screen functions.
    static void GoCampaignScreen(const std::optional<std::string>& mapID = std::nullopt);
    static void ViewDeckOptions();
    static void ViewInventoryOrMail();
    static void ViewInventory();
    static void ViewNarrative();
    static void GoParagonSelection();
    static void ViewShop();
    static void ViewPVP();
    static void ViewChallenge();
    static void ViewParagon();
    static void ViewMediaScreen();
    static void ViewPvpAdScreen();

    // Battle functions: the entry checks, then the duel loading screen.
    static bool GoPVE(bool isSilent);
    static bool GoToCombat(bool isSilent);
    static bool GoPVP();
    static bool GoToPVPCombat();
    static bool IsDeckLegal(const ParagonInstance* paragon, const DeckInstance* deck);
    static int ChallengePrice(const std::vector<int>& ranks, const std::vector<int>& prices, int leaderboardRank);

    // Spawns a prototype; a prototype that is not registered is logged and leaves the screen as it is.
    static Pemble::Unity::UI::VuUIHandlePtr SpawnScreen(const std::string& id, const Hexling::Core::EventParamsInfo& arguments = {});
    static bool IsScreenAvailable(const std::string& id);        // registered with the UI manager
    static void ReportMissingScreen(const std::string& id);      // a warning inside a PlayerPress, else an information line
    // The screen a menu button's action (by its name in the menus' "bindings") opens; empty for
    // an action that opens no screen of its own (a battle, quitting) or that is unknown.
    static std::string ScreenOfAction(const std::string& action);
    // A menu button whose action leads to a screen this build lacks is hidden, not left dead.
    static bool IsActionAvailable(const std::string& action);
    // Held while a control a player pressed does its work: a screen that control leads to and
    // this build lacks is then a warning (a player saw nothing happen), not an information line.
    class PlayerPress {
    public:
        PlayerPress() { ++s_depth; }
        ~PlayerPress() { --s_depth; }
        PlayerPress(const PlayerPress&) = delete;
        PlayerPress& operator=(const PlayerPress&) = delete;
        static bool active() { return s_depth > 0; }

    private:
        static inline int s_depth = 0;
    };
    static bool IsOpen(const std::string& id);
    static void CloseCategory(const std::string& category);

private:
    Engine::Routine StartUp();
    static void ReturnFromCombat();
    static bool StartDuelLoading(bool isPvp, double refundEnergy);

    Pemble::Unity::UI::VuUILayer* popupLayer() const;
    Pemble::Unity::UI::VuUILayer* overlayLayer() const;
};

}  // namespace Zeph
