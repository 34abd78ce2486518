// The battle field.
//   Tuning         the aspect blend and the field's tuning values
//   Layout         lane positions and the container's width
//   Playing        a played card's widget, its fly-in and landing
//   Scrolling      centring a lane, the push-scroll target, transforms that follow the field
//   Cleanup        the round's dead cards, the survivors' slide, the end of the field
#include "battle/field/CardFieldUI.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/field/FieldCards.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/frame/Time.h"
#include "engine/platform/Screen.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/NumberUI.h"
#include "ui/widgets/VuRectTransformTools.h"

ZEPH_REGISTER_COMPONENT(Zeph::CardFieldUI, "CardFieldUI", Hexling::Core::Bases<Zeph::ICombatObserver>{},
                        Hexling::Core::ImportPermissionsAttribute(Hexling::Core::ImportFlags::FindInstances, {"Zeph.MainCombatBehaviour"}));

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using MoveStyle = GOTweaker::MoveStyle;

namespace {

constexpr int kPlayCardGroup = 9;
constexpr int kShiftGroup = 2;

Engine::Ref<CardFieldUI>& currentField() {
    static Engine::Ref<CardFieldUI> field;
    return field;
}

float Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    // A missing table or a value that is not finite reads as 0, so the layout code can calculate
    // without testing for NaN, which would otherwise spread into positions.
    const float value = table ? table->GetFloat(key) : std::nanf("");
    return std::isfinite(value) ? value : 0.0f;
}

float Blend(const char* at4by3, const char* at16by9) {
    const float low = Tuning(at4by3);
    return low + (Tuning(at16by9) - low) * CardFieldUI::AspectBlend();
}

Engine::RectTransform* RectOf(Engine::SceneObject* object) {
    return object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
}

// A world point (screen pixels for UI elements) in the space of a transform's children, the
// way VuRectTransformTools places them: relative to the parent's drawn pivot, in its units.
Engine::Vector3 WorldToLocal(const Engine::Transform* space, Engine::Vector3 world) {
    if (space == nullptr) return world;
    const auto origin = space->position();
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(space);
    const Engine::Vector2 scale = rect ? rect->worldScale() : Engine::Vector2{space->lossyScale().x, space->lossyScale().y};
    // An axis scaled to 0 is left undivided, so a collapsed parent still yields a finite point.
    const auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    return {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y), 0.0f};
}

Engine::Vector3 LocalOf(Engine::SceneObject* object) { return Pemble::Unity::VuRectTransformTools::GetLocalPosition(object->transform()); }

// A side's field-card tag and played-card event, made once per side.
struct SideNames {
    std::string fieldCardTag, playedCardEvent;
};
// The returned reference stays valid when the other side is added, because std::map does not move
// its elements.
const SideNames& NamesOf(PlayerTeam team) {
    static std::map<PlayerTeam, SideNames> made;
    auto it = made.find(team);
    if (it == made.end()) it = made.emplace(team, SideNames{SideName(team) + "FieldCard", SideName(team) + "PlayedCard"}).first;
    return it->second;
}
void PlaceAt(Engine::SceneObject* object, Engine::Vector3 local) { Pemble::Unity::VuRectTransformTools::SetLocalPosition(object->transform(), local); }

// Widgets that no longer exist are skipped. The list is emptied afterwards, so a second call
// returns nothing twice.
void ReturnWidgets(std::vector<Engine::Ref<CardUI>>& list) {
    for (auto& ref : list)
        if (auto* card = ref.Get()) ReturnCardWidget(*card);
    list.clear();
}

}  // namespace

CardFieldUI* CardFieldUI::instance() { return currentField().Get(); }

void CardFieldUI::Awake() {
    VuBaseMonoBehaviour::Awake();
    // The latest field to awake becomes the instance, replacing an earlier one.
    currentField() = Engine::Ref<CardFieldUI>(this);
}

