// CardUI: binding, refresh and the card's own readouts. The animation side (layers, primary
// animations, shields, death, delayed actions, numbers, haptics) is in CardUIAnimation.cpp.
//
//   1. The upgrade panel
//   2. Waking, binding and initialising
//   3. Refresh, colours and the difference highlight
//   4. Art
//   5. Input, details and the battle field's operations
//   6. Observer callbacks
//   7. Per frame, the pool and destruction

#include "cards/ui/CardUI.h"

#include <algorithm>
#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ui/CardKitText.h"
#include "cards/ui/FannableCard.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonRecord.h"
#include "engine/frame/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Mask.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/tween/GOTweaker.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using CardKitText::N0;

namespace {

// Binds a card widget to a CardInstance, draws the card and follows its changes as an observer. An
// initialisation runs through BeginInitialize, which resets the state of the previous use,
// BindCard, which registers the observer and refreshes, and FinishInitialize, which attaches
// listeners, loads art and reports completion. After that the observer callbacks update single
// readouts, while Update moves the art and the hologram. OnEnterPool strips the widget for its
// next use. Work that finishes later holds the widget by Ref, and art is also checked against the
// GUID of the initialisation that asked for it.
void SetActive(Engine::SceneObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void SetActive(Engine::Component* component, bool active) {
    if (component) SetActive(component->sceneObject(), active);
}

// Falls back to the number when the enum value has no JSON name, so a tag built from it is never
// empty.
std::string EnumText(PlayerTeam side) {
    const auto name = Hexling::Core::Json::EnumName(side);
    return name ? std::string(*name) : std::to_string(static_cast<int>(side));
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, or the search would match at every step.
std::string Replace(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// Tells a missing entry from a real 0: present is false when the level lies outside the table or
// its entry has no value, and the returned 0 then means nothing.
int DefinitionValue(const std::vector<NullableInt>& table, int level, bool& present) {
    present = level >= 0 && level < static_cast<int>(table.size()) && table[static_cast<std::size_t>(level)].hasValue;
    return present ? table[static_cast<std::size_t>(level)].value : 0;
}

}  // namespace

// ---- 1. the upgrade panel ------------------------------------------------------------------

void UpgradeLevels::Setup(const CardInstance& instance) {
    const auto& definition = instance.data();
    if (!definition) return;
    if (auto* icon = teamIcon.Get()) {
        const auto catalogue = CharacterManager::Get();
        // Strays have no team icon, so the catalogue is not asked for them and the icon is hidden.
        // If the team is found but its sprite fails to load, the icon stays visible with the
        // sprite it had.
        const auto* team = catalogue && definition->team != CardTeam::Strays ? catalogue->GetTeamData(definition->team) : nullptr;
        if (team) {
            if (auto sprite = Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(team->teamIconPathLowQuality)) icon->setSprite(sprite);
            SetActive(icon, true);
        } else {
            SetActive(icon, false);
        }
    }
    // Pips count from level 0, so an upgrade level of 0 fills one pip and a level of 2 fills
    // three.
    for (std::size_t i = 0; i < upgradePoints.size(); ++i)
        if (auto* pip = upgradePoints[i].Get()) pip->setSprite(static_cast<int>(i) <= instance.upgradeLevel ? upgradeFilled : upgradeEmpty);
    SetActive(fuseBase.Get(), definition->fusionLevel >= 2);
    // Each fusion level above the first shows two more points: level 1 gives 0, level 2 gives 2
    // and level 3 gives 4. The base appears from level 2, together with the first points.
    const int shown = definition->fusionLevel * 2 - 2;
    for (std::size_t i = 0; i < fusePoints.size(); ++i) SetActive(fusePoints[i].Get(), static_cast<int>(i) < shown);
}

// ---- 2. waking, binding and initialising ---------------------------------------------------

void CardUI::Awake() {
    AbstractRewardCardUI::Awake();
    // The template's own sprites are taken here, before any card replaces them. They serve later
    // as the fallback for art that does not arrive and for rarities without a frame.
    if (auto* art = cardImage.Get()) placeholderSprite = art->sprite();
    if (auto* border = cardBorder.Get()) m_defaultBorder = border->sprite();
    if (auto* shield = shieldRoot.Get())
        for (auto* component : shield->GetComponentsInChildren<Engine::Component>(Engine::FindInactive::Include))
            if (dynamic_cast<ICardShield*>(component)) {
                mShieldAnimator = component;
                break;
            }
}

ICardShield* CardUI::shieldAnimator() const { return dynamic_cast<ICardShield*>(mShieldAnimator.Get()); }

// Clears what the previous card left behind before a new one is bound. The new GUID makes art
// requested by an earlier initialisation count as stale when it arrives, and the forgotten team
// skills force the next SetTeamSkills to fill its widgets.
void CardUI::BeginInitialize(bool lowQuality) {
    SetSaturation(true);
    useLowQualityCardImage = lowQuality;
    m_initializationGUID = Hexling::Core::Guid::NewGuid();
    m_rewardInitializedWith = Hexling::Core::VuReward();
    m_isCardImageLoaded = false;
    m_teamSkillsKnown = false;
    // The icons belong to the widget, not to the card, so they are collected and hidden once; a
    // second pass would put each of them in the list twice.
    if (!m_statusIconsCollected) {
        m_statusIconsCollected = true;
        if (auto* rack = statusRack.Get())
            for (const auto& child : rack->sceneObject()->children())
                if (auto* icon = child->GetComponent<Zeph::StatusIcon>()) {
                    mStatusIcons.push_back(icon);
                    child->SetActive(false);
                }
    }
    // The card back covers the art until LoadCardImageIfMissing has its answer and sets this to 0.
    if (auto* back = cardBack.Get()) back->alpha = 1.0f;
}

// Returns false without touching the present binding when there is no card; FinishInitialize must
// then be told so, and hides the visuals.
bool CardUI::BindCard(std::shared_ptr<CardInstance> cardInstance, CardMode mode) {
    if (!cardInstance) {
        VuLogger::LogError("The CardUI does not have a CardInstance");
        return false;
    }
    HasExploded = false;
    // The old instance has to be left before m_instance is overwritten, or it would go on calling
    // this widget with another card's changes.
    if (m_instance) m_instance->RemoveCardObserver(this);   // a widget bound again without the pool in between
    m_instance = std::move(cardInstance);
    m_instance->RegisterCardObserver(this);
    m_cardMode = mode;
    // FinishInitialize hides this child when it has no card, so a successful binding shows it
    // again.
    if (auto* content = m_draggableContent.Get())
        if (auto* visuals = content->sceneObject()->GetChild(0)) SetActive(visuals, true);
    Refresh();
    // Refresh colours only the readouts with a combat modifier. Comparing with no card sets the
    // others back to white, which clears the tint left by an earlier card or animation.
    HighlightDifferencesBetweenOtherCard(nullptr);
    return true;
}

// Runs after BindCard with its result in bound. The order matters: the listeners, layers and art
// request come before the completion callbacks, and the visuals are hidden before them when there
// is no card.
void CardUI::FinishInitialize(AnimationMode animationMode, Engine::Vector2 dragContentLocalPos, bool useRectMask2D, bool bound) {
    if (bound) {
        ListenOnce();
        if (animationMode == AnimationMode::SpineAnims) BuildAnimationLayers();
        ResetMoveableCard(dragContentLocalPos, false);
        if (m_canLoadCardImage) LoadCardImageIfMissing();
    } else {
        // Without a card the widget shows nothing.
        ResetMoveableCard(dragContentLocalPos, true);
        if (auto* content = m_draggableContent.Get())
            if (auto* visuals = content->sceneObject()->GetChild(0)) SetActive(visuals, false);
    }
    // Callers that count completions hear of every initialisation, with a card or without.
    if (!onInitFinished.empty()) {
        // The list is moved out and cleared before the call, so each handler runs once and
        // handlers added during the call wait for the next initialisation. An exception is logged,
        // and the remaining steps still run.
        auto finished = std::move(onInitFinished);
        onInitFinished.Clear();
        try {
            finished();
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    if (bound) {
        if (auto* tags = CardUiSeams::lookupTags().get()) {
            for (const auto& taggable : taggableObjects) {
                auto* object = taggable.obj.Get();
                if (!object || taggable.formatString.empty()) continue;
                // Both placeholders are filled from the bound card: the side's JSON name and the
                // card's ID. Entries without an object or a format are skipped.
                tags->AddTag(*object, Replace(Replace(taggable.formatString, "{team}", EnumText(m_instance->team())), "{cardID}", CardID()));
            }
        }
    }
    if (auto* skeleton = sceneObject()->GetComponentInChildren<Engine::SkeletonAnimation>()) {
        mSkelAnim = skeleton;
        // The skeleton stays disabled until an animation needs it, unless an attack is already
        // running on it.
        if (!AttackAnimationRunning) skeleton->SetEnabled(false);
    }
    MaskArt(useRectMask2D);
}

// Prepares a widget before it has a card, so the listeners and layers exist already when one is
// bound. ListenOnce does nothing the second time.
void CardUI::OnPreloaded() {
    ListenOnce();
    BuildAnimationLayers();
}

void CardUI::BuildAnimationLayers() {
    Engine::Transform* bone = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;
    const Engine::Ref<CardUI> self(this);
    // The card's description only names a failure to build; a widget that has its layers keeps them.
    static const std::string kBuilt;
    // InitializeSpines reports the bone and skeleton through the last two arguments. They stay
    // null when it has nothing to report, and the members then keep what they had.
    InitializeSpines(*sceneObject(), mAnimLayers, mAnimLayers.empty() ? DebugString() : kBuilt,
                     [self](Engine::TrackEntry&, const Engine::SkeletonEvent& event) {
                         if (self && event.data) HandleSkeletonEvent(event.data->name);
                     },
                     bone, skeleton);
    if (bone) mAnimBone = bone;
    if (skeleton) mSkelAnim = skeleton;
}

// Switches the art's holder between rectangular clipping and a graphic mask, and leaves only one
// of the two. Calling it again with the same choice changes nothing.
void CardUI::MaskArt(bool useRectMask2D) {
    auto* art = cardImage.Get();
    auto* holder = art ? art->sceneObject()->parent() : nullptr;
    if (!holder) return;
    if (useRectMask2D) {
        if (auto* mask = holder->GetComponent<Engine::UI::Mask>()) {
            // Destroyed immediately, so that the holder no longer carries the old mask when the
            // new one is added; an ordinary Destroy waits until the end of the frame.
            Engine::Object::DestroyImmediate(mask);
            if (auto* image = holder->GetComponent<Engine::UI::Image>()) Engine::Object::DestroyImmediate(image);
        }
        if (!holder->GetComponent<Engine::UI::RectMask2D>()) holder->AddComponent<Engine::UI::RectMask2D>();
    } else {
        // The image comes before the mask because a Mask takes its shape from a graphic on the
        // same object. It takes no raycasts, so it does not swallow touches meant for the card.
        if (!holder->GetComponent<Engine::UI::Image>()) {
            auto* image = holder->AddComponent<Engine::UI::Image>();
            image->setSprite(whiteSprite);
            image->raycastTarget = false;
        }
        if (auto* clip = holder->GetComponent<Engine::UI::RectMask2D>()) Engine::Object::DestroyImmediate(clip);
        if (!holder->GetComponent<Engine::UI::Mask>()) holder->AddComponent<Engine::UI::Mask>()->showMaskGraphic = false;
    }
}

// The flag keeps a reused widget from registering again at each binding, which would run every
// handler several times per event. The handlers therefore read m_instance when they run, not when
// they are registered.
void CardUI::ListenOnce() {
    if (m_listening) return;
    m_listening = true;
    VuEvents::RegisterEventListener(EVENT_DISABLE_CARD_UI_ALL, *this, [this] { DisableCardUI(); });
    VuEvents::RegisterEventListener(EVENT_ENABLE_CARD_UI_ALL, *this, [this] { EnableCardUI(); });
    VuEvents::RegisterEventListener(EVENT_ENABLE_CARD_UI_BY_ID, *this, [this](EventParamsInfo info) {
        if (m_instance && info.GetParameter<std::string>(PARAM_ID, std::string()) == CardID()) EnableCardUI();
    });
    VuEvents::RegisterEventListener(EVENT_ENABLE_CARD_UI_BY_TEAM, *this, [this](EventParamsInfo info) {
        if (!m_instance || !m_instance->data()) return;
        const auto name = Hexling::Core::Json::EnumName(m_instance->data()->team);
        if (name && info.GetParameter<std::string>(PARAM_TEAM, std::string()) == *name) EnableCardUI();
    });
    VuEvents::RegisterEventListener("cardUpgraded", *this, [this](EventParamsInfo info) {
        const auto* value = info.Get("cardInstance");
        const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
        // Compares the pointer, so only the widget bound to this very instance refreshes; another
        // instance of the same kind of card does not count.
        if (card && *card && *card == m_instance) Refresh();
    });
}

// Shows a reward as a preview card, with the reward's quantity as its upgrade level. An unknown
// card or an impossible level is logged and leads to an initialisation without a card, so the
// callback still comes.
void CardUI::InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) {
    auto catalogue = CharacterManager::Get();
    const auto definition = catalogue ? catalogue->GetCardData(reward.Item) : nullptr;
    const double quantity = reward.Quantity();
    std::shared_ptr<CardInstance> card;
    if (!definition) {
        VuLogger::LogError("Character", "[CardUI] The reward names the unknown card \"" + reward.Item + "\"; no card is shown");
    } else if (!std::isfinite(quantity) || quantity < 0 || quantity > definition->maxUpgradeLevel()) {
        VuLogger::LogError("Character", "[CardUI] The reward of the card \"" + reward.Item + "\" has the upgrade level \"" + reward.Value +
                                            "\", which the card does not have; no card is shown");
    } else {
        card = std::make_shared<CardInstance>(definition, PlayerTeam::HomeTeam, static_cast<int>(quantity));
    }
    const Engine::Ref<CardUI> self(this);
    // BeginInitialize empties m_rewardInitializedWith, so the reward is stored only when the
    // initialisation finishes, just before the caller hears of it.
    onInitFinished += [self, reward, callback] {
        auto* widget = self.Get();
        if (!widget) return;
        widget->m_rewardInitializedWith = reward;
        if (callback) callback(*widget);
    };
    Initialize<ClickPointerBehaviour>(std::move(card), AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, true);
}

// ---- 3. refresh, colours and the difference highlight ---------------------------------------

void CardUI::WriteNumber(Engine::UI::Text* text, int value) {
    if (text) text->setText(N0(value));
}

Engine::Color CardUI::GetNumberColour(int currentValue, int maxValue, Engine::Color lowCol, Engine::Color hiCol) {
    if (currentValue < maxValue) return lowCol;
    if (currentValue > maxValue) return hiCol;
    return Engine::Color::white();
}

// Rewrites everything that follows from the bound card and can be called again at any time, for
// instance after an upgrade. It does nothing without a card or definition.
void CardUI::Refresh() {
    if (!m_instance || !m_instance->data()) return;
    const auto& card = *m_instance;
    const auto& definition = *card.data();
    for (std::size_t i = 0; i < cardSkillWidgets.size(); ++i) {
        auto* widget = cardSkillWidgets[i].Get();
        if (!widget) continue;
        const auto skill = card.GetCardSkill(static_cast<int>(i));
        // A skill with intensity 0 means an empty place, and its widget is hidden without being
        // initialised.
        SetActive(widget, skill.skillIntesity != 0);
        if (skill.skillIntesity != 0) widget->Initialize(skill, false);
    }
    if (auto* attack = attackReadout.Get()) {
        WriteNumber(attack, card.attack());
        if (m_cardMode == CardMode::Combat && card.HasAttackModifier()) attack->setColor(attackModifierColor);
    }
    if (auto* health = healthReadout.Get()) {
        WriteNumber(health, card.health());
        if (m_cardMode == CardMode::Combat && card.HasHealthModifier()) health->setColor(healthModifierColor);
    }
    // A preview shows the definition's values for its upgrade level instead of the instance's live
    // ones. A level without a table entry leaves the number written above.
    if (m_cardMode == CardMode::PreviewCard && sceneObject()->activeInHierarchy() && NumberPool::Exists()) {
        bool present = false;
        const int health = DefinitionValue(definition.health, card.upgradeLevel, present);
        if (present) WriteNumber(healthReadout.Get(), health);
        const int attack = DefinitionValue(definition.attack, card.upgradeLevel, present);
        if (present) WriteNumber(attackReadout.Get(), attack);
    }
    if (auto* duration = durationReadout.Get()) {
        WriteNumber(duration, card.baseSummoningSickness());
        // A card that needs no turns to come into play has no delay to show. The object is not
        // switched on again here; OnEnterPool does that.
        if (card.baseSummoningSickness() < 1) SetActive(smallDelayObject.Get(), false);
    }
    if (auto* turns = inPlayDelayText.Get()) WriteNumber(turns, summoningSickness());
    if (auto* name = catName.Get()) name->setText(CardKitText::Translate(definition.nameLocalizationKey));

    const Rarity rarity = definition.rarity;
    const std::pair<UpgradeLevels*, Rarity> panels[] = {{commonRarity.Get(), Rarity::common}, {rareRarity.Get(), Rarity::rare},
                                                       {epicRarity.Get(), Rarity::epic}, {legendaryRarity.Get(), Rarity::legendary}};
    // All four panels are set on each refresh, so a widget that showed an epic card before does
    // not keep that panel beside the new one.
    for (const auto& [panel, own] : panels) SetActive(panel, rarity == own);
    if (rarity != Rarity::legendary && legendaryParticleInstance) {
        Engine::Object::Destroy(legendaryParticleInstance.Get());
        legendaryParticleInstance = {};
    }
    auto* ramp = hologramColorRamp.Get();
    switch (rarity) {
    case Rarity::common:
    case Rarity::rare:
        if (auto* panel = (rarity == Rarity::common ? commonRarity : rareRarity).Get()) panel->Setup(card);
        SetActive(hologramContainer.Get(), false);
        break;
    case Rarity::epic:
    case Rarity::legendary:
        if (auto* panel = (rarity == Rarity::epic ? epicRarity : legendaryRarity).Get()) panel->Setup(card);
        SetActive(hologramContainer.Get(), true);
        if (ramp) ramp->setColor(rarity == Rarity::epic ? epicMaskColor : legendaryMaskColor);
        UVSpeed = 0.25f;
        if (rarity == Rarity::legendary) {
            // The particles are created for the first legendary card and reused by later
            // refreshes. They are destroyed when the widget shows another rarity or enters the
            // pool.
            if (!legendaryParticleInstance && legendaryParticlePrefab)
                if (auto* container = particleContainer.Get()) legendaryParticleInstance = legendaryParticlePrefab->Instantiate(container->sceneObject());
            SetActive(legendaryParticleInstance.Get(), true);
        }
        break;
    default: break;
    }
    if (auto* border = cardBorder.Get()) {
        // Frames are cached by the rarity's number, so later refreshes need no load. A rarity
        // outside the array is still loaded but not cached.
        const auto slot = static_cast<std::size_t>(rarity);
        std::shared_ptr<Engine::Sprite> frame = slot < m_rarityBorders.size() ? m_rarityBorders[slot] : nullptr;
        if (!frame) {
            // A frame missing now is looked for again at the next binding.
            const auto catalogue = CharacterManager::Get();
            frame = catalogue ? catalogue->LoadCardBorder(rarity) : nullptr;
            if (frame && slot < m_rarityBorders.size()) m_rarityBorders[slot] = frame;
        }
        // Rarities without a frame of their own keep the template's plain one.
        border->setSprite(frame ? frame : m_defaultBorder);
    }
}

// Tints attack and health by comparison with another card and marks better skills. Without another
// card it only restores the neutral colours: the modifier colour in combat if there is one,
// otherwise white.
void CardUI::HighlightDifferencesBetweenOtherCard(const CardInstance* originalCard) {
    const bool preview = m_cardMode == CardMode::PreviewCard;
    const bool combat = m_cardMode == CardMode::Combat;
    const auto* mine = m_instance.get();
    auto neutralAttack = [&] { return combat && mine && mine->HasAttackModifier() ? attackModifierColor : Engine::Color::white(); };
    auto neutralHealth = [&] { return combat && mine && mine->HasHealthModifier() ? healthModifierColor : Engine::Color::white(); };
    if (auto* attack = attackReadout.Get()) {
        Engine::Color colour = neutralAttack();
        if (originalCard && mine && originalCard->attack() != mine->attack() && originalCard->data()) {
            bool present = false;
            // The live values decide whether there is a difference at all; the colour then
            // compares the other card's table value with this card's live value. With 3 there and
            // 5 here the number turns green. With 5 there and 3 here it turns red, except in a
            // preview, where it stays neutral.
            const int other = DefinitionValue(originalCard->data()->attack, originalCard->upgradeLevel, present);
            if (present && other < mine->attack()) colour = SkillWidget::PREVIEW_GREEN;
            else if (!preview) colour = Engine::Color::red();
        }
        attack->setColor(colour);
    }
    if (auto* health = healthReadout.Get()) {
        Engine::Color colour = neutralHealth();
        if (originalCard && mine && originalCard->health() != mine->health() && originalCard->data()) {
            bool present = false;
            const int other = DefinitionValue(originalCard->data()->health, originalCard->upgradeLevel, present);
            if (present && other < mine->health()) colour = SkillWidget::PREVIEW_GREEN;
            else if (!preview) colour = Engine::Color::red();
        }
        health->setColor(colour);
    }
    if (!originalCard || !mine) return;
    for (std::size_t i = 0; i < cardSkillWidgets.size(); ++i) {
        auto* widget = cardSkillWidgets[i].Get();
        if (!widget) continue;
        const auto s = mine->GetCardSkill(static_cast<int>(i));
        const auto o = originalCard->GetCardSkill(static_cast<int>(i));
        // Intensity is looked at first, and only for a skill without cooldown. For example, equal
        // intensities with a cooldown of 2 here and 3 there go to BetterCooldown(2, 3).
        if (s.coolDown == 0 && s.skillIntesity >= o.skillIntesity) widget->BetterIntensitySkill(s.skillIntesity, o.skillIntesity);
        else if ((o.coolDown > 0 && o.coolDown >= s.coolDown) || (o.coolDown <= 0 && s.coolDown > 0)) widget->BetterCooldown(s.coolDown, o.coolDown);
    }
}

void CardUI::ResetMoveableCard(Engine::Vector2 dragContentLocalPos, bool setLocalPos) {
    static Engine::Vector2 restingPosition;   // class-wide: the draggable content's resting place
    auto* content = m_draggableContent.Get();
    if (!content) return;
    // The first content seen supplies the resting place for all widgets, so it should not have
    // been dragged yet. (0, 0) stands for not known, and is therefore read again on the next call.
    if (restingPosition == Engine::Vector2::zero()) restingPosition = {content->localPosition.x, content->localPosition.y};
    if (setLocalPos) {
        // A target of (0, 0) likewise means the resting place, not the origin.
        const auto target = dragContentLocalPos == Engine::Vector2::zero() ? restingPosition : dragContentLocalPos;
        if (content->localPosition.x != target.x || content->localPosition.y != target.y) {
            content->localPosition = {target.x, target.y, content->localPosition.z};
            VuLogger::Debug("Card " + DebugString() + " local pos set to " + std::to_string(target.x) + "," + std::to_string(target.y) +
                            " on frame " + std::to_string(Engine::Time::frameCount()));
        }
    }
    // Rotation, scale and the four edge offsets are reset even when setLocalPos is false, so a
    // content left tilted or enlarged by an animation fills its slot again.
    content->localRotationZ = 0.0f;
    content->localScale = Engine::Vector3::one();
    Pemble::Unity::VuRectTransformTools::SetRectLeft(content, 0);
    Pemble::Unity::VuRectTransformTools::SetRectRight(content, 0);
    Pemble::Unity::VuRectTransformTools::SetRectTop(content, 0);
    Pemble::Unity::VuRectTransformTools::SetRectBottom(content, 0);
}

// ---- 4. art ------------------------------------------------------------------------------

void CardUI::setCanLoadCardImage(bool canLoad) {
    m_canLoadCardImage = canLoad;
    if (canLoad && m_instance) LoadCardImageIfMissing();
}

void CardUI::LoadCardImageIfMissing() {
    if (m_isCardImageLoaded || !m_instance || !m_instance->data()) return;
    auto catalogue = CharacterManager::Get();
    if (!catalogue) return;
    const auto guid = m_initializationGUID;
    const Engine::Ref<CardUI> self(this);
    auto arrived = [self, guid](std::shared_ptr<Engine::Sprite> sprite) {
        auto* widget = self.Get();
        // By the time the art arrives the widget may be destroyed or initialised for another card.
        // Without the GUID check the late sprite would replace the new card's art.
        if (!widget || widget->m_initializationGUID != guid) return;
        if (auto* art = widget->cardImage.Get()) {
            if (sprite) art->setSprite(std::move(sprite));
            else if (widget->placeholderSprite) art->setSprite(widget->placeholderSprite);
        }
        if (auto* back = widget->cardBack.Get()) back->alpha = 0.0f;
        // Set even when no sprite came and the placeholder is shown, so a failed load is not
        // repeated until the widget is initialised again or unbound.
        widget->m_isCardImageLoaded = true;
        VuLogger::Debug("Loaded card image " + widget->CardID());
    };
    if (useLowQualityCardImage) catalogue->LoadCardPreviewImage(*m_instance->data(), std::move(arrived));
    else catalogue->LoadCardImage(*m_instance->data(), std::move(arrived));
}

// ---- 5. input, details and the battle field's operations -----------------------------------

SkillWidget* CardUI::skillWidgetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cardSkillWidgets.size())) return nullptr;
    return cardSkillWidgets[static_cast<std::size_t>(index)].Get();
}

// Places without a widget stay in the list as null, so that an index here matches the skill's
// index on the card.
std::vector<SkillWidget*> CardUI::skillWidgets() const {
    std::vector<SkillWidget*> widgets;
    for (const auto& ref : cardSkillWidgets) widgets.push_back(ref.Get());
    return widgets;
}

SkillWidget* CardUI::FindSkillWidget(Skills skillID, int uniqueIndex) const {
    int seen = 0;
    for (const auto& ref : cardSkillWidgets) {
        auto* widget = ref.Get();
        if (!widget || widget->CardSkill().skillID != skillID) continue;
        // A negative uniqueIndex takes the first match. Otherwise it counts only widgets with this
        // skill, from 0, so 1 finds the second widget showing the same skill.
        if (uniqueIndex < 0 || seen == uniqueIndex) return widget;
        ++seen;
    }
    return nullptr;
}

SkillWidget* CardUI::FindSkillWidget(int skillIndex) const {
    if (skillIndex < 0 || skillIndex >= static_cast<int>(cardSkillWidgets.size())) return nullptr;
    return cardSkillWidgets[static_cast<std::size_t>(skillIndex)].Get();
}

std::string CardUI::DebugString() const {
    const std::string name = m_instance && m_instance->data() ? CardKitText::Translate(m_instance->data()->nameLocalizationKey) : std::string();
    return name + "(id=" + CardID() + ", guid=" + (m_instance ? m_instance->shortGUID().ToString() : std::string()) +
           ", pos=" + std::to_string(ArenaIndex) + ")";
}

void CardUI::ResetDefaultPressEvents() {
    // This also clears onCardDied through the override below, so a death handler has to be added
    // after this call.
    RemoveAllPressEvents();
    const Engine::Ref<CardUI> self(this);
    auto open = [self] {
        if (auto* widget = self.Get()) widget->OpenCardDetails();
    };
    m_onShortClick += open;
    m_onLongClick += open;
    m_onHardPress += open;
}

void CardUI::RemoveAllPressEvents() {
    AbstractRewardCardUI::RemoveAllPressEvents();
    onCardDied.Clear();
}

void CardUI::OpenCardDetails() {
    const auto profile = PlayerInfo::Get();
    // Without a profile nothing is locked and the details open.
    if (profile && !profile->IsContentUnlocked("CardDetails", true)) {
        VuLogger::LogWarning("Unable to show card details because that content has not been unlocked");
        return;
    }
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager || !m_instance) return;
    EventParamsInfo arguments;
    arguments.Set("cardInstance", m_instance);
    // Only a card shown in the Inactive mode, outside combat and previews, is offered for
    // upgrading.
    arguments.Set("isUpgradable", m_cardMode == CardMode::Inactive);
    manager->Spawn(CARD_DETAILS_POPUP, arguments);
}

