#pragma once
// Zeph::ParagonWidget: a paragon (the leader at the head of a deck) as menus and the battle
// show it: portrait, icon and background of its skin, its name, a team badge or a player
// avatar, and in battle its health, counting down as it takes damage. Tapping the widget in
// battle opens the paragon battle popup. Pictures arrive later; a missing one keeps the
// current sprite. Main thread only.

#include <memory>
#include <string>

#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/Seam.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/tween/NumberUI.h"

namespace Zeph {

// What the widget asks of a live battle: whether it is PvP and the opponent's avatar. The
// battle installs it; without one a battle counts as PvP when the campaign manager's set-up
// says so, and the opponent has no known avatar (a random usable one is shown).
class IParagonBattleSides {
public:
    virtual ~IParagonBattleSides() = default;
    virtual bool IsPvpBattle() const = 0;
    virtual std::string OpponentAvatarID() const = 0;
};

class ParagonWidget : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PARAGON_BATTLE_POPUP = "ui_paragon_battle_popup";
    static constexpr const char* TEMPLATE_PATH = "UI/Cards/ui_paragon_widget";

    Engine::Ref<Engine::UI::Image> avatar, paragonIcon, background;
    Engine::Ref<Engine::UI::Text> nameLabel, shortenNameLabel;
    Engine::Ref<Engine::UI::Image> factionIcon;
    Engine::Ref<Engine::SceneObject> playerIconObj;
    Engine::Ref<Engine::UI::Image> playerIcon;
    bool isPlayer = false;
    bool animateInParagonImage = false;
    float paragonInAnimSeconds = 1.0f;
    Engine::Ref<Engine::UI::Text> healthReadout;
    Engine::Ref<NumberAnimator> healthAnimator;

    const std::shared_ptr<ParagonInstance>& instance() const { return m_instance; }
    int healthValue() const { return m_healthValue; }

    void Initialize(const ParagonView& paragonView);                   // menus: the pictures and names of a skin
    void Initialize(const ParagonDataPtr& paragonData);                // the instance's skin, else the default one
    void Initialize(std::shared_ptr<ParagonInstance> paragonInstance); // battle: also health and its changes
    void RefreshHealth();
    void AnimateHealthChange();
    void SetPlayerName(const std::string& playerName);
    void SpawnParagonBattlePopup();                                    // the widget's tap
    int GetHealth() const { return m_instance ? m_instance->health() : 0; }
    bool isPvpSide() const;                                            // a battle paragon in a PvP battle

    static Hexling::Core::Seam<const IParagonBattleSides>& battleSides();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine FadeIn(std::shared_ptr<Engine::Sprite> sprite);
    bool OpensBattlePopup() const;   // the tap's conditions, short of the popup being open already
    void RefreshTapState();
    std::shared_ptr<ParagonInstance> m_instance;
    int m_healthValue = 0;
    int m_request = 0;            // the latest picture request; older answers are dropped
    bool m_listening = false;
    Engine::RoutineHandle m_fade;
};

}  // namespace Zeph