void CardFieldUI::OnDestroy() {
    // The held lock belongs to the controller, where ClearDeadCards takes it from, so it is
    // unlocked only while m_controller is set. Otherwise the pointer is just forgotten.
    if (m_controller != nullptr) ReleaseCleanupLock();
    m_heldLock = nullptr;
    // A newer field may already have taken the place and must not be unset by the end of an older
    // one.
    if (currentField().Get() == this) currentField() = {};
    VuBaseMonoBehaviour::OnDestroy();
}

// ---- tuning ----

float CardFieldUI::AspectBlend() {
    // The blend is 0 at 4:3 or narrower, 1 at 16:9 or wider and linear between: 1920 by 1200 is
    // 1.6, and (1.6 - 1.3333) / 0.4444 gives 0.6. A height of 0 would divide by zero and counts as
    // 4:3.
    const float height = static_cast<float>(Engine::Screen::height());
    if (height <= 0.0f) return 0.0f;
    const float aspect = static_cast<float>(Engine::Screen::width()) / height;
    return std::clamp((aspect - 1.3333334f) / 0.44444442f, 0.0f, 1.0f);
}

float CardFieldUI::noMansLandHeight() { return Blend("noMansLand4_3", "noMansLand16_9"); }
float CardFieldUI::noMansLandOffset() { return Blend("noMansLand4_3Offset", "noMansLand16_9Offset"); }
float CardFieldUI::cardHeight() { return Tuning("cardHeight"); }
float CardFieldUI::cardSpacing() { return Tuning("cardSpacing"); }

// ---- layout ----

Engine::Vector3 CardFieldUI::CalculateCardLocalPosition(bool playerOwned, int column, float arena) const {
    const float half = (arena - noMansLandHeight()) * 0.5f;
    const float shift = noMansLandOffset();
    const float x = cardSpacing() * static_cast<float>(column);
    // The position is the card's lower-left corner, where FinishPlacingCard puts the pivot. The
    // home row therefore goes down by a further card height, so that its top edge faces the away
    // row's bottom edge. With half 150, shift 0 and a card height of 300, home cards stand at -450
    // with their top at -150, and away cards at 150.
    return {x, playerOwned ? shift - cardHeight() - half : shift + half, 0.0f};
}

// The height of the rectangle that holds the card container, or 0 when there is none.
float CardFieldUI::arenaHeight() const {
    auto* container = fieldCardContainer.Get();
    auto* parent = container ? container->sceneObject()->parent() : nullptr;
    auto* rect = RectOf(parent);
    return rect ? rect->size().y : 0.0f;
}

void CardFieldUI::CalculateFieldWidth() {
    auto* container = fieldCardContainer.Get();
    if (container == nullptr) return;
    // The container spans the viewport; its size delta is the width beyond it.
    const int widest = static_cast<int>(std::max(homeTeamCards.size(), awayTeamCards.size()));
    // Six cards in the longer row at a spacing of 200 add 400; up to four add nothing.
    container->sizeDelta.x = cardSpacing() * static_cast<float>(std::max(0, widest - 4));
    FitRowsToScreen();
}

int CardFieldUI::laneCount() const { return std::max(4, static_cast<int>(std::max(homeTeamCards.size(), awayTeamCards.size()))); }

// Four lanes fill the viewport's width less its margins; a wider row is drawn smaller so that
// its last card ends where the fourth one would.
float CardFieldUI::rowScale(int lanes) const {
    // Until a card has been placed, cardSize is 0 and the spacing is used for it. Six lanes with a
    // spacing of 200 and cards 180 wide need 5 * 200 + 180 = 1180 against the 780 of four lanes,
    // so the scale is about 0.66.
    const float spacing = cardSpacing();
    const float card = cardSize > 0.0f ? cardSize : spacing;
    if (lanes <= 4 || spacing <= 0.0f) return 1.0f;
    return (3.0f * spacing + card) / (static_cast<float>(lanes - 1) * spacing + card);
}

