// The retire screen.
//   Opening and loading   BeginInitialize, SlowLoad, LateTerminate
//   Moves                 AddInventoryCardToRetireCarousel, AddRetireCardToInventoryCarousel, ClearPile, AddBulk
//   Tabs and filtering    SetTabFilter, FilterCards, the filterable source
//   Counters              RefreshText, disenchantCurrencyToGain
//   Retiring              ConfirmDisenchant, Retire, RemoveFusedCard
#include "collection/DisenchantScreen.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "core/events/VuEvents.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
namespace CT = CollectionTools;
namespace UT = UiTools;

// ---- opening and loading ----

void DisenchantScreen::BeginInitialize() {
    // The base class runs first. Everything after it only registers handlers and fills tabs; the
    // cards arrive through SlowLoad, so the screen exists for a while with empty strips and loaded
    // still false.
    VuUIEntityInstance::BeginInitialize();
    VuEvents::RegisterEventListener("cardDetailsCardFused", *this, [this](const EventParamsInfo& p) { RemoveFusedCard(p); });
    VuEvents::RegisterEventListener("currencyUpdated", *this, [this] { RefreshText(); });
    setCardFilterMode(CardFilterMode::OR);
    tabs.clear();
    // tabButtons decides how many tabs there are. A shorter image or label list leaves an empty
    // Ref in the entry instead of reading past its end: with three buttons and two bars, the third
    // tab simply has no bar.
    for (std::size_t i = 0; i < tabButtons.size(); ++i)
        tabs.push_back(TabEntry{i < tabHexagons.size() ? tabHexagons[i] : Engine::Ref<Engine::UI::Image>{},
                                i < tabBars.size() ? tabBars[i] : Engine::Ref<Engine::UI::Image>{},
                                i < tabLabels.size() ? tabLabels[i] : Engine::Ref<Engine::UI::Text>{}, tabButtons[i]});
    const Engine::Ref<DisenchantScreen> self(this);
    // Buttons the template leaves out are skipped. The handlers hold a Ref rather than a bare
    // this, so a click that arrives after the screen is gone does nothing, and LateTerminate drops
    // the subscriptions.
    const auto bind = [&](const Engine::Ref<Engine::UI::Button>& button, auto action) {
        if (auto* b = button.Get())
            m_subscriptions.push_back(b->onClick.Connect([self, action] {
                if (auto* screen = self.Get()) action(*screen);
            }));
    };
    bind(retireButton, [](DisenchantScreen& s) { s.ConfirmDisenchant(); });
    bind(addAllButton, [](DisenchantScreen& s) { s.AddBulk(); });
    bind(clearButton, [](DisenchantScreen& s) { s.ClearPile(); });
    bind(filterButton, [](DisenchantScreen& s) { s.SpawnFilterPopup(); });
    // The button's position is cast straight to TabFilter, so tabButtons must be authored in the
    // order All, Inventory, Deck; swapping two of them would swap their filters.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        bind(tabs[i].button, [i](DisenchantScreen& s) { s.SetTabFilter(static_cast<TabFilter>(i)); });
    StartCoroutine(SlowLoad());
}