void CardUI::EnableCardUI() {
    if (auto* behaviour = m_pointerBehaviour.Get()) behaviour->Enable(true);
}

void CardUI::DisableCardUI() {
    if (auto* behaviour = m_pointerBehaviour.Get()) behaviour->Enable(false);
}

namespace {
// Tags every widget of the list that exists and is itself active.
template <class W>
void TagActive(const std::vector<Engine::Ref<W>>& widgets, const std::string& tag) {
    auto* tags = CardUiSeams::lookupTags().get();
    if (!tags) return;
    for (const auto& ref : widgets)
        if (auto* widget = ref.Get(); widget && widget->sceneObject()->activeSelf()) tags->AddTag(*widget->sceneObject(), tag);
}
}  // namespace

// The tag is the side's name followed by "CardSkill". Only active widgets receive it, so this
// belongs after Refresh, which decides which of them are shown.
void CardUI::SetupCardSkillTags(PlayerTeam side) { TagActive(cardSkillWidgets, EnumText(side) + "CardSkill"); }

void CardUI::SetupTeamSkillTags(PlayerTeam side) { TagActive(teamSkillWidgets, EnumText(side) + "TeamSkill"); }

void CardUI::UseBigDelayObject() {
    SetActive(inPlayDelayObject.Get(), summoningSickness() > 0);
    SetActive(smallDelayObject.Get(), false);
}