void CardFieldUI::FitRowsToScreen() {
    // Cards and lane slots get the same scale, so that they keep lining up. The scale is set on
    // every call, but the slots are rearranged only when the lane count differs from the one last
    // shown.
    const int lanes = laneCount();
    const float scale = rowScale(lanes);
    for (auto* rect : {fieldCardContainer.Get(), laneSlotContainer.Get()})
        if (rect != nullptr) rect->localScale = {scale, scale, 1.0f};
    auto* slots = laneSlotContainer.Get();
    if (slots == nullptr || lanes == m_slotsShown) return;
    if (m_slots.empty()) {
        // The template's slots, lane by lane for each side, found once.
        for (const char* side : {"Home", "Away"}) {
            std::vector<Engine::Ref<Engine::RectTransform>> row;
            // A row ends at the first missing number: without a HomeLane5, a HomeLane6 would not
            // be found.
            for (int i = 0;; ++i) {
                auto* rect = RectOf(slots->sceneObject()->FindChild(std::string(side) + "Lane" + std::to_string(i)));
                if (rect == nullptr) break;
                row.emplace_back(rect);
            }
            // An empty row is stored too, so m_slots is no longer empty after the first search and
            // the names are not looked up again.
            m_slots.push_back(std::move(row));
        }
    }
    const float spacing = cardSpacing();
    for (const auto& row : m_slots) {
        auto* first = row.empty() ? nullptr : row.front().Get();
        if (first == nullptr) continue;
        for (std::size_t i = 0; i < row.size(); ++i) {
            auto* slot = row[i].Get();
            if (slot == nullptr) continue;
            // The slots are laid out from the row's first one at the spacing the cards use, and
            // those beyond the lane count are hidden.
            slot->anchoredPosition = {first->anchoredPosition.x + spacing * static_cast<float>(i), first->anchoredPosition.y};
            slot->sceneObject()->SetActive(static_cast<int>(i) < lanes);
        }
    }
    m_slotsShown = lanes;
}

const std::vector<Engine::Ref<CardUI>>& CardFieldUI::cards(PlayerTeam side) const {
    return side == PlayerTeam::HomeTeam ? homeTeamCards : awayTeamCards;
}

// ArenaIndex mirrors a card's place in its list, so this has to run after a card is added and
// after dead ones are removed.
void CardFieldUI::RenumberLanes() {
    for (auto* list : {&homeTeamCards, &awayTeamCards})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto* card = (*list)[i].Get()) card->ArenaIndex = static_cast<int>(i);
}

// ---- lookups ----

CardUI* CardFieldUI::FindCardUIForGUID(const std::string& guid) const { return FindCardUIForGUID(guid, homeTeamCards, awayTeamCards); }

// The home row is searched before the away row. A card that has died stays in its row, and so is
// still found, until ClearDeadCards takes it out.
CardUI* CardFieldUI::FindCardUIForGUID(const std::string& guid, const std::vector<Engine::Ref<CardUI>>& home,
                                       const std::vector<Engine::Ref<CardUI>>& away) {
    for (const auto* list : {&home, &away})
        for (const auto& ref : *list) {
            auto* card = ref.Get();
            if (card != nullptr && card->instance() && card->instance()->guid().AsString() == guid) return card;
        }
    return nullptr;
}

void CardFieldUI::ShowCardDetailsIfCan(CardUI& cardUI) {
    if (!CanShowCardDetails(m_controller, turn)) return;
    cardUI.OpenCardDetails();
}

// ---- playing ----

