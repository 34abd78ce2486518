#pragma once
// CardUI: the one widget that draws a card on every screen: its art, name, rarity frame,
// upgrade pips, attack, health, delay, skills and team skills. It binds to one card
// (Initialize, or InitializeWithReward for a reward reveal) in a mode:
//   Inactive      the card's current values; details opened from it may upgrade
//   PreviewCard   the definition's values at the card's level (rewards, shop, details popups)
//   Combat        a battle card: it observes the card and animates its numbers
// In battle it hosts the skeleton layers the card animations play on (CardUIAnimation.cpp).
// Widgets are pooled (CardPool): a screen pops one, initialises it under its own slot, and
// pushes it back; entering the pool unbinds everything. Art arrives later (stamped by an
// initialisation GUID, so a rebound widget ignores an older answer); a missing picture keeps
// the placeholder. Each event listener is held once however often the widget is reused.
// Main thread only.
//
// Sections: modes and the upgrade panel; the widget (template references, state, binding,
// battle-field operations, observer callbacks, animation layers); the pool.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardInstance.h"
#include "cards/CombatAnimInfo.h"
#include "cards/ui/AbstractRewardCardUI.h"
#include "cards/ui/CardReadoutNumbers.h"
#include "cards/ui/CardUiSeams.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/StatusIcon.h"
#include "combat/ICardObserver.h"
#include "core/base/Guid.h"
#include "core/base/Seam.h"
#include "core/events/IEventListener.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/animation/SpineTools.h"
#include "ui/tween/NumberUI.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

enum class CardMode : int { Inactive = 0, PreviewCard = 1, Combat = 2 };
enum class AnimationMode : int { Invalid = 0, NoSpineAnims = 1, SpineAnims = 2 };

// One rarity's panel of upgrade pips, fusion marks and team icon.
class UpgradeLevels : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> upgradePoints;   // one pip per upgrade level, level 0 first
    std::shared_ptr<Engine::Sprite> upgradeEmpty, upgradeFilled;
    std::vector<Engine::Ref<Engine::SceneObject>> fusePoints;    // two per fusion level above 1
    Engine::Ref<Engine::SceneObject> fuseBase;
    Engine::Ref<Engine::UI::Image> teamIcon;

    void Setup(const CardInstance& instance);
};

