// The deck builder.
//   Size rules and status   deckCardMin, deckCardMax, CalculateDeckStatus
//   Saving                  TrySave
//   Leaving                 Close, SaveAndClose, DeckSelectionPopup, GoToCurrentParagonDetails, LeaveFlow
//   Other controls          GoFusionScreen, GoRetireScreen, SpawnFilterPopup, the filterable source
//   Opening and closing     BeginInitialize, LateTerminate, the event listeners
//   Loading                 SlowLoad, GetDeckCards, GetInventoryCards, PrepareWidget
//   Moves and counters      MoveCardToDeck, MoveCardToInventory, OnCarouselUpdated, the double check
//   Power and reputation    RefreshDeckPower, GetTeamRep, RefreshTeamRepEntries, DeckBuilderTeamRepEntry
#include "collection/DeckBuilderScreen.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "cards/SkillData.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CollectionTools.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "engine/frame/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

constexpr const char* kSaveFailedTitle = "deck_builder_save_failed_title";

// Replaces the stored deck with the same id, or appends a new entry, so storing a deck again under
// an unchanged id never creates a second one. The match is on the deck's own id inside the entry,
// not on the entry's key.
void StoreDeck(PlayerInfo& profile, const DeckInstance& deck) {
    for (auto& [id, stored] : profile.decks)
        if (id == deck.id) {
            stored = deck;
            return;
        }
    profile.decks.emplace_back(deck.id, deck);
}

// Gives an empty string when the widget, its card or the card's data is missing. FirstWidget
// refuses an empty id, so a widget without a card is never taken for a match.
std::string IdOf(const CardUI* widget) {
    return widget && widget->instance() && widget->instance()->data() ? widget->instance()->data()->id : std::string();
}

}  // namespace

// ---- size rules and status ----

int DeckBuilderScreen::deckCardMin() { return CT::TuningInt("minimumCardsInDeck"); }

// The soft limit can be raised by the profile's DeckSizeMaximum balance but never past the hard
// limit. With soft 30 and hard 40, a balance of 2.7 is cut to 2 and gives 32, while a balance of
// 15 would reach 45 and gives 40.
int DeckBuilderScreen::deckCardMax() {
    const int soft = CT::TuningInt("softMaximumCardsInDeck");
    const int hard = CT::TuningInt("hardMaximumCardsInDeck");
    auto profile = PlayerInfo::Get();
    const double balance = profile && profile->SecureWallet ? profile->SecureWallet->Get(CurrencyType::DeckSizeMaximum) : 0.0;
    // A negative, infinite or NaN balance adds nothing. The balance is capped at a million before
    // the cast, because converting a double that does not fit into an int is undefined.
    const int extra = std::isfinite(balance) && balance > 0.0 ? static_cast<int>(std::min(std::trunc(balance), 1.0e6)) : 0;
    return std::min(soft + extra, hard);
}

// Judges what the deck strip shows at this moment, not the deck stored in the profile. Both limits
// are inclusive: with a minimum of 20 and a maximum of 30, 19 cards are too few, 20 and 30 are
// valid and 31 are too many. A missing strip counts as an empty deck.
DeckBuilderScreen::DeckStatus DeckBuilderScreen::CalculateDeckStatus() const {
    const auto* carousel = deckCarousel.Get();
    const int n = carousel ? static_cast<int>(carousel->cardUIs().size()) : 0;
    if (n < deckCardMin()) return DeckStatus::notEnoughCards;
    if (n > deckCardMax()) return DeckStatus::tooManyCards;
    return DeckStatus::valid;
}

// ---- saving ----

bool DeckBuilderScreen::TrySave() {
    // A deck of the wrong size is turned down before anything in the profile or the statistics
    // changes, so LeaveFlow can still fall back on lastValidDeck after a false result.
    if (CalculateDeckStatus() != DeckStatus::valid) return false;
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    DeckInstance deck;
    deck.paragonID = profile->paragonInUse();
    deck.id = deckID;
    const DeckInstance* equipped = profile->GetCurrentDeck();
    // The saved deck takes over the index of the deck that was current until now; -1 marks that
    // there was none.
    deck.deckIndex = equipped ? equipped->deckIndex : -1;
    deck.cards = deckCarousel.Get() ? deckCarousel.Get()->availableCards() : CardList{};

    std::optional<std::vector<SerializedCardsInfo>> previousCards;
    // Must run before StoreDeck, which overwrites the stored deck. previousCards stays unset when
    // no deck has this id, and that case counts as a newly created deck in the statistics.
    if (const DeckInstance* stored = profile->GetDeck(deckID)) {
        previousCards = CardInstance::SerializeMultipleCards(stored->cards);
    } else {
        Pemble::Core::RaiseStat("UniqueDecksCreated", 1.0);
    }
    // Each card id raises the statistic once per profile, not once per copy or per save. For a
    // deck with two copies of a card not used before, the first copy records the id and the second
    // finds it and is skipped.
    for (const auto& card : deck.cards) {
        if (!card || !card->data()) continue;
        const std::string& id = card->data()->id;
        if (std::find(profile->cardsUsedInDeck.begin(), profile->cardsUsedInDeck.end(), id) != profile->cardsUsedInDeck.end()) continue;
        profile->cardsUsedInDeck.push_back(id);
        Pemble::Core::RaiseStat("UniqueCardsUsedInDeck", 1.0);
    }
    // The deck is stored first, so the id made current on the next line names a deck the profile
    // really holds.
    StoreDeck(*profile, deck);
    profile->currentDeckInUse = deck.id;
    // initialDeck is the snapshot SlowLoad took when the builder opened. A deck whose cards match
    // it is still stored and made current, but listeners are not told of an edit.
    if (SerializedDeckInfo::HaveSameCards(initialDeck, deck.Serialize())) return true;
    // A deck that was stored without cards is announced as new too, not just one whose id was
    // unknown.
    const bool isNewDeck = !previousCards || previousCards->empty();
    VuEvents::DispatchEventWithNamedParameters(EVENT_DECK_EDITED_OR_CREATED, PARAM_IS_NEW_DECK, isNewDeck);
    return true;
}