float CardFieldUI::OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition& worldPos) {
    const auto shared = ShareCard(m_controller, team, card);
    CardUI* widget = TakeCardWidget();
    if (widget == nullptr || !shared) {
        VuLogger::LogError("Combat", "[CardFieldUI] A played card has no widget on the field (no card pool, or the card is not the battle's)");
        // A widget that was already taken has to go back when the card cannot be shared, or the
        // pool would lose it.
        if (widget != nullptr) ReturnCardWidget(*widget);
        return 0.0f;
    }
    VuEvents::DispatchEvent("eventPlayOneShot", std::string("Card_Play"));
    widget->sceneObject()->SetParent(sceneObject(), false);
    auto* content = widget->draggableContent();
    const auto* contentParent = content ? content->sceneObject()->transform()->parent() : nullptr;
    // Converted after the widget has been given its parent, because the result depends on where
    // the content's parent now stands.
    const auto drop = WorldToLocal(contentParent, {worldPos[0], worldPos[1], worldPos[2]});
    // Cleared so that the time returned below does not include the flight of an earlier card.
    // FinishPlacingCard sets it once the widget is initialised.
    m_lastMoveDuration = 0.0f;
    const Engine::Ref<CardUI> ref(widget);
    // Connected before Initialize, so that a widget which finishes inside that call is still
    // placed. The Ref covers a widget that is gone by then.
    widget->onInitFinished += [this, ref, team, worldPos] {
        if (auto* placed = ref.Get()) FinishPlacingCard(*placed, team, worldPos);
    };
    widget->Initialize<ClickPointerBehaviour>(shared, AnimationMode::SpineAnims, CardMode::Combat, {drop.x, drop.y}, false, false);

    float landing = 0.0f;
    const auto catalogue = CharacterManager::Get();
    if (const auto* info = catalogue ? catalogue->GetAnimInfo(CombatAnimID::REACT_Land) : nullptr)
        landing = widget->CalcAnimDuration(info->GetNonRandomAnimName()) - info->startTime;
    // The flight, the part of the landing animation after its start time, and 0.1 s more. A flight
    // of 0.5 with a landing animation of 0.8 that starts at 0.2 gives 1.2. A start time beyond the
    // animation's length counts as no landing.
    return m_lastMoveDuration + std::max(0.0f, landing) + 0.1f;
}

void CardFieldUI::FinishPlacingCard(CardUI& card, PlayerTeam team, const WorldPosition& worldPos) {
    auto& list = team == PlayerTeam::HomeTeam ? homeTeamCards : awayTeamCards;
    // Press handlers already on the widget are removed first; the field's own tap handler is
    // connected at the end.
    card.RemoveAllPressEvents();
    auto* content = card.draggableContent();
    if (content != nullptr) content->anchoredPosition = {};
    auto* container = fieldCardContainer.Get();
    if (container != nullptr) {
        card.sceneObject()->SetParent(container->sceneObject(), false);
        // The card goes just before the container's last child: with three children already there
        // it moves from index 3 to 2, and the former last child stays last.
        if (container->childCount() >= 2) card.sceneObject()->SetSiblingIndex(container->childCount() - 2);
    }
    card.UseBigDelayObject();
    // The card joins its list before anything is measured, because its lane is the list's size
    // less one and the container's width counts it.
    list.emplace_back(&card);
    RenumberLanes();
    if (auto* rect = RectOf(card.sceneObject())) {
        // The card is drawn "cardHeight" tall from its lower-left corner; scaling it keeps the
        // template's own proportions (texts, badges) where stretching its rectangle would not.
        rect->pivot = {0.0f, 0.0f};
        // Anchored where the container's pivot is: a container widened for a further lane
        // leaves the cards where their lanes are.
        rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
        const float height = rect->size().y;
        // A template 400 tall with a card height of 200 is scaled by 0.5; if either height is
        // missing the scale stays 1. The width drawn at that scale is kept in cardSize, which
        // rowScale and laneWidth read.
        const float scale = height > 0.0f && cardHeight() > 0.0f ? cardHeight() / height : 1.0f;
        rect->localScale = {scale, scale, 1.0f};
        cardSize = rect->size().x * scale;
        PlaceAt(card.sceneObject(), CalculateCardLocalPosition(team == PlayerTeam::HomeTeam, static_cast<int>(list.size()) - 1, arenaHeight()));
    }
    // The width and scale have to be up to date before the centring, which works out its scroll
    // limit from both.
    CalculateFieldWidth();
    CentreCardAtIndex(static_cast<int>(list.size()) - 1);
    card.sceneObject()->SetActive(true);

    float moveDuration = 0.5f;
    // A drop point of exactly 0, 0, 0 is taken as no starting point: the card appears in its lane
    // without a flight, and the move still counts as 0.5 s.
    if (content != nullptr && !(worldPos[0] == 0.0f && worldPos[1] == 0.0f && worldPos[2] == 0.0f)) {
        auto* object = content->sceneObject();
        // The end is the content's resting place in its lane, and the start is the drop point in
        // the same space. Both must therefore be read after the card has been reparented, scaled
        // and placed.
        const auto start = WorldToLocal(object->transform()->parent(), {worldPos[0], worldPos[1], worldPos[2]});
        const auto end = LocalOf(object);
        const auto d = end - start;
        // Half a second for every 1500 units of distance, so 900 units take 0.3 s.
        moveDuration = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / 1500.0f * 0.5f;
        GOTweaker::Move(GOTweaker::GetMovementResolver(object), object, start, end, moveDuration, true, true, MoveStyle::Deceleration2, "playCard",
                        kPlayCardGroup);
        // The card swells to 1.3 times its size and is back to normal 0.1 s before it lands: a
        // flight of 0.5 s grows for 0.3 s and shrinks for 0.1 s. A flight of 0.2 s or less leaves
        // no time to grow.
        if (moveDuration > 0.2f) {
            const Engine::Vector3 rest = Engine::Vector3::one(), big{1.3f, 1.3f, 1.3f};
            GOTweaker::Sequence(object, kPlayCardGroup,
                                {std::make_shared<GOTweaker::GOTweakerMoveScale>(object, rest, big, moveDuration - 0.2f, MoveStyle::Deceleration, kPlayCardGroup),
                                 std::make_shared<GOTweaker::GOTweakerMoveScale>(object, big, rest, 0.1f, MoveStyle::Deceleration, kPlayCardGroup)});
        }
    }
    card.SetTeam(team);
    Pemble::Unity::GameObjectExtensions::AddTag(card.sceneObject(), NamesOf(team).fieldCardTag);
    card.SetupCardSkillTags(team);
    card.SetupTeamSkillTags(team);
    card.PlayLandingAnim(moveDuration);
    card.OneFrameOffScreen();
    VuEvents::DispatchEvent(NamesOf(team).playedCardEvent);
    VuEvents::DispatchEventWithNamedParameters(EVENT_CARD_UI_PLAYED_TO_FIELD, std::string(PARAM_CARD_UI), &card, std::string(PARAM_TEAM), team);
    m_lastMoveDuration = moveDuration;

    const Engine::Ref<CardUI> ref(&card);
    card.onShortClick() += [this, ref] {
        if (auto* tapped = ref.Get()) ShowCardDetailsIfCan(*tapped);
    };
    // A death is only noted here, and once per card; the card keeps its lane until the cleanup.
    card.onCardDied += [this, ref] {
        if (ref.Get() != nullptr && std::find(deadCards.begin(), deadCards.end(), ref) == deadCards.end()) deadCards.push_back(ref);
    };
}

