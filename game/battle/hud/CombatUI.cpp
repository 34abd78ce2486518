// The battle HUD.
//   Start          buttons by content lock, the sound toggle, the listeners, the event title
//   Hand           raising and lowering by phase, touch and auto-play
//   Observer       phases, turns, draws, plays, team counts
//   Hand cards     the drawn card's widget, its drag onto the field, the showcase
//   Shake          the panels' wobble when a card lands
//   Controls       the battlefield tap, the forfeit prompt, the sound toggle
#include "battle/hud/CombatUI.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleArt.h"
#include "battle/field/FieldCards.h"
#include "battle/hud/TeamSkillLevelContainer.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "cards/ParagonInstance.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/FannableCard.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/frame/Time.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "frontend/FrontendText.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/tween/GOTweaker.h"
#include "ui/widgets/VuRectTransformTools.h"

ZEPH_REGISTER_COMPONENT(Zeph::CombatUI, "CombatUI", Hexling::Core::Bases<Zeph::ICombatObserver, Zeph::IPlayerObserver>{},
                        Hexling::Core::ImportPermissionsAttribute(Hexling::Core::ImportFlags::FindInstances, {"Zeph.MainCombatBehaviour"}));

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

namespace {

// Without a profile everything counts as locked, so the buttons that depend on it stay hidden.
bool Unlocked(const char* key) {
    const auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(key, true);
}

// Reads 0 when the table is missing or the value is not finite. The animations below cope with
// that: a zero duration skips their loop, and with it the division by the duration, and the hand
// or card lands on its end position at once.
float Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float value = table ? table->GetFloat(key) : std::nanf("");
    return std::isfinite(value) ? value : 0.0f;
}

// An unset or destroyed object is passed over, so callers need not test the scene's optional
// parts.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

template <class C>
void SetActiveOf(const Engine::Ref<C>& component, bool active) {
    if (auto* c = component.Get()) c->sceneObject()->SetActive(active);
}

// A disabled battle button reads grey; an enabled one has no material of its own.
void SetButtonState(const Engine::Ref<Engine::UI::Button>& button, bool interactable, const std::shared_ptr<Engine::Material>& grey) {
    auto* b = button.Get();
    if (b == nullptr) return;
    b->SetInteractable(interactable);
    if (auto* graphic = b->sceneObject()->GetComponent<Engine::UI::Graphic>()) graphic->material = interactable ? nullptr : grey;
}

}  // namespace

// ---- start ----

void CombatUI::Start() {
    VuBaseMonoBehaviour::Start();
    // The fan holders' template is held for the battle: nothing else holds it, and a template
    // nobody holds is read from its file again at the next draw that needs a new holder.
    m_holderTemplate = Engine::Prototypes::Get(kHandHolderTemplate);
    if (!m_holderTemplate) m_holderTemplate = Engine::Resources::Load<Engine::Prototype>(kHandHolderTemplate);
    // Holders for the first hand and its first draw are built now, while the battle sets up.
    const int firstHand = static_cast<int>(Tuning("startingHandSize")) + 1;
    // With a startingHandSize of 4, firstHand is 5 and five holders are built, unless
    // kMostPreparedHolders is lower. They have no parent and wait inactive until TakeHandHolder
    // puts them in the fan.
    for (int i = 0; m_holderTemplate && i < firstHand && i < kMostPreparedHolders; ++i)
        if (auto* holder = m_holderTemplate->Instantiate(nullptr)) ParkHandHolder(*holder);
    const auto manager = CampaignManager::Get();
    const auto* mission = manager ? manager->combatInfo.mission : nullptr;
    // A mission with a restart sequence counts as a tutorial. The flag has to be set before
    // SetUpButtons and the sound toggle below, which both read it.
    isTutorialMission = mission && !mission->restartSequenceOnReplay.empty();
    for (auto* hud : {&homeTeam, &awayTeam}) {
        auto* container = hud->handCardContainer.Get();
        if (container == nullptr) continue;
        // The position laid out in the scene is the raised one, so it is read before the container
        // moves; the lowered one lies kHandDrop beneath it. Both hands start lowered, and
        // RaiseHand and LowerHand move the home hand alone.
        hud->handUpPosition = container->anchoredPosition;
        hud->handDownPosition = hud->handUpPosition - Engine::Vector2{0.0f, kHandDrop};
        container->anchoredPosition = hud->handDownPosition;
    }
    SetUpButtons();
    if (muteObject.Get() != nullptr) {
        // The toggle opens the battle settings popup: without one in the build it is not shown.
        SetActive(muteObject, !isTutorialMission && MainScene::IsScreenAvailable("ui_settings_popup_battle"));
        const auto profile = PlayerInfo::Get();
        const bool on = profile && (profile->isSoundEffectsEnabled() || profile->isMusicEnabled());
        if (auto* toggle = muteToggle.Get()) {
            // The first state is set silently and before the handler is connected; otherwise
            // opening the battle would already call SetMuteEnabled and bring up the settings
            // popup.
            toggle->SetIsOnWithoutNotify(on);
            m_subscriptions.push_back(toggle->onValueChanged.Connect([this](bool value) { SetMuteEnabled(value); }));
        }
        SetActive(muteOnRoot, on);
        SetActive(muteOffRoot, !on);
    }
    // The showcase runs in steps: this event arms the flag, the next home card dragged goes to the
    // showcase in OnCardDragEnd instead of the field, and EVENT_PLAY_SHOWCASED_CARD then plays it
    // from where it is shown.
    VuEvents::RegisterEventListener(EVENT_SHOWCASE_NEXT_PLAYED_CARD, *this, [this] { shouldShowcaseOnPlayToField = true; });
    VuEvents::RegisterEventListener(EVENT_PLAY_SHOWCASED_CARD, *this, [this] {
        auto* card = showcasedCardUI.Get();
        if (card == nullptr) return;
        shouldShowcaseOnPlayToField = false;
        auto* content = card->draggableContent();
        PlayCardToField(PlayerTeam::HomeTeam, *card, content ? content->position() : card->transform()->position());
        showcasedCardUI = {};
    });
    VuEvents::RegisterEventListener(SHAKE_CAMERA, *this, [this](const EventParamsInfo& p) { OnShakeCamera(p); });
    SetUpEventTitle();
}