// ---- leaving ----

void DeckBuilderScreen::Close() { StartCoroutine(SaveAndClose(false)); }

// A back press takes the same route as the close button, including the save attempt and the
// question when it fails.
bool DeckBuilderScreen::OnBackButtonPressed() {
    Close();
    return true;
}

// Passes on LeaveFlow's routine without starting it; the callers here hand it to StartCoroutine.
Engine::Routine DeckBuilderScreen::SaveAndClose(bool openFusionScreen) { return LeaveFlow(Leave::SaveAndClose, openFusionScreen); }

void DeckBuilderScreen::DeckSelectionPopup() { StartCoroutine(LeaveFlow(Leave::ToDeckSlots, false)); }

// Checks the lock again although BeginInitialize already disables the button for a locked editor,
// so a call that does not come from a press is held back as well.
void DeckBuilderScreen::GoToCurrentParagonDetails() {
    if (!CT::Unlocked("ParagonEditor")) return;
    StartCoroutine(LeaveFlow(Leave::ToParagon, false));
}

// The common path out of the builder: try to save, ask the player when that fails, then go to the
// chosen destination. The exits differ only in the wording of the question and in the switch at
// the end.
Engine::Routine DeckBuilderScreen::LeaveFlow(Leave leave, bool openFusionScreen) {
    // Keeps a second press, or another exit control, from starting a parallel flow while one is
    // under way. The flag is cleared only where the builder stays open, and GoRetireScreen reads a
    // cleared flag as the player having stayed.
    if (isWaitingForClose) co_return;
    isWaitingForClose = true;
    const DeckStatus status = CalculateDeckStatus();
    const bool saved = TrySave();
    // Both are copied into the routine's locals before it suspends, so the check after the waits
    // can tell whether the screen still exists without reading any of its members.
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<DeckBuilderScreen> self(this);
    bool leaveAnyway = false;
    if (!saved) {
        const bool toSlots = leave == Leave::ToDeckSlots;
        const char* description = status == DeckStatus::tooManyCards
                                      ? (toSlots ? "deck_selection_save_error_too_many_desc" : "deck_builder_save_failed_description_too_many_cards")
                                      : (toSlots ? "deck_selection_save_error_too_few_desc" : "deck_builder_save_failed_description_not_enough_cards");
        const auto question = CT::Ask(UT::Translate(kSaveFailedTitle), UT::Translate(description));
        // The lambda holds its own copy of the question, which shares the answer with this one. A
        // null dialog handle counts as closed, so the wait ends, and since the answer starts as
        // false the player then stays in the builder.
        auto closed = Engine::WaitWhile([question] { return question.open(); });
        co_yield closed;
        auto settle = Engine::WaitForSeconds(0.1f);
        co_yield settle;
        // The screen may have been removed while the dialog stood. This has to come before the
        // first use of a member after the two waits.
        if (alive.expired() || self.Get() == nullptr) co_return;
        leaveAnyway = *question.answer;
        if (!leaveAnyway) {
            // The player chose to go on editing, so the exit controls must work again.
            isWaitingForClose = false;
            co_return;
        }
    }
    auto profile = PlayerInfo::Get();
    switch (leave) {
        case Leave::SaveAndClose:
            if (saved) CT::SaveGame();
            else if (profile) {
                // Leaving with an unsaved deck drops the edits and makes the deck from the time of
                // opening current again. When that deck has no id, the current choice is left as
                // it is.
                profile->currentDeckInUse = lastValidDeck.id.empty() ? profile->currentDeckInUse : std::optional<std::string>(lastValidDeck.id);
                // Stores the fallback only when the profile does not know its id, so that the
                // current id does not point at a missing deck and an existing entry is not
                // overwritten.
                if (!lastValidDeck.id.empty() && profile->GetDeck(lastValidDeck.id) == nullptr) StoreDeck(*profile, lastValidDeck);
            }
            if (sceneObject() && !sceneObject()->destroyed()) Despawn();
            // The fusion control leads on to the fusion screen once the deck is saved.
            if (openFusionScreen && !CT::IsSpawned("ui_fusion_screen")) CT::Spawn("ui_fusion_screen");
            break;
        case Leave::ToDeckSlots: {
            // Unlike the plain close, this puts lastValidDeck back even over an entry with the
            // same id, so the popup opens on a profile whose current deck is the fallback.
            if (!saved && profile && !lastValidDeck.id.empty()) {
                StoreDeck(*profile, lastValidDeck);
                profile->currentDeckInUse = lastValidDeck.id;
            }
            EventParamsInfo arguments;
            // The popup gets its own copy of the deck, so changes it makes there do not reach
            // lastValidDeck.
            arguments.Set("deck", std::make_shared<DeckInstance>(lastValidDeck));
            arguments.Set("screen", self);
            CT::Spawn("ui_deck_selection_popup", arguments);
            // This exit does not close the builder, which stays beneath the popup. Without the
            // reset each later attempt to leave would end at the guard at the top.
            isWaitingForClose = false;
            break;
        }
        case Leave::ToParagon: {
            if (saved) CT::SaveGame();
            // The screens of this category go before the paragon screen is spawned. What follows
            // uses locals only, so it does not depend on the builder still being there.
            if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnCategory("MainMenuScreen");
            EventParamsInfo arguments;
            arguments.Set("isFromDeckBuilder", true);
            CT::Spawn("ui_paragon_screen", arguments);
            break;
        }
    }
}