void CardUI::RemoveShade() { SetActive(inPlayDelayObject.Get(), false); }

void CardUI::ShowInspire(bool isInspired) { SetActive(inspireObject.Get(), isInspired); }

void CardUI::EnableTeamSkillAnimator(bool enabled) {
    auto* animator = teamSkillAnimator.Get();
    if (!animator) return;
    if (enabled) {
        // A trigger stays set until a transition uses it. An Idle left over from the last stop
        // would pull the animator out of the pulse right after Play.
        animator->ResetTrigger("Idle");
        animator->Play("TeamSkillPulse", 0.0f);
    } else {
        animator->SetTrigger("Idle");
    }
    animator->SetEnabled(enabled);
}

// ---- 6. observer callbacks ---------------------------------------------------------------

void CardUI::OnHealthChanged(CardInstance& card, int previousHealth, int previousTickHealth, DamageType damageType) {
    (void)previousHealth;
    (void)damageType;
    auto* health = healthReadout.Get();
    if (!health) return;
    const int now = card.health();
    bool animated = false;
    // The number animates only for a visible card in combat, with a number pool, and when the
    // value differs from the one shown. In all other cases it is simply written.
    if (sceneObject()->activeInHierarchy() && NumberPool::Exists() && m_cardMode == CardMode::Combat && now != previousTickHealth) {
        const int maximum = card.maxHealth();
        const Engine::Ref<CardUI> self(this);
        CardReadoutNumbers::Change change{this, health, previousTickHealth, now,
                                          GetNumberColour(previousTickHealth, maximum, decreaseColor, increaseColor),
                                          GetNumberColour(now, maximum, decreaseColor, increaseColor), mNumberStyle, "health",
                                          &mHealthNumberUIs, [self](int slot) {
                                              if (auto* widget = self.Get()) widget->PushHealthNum(slot);
                                          }};
        // Health below 1 counts as a fall even when it rises, for example from -2 to 0, so a dying
        // card never plays the rising animation.
        if (now < previousTickHealth || now < 1) CardReadoutNumbers::PerformNumberDownOnText(change);
        else CardReadoutNumbers::PerformNumberUpOnText(change);
        animated = true;
        // HasExploded keeps further hits on a dead card from starting the death animation again;
        // BindCard clears it for the next card.
        if (now < 1 && !HasExploded && Pemble::Core::VuStaticVariables::exists())
            PerformDeadAnim((*Pemble::Core::VuStaticVariables::instance()).GetFloat("deathDuration"));
    }
    if (!animated) WriteNumber(health, now);
}

