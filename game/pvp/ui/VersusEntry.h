#pragma once
// Zeph::VersusEntry: the opponent tile of the versus screen. It shows one opponent record (name,
// avatar, paragon art, deck power, the honour and the gold a win brings) and its fight button
// asks the backend to enter the match ("DoEnterPVP"). Every tile of the screen goes to waiting
// while a request is out and back to idle on the answer, on a failed call, or when the PvP
// energy popup opens. Listeners are registered once per tile, however often it is filled.
// Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "cards/PVPOpponent.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/events/IEventListener.h"
#include "persistence/economy/VuReward.h"
#include "rewards/ui/RewardWidget.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Zeph {

class ParagonData;

class VersusEntry final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_BATTLE_SELECTED = "battleSelected";

    // Authored with the template.
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::Image> avatar;
    Engine::Ref<Engine::UI::Text> opponentNameLabel;
    Engine::Ref<Engine::UI::Text> honorLabel;
    Engine::Ref<Engine::UI::Text> deckPower;
    Engine::Ref<Engine::SceneObject> deckPowerObj;
    Engine::Ref<RewardWidget> rewardWidget;
    Engine::Ref<Engine::UI::Button> fightButton;
    Engine::Ref<Engine::UI::Image> buttonImage;
    Engine::Ref<Engine::UI::Text> loadingLabel;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToTurnOnWhenInitialized;

    // State.
    Server::PVPOpponent opponent;
    std::shared_ptr<const ParagonData> paragon;
    bool isWaitingForServerResponse = false;

    void Initialize(const Server::PVPOpponent& shown);   // fills the tile; the screen calls it for the first fightable opponent
    void StartBattle();                                   // the fight button
    void FightSelected();                                 // any tile's request left: wait
    void ReceivedResponse();                              // the answer came (or the call failed): idle again
    bool initialized() const { return m_initialized; }

    // The gold a win against the current league state brings: the league's per-battle entry (or
    // "pvpGoldDefault" of "Soft") times the capped streak multiplier; none when the entry holds no reward.
    static std::optional<Hexling::Core::VuReward> WinReward();
    // The same for a win in another league (index from 0) at the current streak; the current
    // league gives WinReward's answer.
    static std::optional<Hexling::Core::VuReward> WinRewardInLeague(int leagueIndex);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine WatchForAdPopup();
    bool m_initialized = false;
    bool m_listening = false;
    Engine::Subscription m_click;
    Engine::RoutineHandle m_adWatch;
};

// A PvP entry needs the player's name: true when there is one (spaces alone are none), otherwise the
// name popup opens and the entry waits for the player.
bool PlayerIsNamedForPvp();

}  // namespace Zeph