// ---- other controls ----

void DeckBuilderScreen::GoFusionScreen() {
    auto profile = PlayerInfo::Get();
    // Counts again at the moment of the press, since the button's state dates from the last
    // RefreshCounters.
    if (!profile || profile->CountNumberOfFusableCardPairs() <= 0) return;
    StartCoroutine(SaveAndClose(true));
}

// The retire control saves the deck, closes the builder and then asks the navigation for the
// retire screen (the navigation refuses while the builder is open). The wait runs on the module
// loader, which outlives the builder; it gives up when the player stays in the builder.
void DeckBuilderScreen::GoRetireScreen() {
    // Without the loader there is nothing to run the wait on, so the request goes out at once and
    // the builder is neither saved nor closed here.
    auto* loader = Hexling::Unity::HexlingLoader::Get();
    if (loader == nullptr) {
        VuEvents::DispatchEvent("navigateOpenCardRetiring");
        return;
    }
    // This comes before the wait because LeaveFlow has to raise isWaitingForClose first; the
    // condition below would otherwise take the clear flag for a player who stayed.
    StartCoroutine(SaveAndClose(false));
    const Engine::Ref<DeckBuilderScreen> self(this);
    // The builder is passed as a parameter instead of being captured. Parameters are copied into
    // the coroutine's frame, whereas captures live in the lambda object, which is gone once this
    // statement ends.
    loader->StartCoroutine([](Engine::Ref<DeckBuilderScreen> builder) -> Engine::Routine {
        const float started = Engine::Time::realtimeSinceStartup();
        // Three things end the wait: the builder is gone, its flag was cleared because the player
        // stayed, or ten seconds of real time have passed. Real time keeps the limit independent
        // of any scaling of game time.
        auto closed = Engine::WaitUntil([builder, started] {
            auto* screen = builder.Get();
            return !CT::IsSpawned(PROTOTYPE_ID) || (screen && !screen->isWaitingForClose) ||
                   Engine::Time::realtimeSinceStartup() - started > 10.0f;
        });
        co_yield closed;
        // Tests again which of the three it was, as only a builder that has really closed may lead
        // on to the retire screen.
        if (!CT::IsSpawned(PROTOTYPE_ID)) VuEvents::DispatchEvent("navigateOpenCardRetiring");
    }(self));
}

void DeckBuilderScreen::SpawnFilterPopup() {
    EventParamsInfo arguments;
    arguments.Set("source", Engine::Ref<Engine::Component>(this));
    CT::Spawn("ui_filter_popup", arguments);
}

void DeckBuilderScreen::FilterCards(const CardList& cards) {
    // The filter reaches the inventory strip only; the deck strip keeps showing all its cards, so
    // the size check is not affected by filtering.
    if (auto* carousel = inventoryCarousel.Get()) carousel->FilterCards(cards);
    OnCarouselUpdated();
    RebuildLayoutGroups();
}

// ---- opening and closing ----

void DeckBuilderScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    VuEvents::RegisterEventListener(EVENT_ADD_CARD_TO_DECK, *this, [this](const EventParamsInfo& p) {
        const std::string id = p.GetParameter<std::string>(PARAM_ID, std::string());
        // An id that is not on the inventory strip moves nothing. The move itself applies the size
        // limit, so an event cannot get round it.
        if (auto* widget = FirstWidget(inventoryCarousel.Get(), id)) MoveCardToDeck(widget);
        RefreshTeamRepEntries();
    });
    VuEvents::RegisterEventListener(EVENT_DISABLE_FOR_TUTORIAL, *this, [this] { SetScrollViewsEnabled(false); });
    VuEvents::RegisterEventListener(EVENT_ENABLE_FOR_TUTORIAL, *this, [this] {
        SetScrollViewsEnabled(true);
        RebuildLayoutGroups();
    });
    VuEvents::RegisterEventListener(EVENT_OPEN_DECK_CARD_DETAILS, *this, [this](const EventParamsInfo& p) { OpenDeckCardDetails(p); });
    VuEvents::RegisterEventListener(EVENT_MOVE_INVENTORY_CARD_TO_FRONT, *this, [this](const EventParamsInfo& p) { MoveToFront(inventoryCarousel.Get(), p); });
    VuEvents::RegisterEventListener(EVENT_MOVE_DECK_CARD_TO_FRONT, *this, [this](const EventParamsInfo& p) { MoveToFront(deckCarousel.Get(), p); });
    VuEvents::RegisterEventListener("cardUpgraded", *this, [this] { OnCarouselUpdated(); });
    VuEvents::RegisterEventListener("cardDetailsCardFused", *this, [this] { OnCarouselUpdated(); });
    VuEvents::RegisterEventListener(PARAM_NEW_FUSED_CARD, *this, [this](const EventParamsInfo& p) { OnNewFusedCard(p); });
    VuEvents::RegisterEventListener("cardAddedToInventory", *this, [this](const EventParamsInfo& p) {
        const auto* value = p.Get("cardInstance");
        const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
        // Keeps the strip in step with cards gained while the builder is open. An event without a
        // card, or with a null one, is ignored.
        if (card && *card && inventoryCarousel.Get()) inventoryCarousel.Get()->AddCard(*card);
    });
    VuEvents::RegisterEventListener("nameChanged", *this, [this](const EventParamsInfo& p) {
        // The deck's name is also its id, so after a rename the next TrySave stores the deck under
        // the new one. A parameter that is not text is ignored.
        if (const auto* name = p.Get("deckNewName"); name && name->kind() == Hexling::Core::EventParam::Kind::Text) deckID = name->ToString();
    });

    setCardFilterMode(CardFilterMode::OR);
    // Loading goes on over several frames while this method carries on, so nothing below may rely
    // on the strips being filled.
    StartCoroutine(SlowLoad());

    auto profile = PlayerInfo::Get();
    const auto* argument = arguments.Get("deck");
    const auto* given = argument ? argument->As<std::shared_ptr<DeckInstance>>() : nullptr;
    // Chooses the deck LeaveFlow falls back on when a save fails: the one passed to the screen,
    // otherwise the profile's current one. It is a copy, so later saves do not alter it. With
    // neither, LeaveFlow's tests for an empty id cover the case.
    if (given && *given) lastValidDeck = **given;
    else if (profile && profile->GetCurrentDeck()) lastValidDeck = *profile->GetCurrentDeck();

    auto catalogue = CharacterManager::Get();
    if (auto* widget = paragonWidget.Get(); widget && profile && catalogue) {
        // The player's paragon at its level and skin, so the widget shows its real health.
        if (auto paragon = profile->CreateParagonInstanceForCurrentParagon(); paragon && paragon->paragonData) widget->Initialize(paragon);
    }
    if (deckPowerObj.Get()) deckPowerObj.Get()->SetActive(profile && profile->showDeckPower);

    // The subscriptions live in m_subscriptions until LateTerminate clears them. A button missing
    // from the layout is skipped by Bind, so a variant of the screen may leave some out.
    CT::Bind(m_subscriptions, closeButton, *this, &DeckBuilderScreen::Close);
    CT::Bind(m_subscriptions, deckSlotsButton, *this, &DeckBuilderScreen::DeckSelectionPopup);
    CT::Bind(m_subscriptions, paragonButton, *this, &DeckBuilderScreen::GoToCurrentParagonDetails);
    CT::Bind(m_subscriptions, fusionButton, *this, &DeckBuilderScreen::GoFusionScreen);
    CT::Bind(m_subscriptions, retireButton, *this, &DeckBuilderScreen::GoRetireScreen);
    CT::Bind(m_subscriptions, filterButton, *this, &DeckBuilderScreen::SpawnFilterPopup);
    // Controls whose screen this build lacks are hidden rather than left dead.
    const std::pair<const Engine::Ref<Engine::UI::Button>*, const char*> destinations[] = {
        {&deckSlotsButton, "ui_deck_selection_popup"}, {&paragonButton, "ui_paragon_screen"}, {&fusionButton, "ui_fusion_screen"},
        {&retireButton, "ui_disenchant_screen"},     {&filterButton, "ui_filter_popup"}};
    for (const auto& [button, id] : destinations)
        if (auto* b = button->Get(); b && b->sceneObject()) b->sceneObject()->SetActive(CT::IsAvailable(id));
    // The paragon control takes presses only once the paragon editor is open to the player.
    if (auto* b = paragonButton.Get()) b->SetInteractable(CT::Unlocked("ParagonEditor"));
}

void DeckBuilderScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    *m_alive = false;
    // The wait popup can still be up when the builder closes during loading, because SlowLoad
    // stops early once the screen is gone and then does not remove it.
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
    if (auto catalogue = CharacterManager::Get()) catalogue->ReleaseCardImages();
    // Sent after the builder has dropped its subscriptions and its popup, so listeners react to a
    // screen that has finished its own cleanup.
    VuEvents::DispatchEvent(EVENT_CLOSED);
    CT::ShowMainMenu();
}

// Returns the first match in strip order, so with several copies of a card the foremost one is
// used. A null carousel gives null, which lets callers pass a strip without checking it.
CardUI* DeckBuilderScreen::FirstWidget(const CardCarousel* carousel, const std::string& id) const {
    if (carousel == nullptr || id.empty()) return nullptr;
    for (auto* widget : carousel->cardUIs())
        if (IdOf(widget) == id) return widget;
    return nullptr;
}

// Takes a list of ids or, when that is absent or empty, the single id. The ids are tried in order
// and only the first one found on the strip moves: for the list a, b with just b present, b goes
// to index 0. A null carousel finds no widget, so it is never dereferenced.
void DeckBuilderScreen::MoveToFront(CardCarousel* carousel, const EventParamsInfo& parameters) {
    std::vector<std::string> ids;
    if (const auto* value = parameters.Get(PARAM_IDS)) {
        if (const auto* list = value->As<std::vector<std::string>>()) ids = *list;
    }
    if (ids.empty()) ids.push_back(parameters.GetParameter<std::string>(PARAM_ID, std::string()));
    for (const auto& id : ids)
        if (auto* widget = FirstWidget(carousel, id)) {
            carousel->SetCardIndex(widget, 0);
            return;
        }
}