void CombatUI::SetUpButtons() {
    const bool forfeitUnlocked = Unlocked("ForfeitButton");
    SetActiveOf(forfeitButton, forfeitUnlocked && !isTutorialMission);
    SetActive(autoPlayButton, Unlocked("AutoPlayButton") && !isTutorialMission);
    SetActive(speedButton, Unlocked("SpeedControlButton") && !isTutorialMission);
    bool skip = Unlocked("SkipBattleButton") && !isTutorialMission;
    const auto manager = CampaignManager::Get();
    // When the battle belongs to a story, skipping also needs at least one completed mission in
    // it; without a story the unlock alone decides.
    if (skip && manager && manager->combatInfo.story) skip = manager->combatInfo.story->missionsCompleted() > 0;
    SetActiveOf(completeGameButton, skip);
    // Both teams' skill panels follow the forfeit unlock alone, so unlike the buttons they can
    // show in a tutorial mission.
    for (auto* hud : {&homeTeam, &awayTeam})
        if (auto* panel = hud->teamSkillLevelContainer.Get()) panel->sceneObject()->SetActive(forfeitUnlocked);
    if (auto* button = forfeitButton.Get()) m_subscriptions.push_back(button->onClick.Connect([this] { OnClickForfeitButton(); }));
}

void CombatUI::SetUpEventTitle() {
    const auto modifiers = ModifierManager::Get();
    if (!modifiers) return;
    const auto event = modifiers->GetValidTimeEvent();
    if (!event) {
        // The ribbon, hex and lower icon are switched as a set, here and after the load below: if
        // one of them is absent, none is touched.
        if (eventRibbon.Get() && eventHex.Get() && eventLowerIcon.Get()) {
            SetActive(eventRibbon, false);
            SetActive(eventHex, false);
            SetActive(eventLowerIcon, false);
        }
        return;
    }
    const auto bundles = Pemble::Unity::VuAssetBundleManager::Get();
    if (!bundles) return;
    const std::string iconID = event->iconID;
    const std::string title = event->nameLocalizationKey;
    // The bundle may arrive after the HUD has gone, so the callback holds a reference it can test
    // instead of this. The icon and title are copied into strings for the same reason: the event
    // need not last until then.
    const Engine::Ref<CombatUI> self(this);
    StartCoroutine(bundles->GetManagedAssetBundleAsync(MainBaseScreen::EVENT_ATLAS, [self, iconID, title](std::shared_ptr<Pemble::Unity::VuManagedAssetBundle> bundle) {
        auto* hud = self.Get();
        if (hud == nullptr || !bundle || !bundle->IsLoaded()) return;
        const auto sprite = MainBaseScreen::EventIcon(*bundle, iconID);
        // The unlock is read when the bundle arrives, and the parts are shown only once the sprite
        // exists, so the ribbon never appears with an empty icon.
        if (!sprite || !hud->eventRibbon.Get() || !hud->eventHex.Get() || !hud->eventLowerIcon.Get() || !Unlocked("PVP")) return;
        for (const auto* image : {&hud->eventLowerIconImage, &hud->eventHexIcon, &hud->eventRibbonIcon})
            if (auto* i = image->Get()) i->setSprite(sprite);
        SetActive(hud->eventRibbon, true);
        SetActive(hud->eventHex, true);
        SetActive(hud->eventLowerIcon, true);
        if (auto* label = hud->eventRibbonLabel.Get()) label->setText(FrontendText::Localize("event_title_" + title));
    }, true, true), "CombatUI.EventTitle");
}