Engine::Routine DisenchantScreen::SlowLoad() {
    EventParamsInfo waitArguments;
    waitArguments.Set("title", UT::Translate("loading_cards"));
    waitHandle = CT::Spawn("ui_simple_wait_popup", waitArguments);
    const Engine::Ref<DisenchantScreen> self(this);
    auto* inventory = inventoryCarousel.Get();
    auto* pile = retireCarousel.Get();
    // Runs whenever a strip initializes or refreshes a widget. Every move pushes the widget into
    // CardPool, so one that served in one strip can come back in the other; assigning the handlers
    // anew makes inPile match the strip it is in now.
    const auto prepare = [self](CardUI& widget, bool inPile) {
        widget.onDragEnd() = [self, ref = Engine::Ref<CardUI>(&widget), inPile](Engine::Vector2) {
            auto* screen = self.Get();
            auto* w = ref.Get();
            if (screen == nullptr || w == nullptr) return;
            if (inPile) screen->AddRetireCardToInventoryCarousel(w);
            else screen->AddInventoryCardToRetireCarousel(w);
        };
        // A tap moves the card between the spare cards and the pile, and only that (a hold still
        // shows its details).
        widget.onShortClick() = [self, ref = Engine::Ref<CardUI>(&widget), inPile] {
            auto* screen = self.Get();
            auto* w = ref.Get();
            if (screen == nullptr || w == nullptr) return;
            if (inPile) screen->AddRetireCardToInventoryCarousel(w);
            else screen->AddInventoryCardToRetireCarousel(w);
        };
        // Written for both values of inPile, so that a reused widget does not keep the drag
        // direction of its former strip.
        if (auto* drag = dynamic_cast<ClickAndDragPointerBehaviour*>(widget.pointerBehaviour())) drag->reverseDrag = inPile;
    };
    // Both hooks have to be in place before AddCardsCoroutine starts, otherwise the first cards
    // would appear without drag and tap handlers.
    if (inventory) inventory->onCardInitializedOrRefreshed.push_back([prepare](CardUI& w) { prepare(w, false); });
    if (pile) pile->onCardInitializedOrRefreshed.push_back([prepare](CardUI& w) { prepare(w, true); });
    CardList cards;
    if (auto profile = PlayerInfo::Get()) {
        // The decks are rebuilt before the strip is filled, because the tab filter and the
        // counters below ask the profile which cards are in a deck.
        for (auto& [id, deck] : profile->decks) deck.RebuildDeckFromInventory();
        cards = profile->GetCardInventory();
    }
    if (inventory) inventory->StartCoroutine(inventory->AddCardsCoroutine(cards));
    // The wait also ends when the screen or its strip disappears, so the coroutine cannot hang on
    // a carousel that no longer exists. The check for self after the last pause then stops it
    // before any member is touched.
    auto done = Engine::WaitUntil([self] { auto* s = self.Get(); return !s || !s->inventoryCarousel.Get() || !s->inventoryCarousel.Get()->isBulkAdding(); });
    co_yield done;
    auto step = Engine::WaitForFixedUpdate{};
    co_yield step;
    if (self.Get() == nullptr) co_return;
    // LateTerminate closes the same popup if the player leaves during loading. Whichever runs
    // first resets waitHandle, so the other finds nothing to close.
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
    RefreshText();
    // Filtering waits until the bulk add has ended, as SetTabFilter works from the strip's
    // availableCards. loaded and EVENT_LOADED come last, so listeners find the strip filled and
    // the tab applied.
    SetTabFilter(defaultTabFilter);
    loaded = true;
    VuEvents::DispatchEvent(EVENT_LOADED);
}

void DisenchantScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    *m_alive = false;
    // Covers a screen closed while SlowLoad is still waiting; without this the wait popup would
    // stay up with nobody left to close it.
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
    CT::ShowMainMenu();
}

// ---- moves ----

void DisenchantScreen::AddInventoryCardToRetireCarousel(CardUI* widget) {
    auto* inventory = inventoryCarousel.Get();
    auto* pile = retireCarousel.Get();
    if (!widget || !inventory || !pile || !widget->instance()) return;
    // The card is copied out before the widget goes to the pool, since a pooled widget may be
    // given another card.
    const auto card = widget->instance();
    // A failed removal ends the move, so a widget that has already left the strip, for example
    // after a drag and a tap in quick succession, cannot put its card into the pile twice.
    if (!inventory->RemoveCard(widget)) return;
    if (auto* pool = CardPool::Get()) pool->Push(widget);
    pile->initialLoad = false;
    pile->AddCard(card);
    RefreshText();
}

void DisenchantScreen::AddRetireCardToInventoryCarousel(CardUI* widget) {
    auto* inventory = inventoryCarousel.Get();
    auto* pile = retireCarousel.Get();
    if (!widget || !inventory || !pile || !widget->instance()) return;
    // Mirror of the move into the pile, with the same order: take the card, remove the widget,
    // pool it, then add the card to the other strip.
    const auto card = widget->instance();
    if (!pile->RemoveCard(widget)) return;
    if (auto* pool = CardPool::Get()) pool->Push(widget);
    inventory->initialLoad = false;
    inventory->AddCard(card);
    RefreshText();
}