void DeckBuilderScreen::OpenDeckCardDetails(const EventParamsInfo& parameters) {
    const std::string id = parameters.GetParameter<std::string>(PARAM_ID, std::string());
    // The deck is searched first, so a card with copies on both strips opens the copy in the deck.
    auto* widget = FirstWidget(deckCarousel.Get(), id);
    if (widget == nullptr) widget = FirstWidget(inventoryCarousel.Get(), id);
    if (widget) widget->OpenCardDetails();
}

void DeckBuilderScreen::OnNewFusedCard(const EventParamsInfo& parameters) {
    const auto* value = parameters.Get(PARAM_NEW_FUSED_CARD);
    const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
    auto* deck = deckCarousel.Get();
    if (!card || !*card || deck == nullptr) return;
    deck->initialLoad = true;
    deck->StartCoroutine(deck->AddCardsCoroutine({*card}));
    // The listener for cardAddedToInventory may have put the same card on the inventory strip.
    // Taking it off there keeps the card from showing on both strips.
    if (auto* inventory = inventoryCarousel.Get()) inventory->RemoveAndPoolCard(*card);
}

void DeckBuilderScreen::SetScrollViewsEnabled(bool enabled) {
    if (sceneObject() == nullptr) return;
    // Inactive children are included, so a list that is hidden now does not keep the wrong state
    // when it is shown later.
    for (auto* scroll : sceneObject()->GetComponentsInChildren<Engine::UI::ScrollRect>(Engine::FindInactive::Include)) scroll->SetEnabled(enabled);
}

void DeckBuilderScreen::RebuildLayoutGroups() {
    for (const auto& group : staticLayoutGroups)
        if (auto* g = group.Get()) g->Reconstruct();
}

// ---- loading ----

CardList DeckBuilderScreen::GetDeckCards(DeckInstance& deck) const {
    // Done before the comparison, which goes by instance and not by card id: the deck has to refer
    // to the very objects the inventory holds, or no card would be found.
    deck.RebuildDeckFromInventory();
    CardList cards;
    auto profile = PlayerInfo::Get();
    if (!profile) return cards;
    // Walks the inventory instead of the deck, so the result has the inventory's order. For an
    // inventory A1, A2, B and a deck B, A1, where A1 and A2 are copies of one card, it returns A1,
    // B.
    for (const auto& card : profile->GetCardInventory())
        if (std::find(deck.cards.begin(), deck.cards.end(), card) != deck.cards.end()) cards.push_back(card);
    return cards;
}

CardList DeckBuilderScreen::GetInventoryCards(DeckInstance& deck) const {
    deck.RebuildDeckFromInventory();
    CardList cards;
    auto profile = PlayerInfo::Get();
    if (!profile) return cards;
    // The exact complement of GetDeckCards for the same deck, so each inventory card lands on one
    // strip. In the example there, A2 is left for this one.
    for (const auto& card : profile->GetCardInventory())
        if (std::find(deck.cards.begin(), deck.cards.end(), card) == deck.cards.end()) cards.push_back(card);
    return cards;
}

// Runs whenever a strip initialises or refreshes a widget, so the same widget can come through
// repeatedly. That is why its press events are reset before the handler is added.
void DeckBuilderScreen::PrepareWidget(CardUI& widget, bool inDeck) {
    widget.ResetDefaultPressEvents();
    const Engine::Ref<DeckBuilderScreen> self(this);
    const Engine::Ref<CardUI> ref(&widget);
    // The end of a drag moves the card to the other strip, wherever the drag ended, as the
    // position is ignored. The direction is fixed by the strip the widget was prepared for. Screen
    // and widget are held as references that are checked, since either may be gone by then.
    widget.onDragEnd() += [self, ref, inDeck](Engine::Vector2) {
        auto* screen = self.Get();
        auto* w = ref.Get();
        if (screen == nullptr || w == nullptr) return;
        if (inDeck) screen->MoveCardToInventory(w);
        else screen->MoveCardToDeck(w);
    };
    if (auto* drag = dynamic_cast<ClickAndDragPointerBehaviour*>(widget.pointerBehaviour())) drag->reverseDrag = inDeck;
    // The event comes from here and not from MoveCardToDeck, so listeners also receive it for the
    // cards of the initial load and for refreshed deck widgets.
    if (inDeck) VuEvents::DispatchEvent(EVENT_CARD_ADDED_TO_DECK);
}