void CombatUI::SetupParagons(std::shared_ptr<ParagonInstance> home, std::shared_ptr<ParagonInstance> away) {
    if (auto* widget = homeTeam.paragon.Get(); widget && home) widget->Initialize(home);
    if (auto* widget = awayTeam.paragon.Get(); widget && away) widget->Initialize(away);
    // The opponent's paragon decides the battle background; without a sprite for it the scene's
    // own picture stays.
    if (away != nullptr) {
        if (auto* image = background.Get()) {
            if (auto sprite = BattleArt::ParagonBackground(away->GetCurrentParagonView())) image->setSprite(std::move(sprite));
        }
    }
    const auto manager = CampaignManager::Get();
    if (!manager || manager->combatInfo.combatType != CombatType::PVP) return;
    // Names players chose: the widget writes them as plain text.
    if (auto* widget = homeTeam.paragon.Get())
        if (const auto profile = PlayerInfo::Get()) widget->SetPlayerName(profile->playerName());
    if (auto* widget = awayTeam.paragon.Get(); widget && manager->combatInfo.opponent) widget->SetPlayerName(manager->combatInfo.opponent->opponentName);
}

void CombatUI::ShowMuteButton(bool show) { SetActive(muteObject, show && MainScene::IsScreenAvailable("ui_settings_popup_battle")); }

// An unknown side gets a shared blank HUD. It is wiped on each call, so nothing written to it
// reaches the next caller, and a reference to it should not be kept.
CombatUI::PlayerHUD& CombatUI::GetPlayerHUD(PlayerTeam side) {
    static PlayerHUD none;
    none = PlayerHUD{};
    if (side == PlayerTeam::HomeTeam) return homeTeam;
    if (side == PlayerTeam::AwayTeam) return awayTeam;
    return none;
}

Engine::Routine CombatUI::WaitForTutorialToEnd() {
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
}

// Blocks the toggle for half a second. It is looked up again after the wait because it may have
// been destroyed meanwhile.
Engine::Routine CombatUI::TempDisableToggle(Engine::Ref<Engine::UI::Toggle> toggle) {
    if (auto* t = toggle.Get()) t->SetInteractable(false);
    auto wait = Engine::WaitForSeconds(0.5f);
    co_yield wait;
    if (auto* t = toggle.Get()) t->SetInteractable(true);
}

// Ends the HUD's part in the battle: the hand goes back to the pool and the controls are hidden.
void CombatUI::DespawnPlayObjects() {
    DestroyHand();
    showcasedCardUI = {};
    homeTeamCardsPlayedForTeam.clear();
    // With the controller cleared, late taps, drags and an answer to an open forfeit prompt do
    // nothing, since each of them tests it first.
    m_controller = nullptr;
    SetActive(autoPlayButton, false);
    SetActiveOf(forfeitButton, false);
    SetActive(speedButton, false);
    SetActiveOf(completeGameButton, false);
    SetActive(muteObject, false);
}

// ---- hand ----

void CombatUI::Update() {
    // The hand is updated ahead of the early return, so it moves on frames without a shake too.
    UpdateHand(Engine::Time::deltaTime());
    if (!shaketrue) return;
    if (shakeDuration > 0.0f) {
        // The angle swings between plus and minus shakeAmount, with shakeIntensity as radians per
        // second: 60 and 0.45 give a swing of 0.45 degrees about every 0.1 seconds.
        ApplyShake(std::sin(Engine::Time::time() * shakeIntensity) * shakeAmount);
        shakeDuration -= Engine::Time::deltaTime();
    } else {
        // One last step at angle 0 puts the panels upright before the flag lets the next shake in.
        ApplyShake(0.0f);
        shaketrue = false;
    }
}