void CardUI::OnAttackChanged(CardInstance& card, int valueLastFrame, int previousValue) {
    auto* attack = attackReadout.Get();
    if (!attack) return;
    const int now = card.attack();
    // previousValue decides whether and in which direction to animate, while the animation starts
    // from valueLastFrame, the number on screen. The two can differ when attack changes more than
    // once in a frame.
    if (sceneObject()->activeInHierarchy() && NumberPool::Exists() && m_cardMode == CardMode::Combat && now != previousValue) {
        const int base = card.baseAttack();
        const Engine::Ref<CardUI> self(this);
        CardReadoutNumbers::Change change{this, attack, valueLastFrame, now,
                                          GetNumberColour(valueLastFrame, base, decreaseColor, increaseColor),
                                          GetNumberColour(now, base, decreaseColor, increaseColor), mNumberStyle, "attack",
                                          &mAttackNumberUIs, [self](int slot) {
                                              if (auto* widget = self.Get()) widget->PushAttackNum(slot);
                                          }};
        if (now < previousValue) CardReadoutNumbers::PerformNumberDownOnText(change);
        else CardReadoutNumbers::PerformNumberUpOnText(change);
    } else {
        WriteNumber(attack, now);
    }
    // Each change restarts the wait, so a series of changes ends in one final write.
    StopAttackRefresh();
    m_attackRefresh = StartCoroutine(RefreshAttackLater(), "CardUI.AttackRefresh");
}

