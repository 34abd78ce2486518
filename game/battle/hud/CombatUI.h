#pragma once
// CombatUI: the battle's heads-up display: the player's hand (only the home side's is shown,
// fanned, each card a card widget the player drags up onto the field), both paragon widgets
// with their names and health, the turn indicators and the round label, the home
// side's team-count panel, the battle buttons (forfeit, auto-play, speed, skip, pause and the
// sound toggle that opens the battle settings), the title ribbon of an active bonus event, a
// wobble of the HUD panels when a card is played, and the tutorial's card showcase.
//
// A scene component of the battle scene, found by the battle scene controller and registered
// with the battle as a combat observer and with both sides as a player observer; it never
// delays the battle. The controller's buttons act through the controller; the HUD shows, hides
// and greys them. Every scene reference is optional. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/hud/TeamSkillLevelContainer.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/ParagonWidget.h"
#include "cards/CardEnums.h"
#include "combat/ICombatObserver.h"
#include "combat/IPlayerObserver.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/render/Material.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

namespace Zeph {

class ParagonInstance;

class CombatUI final : public Hexling::Unity::VuBaseMonoBehaviour,
                       public ICombatObserver,
                       public IPlayerObserver,
                       public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_MUTE_SOUND_MUSIC = "muteSoundAndMusic";
    static constexpr const char* EVENT_CARD_ENTERED_SHOWCASE = "cardEnteredShowcase";
    static constexpr const char* EVENT_SHOWCASE_NEXT_PLAYED_CARD = "showcaseNextPlayedCard";
    static constexpr const char* EVENT_PLAY_SHOWCASED_CARD = "playShowcasedCard";
    static constexpr const char* EVENT_PLAYER_HAND_RAISED = "playerHandRaised";
    static constexpr const char* EVENT_PLAYER_HAND_LOWERED = "playerHandLowered";
    static constexpr const char* SHAKE_CAMERA = "shakeCamera";
    static constexpr float kHandDrop = 370.0f;   // how far below its raised place the lowered hand sits

    struct PlayerHUD {
        Engine::Ref<Engine::SceneObject> turnOnIndicator, turnOffIndicator;
        Engine::Ref<Engine::RectTransform> handCardContainer;
        Engine::Ref<Engine::UI::CanvasGroup> handCanvasGroup;
        Engine::Vector2 handUpPosition{}, handDownPosition{};
        Engine::Ref<TeamSkillLevelContainer> teamSkillLevelContainer;
        Engine::Ref<ParagonWidget> paragon;
    };

    // ---- scene references ----
    PlayerHUD homeTeam, awayTeam;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::RectTransform> foregroundRoot;
    Engine::Ref<Engine::UI::Text> roundLabel;
    Engine::Ref<Engine::UI::Button> forfeitButton, completeGameButton, pauseGameButton;
    Engine::Ref<Engine::SceneObject> autoPlayButton, speedButton, muteObject;
    Engine::Ref<Engine::UI::Toggle> muteToggle;
    Engine::Ref<Engine::SceneObject> muteOnRoot, muteOffRoot;
    Engine::Ref<Engine::RectTransform> cardShowcaseContainer;
    Engine::Ref<Engine::RectTransform> bgShakeRect, enemyProfileShakeRect, playerProfileShakeRect, forfeitProfileShakeRect,
        speedProfileShakeRect, autoProfileShakeRect, skipProfileShakeRect;
    Engine::Ref<Engine::SceneObject> eventRibbon, eventHex, eventLowerIcon;
    Engine::Ref<Engine::UI::Image> eventRibbonIcon, eventHexIcon, eventLowerIconImage;
    Engine::Ref<Engine::UI::Text> eventRibbonLabel;
    std::shared_ptr<Engine::Material> grayScale = std::make_shared<Engine::Material>(std::string(Engine::Material::kGrayscaleShader));