// Decides each frame whether the hand should move. Auto-play keeps it down, and outside the
// player's turn it is left as it is. On the player's turn a touch held for half a second lowers
// it, and without a touch it comes back up unless a card has just been played.
void CombatUI::UpdateHand(float deltaTime) {
    if (isPlayerAIActive) {
        if (isHandRaised && !isHandAnimating) StartLoweringHand();
        return;
    }
    if (currentTurn != PlayerTeam::HomeTeam) return;
    if (isMouseDown) {
        mouseDownTimer += deltaTime;
        // The isHandRaised and isHandAnimating tests keep a touch that goes on being held from
        // starting a new lowering every frame.
        if (mouseDownTimer >= 0.5f && !isTutorialMission && !didPlayCard && isHandRaised && !isHandAnimating) StartLoweringHand();
    } else if (!isHandRaised && !isHandAnimating && !didPlayCard) {
        // This branch also brings the hand back after a tap on the field has lowered it.
        mouseDownTimer = 0.0f;
        StartRaisingHand();
    }
}

void CombatUI::StartRaisingHand() { StartCoroutine(RaiseHand(), "CombatUI.RaiseHand"); }

void CombatUI::StartLoweringHand() { StartCoroutine(LowerHand(), "CombatUI.LowerHand"); }

// Slides the home hand from its lowered to its raised position, slowing towards the end, then lets
// its cards take touches again.
Engine::Routine CombatUI::RaiseHand() {
    // A raise asked for while the hand is moving is dropped, not queued. If the hand ends up down
    // on the player's turn, UpdateHand asks again on a later frame.
    if (isHandAnimating) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        co_return;
    }
    isHandAnimating = true;
    const bool wasUp = isHandRaised;
    const float duration = Tuning("handRaiseTime");
    float elapsed = 0.0f;
    while (elapsed < duration) {
        auto* container = homeTeam.handCardContainer.Get();
        // A hand already at the top leaves the loop at once, so a raise at the start of the
        // waiting phase does not make a raised hand drop and climb again.
        if (container == nullptr || !(container->anchoredPosition.y < homeTeam.handUpPosition.y)) break;
        const float t = GOTweaker::AdjustExtent(std::clamp(elapsed / duration, 0.0f, 1.0f), GOTweaker::MoveStyle::Deceleration);
        container->anchoredPosition = homeTeam.handDownPosition + (homeTeam.handUpPosition - homeTeam.handDownPosition) * t;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
    }
    // Sets the exact end position, since the last frame of the loop stops short of it.
    if (auto* container = homeTeam.handCardContainer.Get()) container->anchoredPosition = homeTeam.handUpPosition;
    // The event marks a change from lowered to raised; a raise of a hand that was already up sends
    // nothing.
    if (!wasUp) VuEvents::DispatchEvent(EVENT_PLAYER_HAND_RAISED);
    isHandRaised = true;
    isHandAnimating = false;
    // Touches come back only once the hand is at rest, undoing the block LowerHand sets.
    if (auto* group = homeTeam.handCanvasGroup.Get()) group->blocksRaycasts = true;
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
}

Engine::Routine CombatUI::LowerHand() {
    isHandAnimating = true;
    const bool wasUp = isHandRaised;
    // Touches are blocked before the first step, so a card cannot be grabbed from a hand on its
    // way down.
    if (auto* group = homeTeam.handCanvasGroup.Get()) group->blocksRaycasts = false;
    const float duration = Tuning("handLowerTime");
    float elapsed = 0.0f;
    while (elapsed < duration) {
        auto* container = homeTeam.handCardContainer.Get();
        if (container == nullptr) break;
        const float t = GOTweaker::AdjustExtent(std::clamp(elapsed / duration, 0.0f, 1.0f), GOTweaker::MoveStyle::Deceleration);
        container->anchoredPosition = homeTeam.handUpPosition + (homeTeam.handDownPosition - homeTeam.handUpPosition) * t;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
    }
    if (auto* container = homeTeam.handCardContainer.Get()) container->anchoredPosition = homeTeam.handDownPosition;
    // Sent only if the hand was up before, so a repeated lowering does not announce itself twice.
    if (wasUp) VuEvents::DispatchEvent(EVENT_PLAYER_HAND_LOWERED);
    isHandRaised = false;
    isHandAnimating = false;
}

// ---- observer ----

void CombatUI::SetBattleButtonsInteractable(bool interactable) {
    SetButtonState(forfeitButton, interactable, grayScale);
    SetButtonState(completeGameButton, interactable, grayScale);
}