void CardUI::StopAttackRefresh() {
    if (m_attackRefresh) StopCoroutine(m_attackRefresh);
    m_attackRefresh = {};
}

Engine::Routine CardUI::RefreshAttackLater() {
    // 1.5 seconds is the length of the longest number animation. The attack is read after the
    // wait, so the readout ends on the current value whatever the animations wrote.
    auto wait = Engine::WaitForSeconds(1.5f);
    co_yield wait;
    if (m_instance) WriteNumber(attackReadout.Get(), m_instance->attack());
}

void CardUI::OnSummoningSicknessChanged(CardInstance& card) {
    // While turns remain, only the numbers change. At 0 the card is ready: the sound plays, the
    // countdown and its shade disappear, and the card's own duration returns.
    if (card.summoningSickness() > 0) {
        WriteNumber(durationReadout.Get(), card.baseSummoningSickness());
        WriteNumber(inPlayDelayText.Get(), card.summoningSickness());
        return;
    }
    static const std::string playOneShot("eventPlayOneShot");
    VuEvents::DispatchEvent(playOneShot, std::string("Card_Finish_Summoning_Sickness"));
    SetActive(durationReadout.Get(), true);
    SetActive(inPlayDelayText.Get(), false);
    SetActive(inPlayDelayObject.Get(), false);
}