void DisenchantScreen::ClearPile() {
    if (auto* pile = retireCarousel.Get())
        for (auto* widget : pile->cardUIs()) AddRetireCardToInventoryCarousel(widget);
    // Each moved card already refreshes the counters; this call covers an empty pile, where the
    // loop does nothing. Retire relies on it too, after it has taken out the retired cards.
    RefreshText();
}

// Returns at once; the cards move over the following frames in MoveAll.
void DisenchantScreen::AddBulk() { StartCoroutine(MoveAll()); }

// Moves at most one card per frame to spread the cost of building widgets. The list is fetched
// anew each time round, because the player can move cards or close the screen between two frames.
Engine::Routine DisenchantScreen::MoveAll() {
    const Engine::Ref<DisenchantScreen> self(this);
    std::size_t i = 0;
    while (auto* screen = self.Get()) {
        auto* inventory = screen->inventoryCarousel.Get();
        if (inventory == nullptr) co_return;
        const auto widgets = inventory->cardUIs();
        if (i >= widgets.size()) co_return;
        // Only entries that are active in the hierarchy are taken, so cards hidden in the strip
        // stay where they are. After a move i stands still, as the list has lost that card and the
        // next one takes its index; only a skipped entry advances it.
        auto* entry = inventory->GetCarouselEntry(widgets[i]);
        if (entry && entry->sceneObject() && entry->sceneObject()->activeInHierarchy()) screen->AddInventoryCardToRetireCarousel(widgets[i]);
        else ++i;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

// ---- tabs and filtering ----

void DisenchantScreen::SetTabFilter(TabFilter filter) {
    // Must be set before FilterCards runs, which reads it to decide what the tab lets through.
    activeTabFilter = filter;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const bool active = static_cast<int>(i) == static_cast<int>(filter);
        UT::SetSprite(tabs[i].hexagon, active ? activeHexagonSprite : inactiveHexagonSprite);
        UT::SetSprite(tabs[i].bar, active ? activeBarSprite : inactiveBarSprite);
        // An inactive bar gets alpha 0, so it is invisible whatever sprite it carries.
        if (auto* bar = tabs[i].bar.Get()) bar->setColor(active ? Engine::Color::white() : Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    }
    const auto* inventory = inventoryCarousel.Get();
    if (inventory == nullptr) return;
    // Missing restrictions and an empty list mean the same here: nothing is narrowed and all
    // available cards go on to the tab check.
    const auto& given = inventory->restrictions();
    FilterCards(!given || given->empty() ? inventory->availableCards() : FilterCardList(inventory->availableCards(), *given, CardFilterMode::OR));
}

// Applies the tab on top of whatever list it is given. FilterPopup calls it as well with its own
// filtered list, so a confirmed filter and the active tab work together.
void DisenchantScreen::FilterCards(const CardList& cards) {
    auto profile = PlayerInfo::Get();
    CardList kept;
    for (const auto& card : cards) {
        const bool inDeck = profile && profile->IsCardInDeck(card);
        // All keeps everything. Otherwise the two truths must agree: on the Deck tab a card in a
        // deck gives true == true and stays, on the Inventory tab the same card gives false ==
        // true and drops out. Without a profile no card counts as being in a deck.
        if (activeTabFilter == TabFilter::All || (activeTabFilter == TabFilter::Deck) == inDeck) kept.push_back(card);
    }
    if (auto* inventory = inventoryCarousel.Get()) inventory->FilterCards(kept);
    RefreshText();
}

void DisenchantScreen::SpawnFilterPopup() {
    EventParamsInfo arguments;
    // FilterPopup reads its source as a Ref to Component and casts from there to the filter
    // interface, so the argument has to be wrapped in exactly that type.
    arguments.Set("source", Engine::Ref<Engine::Component>(this));
    CT::Spawn("ui_filter_popup", arguments);
}

// ---- counters ----

double DisenchantScreen::disenchantCurrencyToGain() const {
    auto catalogue = CharacterManager::Get();
    const auto* pile = retireCarousel.Get();
    double total = 0.0;
    if (catalogue && pile)
        for (auto* widget : pile->cardUIs())
            if (widget->instance()) total += catalogue->GetDisenchantValue(*widget->instance());
    // Stays 0 when the catalogue or the pile is absent; widgets without a card add nothing. Retire
    // reads 0 as nothing to pay out and stops.
    return total;
}

void DisenchantScreen::RefreshText() {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    int inDeck = 0, free = 0;
    // Counts the whole collection, not the strip, so the tab numbers do not change when a tab or
    // filter hides cards.
    for (const auto& card : profile->GetCardInventory()) (profile->IsCardInDeck(card) ? inDeck : free) += 1;
    const double gain = disenchantCurrencyToGain();
    const int piled = retireCarousel.Get() ? static_cast<int>(retireCarousel.Get()->cardUIs().size()) : 0;
    // One set of numbers serves all the labels, each text picking the names it needs. With 500
    // currency and a pile worth 40, before is 500, after is 540 and the difference is 40.
    const UT::Numbers numbers{{"upgradeCurrencyBefore", profile->UpgradeCurrency()},
                              {"upgradeCurrencyAfter", profile->UpgradeCurrency() + gain},
                              {"upgradeCurrencyDifference", gain},
                              {"totalCardsToRetire", static_cast<double>(piled)},
                              {"totalCards", static_cast<double>(profile->GetCardInventory().size())},
                              {"deckCards", static_cast<double>(inDeck)},
                              {"inventoryCards", static_cast<double>(free)},
                              {"cardsInCarousel", static_cast<double>(free - piled)}};
    UT::SetText(currentUpgradeCurrencyLabel, UT::Translate("retire_upgrade_currency_before", {}, numbers));
    UT::SetText(upgradeCurrencyAfterLabel, UT::Translate("retire_upgrade_currency_after", {}, numbers));
    UT::SetText(upgradeCurrencyDeltaLabel, UT::Translate("retire_upgrade_currency_delta", {}, numbers));
    UT::SetText(filterHeaderLabel, UT::Translate("retire_filter_header_label", {}, numbers));
    UT::SetText(cardsSelectedForRetirementLabel, UT::Translate("retire_cards_to_retire_count", {}, numbers));
    if (auto* button = retireButton.Get()) {
        // An empty pile disables the retire button, greys its graphic and shows the instructions
        // instead.
        button->SetInteractable(piled > 0);
        if (auto* graphic = button->targetGraphic.Get()) graphic->setColor(piled > 0 ? Engine::Color::white() : Engine::Color{0.55f, 0.55f, 0.55f, 1.0f});
    }
    UT::SetActive(retireInstructionsLabel, piled == 0);
    // Same order as TabFilter: all, in no deck, in a deck. The bound of 3 keeps further tabs from
    // reading past the array.
    const double counts[] = {static_cast<double>(profile->GetCardInventory().size()), static_cast<double>(free), static_cast<double>(inDeck)};
    for (std::size_t i = 0; i < tabs.size() && i < 3; ++i) UT::SetText(tabs[i].label, UT::FormatN0(counts[i]));
}

// ---- retiring ----

void DisenchantScreen::ConfirmDisenchant() { StartCoroutine(Retire()); }

// The equipped and the defend deck keep at least the minimum after the pile leaves.
bool DisenchantScreen::RetireKeepsDecksLegal(const CardList& cards) const {
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    const int minimum = DeckBuilderScreen::deckCardMin();
    // Either deck may be absent, and both may be the same one, which is then just checked twice.
    for (const auto* deck : {profile->GetCurrentDeck(), profile->GetDefendingDeck()}) {
        if (deck == nullptr) continue;
        const int before = static_cast<int>(deck->cards.size());
        int lost = 0;
        for (const auto& card : cards) lost += static_cast<int>(std::count(deck->cards.begin(), deck->cards.end(), card));
        // A deck that loses nothing never blocks, even if it is already short. If the minimum were
        // 20, a deck of 22 could give up two cards (20 left) but not three (19 left).
        if (lost > 0 && before - lost < minimum) return false;
    }
    return true;
}

Engine::Routine DisenchantScreen::Retire() {
    auto profile = PlayerInfo::Get();
    auto* pile = retireCarousel.Get();
    if (!profile || pile == nullptr) co_return;
    const auto widgets = pile->cardUIs();
    const int n = static_cast<int>(widgets.size());
    // The shared pointers keep the cards alive through the question and beyond their removal from
    // the collection, unlike the widgets, which may go back to the pool meanwhile.
    CardList cards;
    for (auto* widget : widgets)
        if (widget->instance()) cards.push_back(widget->instance());
    const UT::Numbers numbers{{"retireCount", static_cast<double>(n)}};
    // Checked first, for the collection as a whole: with a minimum of 20 and 25 cards owned, a
    // pile of 5 passes and a pile of 6 is refused.
    if (static_cast<int>(profile->GetCardInventory().size()) - n < DeckBuilderScreen::deckCardMin()) {
        CT::ShowOkay("retire_too_much_title", "retire_too_much_description", numbers);
        co_return;
    }
    if (!RetireKeepsDecksLegal(cards)) {
        CT::ShowOkay("retire_deck_too_small_title", "retire_deck_too_small_description", numbers);
        co_return;
    }
    // The fraction is cut off, so a pile worth 12.7 pays 12 and one worth 0.5 stops here without a
    // question.
    const int value = static_cast<int>(disenchantCurrencyToGain());
    if (value <= 0) co_return;
    const auto question = CT::Ask(UT::Translate("confirm_retire_title", {}, numbers),
                                  UT::Translate(n > 1 ? "confirm_retire_desc_multiple" : "confirm_retire_desc_single", {}, numbers));
    // The predicate holds its own copy of question, and the coroutine rests until the player has
    // closed the dialog.
    auto closed = Engine::WaitWhile([question] { return question.open(); });
    co_yield closed;
    const std::weak_ptr<bool> alive = m_alive;
    if (alive.expired() || !*question.answer) co_return;
    // Profile and pile are fetched again, as either may have gone while the dialog was open.
    profile = PlayerInfo::Get();
    pile = retireCarousel.Get();
    if (!profile || pile == nullptr) co_return;
    VuEvents::DispatchEvent("eventPlayOneShot", std::string("UI_Card_Retired"));
    profile->SecureWallet->ImposeAddPositiveCurrency(CurrencyType::Upgrade, static_cast<double>(value));
    std::vector<SimplifiedCardInfo> references;
    // The loop goes through the list taken before the question, without a pause, so no frame shows
    // a card gone from the collection but still in the pile. Simplify can still read the card
    // after the erase because cards holds it.
    for (const auto& card : cards) {
        std::erase(profile->cardInventory, card);
        pile->RemoveAndPoolCard(card);
        references.push_back(card->Simplify());
    }
    // Whatever is still in the pile was not part of the confirmed list and returns to the strip.
    ClearPile();
    // Sent once the wallet and the collection are up to date, so listeners that read the profile
    // see the result. The references are simplified copies, as the cards themselves have left the
    // collection.
    VuEvents::DispatchEventWithNamedParameters(EVENT_DISENCHANTED_CARDS, std::string("currencyEarned"), value, std::string("numberOfCards"), n,
                                               std::string("cards"), references);
    Pemble::Core::RaiseStat("TunaEarnedFromDisenchanting", static_cast<double>(value));
    RefreshText();
}

void DisenchantScreen::RemoveFusedCard(const EventParamsInfo& eventParams) {
    const auto* value = eventParams.Get("newCard");
    const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
    auto* pile = retireCarousel.Get();
    // Ignores an event without a card under newCard, or one that arrives when the pile is gone.
    if (!card || !*card || pile == nullptr) return;
    pile->initialLoad = true;
    // Acts only if the fused card lay in the pile. It then returns to the strip, so the player has
    // to choose it again before it can be retired.
    if (pile->RemoveAndPoolCard(*card)) {
        if (auto* inventory = inventoryCarousel.Get()) inventory->AddCard(*card);
        RefreshText();
    }
}

}  // namespace Zeph