// Reacts to phases of the player's turn only, so currentTurn must already be set by OnTurnChanged.
// The buttons disabled while the player's card lands are left disabled by this method through the
// other side's turn, until the battle waits for the player again.
void CombatUI::OnPhaseChanged(CombatPhase phase, CombatInstance&) {
    if (currentTurn != PlayerTeam::HomeTeam) return;
    if (phase == CombatPhase::WaitingForCard) {
        if (!isPlayerAIActive) {
            // Cleared before the raise: while it is set, UpdateHand neither raises the hand nor
            // lowers it for a held touch.
            didPlayCard = false;
            StartRaisingHand();
        }
        SetBattleButtonsInteractable(!isPlayerAIActive);
    } else if (phase == CombatPhase::WaitingForCardToLand) {
        if (isHandRaised) {
            // Keeps UpdateHand from lifting the hand again as soon as it is down, until the next
            // wait for a card.
            didPlayCard = true;
            StartLoweringHand();
        } else {
            // A hand that is already down gets no LowerHand, so the event is sent here and
            // listeners waiting for it still hear it.
            VuEvents::DispatchEvent(EVENT_PLAYER_HAND_LOWERED);
        }
        SetBattleButtonsInteractable(false);
    }
}

void CombatUI::OnTurnChanged(PlayerTeam turn, int round) {
    currentTurn = turn;
    // Each side shows exactly one of its two indicators: on the home turn that is home's on and
    // away's off.
    for (const auto& [side, hud] : {std::pair{PlayerTeam::HomeTeam, &homeTeam}, std::pair{PlayerTeam::AwayTeam, &awayTeam}}) {
        SetActive(hud->turnOnIndicator, turn == side);
        SetActive(hud->turnOffIndicator, turn != side);
    }
    m_roundNumbers["turn"] = static_cast<double>(round);
    if (auto* label = roundLabel.Get()) label->setText(FrontendText::Localize("combat_turn_number", m_roundNumbers));
}

void CombatUI::OnCombatFinished() {
    if (const auto ui = Pemble::Unity::UI::VuUIManager::Get(); ui && ui->IsIDSpawned("ui_paragon_battle_popup")) ui->DespawnID("ui_paragon_battle_popup");
}

void CombatUI::OnCombatDisposed() { DespawnPlayObjects(); }

// Builds the widget for a card the player drew: take one from the pool, bind it to the card,
// connect its tap and drag, seat it in a fan holder and spread the fan anew. Draws of the other
// side get no widget here.
void CombatUI::OnPlayerDrewCard(PlayerTeam team, CombatCardInstance& card) {
    if (team != PlayerTeam::HomeTeam) return;
    auto* container = homeTeam.handCardContainer.Get();
    // The widget needs the owning pointer, so the card has to be in the side's hand or field
    // already when this is called.
    const auto shared = ShareCard(m_controller, team, card);
    CardUI* widget = container && shared ? TakeCardWidget() : nullptr;
    if (widget == nullptr) {
        if (container && shared) Hexling::Core::VuLogger::LogError("Combat", "[CombatUI] No card widget for a drawn card: the scene has no card pool");
        return;
    }
    widget->Initialize<ClickAndDragPointerBehaviour>(shared, AnimationMode::SpineAnims, CardMode::Combat, {}, false, false);
    Pemble::Unity::GameObjectExtensions::AddTag(widget->sceneObject(), "handCardUI");
    widget->RemoveAllPressEvents();
    // The handlers keep a reference rather than the pointer, so one that runs after the widget is
    // destroyed finds nothing and returns.
    const Engine::Ref<CardUI> ref(widget);
    widget->onShortClick() += [this, ref] {
        if (auto* tapped = ref.Get()) ShowCardDetailsIfCan(*tapped);
    };
    widget->onDragEnd() += [this, ref, team](Engine::Vector2 delta) {
        if (auto* dragged = ref.Get()) OnCardDragEnd(delta, team, *dragged);
    };
    if (auto* drag = dynamic_cast<ClickAndDragPointerBehaviour*>(widget->pointerBehaviour())) {
        // With both snaps off, a released card does not return by itself; OnCardDragEnd decides
        // whether it goes to the showcase or the field.
        drag->snapBackOnEndDrag = false;
        drag->snapBackInDeadzone = false;
        drag->minimumDragDistance = Tuning("minimumCombatCardDragDistance");
    }
    // Each hand card sits in a holder of the fan; without the holder's template it goes straight in.
    auto* holderObject = TakeHandHolder(*container->sceneObject());
    auto* holder = holderObject ? holderObject->GetComponent<FannableCard>() : nullptr;
    if (holder != nullptr) holder->Initialize(*widget);
    else widget->sceneObject()->SetParent(container->sceneObject(), false);
    widget->sceneObject()->SetActive(true);
    m_handCards.push_back(ref);
    // Runs after the new card is in the list, because one more card changes the angle of the
    // others too.
    RefreshHandFan();
    for (const auto& held : m_handCards)
        if (auto* c = held.Get()) c->EnableTeamSkillAnimator(true);
}