void CardUI::OnDied(CardInstance& card) {
    (void)card;
    // Without a death handler the sound and the event are left out as well, not just the call.
    if (onCardDied.empty()) return;
    static const std::string playOneShot("eventPlayOneShot");
    VuEvents::DispatchEvent(playOneShot, std::string("Card_Death"));
    VuEvents::DispatchEvent(EVENT_CARD_DEATH);
    onCardDied();
}

void CardUI::OnSilencedStatusChanged(CardInstance& card, bool isSilenced) {
    (void)card;
    for (const auto& ref : cardSkillWidgets)
        if (auto* widget = ref.Get()) widget->RefreshSilenceStatus(isSilenced);
}

void CardUI::OnSkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) {
    (void)endOfTurn;
    if (m_cardMode == CardMode::PreviewCard) return;
    for (const auto& ref : cardSkillWidgets)
        if (auto* widget = ref.Get(); widget && widget->CardSkill().skillID == skill) widget->RefreshInCombatLabel(cooldown, false, summoningSickness() < 1);
}

void CardUI::SetTeamSkills(CardInstance& card, const std::vector<CardSkill>& teamSkills, bool isPlayersTurn) {
    const bool show = !teamSkills.empty() && isPlayersTurn;
    // Skips the work when nothing visible would change. While the skills are hidden a different
    // list does not matter, because it is compared again once they are shown.
    if (m_teamSkillsKnown && show == m_teamSkillsShown && (!show || teamSkills == m_shownTeamSkills)) return;
    m_teamSkillsKnown = true;
    m_teamSkillsShown = show;
    m_shownTeamSkills = teamSkills;
    const Rarity rarity = card.data() ? card.data()->rarity : Rarity::none;
    for (std::size_t i = 0; i < teamSkillWidgets.size(); ++i) {
        auto* widget = teamSkillWidgets[i].Get();
        if (!widget) continue;
        // Widgets beyond the end of the list are hidden, so a shorter list leaves none of the
        // earlier skills on screen.
        const bool has = show && i < teamSkills.size();
        if (has) widget->Initialize(teamSkills[i], rarity);
        SetActive(widget, has);
    }
}