class CardUI : public AbstractRewardCardUI, public ICardObserver, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_DISABLE_CARD_UI_ALL = "disableCardUIAll";
    static constexpr const char* EVENT_ENABLE_CARD_UI_ALL = "enableCardUIAll";
    static constexpr const char* EVENT_ENABLE_CARD_UI_BY_ID = "enableCardUIByID";
    static constexpr const char* EVENT_ENABLE_CARD_UI_BY_TEAM = "enableCardUIByTeam";
    static constexpr const char* EVENT_CARD_DEATH = "cardDeath";
    static constexpr const char* PARAM_ID = "id";
    static constexpr const char* PARAM_TEAM = "team";
    static constexpr float TEXT_FIXED_SCALE = 0.4f;
    static constexpr const char* CARD_DETAILS_POPUP = "ui_card_details_popup";
    static constexpr const char* CARD_SPINES_PREFAB = "Prefabs/CardSpines";
    static constexpr const char* TEMPLATE_PATH = "UI/Cards/ui_card_widget";

    struct TaggableObject {
        Engine::Ref<Engine::SceneObject> obj;
        std::string formatString;   // "{team}" and "{cardID}" are filled in
    };

    // ---- references set in the template ----
    Engine::Ref<Engine::UI::Image> cardImage;
    Engine::Ref<Engine::UI::Image> cardBorder;
    Engine::Ref<Engine::UI::Text> catName;
    Engine::Ref<Engine::UI::CanvasGroup> cardBack;
    Engine::Ref<Engine::UI::Text> attackReadout, healthReadout, durationReadout;
    Engine::Ref<Engine::SceneObject> smallDelayObject, inPlayDelayObject;
    Engine::Ref<Engine::UI::Text> inPlayDelayText;
    Engine::Ref<Engine::SceneObject> inspireObject;
    std::vector<Engine::Ref<SkillWidget>> cardSkillWidgets;
    std::vector<Engine::Ref<TeamSkillWidget>> teamSkillWidgets;
    Engine::Ref<Engine::Animator> teamSkillAnimator;
    Engine::Ref<UpgradeLevels> commonRarity, rareRarity, epicRarity, legendaryRarity;
    Engine::Ref<Engine::SceneObject> hologramContainer;
    Engine::Ref<Engine::UI::RawImage> hologramColorRamp;
    Engine::Color epicMaskColor{0.72f, 0.45f, 1.0f, 0.16f};
    Engine::Color legendaryMaskColor{1.0f, 0.82f, 0.35f, 0.2f};
    std::shared_ptr<Engine::Prototype> legendaryParticlePrefab;
    Engine::Ref<Engine::Transform> particleContainer;
    Engine::Color increaseColor{0.42f, 1.0f, 0.36f, 1.0f};
    Engine::Color decreaseColor{1.0f, 0.33f, 0.3f, 1.0f};
    Engine::Color attackModifierColor{1.0f, 0.85f, 0.3f, 1.0f};
    Engine::Color healthModifierColor{0.45f, 0.85f, 1.0f, 1.0f};
    Engine::Ref<Engine::SceneObject> shieldRoot;
    Engine::Ref<Engine::RectTransform> statusRack;
    std::vector<TaggableObject> taggableObjects;
    std::shared_ptr<Engine::Sprite> whiteSprite;

    // ---- state ----
    std::shared_ptr<CardInstance> instance() const { return m_instance; }
    CardMode cardMode() const { return m_cardMode; }
    int CardNumber() const { return m_cardNumber; }
    void SetCardNumber(int number) { m_cardNumber = number; }
    int ArenaIndex = 0;
    PlayerTeam team() const { return m_team; }
    bool isCardImageLoaded() const { return m_isCardImageLoaded; }
    bool canLoadCardImage() const { return m_canLoadCardImage; }
    void setCanLoadCardImage(bool canLoad);            // true while bound requests missing art at once
    bool useLowQualityCardImage = false;
    const Hexling::Core::Guid& initializationGUID() const { return m_initializationGUID; }
    std::shared_ptr<Engine::Sprite> placeholderSprite;
    bool HasExploded = false;
    bool AttackAnimationRunning = false;
    std::vector<Zeph::StatusIcon*> mStatusIcons;
    float currentUVPos = 0.0f;
    float UVSpeed = 0.0f;
    Engine::Ref<Engine::SceneObject> legendaryParticleInstance;
    PressCallback onInitFinished;                      // called once at the end of Initialize, then emptied
    PressCallback onCardDied;
    bool cardCanRotate = true;

    // ---- binding and refresh ----
    // Binds a card; T is the pointer behaviour: ClickPointerBehaviour,
    // ClickAndDragPointerBehaviour or NullPointerBehaviour.
    template <class T>
    void Initialize(std::shared_ptr<CardInstance> cardInstance, AnimationMode animationMode, CardMode cardMode,
                    Engine::Vector2 dragContentLocalPos, bool useRectMask2D, bool useLowQualityCardImage);
    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
    void Refresh();
    void LoadCardImageIfMissing();
    void HighlightDifferencesBetweenOtherCard(const CardInstance* originalCard);
    void ResetMoveableCard(Engine::Vector2 dragContentLocalPos, bool setLocalPos);
    static Engine::Color GetNumberColour(int currentValue, int maxValue, Engine::Color lowCol, Engine::Color hiCol);

    // ---- readers ----
    Engine::SkeletonAnimation* SkelAnim() const { return mSkelAnim.Get(); }
    Engine::Transform* AnimBone() const { return mAnimBone.Get(); }
    Engine::UI::Text* HealthText() const { return healthReadout.Get(); }
    Engine::UI::Text* AttackText() const { return attackReadout.Get(); }
    std::vector<SkillWidget*> skillWidgets() const;
    SkillWidget* skillWidgetAt(int index) const;   // the skill slot's widget, none out of range
    int summoningSickness() const { return m_instance ? m_instance->summoningSickness() : 0; }
    bool IsAlive() const { return m_instance && m_instance->health() > 0; }
    std::string CardID() const { return m_instance && m_instance->data() ? m_instance->data()->id : std::string(); }
    int GetAttack() const { return m_instance ? m_instance->attack() : 0; }
    SkillWidget* FindSkillWidget(Skills skillID, int uniqueIndex) const;
    SkillWidget* FindSkillWidget(int skillIndex) const;
    std::string DebugString() const;

    // ---- input and details ----
    void ResetDefaultPressEvents();
    void RemoveAllPressEvents() override;
    void OpenCardDetails();
    void EnableCardUI();
    void DisableCardUI();

    // ---- battle-field operations ----
    void SetTeam(PlayerTeam side) { m_team = side; }
    void SetupCardSkillTags(PlayerTeam side);
    void SetupTeamSkillTags(PlayerTeam side);
    void UseBigDelayObject();
    void RemoveShade();
    void ShowInspire(bool isInspired);
    void EnableTeamSkillAnimator(bool enabled);

    // ---- card observer ----
    void OnHealthChanged(CardInstance& card, int previousHealth, int previousTickHealth, DamageType damageType) override;
    void OnAttackChanged(CardInstance& card, int valueLastFrame, int previousValue) override;
    void OnSummoningSicknessChanged(CardInstance& card) override;
    void OnDied(CardInstance& card) override;
    void StopFX(const std::string& fxName, AnimActionID animActionID, bool triggerEndAnims, AnimHint hint,
                const std::string& statusIconName) override;
    void StatusIcon(const std::string& name, int amount, bool enable) override;
    void HasSkill(Skills skill, bool hasSkill) override;
    void SetTeamSkills(CardInstance& card, const std::vector<CardSkill>& teamSkills, bool isPlayersTurn) override;
    void OnSilencedStatusChanged(CardInstance& card, bool isSilenced) override;
    void OnSkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) override;

    // ---- animation layers, effects, numbers (CardUIAnimation.cpp) ----
    struct DelayedAction {
        int id = 0;
        std::function<void()> action;
        float seconds = 0.0f;
        bool finished() const { return seconds <= 0.0f; }
    };
    static void InitializeSpines(Engine::SceneObject& cardGO, std::vector<AnimLayerInfo>& animLayers, const std::string& debugString,
                                 ZephVulmar::SpineTools::EventHandler eventHandler, Engine::Transform*& animBone,
                                 Engine::SkeletonAnimation*& skelAnim);
    static AnimLayerInfo* AllocateAnimLayer(std::vector<AnimLayerInfo>& layers, const std::string& rawAnimName, int priority,
                                            const std::string& debugString, std::optional<std::string>& primaryAnimName);
    AnimLayerInfo* AllocateAnimLayer(const std::string& animName, int priority);
    void PlayOnCardAnim(const std::string& animName, int priority);
    float TriggerAnimAndTrack(const std::string& animName, float animStartTime);
    float PlayPrimaryAnim(float initialDelay, const std::string& animName, float animStartTime, int priority, AnimActionID animActionID);
    float PlayLandingAnim(float moveDuration);
    float PlayUpgradeAnim();
    void HandleAction(AnimActionID actionID);
    void StopAnimAction(AnimActionID animActionID, AnimHint hint);
    float CalcAnimDuration(const std::string& animName) const;
    std::optional<std::vector<float>> CalcTriggerTimes(const std::string& animName, const std::string& triggerName) const;
    std::optional<std::vector<float>> ExtractTriggerTimesFromAnim(const std::string& animName, const std::string& eventName) const;
    void PerformDeadAnim(float fullDeathDuration);
    void PerformActionInSeconds(float seconds, std::function<void()> action);
    void DoAllDelayedActionsNow();
    void SetNumberAnimStyle(const std::string& FXAction);
    void AddOnePushTask(Engine::SceneObject* go);
    void OneFrameOffScreen() { mOneFrameOffScreen = true; }
    void PushHealthNum(int index);
    void PushAttackNum(int index);
    void StopTheNumbers();
    void CardIsExploding() { StopTheNumbers(); }
    float CalcReactionTimeRemaining() const { return mReactionTimeRemaining; }
    static void PerformHapticFeedback(int strength);
    static void HandleSkeletonEvent(const std::string& eventName);   // the haptic and camera-shake table

    const std::vector<AnimLayerInfo>& animLayers() const { return mAnimLayers; }
    const std::string& currentAnimName() const { return mCurrAnimName; }
    float currentAnimTimeRemaining() const { return mCurrAnimTimeRemaining; }
    const std::string& numberStyle() const { return mNumberStyle; }
    std::vector<Engine::Ref<NumberUI>>& healthNumberUIs() { return mHealthNumberUIs; }
    std::vector<Engine::Ref<NumberUI>>& attackNumberUIs() { return mAttackNumberUIs; }
    const std::vector<DelayedAction>& delayedActions() const { return mDelayedActions; }
    ICardShield* shieldAnimator() const;   // the shield visual under the shield root, or none

    void OnEnterPool() override;
    // A pool that makes widgets ahead (the battle's, while its loading screen shows) has their
    // listeners and skeleton layers made then, instead of at the first battle binding.
    void OnPreloaded();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BeginInitialize(bool useLowQualityCardImage);
    bool BindCard(std::shared_ptr<CardInstance> cardInstance, CardMode cardMode);   // false without a card
    void FinishInitialize(AnimationMode animationMode, Engine::Vector2 dragContentLocalPos, bool useRectMask2D, bool bound);
    void ListenOnce();
    void BuildAnimationLayers();   // once per widget object; a pooled widget keeps its layers
    void UpdateLayersAndTimers(float deltaTime);
    void UnbindCard();
    void StopAttackRefresh();
    void MaskArt(bool useRectMask2D);
    void WriteNumber(Engine::UI::Text* text, int value);
    Engine::Routine RefreshAttackLater();

    std::shared_ptr<CardInstance> m_instance;
    CardMode m_cardMode = CardMode::Inactive;
    int m_cardNumber = 0;
    PlayerTeam m_team = PlayerTeam::Invalid;
    bool m_isCardImageLoaded = false;
    bool m_canLoadCardImage = true;
    bool m_listening = false;
    bool m_statusIconsCollected = false;
    Hexling::Core::Guid m_initializationGUID;
    std::shared_ptr<Engine::Sprite> m_defaultBorder;   // the template's frame, for rarities without one
    // The rarities' frames as first looked up: a lookup reads the card sheet's atlas again once
    // nobody holds it, and a pooled widget meets every rarity in a battle.
    std::array<std::shared_ptr<Engine::Sprite>, 6> m_rarityBorders;
    Engine::RoutineHandle m_attackRefresh;

    // Animation side.
    Engine::Ref<Engine::SkeletonAnimation> mSkelAnim;
    Engine::Ref<Engine::Transform> mAnimBone;
    std::vector<AnimLayerInfo> mAnimLayers;
    std::string mCurrAnimName;
    float mCurrAnimTimeRemaining = 0.0f;
    float mReactionTimeRemaining = 0.0f;
    Engine::Ref<Engine::Component> mShieldAnimator;   // an ICardShield
    std::string mNumberStyle = "NumberStyleDefault";
    std::vector<Engine::Ref<NumberUI>> mHealthNumberUIs, mAttackNumberUIs;
    std::vector<DelayedAction> mDelayedActions;
    std::vector<Engine::Ref<Engine::SceneObject>> mClearTweakPushTaskAddedForGO;
    bool mOneFrameOffScreen = false;
    // The team skills the badges show for the bound card (the battle sends them every frame of a
    // turn): the badges are filled again only when the list or its showing changes.
    std::vector<CardSkill> m_shownTeamSkills;
    bool m_teamSkillsShown = false;
    bool m_teamSkillsKnown = false;
};

template <class T>
void CardUI::Initialize(std::shared_ptr<CardInstance> cardInstance, AnimationMode animationMode, CardMode cardMode,
                        Engine::Vector2 dragContentLocalPos, bool useRectMask2D, bool useLowQualityCardImage) {
    BeginInitialize(useLowQualityCardImage);
    const bool bound = BindCard(std::move(cardInstance), cardMode);
    if (bound) {
        SetPointerBehaviour<T>();
        ResetDefaultPressEvents();
    }
    FinishInitialize(animationMode, dragContentLocalPos, useRectMask2D, bound);
}

}  // namespace Zeph

// The pool of card widgets: screens pop widgets and push them back.
class CardPool : public PrefabPool<CardPool, Zeph::CardUI> {};