Engine::Routine DeckBuilderScreen::SlowLoad() {
    auto profile = PlayerInfo::Get();
    // A local copy, because GetDeckCards and GetInventoryCards rebuild the deck they are given;
    // the profile's own deck stays untouched while the strips load.
    DeckInstance deck;
    if (profile && profile->GetCurrentDeck()) {
        deck = *profile->GetCurrentDeck();
    } else {
        // Without a current deck the builder starts a new one from the tuning defaults, so deckID
        // has a value for TrySave to store under.
        deck.paragonID = CT::TuningString("startParagon");
        deck.id = CT::TuningString("defaultDeckName");
    }
    // Taken before the strips load, as the baseline against which TrySave decides whether the
    // cards were changed.
    initialDeck = deck.Serialize();
    deckID = deck.id;
    EventParamsInfo waitArguments;
    waitArguments.Set("title", UT::Translate("loading_cards"));
    waitHandle = CT::Spawn("ui_simple_wait_popup", waitArguments);

    auto* deckStrip = deckCarousel.Get();
    auto* inventoryStrip = inventoryCarousel.Get();
    const Engine::Ref<DeckBuilderScreen> self(this);
    // The callbacks must be in place before any card is added. Cards loaded earlier would miss
    // PrepareWidget and could not be dragged to the other strip.
    if (deckStrip) {
        deckStrip->onCardAdded.push_back([self](const std::shared_ptr<CardInstance>&) { if (auto* s = self.Get()) s->OnCarouselUpdated(); });
        deckStrip->onCardRemoved.push_back([self](const std::shared_ptr<CardInstance>&) { if (auto* s = self.Get()) s->OnCarouselUpdated(); });
        deckStrip->onCardInitializedOrRefreshed.push_back([self](CardUI& w) { if (auto* s = self.Get()) s->PrepareWidget(w, true); });
    }
    if (inventoryStrip) {
        inventoryStrip->onCardAdded.push_back([self](const std::shared_ptr<CardInstance>&) { if (auto* s = self.Get()) s->OnCarouselUpdated(); });
        inventoryStrip->onCardRemoved.push_back([self](const std::shared_ptr<CardInstance>&) { if (auto* s = self.Get()) s->OnCarouselUpdated(); });
        inventoryStrip->onCardInitializedOrRefreshed.push_back([self](CardUI& w) { if (auto* s = self.Get()) s->PrepareWidget(w, false); });
    }
    Engine::RoutineHandle deckLoad, inventoryLoad;
    // Both loads are started before either is waited for, so they overlap and the second wait may
    // be over as soon as it begins.
    if (deckStrip) deckLoad = deckStrip->StartCoroutine(deckStrip->AddCardsCoroutine(GetDeckCards(deck)));
    if (inventoryStrip) inventoryLoad = inventoryStrip->StartCoroutine(inventoryStrip->AddCardsCoroutine(GetInventoryCards(deck)));
    // The screen and the strip are looked up anew at each test. If either disappears the condition
    // is true, so the routine cannot hang on a load that will never finish.
    auto deckDone = Engine::WaitUntil([self] { auto* s = self.Get(); return !s || !s->deckCarousel.Get() || !s->deckCarousel.Get()->isBulkAdding(); });
    co_yield deckDone;
    auto inventoryDone = Engine::WaitUntil([self] { auto* s = self.Get(); return !s || !s->inventoryCarousel.Get() || !s->inventoryCarousel.Get()->isBulkAdding(); });
    co_yield inventoryDone;
    // The waits also end when the screen has gone, so this must precede the first use of a member
    // below.
    if (self.Get() == nullptr) co_return;
    // Gives each loaded widget four tags, general and specific. For kind DeckCard and card id c12
    // they are DeckCard, DeckCardc12, CarouselCard and CarouselCardc12.
    const auto tag = [](CardCarousel* carousel, const std::string& kind) {
        if (carousel == nullptr) return;
        for (auto* widget : carousel->cardUIs()) {
            const std::string id = IdOf(widget);
            for (const std::string& name : {kind, kind + id, std::string("CarouselCard"), "CarouselCard" + id})
                Pemble::Unity::GameObjectExtensions::AddTag(widget->sceneObject(), name);
        }
    };
    tag(deckCarousel.Get(), "DeckCard");
    tag(inventoryCarousel.Get(), "InventoryCard");
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    RebuildLayoutGroups();
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    // Dropping the handle tells LateTerminate that there is no popup left to remove.
    waitHandle.reset();
    // Announced only after both strips are filled and the wait popup has been dealt with, so
    // listeners can look up cards straight away.
    VuEvents::DispatchEvent(EVENT_OPENED);
    RefreshDeckPower();
    RefreshTeamRepEntries();
    // Fetched again after the waits, so that the switcher reflects the profile as it is now and
    // not as it was when loading began.
    profile = PlayerInfo::Get();
    if (deckSwitcher.Get()) deckSwitcher.Get()->SetActive(profile && profile->amountOfDeckSlots > 0 && CT::IsAvailable("ui_deck_selection_popup"));
    loaded = true;
}

// ---- moves and counters ----

void DeckBuilderScreen::MoveCardToDeck(CardUI* widget) {
    auto* deck = deckCarousel.Get();
    auto* inventory = inventoryCarousel.Get();
    // The size is tested before the card is added, so a deck of 30 with a maximum of 30 refuses
    // another. The tuning switch lifts that limit for editing only: an overfilled deck still fails
    // in CalculateDeckStatus and cannot be saved.
    if (widget && deck && inventory && widget->instance() &&
        (static_cast<int>(deck->cardUIs().size()) < deckCardMax() || CT::TuningBool("canOverfillDeckInEditor"))) {
        // Keeps the card alive and at hand by itself, because the widget is taken off the strip
        // and handed to the pool below.
        const auto card = widget->instance();
        // The card is added only when the inventory strip really gave it up. A widget that is no
        // longer there, for instance after a repeated event, cannot put the card into the deck
        // twice.
        if (inventory->RemoveCard(widget)) {
            deck->AddCard(card);
            if (auto* pool = CardPool::Get()) pool->Push(widget);
        }
    }
    // Runs even when the move was refused. The card counters are not updated here; they depend on
    // the strips' added and removed callbacks, which lead to OnCarouselUpdated.
    RefreshDeckPower();
    RefreshTeamRepEntries();
}