// ---- scrolling ----

float CardFieldUI::PushScrollTarget(int index) const {
    auto* container = fieldCardContainer.Get();
    auto* viewport = fieldScrollRect.Get();
    if (container == nullptr) return 0.0f;
    const float width = viewport ? viewport->size().x : 0.0f;
    const float current = LocalOf(container->sceneObject()).x;
    const float lane = current + laneWidth() * static_cast<float>(index);
    // A lane starting within the first 90 % of the viewport needs no scroll. Otherwise it is
    // brought towards the left edge, but no further than where the container's right end meets the
    // viewport's. With a viewport of 800, an unscaled container of 1000 at 0 and lanes of 200,
    // index 4 starts at 800 and gives max(-800, -200) = -200. CardInView repeats this test and
    // CentreCard this limit, so the three must change together.
    if (lane >= 0.0f && lane < 0.9f * width) return current;
    return std::max(-laneWidth() * static_cast<float>(index), -(container->size().x * containerScale() - width));
}

float CardFieldUI::containerScale() const {
    auto* container = fieldCardContainer.Get();
    return container != nullptr && container->localScale.x > 0.0f ? container->localScale.x : 1.0f;
}

// Zero until FinishPlacingCard has measured a first card.
float CardFieldUI::laneWidth() const { return cardSize * containerScale(); }