// Cards placed straight in the container have no holder and are passed over.
void CombatUI::RefreshHandFan() {
    for (const auto& held : m_handCards) {
        auto* card = held.Get();
        auto* parent = card ? card->sceneObject()->parent() : nullptr;
        if (auto* holder = parent ? parent->GetComponent<FannableCard>() : nullptr) holder->RefreshAngle();
    }
}

// The card's widget goes back to the card pool and its holder is kept for a later draw; the
// holder is taken out of the fan first so that the others count their places without it.
void CombatUI::RemoveHandCard(CardUI& card) {
    auto* holder = card.sceneObject()->parent();
    // A card without a holder has the hand container itself as its parent. Without this test the
    // whole container would be detached and parked as a spare.
    if (holder && !holder->GetComponent<FannableCard>()) holder = nullptr;
    if (holder != nullptr) holder->SetParent(static_cast<Engine::SceneObject*>(nullptr), false);
    ReturnCardWidget(card);
    if (holder != nullptr) ParkHandHolder(*holder);
}

// A kept holder goes back to the end of the fan, as a new one would; the holder places itself
// again when it takes its card.
Engine::SceneObject* CombatUI::TakeHandHolder(Engine::SceneObject& container) {
    // Takes the holder parked last and drops entries whose object has been destroyed, until a live
    // one turns up or the list is empty.
    while (!m_spareHolders.empty()) {
        auto* holder = m_spareHolders.back().Get();
        m_spareHolders.pop_back();
        if (holder == nullptr || holder->destroyed()) continue;
        // Parented before it is activated, so the holder wakes up already inside the fan.
        holder->SetParent(&container, false);
        holder->SetActive(true);
        return holder;
    }
    // Without a spare, a new holder is built from the held template; the lookup by name is the
    // last resort and may give none, which OnPlayerDrewCard handles.
    if (m_holderTemplate) return m_holderTemplate->Instantiate(&container);
    return Engine::Prototypes::Instantiate(kHandHolderTemplate, &container);
}

// The holder must already be out of the fan: Start builds it without a parent and RemoveHandCard
// detaches it. An inactive holder left in the container would still be one of its children.
void CombatUI::ParkHandHolder(Engine::SceneObject& holder) {
    holder.SetActive(false);
    m_spareHolders.emplace_back(&holder);
}

// The cards go first, because RemoveHandCard parks their holders; the second loop then destroys
// those together with the older spares. RemoveHandCard leaves m_handCards alone, so it can be
// called while the list is being walked.
void CombatUI::DestroyHand() {
    for (const auto& held : m_handCards)
        if (auto* card = held.Get()) RemoveHandCard(*card);
    m_handCards.clear();
    for (const auto& spare : m_spareHolders)
        if (auto* holder = spare.Get()) Engine::Object::Destroy(holder);
    m_spareHolders.clear();
}

void CombatUI::ShowCardDetailsIfCan(CardUI& cardUI) {
    if (CanShowCardDetails(m_controller, currentTurn)) cardUI.OpenCardDetails();
}

// A drag ends either in the showcase, when that is armed and the card is the player's, or in a
// play at the spot where the card was let go.
void CombatUI::OnCardDragEnd(Engine::Vector2, PlayerTeam team, CardUI& card) {
    auto* content = card.draggableContent();
    if (team == PlayerTeam::HomeTeam && shouldShowcaseOnPlayToField) {
        // The pointer is switched off so that the card cannot be dragged again while it moves or
        // waits in the showcase.
        if (auto* pointer = card.pointerBehaviour()) pointer->Enable(false);
        // With a centred pivot, setting the position in MoveToShowcase puts the card's middle on
        // the target, wherever its pivot was before.
        if (content != nullptr) content->pivot = {0.5f, 0.5f};
        showcasedCardUI = Engine::Ref<CardUI>(&card);
        StartCoroutine(MoveToShowcase(showcasedCardUI), "CombatUI.Showcase");
        return;
    }
    PlayCardToField(team, card, content ? content->position() : card.transform()->position());
}