// The way back has no size test, so a deck may drop below its minimum while it is being edited;
// the minimum matters only on saving.
void DeckBuilderScreen::MoveCardToInventory(CardUI* widget) {
    auto* deck = deckCarousel.Get();
    auto* inventory = inventoryCarousel.Get();
    if (widget && deck && inventory && widget->instance()) {
        const auto card = widget->instance();
        if (deck->RemoveCard(widget)) {
            inventory->AddCard(card);
            // Sent once the card is on the inventory strip, so listeners find it in its new place.
            VuEvents::DispatchEvent(EVENT_CARD_REMOVED_FROM_DECK);
            if (auto* pool = CardPool::Get()) pool->Push(widget);
        }
    }
    RefreshDeckPower();
    RefreshTeamRepEntries();
}

void DeckBuilderScreen::RefreshCounters(bool withIndicators) {
    const auto* deck = deckCarousel.Get();
    const auto* inventory = inventoryCarousel.Get();
    auto profile = PlayerInfo::Get();
    // Counts pairs among the cards of the inventory strip only. The fusion button at the end asks
    // the profile instead, so the label and the button can differ.
    const int pairs = inventory ? PlayerInfo::CountNumberOfFusableCardPairsInList(inventory->availableCards()) : 0;
    // The indicator colours are set on a real change of a strip and left alone by the delayed
    // recount.
    if (withIndicators)
        for (const auto& indicator : fusableCardIndicators)
            if (auto* image = indicator.Get()) image->setColor(pairs > 0 ? Engine::Color::white() : Engine::Color{0.45f, 0.45f, 0.45f, 1.0f});
    // The same set of named numbers goes to all three texts, so each translation can use whichever
    // it needs.
    UT::Numbers numbers{{"maxDeckCount", static_cast<double>(deckCardMax())},
                        {"minDeckCount", static_cast<double>(deckCardMin())},
                        {"cardsInDeck", deck ? static_cast<double>(deck->cardUIs().size()) : 0.0},
                        {"unchosenCards", inventory ? static_cast<double>(inventory->cardUIs().size()) : 0.0},
                        {"cardsInInventory", profile ? static_cast<double>(profile->GetCardInventory().size()) : 0.0},
                        {"fusionPairs", static_cast<double>(pairs)}};
    // Only an overfull deck gets its own wording. A deck that is still too small keeps the normal
    // text, which can show the minimum through minDeckCount.
    const char* deckKey = CalculateDeckStatus() == DeckStatus::tooManyCards ? "deck_builder_cards_in_deck_too_many_cards" : "deck_builder_cards_in_deck";
    UT::SetText(amountOfCardsInDeck, UT::Translate(deckKey, {}, numbers));
    UT::SetText(amountOfCardsInInventory, UT::Translate("deck_builder_cards_in_inventory", {}, numbers));
    UT::SetText(availableFusionsLabel, UT::Translate("deck_builder_available_fusions", {}, numbers));
    // The fusion control takes presses only while the collection holds a pair to fuse.
    if (auto* b = fusionButton.Get()) b->SetInteractable(profile && profile->CountNumberOfFusableCardPairs() > 0);
}

void DeckBuilderScreen::OnCarouselUpdated() {
    RefreshCounters(true);
    RefreshDeckPower();
    VuEvents::DispatchEvent(EVENT_CAROUSAL_EDITED);
    // Each change starts its own delayed recount, and only while the screen is active in the
    // hierarchy, as the recount runs as a coroutine of this screen.
    if (sceneObject() && sceneObject()->activeInHierarchy()) StartCoroutine(DoubleCheckAmountOfCardsInCarousals());
}

Engine::Routine DeckBuilderScreen::DoubleCheckAmountOfCardsInCarousals() {
    auto wait = Engine::WaitForSeconds(DOUBLE_CHECK_DELAY);
    co_yield wait;
    // Calls RefreshCounters directly. Going through OnCarouselUpdated would start another recount
    // each time and never come to an end.
    RefreshCounters(false);
}

// ---- power and reputation ----

void DeckBuilderScreen::RefreshDeckPower() {
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    const auto* deck = deckCarousel.Get();
    // Without a profile or catalogue the label keeps its last value instead of showing a made-up
    // zero.
    if (!profile || !catalogue) return;
    const auto paragon = profile->CreateParagonInstanceForCurrentParagon();
    const int power = catalogue->GetDeckPowerLevel(paragon.get(), deck ? deck->availableCards() : CardList{});
    UT::SetText(deckPowerLabel, UT::FormatN0(power));
}

// Counts the different cards per team in the deck strip, with teams in the order in which they
// first appear. That order later decides which reputation entries they fill.
std::vector<std::pair<CardTeam, int>> DeckBuilderScreen::GetTeamRep() const {
    std::vector<std::pair<CardTeam, int>> counts;
    std::set<std::string> seen;
    const auto* deck = deckCarousel.Get();
    if (deck == nullptr) return counts;
    for (const auto& card : deck->availableCards()) {
        if (!card || !card->data()) continue;
        // Cards that share a base id count once. Three cards of one team with base ids a, a and b
        // give that team 2, not 3.
        if (!seen.insert(CharacterManager::GetCardBaseID(card->data()->id)).second) continue;
        const CardTeam team = card->data()->team;
        auto it = std::find_if(counts.begin(), counts.end(), [team](const auto& c) { return c.first == team; });
        if (it == counts.end()) counts.emplace_back(team, 1);
        else ++it->second;
    }
    return counts;
}