float CardFieldUI::CalcDesiredOffset(int index) {
    const auto* field = instance();
    // Given as a distance from the field's starting place, the way mCurrentFieldOffset is, not as
    // a position of the container.
    return field ? field->PushScrollTarget(index) - field->mOriginalFieldOffset : 0.0f;
}

// A card already in view leaves the field where it is: the centring would end at once, so no
// routine is started for it (one that cannot start, on an inactive field, is still asked for
// and reports so).
void CardFieldUI::CentreCardAtIndex(int index) {
    // A scroll under way is stopped first, so that two routines do not pull the container to
    // different targets.
    if (centreCardCoroutine.isRunning()) StopCoroutine(centreCardCoroutine);
    if (!destroyed() && sceneObject() && sceneObject()->activeInHierarchy() && CardInView(index)) return;
    centreCardCoroutine = StartCoroutine(CentreCard(index), "CardFieldUI.CentreCard");
}

bool CardFieldUI::CardInView(int index) const {
    auto* container = fieldCardContainer.Get();
    // Without a container the answer is true, and CentreCard relies on that: it uses the container
    // unchecked after this test.
    if (container == nullptr) return true;
    const float width = fieldScrollRect.Get() ? fieldScrollRect->size().x : 0.0f;
    const float lane = LocalOf(container->sceneObject()).x + laneWidth() * static_cast<float>(index);
    return lane >= 0.0f && lane < 0.9f * width;
}

Engine::Routine CardFieldUI::CentreCard(int index) {
    if (CardInView(index)) co_return;
    auto* container = fieldCardContainer.Get();
    const auto start = LocalOf(container->sceneObject());
    const float width = fieldScrollRect.Get() ? fieldScrollRect->size().x : 0.0f;
    const Engine::Vector3 target{std::max(-laneWidth() * static_cast<float>(index), -(container->size().x * containerScale() - width)), start.y,
                                 start.z};
    // A tuned duration of 0 skips the loop, and the container jumps straight to its target.
    const float duration = Tuning("fieldLerpDuration");
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float t = GOTweaker::AdjustExtent(elapsed / duration, MoveStyle::AccAndDec);
        if (auto* c = fieldCardContainer.Get()) PlaceAt(c->sceneObject(), start + (target - start) * t);
        UpdateScrollOffset(false);
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
    }
    // The last step inside the loop falls short of the full extent, so the container is now put
    // exactly on the target.
    if (auto* c = fieldCardContainer.Get()) PlaceAt(c->sceneObject(), target);
}

void CardFieldUI::AddToContinuousScrollUpdate(Engine::Transform* transform) {
    auto* field = instance();
    if (field == nullptr || transform == nullptr) return;
    const Engine::Ref<Engine::Transform> ref(transform);
    auto& list = field->mDistanceTravelled;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == ref; });
    // Adding a transform again does not make it move twice. It is put back by the distance it has
    // followed so far, say 40, and its count starts again from 0.
    if (it != list.end()) {
        auto position = transform->position();
        position.x -= it->second;
        transform->SetPosition(position);
        it->second = 0.0f;
        return;
    }
    list.emplace_back(ref, 0.0f);
}

void CardFieldUI::RemoveFromContinuousScrollUpdate(Engine::Transform* transform) {
    auto* field = instance();
    if (field == nullptr || transform == nullptr) return;
    const Engine::Ref<Engine::Transform> ref(transform);
    auto& list = field->mDistanceTravelled;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == ref; });
    if (it == list.end()) return;
    // The distance followed is taken back, so the scrolling leaves no lasting shift on the
    // transform.
    auto position = transform->position();
    position.x -= it->second;
    transform->SetPosition(position);
    list.erase(it);
}

void CardFieldUI::Update() { UpdateScrollOffset(true); }

void CardFieldUI::LateUpdate() { UpdateScrollOffset(false); }