// Asks the controller to play the card and does not remove the widget itself; that happens in
// OnPlayerPlayedCard, when the battle reports the play.
void CombatUI::PlayCardToField(PlayerTeam team, CardUI& card, Engine::Vector3 worldPos) {
    const auto battleCard = std::dynamic_pointer_cast<CombatCardInstance>(card.instance());
    if (m_controller && battleCard) m_controller->PlayCardToField(team, battleCard, {worldPos.x, worldPos.y, worldPos.z});
    // Sent whether or not the controller was asked, so a card that could not be played does not
    // stay where it was dropped.
    VuEvents::DispatchEvent(ClickAndDragPointerBehaviour::RESET_DRAGGABLE_CARDS);
}

// Moves the card's content in a straight line at even speed: with a duration of 0.4 seconds, it
// has covered a quarter of the way after 0.1. Without a content or target the move is skipped, but
// the event at the end is still sent.
Engine::Routine CombatUI::MoveToShowcase(Engine::Ref<CardUI> card) {
    auto* widget = card.Get();
    auto* content = widget ? widget->draggableContent() : nullptr;
    auto* target = cardShowcaseContainer.Get();
    if (content != nullptr && target != nullptr) {
        const auto from = content->position();
        const auto to = target->position();
        const float duration = Tuning("cardTutorialShowcaseAnimationTime");
        float elapsed = 0.0f;
        while (elapsed < duration) {
            // The content pointer was read before the loop, so the card is tested after each wait,
            // before that pointer is used again.
            if (card.Get() == nullptr) co_return;
            content->SetPosition(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
            elapsed += Engine::Time::deltaTime();
        }
        if (card.Get() == nullptr) co_return;
        content->SetPosition(to);
    }
    // The showcase is for one card: from here on, the next drag plays to the field as usual.
    shouldShowcaseOnPlayToField = false;
    // The content goes back under its own widget and keeps its place in the world, so it does not
    // jump away from the showcase.
    if (widget != nullptr && content != nullptr) content->sceneObject()->SetParent(widget->sceneObject(), true);
    VuEvents::DispatchEvent(EVENT_CARD_ENTERED_SHOWCASE);
}

// Gives intensity first and amount second, in the order OnPlayerPlayedCard unpacks them. A common
// card's zeros keep the panels still; a rarity without a case of its own shakes like an uncommon
// one.
std::pair<float, float> CombatUI::ShakeOf(Rarity rarity) {
    switch (rarity) {
        case Rarity::common: return {0.0f, 0.0f};
        case Rarity::uncommon: return {5.0f, 1.0f};
        case Rarity::rare: return {60.0f, 0.45f};
        case Rarity::epic: return {30.0f, 0.85f};
        case Rarity::legendary: return {40.0f, 1.2f};
        default: return {5.0f, 1.0f};
    }
}

float CombatUI::OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition&) {
    // This value stands for the other side's cards; for the player's the branch below replaces it.
    std::pair<float, float> shake = ShakeOf(card.data() ? card.data()->rarity : Rarity::none);
    if (team == PlayerTeam::HomeTeam) {
        const auto held = std::find_if(m_handCards.begin(), m_handCards.end(), [&](const Engine::Ref<CardUI>& ref) {
            auto* widget = ref.Get();
            return widget && widget->instance().get() == &card;
        });
        if (held == m_handCards.end()) {
            // A home card without a widget in the hand still lands with the mild default shake.
            shake = {5.0f, 1.0f};
        } else {
            auto* widget = held->Get();
            shake = ShakeOf(widget->instance() && widget->instance()->data() ? widget->instance()->data()->rarity : Rarity::none);
            // The widget is read before the erase, which invalidates held. The card leaves the
            // list before the fan is refreshed, so the remaining cards close the gap.
            m_handCards.erase(held);
            RemoveHandCard(*widget);
            RefreshHandFan();
        }
    }
    const auto [intensity, amount] = shake;
    // The shake goes out as an event that this HUD also listens to. A rare card sends amount 0.45
    // and intensity 60: after 0.3 seconds the panels shake for 0.08.
    VuEvents::DispatchEventWithNamedParameters(SHAKE_CAMERA, std::string("delay"), 0.3f, std::string("duration"), 0.08f, std::string("amount"),
                                               amount, std::string("intensity"), intensity);
    return 0.0f;
}

// Keeps one entry for each card team, highest count first, by taking the old entry out and
// inserting the new one in its place. Cards of no team and strays are not counted.
void CombatUI::OnUniqueTeamCardsChanged(PlayerTeam side, CardTeam cardTeam, int uniqueCards) {
    if (side != PlayerTeam::HomeTeam || cardTeam == CardTeam::None || cardTeam == CardTeam::Strays) return;
    auto& list = homeTeamCardsPlayedForTeam;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& pair) { return pair.first == cardTeam; }), list.end());
    // Stops at the first entry that is not larger, so the latest change leads among equals: with A
    // at 3 and B at 2, C rising to 2 gives A, C, B.
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& pair) { return pair.second <= uniqueCards; });
    list.insert(at, {cardTeam, uniqueCards});
    RefreshTeamCount();
}