void DeckBuilderScreen::RefreshTeamRepEntries() {
    const auto counts = GetTeamRep();
    // All entries are hidden first and only the filled ones are shown again below, so entries of
    // teams that lost their skills do not linger.
    for (const auto& entry : teamRepEntries)
        if (auto* e = entry.Get(); e && e->sceneObject()) e->sceneObject()->SetActive(false);
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    if (!profile || !catalogue) return;
    const auto view = profile->CreateParagonViewForCurrentParagon();
    const int paragonLevel = profile->GetParagonLevel(profile->paragonInUse());
    std::vector<std::pair<CardTeam, std::vector<TeamSkill>>> skills;
    for (const auto& [team, count] : counts) {
        // Four different cards are the least that earns a team a skill. It also keeps the level
        // below at 1 or more as long as the proficiency is not negative.
        if (count < 4) continue;
        const int proficiency = view ? view->GetTeamProficiencyLevel(team, paragonLevel) : 0;
        // The level starts at 1 for four cards and grows with each further card and each
        // proficiency level: 4 cards with proficiency 0 give 1, and 6 cards with proficiency 1
        // give 4.
        skills.emplace_back(team, catalogue->GetTeamSkill(count + proficiency - 3, team));
    }
    for (const auto& entry : teamRepEntries) {
        auto* e = entry.Get();
        if (e == nullptr || e->team == CardTeam::None) continue;
        // Clears the remembered value of entries whose team no longer has a skill, so the entry
        // animates again when it is next filled. Entries of teams that still qualify keep theirs.
        if (std::none_of(skills.begin(), skills.end(), [e](const auto& s) { return s.first == e->team; })) e->Reset();
    }
    std::size_t slot = 0;
    // Fills the entries from the front; a team with several skills takes several of them. Skills
    // beyond the last entry are not shown.
    for (const auto& [team, list] : skills)
        for (const auto& skill : list) {
            if (slot >= teamRepEntries.size()) return;
            auto* e = teamRepEntries[slot].Get();
            if (e != nullptr) {
                e->SetupEntry(skill, team, skill.intensity);
                if (e->sceneObject()) e->sceneObject()->SetActive(true);
            }
            // Set anew for each filled slot, so the last one decides. With four entries, three
            // skills leave the normal nameplate, and a fourth switches to the shortened one to go
            // with the full row.
            const bool normal = slot + 1 < teamRepEntries.size();
            UT::SetActive(normalNameplate, normal);
            UT::SetActive(shortenNameplate, !normal);
            ++slot;
        }
}

void DeckBuilderTeamRepEntry::SetupEntry(const TeamSkill& skill, CardTeam entryTeam, int repAmount) {
    team = entryTeam;
    UT::SetText(amountText, std::to_string(skill.intensity));
    auto catalogue = CharacterManager::Get();
    // Without a definition for the skill the previous icon stays.
    if (const auto definition = catalogue ? catalogue->GetSkillData(skill.skillID) : nullptr)
        UT::SetSprite(teamIcon, UT::LoadSprite(definition->icon));
    // Animates only when the value differs from the one shown last, so the frequent refreshes
    // after each move do not replay it for unchanged teams.
    if (repAmount != repValue) {
        // The caller has just hidden the entry. It must be active before the next line, or
        // isActiveAndEnabled would be false and the animation would be skipped.
        if (sceneObject()) sceneObject()->SetActive(true);
        if (isActiveAndEnabled()) StartCoroutine(Animate());
        repValue = repAmount;
    }
}

// Pops the entry to double size and shrinks it to normal over a few frames. Only x and y change; z
// stays at 1.
Engine::Routine DeckBuilderTeamRepEntry::Animate() {
    auto* t = transform();
    if (t == nullptr) co_return;
    t->localScale = Engine::Vector3{2.0f, 2.0f, 1.0f};
    if (auto* group = sceneObject()->GetComponent<Engine::UI::CanvasGroup>()) group->alpha = 1.0f;
    // The step is fixed from the first frame's duration. At 0.03 seconds it is 0.3, so x goes 2.0,
    // 1.7, 1.4, 1.1, 0.8 and the loop ends after four steps.
    const float step = 10.0f * Engine::Time::deltaTime();
    while (true) {
        // Fetched again on each pass, because the entry may have been removed during the frame the
        // routine waited.
        t = transform();
        if (t == nullptr) co_return;
        if (t->localScale.x < 1.0f) break;
        t->localScale.x -= step;
        t->localScale.y -= step;
        // With a frame time of zero the scale would never shrink, so the loop ends here instead of
        // running on forever.
        if (step <= 0.0f) break;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    // The last step usually overshoots below 1, so the scale is put back to exactly 1.
    if ((t = transform())) t->localScale = Engine::Vector3::one();
    auto last = Engine::WaitForNextFrame{};
    co_yield last;
}

void DeckBuilderTeamRepEntry::EndAnim() {
    if (auto* a = anim.Get()) a->SetEnabled(false);
}

// With the team set to None, RefreshTeamRepEntries passes over the entry when it looks for teams
// to clear. With the value at 0, the next nonzero amount counts as a change and animates.
// Visibility is left to the caller.
void DeckBuilderTeamRepEntry::Reset() {
    team = CardTeam::None;
    repValue = 0;
}

}  // namespace Zeph