void CardFieldUI::UpdateScrollOffset(bool firstPass) {
    auto* container = fieldCardContainer.Get();
    if (container == nullptr) return;
    // The starting offset is recorded in the pass from Update alone. Calls from LateUpdate or
    // CentreCard before that return without moving anything.
    if (firstPass && !mOriginalFieldOffsetSet) {
        mOriginalFieldOffset = LocalOf(container->sceneObject()).x;
        mOriginalFieldOffsetSet = true;
    }
    if (!mOriginalFieldOffsetSet) return;
    // This is the whole scroll since the start; what is passed on is its change since the last
    // call, so going from -30 to -50 passes -20.
    const float diff = LocalOf(container->sceneObject()).x - mOriginalFieldOffset;
    ApplyScrollDelta(diff - mCurrentFieldOffset);
    mCurrentFieldOffset = diff;
}

void CardFieldUI::ApplyScrollDelta(float delta) {
    const int frame = Engine::Time::frameCount();
    // At most one shift is applied in a frame. A delta of 0 returns before the frame is marked, so
    // a call without movement does not use it up.
    if (delta == 0.0f || mDeltaAppliedOnFrame == frame) return;
    mDeltaAppliedOnFrame = frame;
    // The fallback is 0, and with a factor of 0 the followers stay where they are.
    const float scale = ZephVulmar::QuickTuner::Get<float>("scrollScale", 0.0f);
    if (scale == 0.0f) return;
    // Entries whose transform is gone are dropped first, which is why the loop below can use each
    // one without a null test.
    mDistanceTravelled.erase(std::remove_if(mDistanceTravelled.begin(), mDistanceTravelled.end(), [](const auto& e) { return e.first.Get() == nullptr; }),
                             mDistanceTravelled.end());
    for (auto& [ref, travelled] : mDistanceTravelled) {
        auto* transform = ref.Get();
        const float d = scale * delta;
        travelled += d;
        auto position = transform->position();
        const float from = position.x;
        position.x += d;
        transform->SetPosition(position);
        VuLogger::DebugFormat("Combat", "<b>TRANS moved</b> {0}+{1}={2}, {3}, frame {4}", from, d, position.x, transform->sceneObject()->name(), frame);
    }
}

// ---- cleanup and the end of the field ----

void CardFieldUI::OnTurnChanged(PlayerTeam newTurn, int) { turn = newTurn; }

void CardFieldUI::OnPhaseChanged(CombatPhase phase, CombatInstance&) {
    if (phase == CombatPhase::RoundCleanup) {
        // A cleanup still under way is not started again, as a second routine would take the same
        // lock and walk the same dead cards.
        if (!m_clearing) m_cleanup = StartCoroutine(ClearDeadCards(), "CardFieldUI.ClearDeadCards");
        return;
    }
    if (CombatInstance::IsOutcome(phase)) {
        // Stopping the coroutines cuts ClearDeadCards off before it reaches its own release, so
        // the lock is given back here; otherwise it would stay held.
        StopAllCoroutines();
        ReleaseCleanupLock();
        DestroyAllCards();
    }
}

void CardFieldUI::OnCombatDisposed() {
    // Both routines are stopped before the widgets go back to the pool, so neither resumes on
    // cards that may be in use elsewhere.
    if (centreCardCoroutine.isRunning()) StopCoroutine(centreCardCoroutine);
    if (m_cleanup.isRunning()) StopCoroutine(m_cleanup);
    ReleaseCleanupLock();
    m_heldLock = nullptr;
    DestroyAllCards();
}

void CardFieldUI::DestroyAllCards() {
    // A dying card may still be in its lane: it goes back to the pool once.
    std::erase_if(deadCards, [this](const Engine::Ref<CardUI>& ref) {
        return std::find(homeTeamCards.begin(), homeTeamCards.end(), ref) != homeTeamCards.end() ||
               std::find(awayTeamCards.begin(), awayTeamCards.end(), ref) != awayTeamCards.end();
    });
    ReturnWidgets(awayTeamCards);
    ReturnWidgets(homeTeamCards);
    ReturnWidgets(deadCards);
    m_clearing = false;
}

void CardFieldUI::ReleaseCleanupLock() {
    // With no lock held this just resets the flags, so the several ways a cleanup can end may each
    // call it.
    if (m_heldLock != nullptr) m_heldLock->Unlock(m_cleanupKey);
    m_heldLock = nullptr;
    m_clearing = false;
}