void CardUI::HasSkill(Skills skill, bool hasSkill) {
    if (skill == Skills::Inspire) SetActive(inspireObject.Get(), hasSkill);
}

void CardUI::StatusIcon(const std::string& name, int amount, bool enable) {
    // The widget keeps its status icons hidden.
    (void)name;
    (void)amount;
    (void)enable;
}

// ---- 7. per frame, the pool and destruction ------------------------------------------------

void CardUI::Update() {
    const float deltaTime = Engine::Time::deltaTime();
    UpdateLayersAndTimers(deltaTime);
    const Rarity rarity = m_instance && m_instance->data() ? m_instance->data()->rarity : Rarity::none;
    if (auto* art = cardImage.Get(); art && (rarity == Rarity::epic || rarity == Rarity::legendary)) {
        // The art leans against the device's tilt (still on a device without a gyroscope).
        const auto gravity = Engine::Input::gravity();
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(art->transform())) {
            // Tilt to the side is limited to 10 units either way: a gravity.x of 0.5 gives -14 and
            // is held at -10. The other axis is only scaled, so 0.5 gives -9.
            const Engine::Vector2 lean{std::clamp(gravity.x * -28.0f, -10.0f, 10.0f), gravity.y * -18.0f};
            // An unchanged lean is not written, which saves a layout rebuild on each frame that
            // the device lies still.
            if (!(rect->anchoredPosition == lean)) {
                rect->anchoredPosition = lean;
                Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*rect);
            }
        }
    }
    if (auto* ramp = hologramColorRamp.Get(); ramp && UVSpeed != 0.0f) {
        currentUVPos += deltaTime * UVSpeed;
        // Keeps the offset from growing without end. At the speed of 0.25 set by Refresh, the
        // scroll starts over about every 20 seconds.
        if (currentUVPos > 5.0f) currentUVPos = 0.0f;
        ramp->uvRect = Engine::Rect{currentUVPos, currentUVPos, 1.0f, 1.0f};
    }
}