void CombatUI::RefreshTeamCount() {
    if (auto* panel = homeTeam.teamSkillLevelContainer.Get()) panel->RefreshTeamSkillLevel(homeTeamCardsPlayedForTeam);
}

// ---- shake ----

namespace {

// A shake's number, 0 when absent. A value that reads as a float is taken as it is; any other
// goes through the bag's typed read, which reports the failure and gives the 0.
float ShakeValue(const EventParamsInfo& parameters, std::string_view name) {
    const Hexling::Core::EventParam* value = parameters.Get(name);
    if (value == nullptr) return 0.0f;
    float number = 0.0f;
    std::string error;
    if (value->TryGet(number, error)) return number;
    return parameters.GetParameter<float>(name, 0.0f);
}

}  // namespace

void CombatUI::OnShakeCamera(const EventParamsInfo& parameters) {
    // A shake in progress is not interrupted or extended; the new request is dropped.
    if (shaketrue) return;
    StartCoroutine(ShakeAfter(ShakeValue(parameters, "delay"), ShakeValue(parameters, "duration"), ShakeValue(parameters, "amount"),
                              ShakeValue(parameters, "intensity")),
                   "CombatUI.Shake");
}

// Waits out the delay, then hands the values to Update, which does the shaking and clears the flag
// when the duration is used up.
Engine::Routine CombatUI::ShakeAfter(float delay, float duration, float amount, float intensity) {
    auto wait = Engine::WaitForSeconds(delay);
    co_yield wait;
    shaketrue = true;
    shakeDuration = duration;
    shakeAmount = amount;
    shakeIntensity = intensity;
}

// Sets the angle instead of adding to it, so the panels tilt together, errors do not build up, and
// 0 puts them upright.
void CombatUI::ApplyShake(float degrees) {
    for (const auto* panel : {&bgShakeRect, &enemyProfileShakeRect, &playerProfileShakeRect, &forfeitProfileShakeRect, &speedProfileShakeRect,
                              &autoProfileShakeRect, &skipProfileShakeRect})
        if (auto* rect = panel->Get()) rect->localRotationZ = degrees;
}

// ---- controls ----

void CombatUI::MouseDown() {
    isMouseDown = true;
    // Each press counts from zero, so short touches in a row do not add up to the half second that
    // lowers the hand.
    mouseDownTimer = 0.0f;
}

void CombatUI::MouseUp() {
    isMouseDown = false;
    mouseDownTimer = 0.0f;
}

void CombatUI::OnClickBattleField() {
    // Ignored while the hand is moving or already down, so quick repeated taps do not start a
    // second lowering.
    if (m_controller && m_controller->phase() == CombatPhase::WaitingForCard && currentTurn == PlayerTeam::HomeTeam && !isHandAnimating && isHandRaised)
        StartLoweringHand();
}

void CombatUI::OnClickForfeitButton() {
    const auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    EventParamsInfo arguments;
    arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_TITLE_TEXT, FrontendText::Localize("forfeit_prompt_title"));
    arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_DESCRIPTION_TEXT, FrontendText::Localize("forfeit_prompt_desc"));
    auto handle = ui->Spawn("ui_simple_yesno_popup", arguments);
    if (!handle) return;
    // The prompt can outlive the HUD, so its callback tests a reference instead of using this.
    const Engine::Ref<CombatUI> self(this);
    handle->AddOnDespawned([self](Pemble::Unity::UI::VuUIHandleBase& closed) {
        auto* prompt = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(closed.entity());
        auto* hud = self.Get();
        // Only a yes forfeits. Closing the prompt otherwise changes nothing, nor does a yes given
        // after DespawnPlayObjects has cleared the controller.
        if (!prompt || !prompt->result || hud == nullptr || hud->m_controller == nullptr) return;
        hud->m_controller->ForfeitMatch(PlayerTeam::HomeTeam);
        Hexling::Core::VuLogger::Log("Combat", "The player has chosen to forfeit the match");
    });
}

// Flipping the toggle either way opens the battle settings popup; the new value is not used here.
void CombatUI::SetMuteEnabled(bool) {
    if (const auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->Spawn("ui_settings_popup_battle");
}

}  // namespace Zeph