    // ---- state ----
    bool isPlayerAIActive = false;                 // auto-play is on (set by the scene controller)
    PlayerTeam currentTurn = PlayerTeam::Invalid;
    bool shouldShowcaseOnPlayToField = false;
    bool isHandRaised = false;
    bool isHandAnimating = false;
    Engine::Ref<CardUI> showcasedCardUI;
    std::vector<std::pair<CardTeam, int>> homeTeamCardsPlayedForTeam;   // largest count first
    bool isMouseDown = false;
    bool didPlayCard = false;
    float mouseDownTimer = 0.0f;
    bool isTutorialMission = false;
    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float shakeIntensity = 25.0f;
    bool shaketrue = false;

    // ---- called by the scene controller ----
    void SetupParagons(std::shared_ptr<ParagonInstance> home, std::shared_ptr<ParagonInstance> away);
    void ShowMuteButton(bool show);
    void DespawnPlayObjects();
    PlayerHUD& GetPlayerHUD(PlayerTeam side);      // an empty record for a side other than home and away
    const std::vector<Engine::Ref<CardUI>>& handCards() const { return m_handCards; }   // the home hand, in drawing order
    Engine::Routine WaitForTutorialToEnd();
    Engine::Routine TempDisableToggle(Engine::Ref<Engine::UI::Toggle> toggle);

    // ---- bound to scene controls ----
    void MouseDown();
    void MouseUp();
    void OnClickBattleField();
    void OnClickForfeitButton();
    void SetMuteEnabled(bool enabled);             // any change of the sound toggle opens the battle settings

    // ---- the hand ----
    void OnCardDragEnd(Engine::Vector2 delta, PlayerTeam team, CardUI& card);   // plays it, or sends it to the showcase
    void PlayCardToField(PlayerTeam team, CardUI& card, Engine::Vector3 worldPos);
    void ShowCardDetailsIfCan(CardUI& cardUI);

    // ---- observer seam ----
    ICombatController* controller() const override { return m_controller; }
    void setController(ICombatController* c) override { m_controller = c; }
    void OnPhaseChanged(CombatPhase phase, CombatInstance& combatInstance) override;
    void OnTurnChanged(PlayerTeam turn, int round) override;
    void OnCombatFinished() override;
    void OnCombatDisposed() override;
    void OnCombatEvent(CombatEvent&, CombatInstance&) override {}
    void OnPlayerDrewCard(PlayerTeam team, CombatCardInstance& card) override;
    float OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition& worldPos) override;
    void OnUniqueTeamCardsChanged(PlayerTeam playerTeam, CardTeam cardTeam, int uniqueCards) override;

    // The shake a played card of the rarity starts: (intensity, amount).
    static std::pair<float, float> ShakeOf(Rarity rarity);

protected:
    void Start() override;
    void Update() override;

private:
    void SetUpButtons();
    void SetUpEventTitle();
    void OnShakeCamera(const Hexling::Core::EventParamsInfo& parameters);
    Engine::Routine ShakeAfter(float delay, float duration, float amount, float intensity);
    void ApplyShake(float degrees);
    void UpdateHand(float deltaTime);
    void StartRaisingHand();
    void StartLoweringHand();
    Engine::Routine RaiseHand();
    Engine::Routine LowerHand();
    void SetBattleButtonsInteractable(bool interactable);
    void RefreshTeamCount();
    void RemoveHandCard(CardUI& card);
    void RefreshHandFan();
    void DestroyHand();
    Engine::SceneObject* TakeHandHolder(Engine::SceneObject& container);
    void ParkHandHolder(Engine::SceneObject& holder);
    Engine::Routine MoveToShowcase(Engine::Ref<CardUI> card);

    ICombatController* m_controller = nullptr;
    bool m_shakePending = false;
    std::vector<Engine::Ref<CardUI>> m_handCards;
    // Fan holders of played cards, out of the fan and inactive, for the next drawn cards.
    std::vector<Engine::Ref<Engine::SceneObject>> m_spareHolders;
    static constexpr const char* kHandHolderTemplate = "UI/Battle/ui_hand_card_holder";
    static constexpr int kMostPreparedHolders = 12;  // bounds the holders built at the start, whatever the tuning says
    std::shared_ptr<Engine::Prototype> m_holderTemplate;  // held from the start: see Start
    std::unordered_map<std::string, double> m_roundNumbers;  // the round label's number, kept between turns
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