void CardUI::LateUpdate() {
    if (!mOneFrameOffScreen) return;
    mOneFrameOffScreen = false;
    // Done in LateUpdate so that it overrides any position set during this frame's Update. The
    // flag is cleared first, so the content is moved away only once per request.
    if (auto* content = m_draggableContent.Get()) content->SetPosition({50000.0f, 0.0f, 0.0f});
}

// Ends everything that could still act for the card. m_instance itself stays set, so delayed
// actions that run here can still read it; OnDestroy drops it afterwards.
void CardUI::UnbindCard() {
    if (m_instance) m_instance->RemoveCardObserver(this);
    m_isCardImageLoaded = false;
    DoAllDelayedActionsNow();
    StopTheNumbers();
    StopAttackRefresh();
}

// Returns the widget to the state in which the next card expects it. What Refresh only ever hides,
// such as the small delay object, has to be shown again here, and vice versa.
void CardUI::OnEnterPool() {
    AbstractRewardCardUI::OnEnterPool();
    if (auto* art = cardImage.Get(); art && placeholderSprite) art->setSprite(placeholderSprite);
    if (legendaryParticleInstance) Engine::Object::Destroy(legendaryParticleInstance.Get());
    legendaryParticleInstance = {};
    UnbindCard();
    m_canLoadCardImage = true;
    if (auto* skeleton = mSkelAnim.Get()) skeleton->SetEnabled(false);
    for (auto& layer : mAnimLayers) {
        // A layer is disabled before it is marked available, so a later animation that claims it
        // starts from a stopped one.
        layer.Enable(false);
        layer.MakeAvailable("FreeAll", false);
    }
    SetActive(inPlayDelayObject.Get(), false);
    SetActive(smallDelayObject.Get(), true);
    SetActive(durationReadout.Get(), true);
    SetActive(inspireObject.Get(), false);
    // A battle card leaves its shield, status icons and death handler behind with its card.
    if (auto* shield = shieldRoot.Get()) {
        // Tweens are cleared before the object is hidden, here and for the skill widgets below, so
        // none of them goes on changing an object that the next card will use.
        GOTweaker::ClearAllTweaks(shield, true);
        shield->SetActive(false);
    }
    CardUIAnimTools::RemoveAllStatusIcons(mStatusIcons, true);
    AttackAnimationRunning = false;
    onInitFinished.Clear();
    onCardDied.Clear();
    DisableCardUI();
    RemoveAllPressEvents();
    auto* tags = CardUiSeams::lookupTags().get();
    for (const auto& ref : cardSkillWidgets)
        if (auto* widget = ref.Get()) {
            GOTweaker::ClearAllTweaks(widget->sceneObject(), true);
            SetActive(widget, false);
            // Tags name the side and the card, so a pooled widget that kept them could be found in
            // place of the one now showing that card.
            if (tags) tags->RemoveTags(*widget->sceneObject());
        }
    for (const auto& ref : teamSkillWidgets)
        if (auto* widget = ref.Get()) {
            GOTweaker::ClearAllTweaks(widget->sceneObject(), true);
            SetActive(widget, false);
            if (tags) tags->RemoveTags(*widget->sceneObject());
        }
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) rect->pivot = {0.0f, 0.0f};
    if (tags) tags->RemoveTags(*sceneObject());
    ResetMoveableCard({}, false);
}

void CardUI::OnDestroy() {
    // Has to come before the instance is released, because the observer is removed through it. The
    // base class is destroyed last, once nothing here needs it.
    UnbindCard();
    onInitFinished.Clear();
    onCardDied.Clear();
    AbstractRewardCardUI::RemoveAllPressEvents();
    m_instance.reset();
    mAnimLayers.clear();
    mDelayedActions.clear();
    AbstractRewardCardUI::OnDestroy();
}

}  // namespace Zeph