Engine::Routine CardFieldUI::ClearDeadCards() {
    m_clearing = true;
    if (m_controller != nullptr) {
        // The lock is remembered in a member, so that the end of the battle or of the field can
        // release it while this routine is suspended.
        m_heldLock = &m_controller->cleanupLock();
        m_heldLock->Lock(m_cleanupKey);
    }
    const float slide = Tuning("slideDuration");
    const float spacing = cardSpacing();
    std::vector<Engine::Vector3> homePlaces, awayPlaces;
    for (auto [list, places] : {std::pair{&homeTeamCards, &homePlaces}, std::pair{&awayTeamCards, &awayPlaces}}) {
        // Each survivor moves left by one spacing for every dead card before it. In a row of A,
        // dead, B, dead, C at a spacing of 200, A stays, B moves 200 and C moves 400.
        int dead = 0;
        for (const auto& ref : *list) {
            auto* card = ref.Get();
            if (card == nullptr) continue;
            if (std::find(deadCards.begin(), deadCards.end(), ref) != deadCards.end()) {
                ++dead;
                continue;
            }
            auto* object = card->sceneObject();
            const auto place = LocalOf(object);
            places->push_back(place);
            if (dead == 0) continue;
            const Engine::Vector3 end{place.x - static_cast<float>(dead) * spacing, place.y, place.z};
            auto* resolver = GOTweaker::GetMovementResolver(object);
            const Engine::Ref<Engine::SceneObject> moved(object);
            // The first half of the slide holds the card in place, the second half moves it, and
            // the closing action sets the exact end.
            GOTweaker::Sequence(object, kShiftGroup,
                                {std::make_shared<GOTweaker::GOTweakerMove>(resolver, place, place, slide * 0.5f, true, MoveStyle::AccAndDec, "shift", kShiftGroup),
                                 std::make_shared<GOTweaker::GOTweakerMove>(resolver, place, end, slide * 0.5f, true, MoveStyle::AccAndDec, "shift", kShiftGroup),
                                 std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(object, 0.0f, kShiftGroup, [end](Engine::SceneObject* o) {
                                     if (o != nullptr) PlaceAt(o, end);
                                 })});
        }
    }
    const float death = Tuning("deathDuration");
    for (const auto& ref : deadCards) {
        // Dead cards leave their rows before the wait, so lookups by GUID no longer find them
        // while their death animation plays.
        for (auto* list : {&homeTeamCards, &awayTeamCards}) list->erase(std::remove(list->begin(), list->end(), ref), list->end());
        if (auto* card = ref.Get()) card->PerformDeadAnim(death);
    }
    auto wait = Engine::WaitForSeconds(death);
    co_yield wait;
    for (const auto& ref : deadCards) {
        auto* card = ref.Get();
        if (card == nullptr) continue;
        // The content is turned upright and its first child shown before the widget is returned,
        // so that its next use does not inherit this card's state.
        if (auto* content = card->draggableContent()) {
            content->localRotationZ = 0.0f;
            if (auto* first = content->sceneObject()->GetChild(0)) first->SetActive(true);
        }
        ReturnCardWidget(*card);
    }
    RenumberLanes();
    for (auto [list, places] : {std::pair{&homeTeamCards, &homePlaces}, std::pair{&awayTeamCards, &awayPlaces}}) {
        // The places were counted before the wait. A card that joined the row since then makes the
        // sizes differ; the mismatch is logged and that row's rotations are left alone.
        if (list->size() == places->size()) {
            for (const auto& ref : *list)
                if (auto* card = ref.Get()) card->sceneObject()->transform()->localRotationZ = 0.0f;
        } else {
            VuLogger::LogErrorFormat("Combat", "cardsInPlay={0}, origLocPoss={1}, expected them to be the same", static_cast<int>(list->size()),
                                     static_cast<int>(places->size()));
        }
    }
    deadCards.clear();
    CalculateFieldWidth();
    // The lock is held for one more frame after the container's width has been refitted, and only
    // then released.
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    ReleaseCleanupLock();
}

}  // namespace Zeph
