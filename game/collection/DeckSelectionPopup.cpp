// The deck slots popup and its entries.
//   Popup        BeginInitialize, LoadDecks, RefreshEntries, EquipNewDeck, RefreshDeckBuilder
//   Entry        Initialize, SetAsValidDeck, SetAsNewDeckOrPurchase, IsSelected
//   Buttons      EquipDeck, CreateDeck (and its wait for the name), EditName, PurchaseNewSlot
//   Defend deck  SelectThisDeckToDefend
//   Deck tile    DeckUI
#include "collection/DeckSelectionPopup.h"

#include <algorithm>
#include <cctype>

#include "cards/CharacterManager.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/UiTools.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopPurchasePipeline.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// Looked up twice: to decide whether a locked slot offers its price, and to start the purchase.
constexpr const char* kSlotItem = "consumable_deck_slot";

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Null without a purchase manager. Initialize then hides the price, and PurchaseNewSlot returns
// before it opens the wait popup.
std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> SlotItem() {
    auto purchases = PurchaseManager::Get();
    return purchases ? purchases->GetPurchaseItem(std::string(kSlotItem)) : nullptr;
}

}  // namespace

// ---- the popup ----

void DeckSelectionPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // The deck arrives either as a shared instance or as the text key of a deck in the profile.
    // Both ways firstDeck becomes a copy, so later edits to the profile do not reach it; an
    // unknown key leaves it unchanged.
    if (const auto* value = arguments.Get("deck")) {
        if (const auto* deck = value->As<std::shared_ptr<DeckInstance>>(); deck && *deck) firstDeck = **deck;
        else if (value->kind() == Hexling::Core::EventParam::Kind::Text)
            if (auto profile = PlayerInfo::Get())
                if (const auto* named = profile->GetDeck(value->ToString())) firstDeck = *named;
    }
    if (const auto* value = arguments.Get("screen")) {
        if (const auto* builder = value->As<Engine::Ref<DeckBuilderScreen>>()) screen = *builder;
    }
    // Has to follow the reading of "screen", because LoadDecks lists empty slots only when a
    // builder is set.
    LoadDecks();
}

void DeckSelectionPopup::LoadDecks() {
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    auto* parent = deckContent.Get();
    if (!profile || !deckSelectionObj || parent == nullptr) return;
    const std::string paragonID = profile->paragonInUse();
    std::shared_ptr<ParagonInstance> paragon;
    if (auto data = catalogue ? catalogue->GetParagonData(paragonID) : nullptr) {
        const auto owned = profile->paragonsOwned.find(paragonID);
        // Paragon 9004 is taken at level 0 even when owned, and so is any paragon the profile does
        // not own. The one instance is shared by all entries for their deck power; without paragon
        // data it stays null.
        const int level = paragonID == "9004" || owned == profile->paragonsOwned.end() ? 0 : owned->second;
        paragon = std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, data, level, 0);
    }
    const int maxSlots = CT::TuningInt("maxDeckSlots");
    const bool fromBuilder = screen.Get() != nullptr;
    // The cap of 64 holds whatever the tuning value says.
    for (int i = 0; i < maxSlots && i < 64; ++i) {
        const DeckInstance* deck = nullptr;
        // Decks are matched by their stored deckIndex, not by their position in the profile. If
        // two share an index, the first one found fills the slot.
        for (const auto& [key, stored] : profile->decks)
            if (stored.deckIndex == i) {
                deck = &stored;
                break;
            }
        if (deck != nullptr || fromBuilder) {
            auto* object = deckSelectionObj->Instantiate(parent->sceneObject());
            auto* entry = object ? object->GetComponent<DeckSelectionEntry>() : nullptr;
            if (entry == nullptr) {
                VuLogger::LogError("[DeckSelectionPopup] The entry template has no deck selection entry");
                if (object) Engine::Object::Destroy(object);
                // Every slot uses the same template, so the rest would fail the same way; the loop
                // gives up after the first.
                return;
            }
            object->SetParent(parent->sceneObject(), false);
            entry->Initialize(deck, paragon, i, *this);
            // Initialize may destroy the entry's own object, so only survivors are kept in
            // entries.
            if (entry->sceneObject() && !entry->sceneObject()->destroyed()) entries.emplace_back(entry);
        }
        // Checked after the entry is made, so the first locked slot still gets one. With
        // amountOfDeckSlots at 3, slots 0 to 3 are open, slot 4 is handled as locked, and the loop
        // ends there if maxDeckSlots has not ended it sooner.
        if (i > profile->amountOfDeckSlots) break;
    }
    const DeckInstance* defending = profile->GetDefendingDeck();
    if (defending == nullptr || static_cast<int>(defending->cards.size()) != CT::TuningInt("minimumCardsInDeck")) {
        for (const auto& ref : entries) {
            auto* entry = ref.Get();
            // The deck test is needed beside IsDeckValid, which also answers true for an empty
            // slot.
            if (entry == nullptr || entry->deck() == nullptr || !entry->IsDeckValid()) continue;
            if (auto* toggle = entry->defendToggle.Get()) {
                // Switched off silently first, so that switching on is a change even for a toggle
                // that was already on. That change runs SelectThisDeckToDefend, which writes the
                // choice to the profile.
                toggle->SetIsOnWithoutNotify(false);
                toggle->SetIsOn(true);
            }
        }
    }
}

void DeckSelectionPopup::RefreshEntries() {
    for (const auto& ref : entries)
        if (auto* entry = ref.Get(); entry && entry->sceneObject()) Engine::Object::Destroy(entry->sceneObject());
    entries.clear();
    LoadDecks();
}

// Updates the marks on the entries and has an open builder reopened. The deck parameter is not
// read: the builder gets firstDeck, so callers must set that before they call.
void DeckSelectionPopup::EquipNewDeck(const DeckInstance*, int index) {
    for (const auto& ref : entries)
        if (auto* entry = ref.Get()) entry->IsSelected(entry->GetIndex() == index);
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) loader->StartCoroutine(RefreshDeckBuilder());
    else StartCoroutine(RefreshDeckBuilder());
}

namespace {

// Runs on the module loader, so it outlives the slots popup that a new deck's naming closes.
Engine::Routine ReopenBuilder(std::optional<DeckInstance> deck, Engine::Ref<DeckSelectionPopup> popup) {
    // With no builder open, as when the slots were reached from the hub, there is nothing to
    // reopen. The deck and the popup reference are held by value, because the popup may be gone
    // after the yield below.
    if (!CT::IsSpawned(DeckBuilderScreen::PROTOTYPE_ID)) co_return;
    CT::Despawn(DeckBuilderScreen::PROTOTYPE_ID);
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    if (!CT::Unlocked("DeckOptionsEdit")) co_return;
    EventParamsInfo arguments;
    if (deck) arguments.Set("deck", std::make_shared<DeckInstance>(*deck));
    auto handle = CT::Spawn(DeckBuilderScreen::PROTOTYPE_ID, arguments);
    auto* builder = handle ? dynamic_cast<DeckBuilderScreen*>(handle->entity()) : nullptr;
    // The old reference pointed at the builder just despawned. Without the new one, a later
    // LoadDecks could take the popup as not opened from a builder and leave out the empty slots.
    if (auto* owner = popup.Get()) owner->screen = Engine::Ref<DeckBuilderScreen>(builder);
    // While the slots stay in front the back key closes them, not the reopened builder.
    if (builder && popup.Get())
        if (auto* listener = Pemble::Unity::UI::VuBackActionListener::Get()) listener->Dequeue(builder->backActionGUID);
}

}  // namespace

// Not a coroutine itself: firstDeck is copied at the call, so what happens to the popup afterwards
// does not change the deck that is handed over.
Engine::Routine DeckSelectionPopup::RefreshDeckBuilder() { return ReopenBuilder(firstDeck, Engine::Ref<DeckSelectionPopup>(this)); }

void DeckSelectionPopup::Despawn() { CT::Despawn(PROTOTYPE_ID); }

// ---- an entry ----

DeckSelectionPopup* DeckSelectionEntry::popup() const { return dynamic_cast<DeckSelectionPopup*>(m_popup.Get()); }

// Looks the deck up by key on each call instead of keeping a pointer, since adding or removing
// decks can move the stored ones. Null means an empty slot, a missing profile or a key the profile
// no longer has.
DeckInstance* DeckSelectionEntry::deck() const {
    auto profile = PlayerInfo::Get();
    return profile && !m_deckKey.empty() ? profile->GetDeck(m_deckKey) : nullptr;
}

bool DeckSelectionEntry::isLocked() const {
    auto profile = PlayerInfo::Get();
    // amountOfDeckSlots is compared as the highest open index, not as a count: at 3, index 3 is
    // open and index 4 is locked. Without a profile every slot counts as locked.
    return !profile || index > profile->amountOfDeckSlots;
}

void DeckSelectionEntry::Initialize(const DeckInstance* slotDeck, std::shared_ptr<ParagonInstance> paragon, int slot, DeckSelectionPopup& owner) {
    m_popup = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>(&owner);
    m_deckKey = slotDeck ? slotDeck->id : std::string();
    paragonInstance = std::move(paragon);
    // Drops earlier bindings, so a second Initialize does not make one press act twice.
    m_subscriptions.clear();
    CT::Bind(m_subscriptions, equipButton, *this, &DeckSelectionEntry::EquipDeck);
    CT::Bind(m_subscriptions, createButton, *this, &DeckSelectionEntry::CreateDeck);
    CT::Bind(m_subscriptions, editButton, *this, &DeckSelectionEntry::EditName);
    CT::Bind(m_subscriptions, purchaseButton, *this, &DeckSelectionEntry::PurchaseNewSlot);
    auto profile = PlayerInfo::Get();
    // Must be set before isLocked, which reads it.
    index = slot;
    const bool locked = isLocked();
    // No purchase item means no slot can be bought here: the price and the button stay hidden.
    const bool canBuy = locked && profile && profile->purchasedDeckSlots < CT::TuningInt("maxPurchaseableSlots") && SlotItem() != nullptr;
    UT::SetActive(lockObj, locked);
    UT::SetActive(purchaseLabel, canBuy);
    UT::SetActive(purchaseObj, canBuy);
    UT::SetActive(amountOfCardsInDeck, !locked);
    if (auto* toggle = defendToggle.Get()) {
        UT::SetActive(defendToggle, slotDeck != nullptr);
        if (slotDeck != nullptr) {
            toggle->SetGroup(owner.defendDeckToggle.Get());
            // The stored choice is shown before the handler is connected, so showing it does not
            // count as the player choosing a deck.
            toggle->SetIsOnWithoutNotify(profile && profile->currentDefendDeckInUse == slotDeck->id);
            // The handler holds a reference rather than this, so an event that arrives after the
            // entry is gone does nothing.
            const Engine::Ref<DeckSelectionEntry> self(this);
            m_subscriptions.push_back(toggle->onValueChanged.Connect([self](bool on) {
                if (auto* entry = self.Get()) entry->SelectThisDeckToDefend(on);
            }));
        }
    }
    // A slot that holds a deck takes this branch even when it is locked; SetAsValidDeck then stops
    // after the selection mark and the name.
    if (slotDeck != nullptr) SetAsValidDeck();
    else if (!locked) SetAsNewDeckOrPurchase();
    else {
        for (const auto* marker : {&selectedObj, &equipObj, &equippedObj, &createObj, &editObj, &deckPowerObj, &cardObj}) UT::SetActive(*marker, false);
        UT::SetText(deckID, "");
    }
    // At the purchase limit a locked slot can no longer be bought, so the entry removes itself.
    // LoadDecks checks for this right after the call.
    if (locked && profile && profile->purchasedDeckSlots >= CT::TuningInt("maxPurchaseableSlots")) {
        Engine::Object::Destroy(sceneObject());
        return;
    }
    if (!IsDeckValid())
        if (auto* toggle = defendToggle.Get()) toggle->SetInteractable(false);
}

// The size must match exactly: with minimumCardsInDeck at 30, decks of 29 and 31 cards both fail.
// An empty slot passes, so callers that need a deck must test deck() as well.
bool DeckSelectionEntry::IsDeckValid() const {
    const auto* d = deck();
    return d == nullptr || static_cast<int>(d->cards.size()) == CT::TuningInt("minimumCardsInDeck");
}

// Fills in the entry for any stored deck, whatever its size; the size only picks the wording of
// the card count. It can be called again to refresh the marks, as WaitForNamePopup does.
void DeckSelectionEntry::SetAsValidDeck() {
    const auto* d = deck();
    auto profile = PlayerInfo::Get();
    if (d == nullptr || !profile) return;
    const bool equipped = profile->currentDeckInUse == d->id;
    UT::SetActive(selectedObj, equipped);
    UT::SetText(deckID, d->id);
    // CreateDeck collects these ids as the names already in use.
    id = d->id;
    if (isLocked()) return;
    auto catalogue = CharacterManager::Get();
    UT::SetText(deckPowerLabel, UT::FormatN0(catalogue ? catalogue->GetDeckPowerLevel(paragonInstance.get(), d->cards) : 0));
    UT::SetActive(equipObj, !equipped);
    UT::SetActive(equippedObj, equipped);
    UT::SetActive(editObj, true);
    UT::SetActive(createObj, false);
    UT::SetActive(cardObj, true);
    UT::SetActive(deckPowerObj, true);
    numbers = {{"curAmount", static_cast<double>(d->cards.size())}, {"maxAmount", static_cast<double>(CT::TuningInt("softMaximumCardsInDeck"))}};
    const bool exact = static_cast<int>(d->cards.size()) == CT::TuningInt("minimumCardsInDeck");
    UT::SetText(amountOfCardsInDeck, UT::Translate(exact ? "deck_selection_card_amount" : "deck_selection_invalid_card_amount", {}, numbers));
}

void DeckSelectionEntry::SetAsNewDeckOrPurchase() {
    UT::SetText(deckPowerLabel, UT::FormatN0(0));
    UT::SetActive(equipObj, false);   // a free slot has nothing to equip yet: its create button leads on
    UT::SetActive(equippedObj, false);
    UT::SetActive(editObj, false);
    // Slots count from 0 but are shown from 1, so slot 0 gets the default name for 1.
    numbers = {{"index", static_cast<double>(index + 1)}, {"curAmount", 0.0}, {"maxAmount", static_cast<double>(CT::TuningInt("softMaximumCardsInDeck"))}};
    UT::SetActive(cardObj, false);
    UT::SetActive(amountOfCardsInDeck, false);
    UT::SetActive(deckPowerObj, false);
    // The name is written although the label is hidden on the next line: CreateDeck reads it back
    // from the label as the key of the new deck.
    UT::SetText(deckID, Upper(UT::Translate("deck_default_name", {}, numbers)));
    UT::SetActive(deckID, false);
    UT::SetActive(createObj, true);
    UT::SetActive(availableDeckLabel, true);
    UT::SetText(availableDeckLabel, UT::Translate("deck_selection_available_slot", {}, numbers));
}

// Changes only what is shown; the profile's current deck is set by the callers. An empty slot
// never shows its equip mark, even when another slot is selected.
void DeckSelectionEntry::IsSelected(bool selected) {
    if (isLocked()) return;
    UT::SetActive(selectedObj, selected);
    UT::SetActive(equippedObj, selected);
    UT::SetActive(equipObj, !selected && deck() != nullptr);
}

// ---- buttons ----

void DeckSelectionEntry::EquipDeck() {
    auto profile = PlayerInfo::Get();
    auto* owner = popup();
    if (auto* d = deck(); d && profile) {
        // Written before the event goes out, so listeners already find the new deck in the
        // profile. firstDeck must likewise be set before EquipNewDeck, which hands it to the
        // reopened builder.
        profile->currentDeckInUse = d->id;
        if (owner) owner->firstDeck = *d;
    }
    VuEvents::DispatchEvent(EVENT_DECK_EQUIPPED);
    if (owner) owner->EquipNewDeck(deck(), index);
    CT::SaveGame();
}

void DeckSelectionEntry::CreateDeck() {
    auto profile = PlayerInfo::Get();
    auto* owner = popup();
    if (!profile || owner == nullptr) return;
    // A new deck never takes the key of a deck that exists: the slot's default name gets a number.
    std::string name = deckID.Get() ? deckID.Get()->text() : std::string();
    if (name.empty()) name = Upper(UT::Translate("deck_default_name", {}, {{"index", static_cast<double>(index + 1)}}));
    const std::string base = name;
    // If "DECK 3" is taken, this tries "DECK 3 2", then "DECK 3 3". Each try starts from base, so
    // the numbers do not pile up, and the last one tried is 999.
    for (int n = 2; profile->GetDeck(name) != nullptr && n < 1000; ++n) name = base + " " + std::to_string(n);
    DeckInstance fresh;
    fresh.id = name;
    fresh.paragonID = profile->paragonInUse();
    fresh.deckIndex = index;
    // The deck is stored and equipped before the naming popup opens, so it exists under its
    // provisional key even if the player closes that popup.
    profile->decks.emplace_back(fresh.id, fresh);
    profile->currentDeckInUse = fresh.id;
    m_deckKey = fresh.id;
    m_createdHere = true;
    EventParamsInfo arguments;
    arguments.Set("deckToChange", fresh.id);
    arguments.Set("entry", Engine::Ref<DeckSelectionEntry>(this));
    arguments.Set("index", index);
    arguments.Set("isNewDeck", true);
    std::vector<std::string> namesInUse;
    // A fresh slot's own id is still empty here, so its provisional name is not reported as taken.
    for (const auto& ref : owner->entries)
        if (auto* entry = ref.Get(); entry && !entry->id.empty()) namesInUse.push_back(Upper(entry->id));
    arguments.Set("namesInUse", namesInUse);
    handle = CT::Spawn("ui_deck_name_edit_popup", arguments);
    StartCoroutine(WaitForNamePopup());
}

Engine::Routine DeckSelectionEntry::WaitForNamePopup() {
    // The lambda keeps its own copy of the handle, so a later change to the member does not affect
    // this wait. If the popup could not be spawned, the null handle ends the wait at once.
    auto waiting = Engine::WaitWhile([h = handle] { return h && h->isAlive(); });
    co_yield waiting;
    auto* owner = popup();
    // Read once, after the popup has closed, so a successful naming must set the flag before then.
    if (successfulDeckCreation) {
        if (owner) {
            // Copied again because the naming may have changed the deck's key since it was
            // created. Despawn comes last, as EquipNewDeck still needs the popup's entries and
            // firstDeck.
            if (auto* d = deck()) owner->firstDeck = *d;
            owner->EquipNewDeck(deck(), index);
            owner->Despawn();
        }
    } else if (m_createdHere && owner) {
        // Closed without a name: the new deck stays, equipped, under the name it was made with;
        // the slots show it as a deck of its own.
        for (const auto& ref : owner->entries)
            if (auto* entry = ref.Get(); entry && entry->deck() != nullptr) entry->SetAsValidDeck();
    }
    // Both flags are cleared on either path, so the next naming starts without an old result.
    m_createdHere = false;
    successfulDeckCreation = false;
}

void DeckSelectionEntry::EditName() {
    const auto* d = deck();
    if (d == nullptr) return;
    EventParamsInfo arguments;
    arguments.Set("deckToChange", d->id);
    arguments.Set("entry", Engine::Ref<DeckSelectionEntry>(this));
    std::vector<std::string> namesInUse;
    const int slots = CT::TuningInt("maxPurchaseableSlots");
    // Unlike CreateDeck, this passes the default names of the slots, not the names of the listed
    // decks. With maxPurchaseableSlots at 3, the names for 1, 2 and 3 are reported as taken.
    for (int n = 1; n <= slots && n <= 64; ++n) namesInUse.push_back(Upper(UT::Translate("deck_default_name", {}, {{"index", static_cast<double>(n)}})));
    arguments.Set("namesInUse", namesInUse);
    handle = CT::Spawn("ui_deck_name_edit_popup", arguments);
}

void DeckSelectionEntry::PurchaseNewSlot() {
    auto purchases = PurchaseManager::Get();
    auto item = SlotItem();
    if (!purchases || !item) return;
    // Opened only once the purchase can start. From here each way through the callback has to
    // close it, including the one where the entry no longer exists.
    CT::Spawn("ui_simple_wait_popup");
    const Engine::Ref<DeckSelectionEntry> self(this);
    purchases->PurchaseItem(Hexling::Core::Store::VuPurchaseInit(item, 1.0, "deck", "wantsnewslot"),
                            [self](const Hexling::Core::Store::VuPurchaseInit& init, const Hexling::Core::Store::VuPurchaseResult& result) {
                                if (auto* entry = self.Get()) entry->OnPurchaseResult(init, result);
                                else CT::Despawn("ui_simple_wait_popup");
                            });
}

void DeckSelectionEntry::OnPurchaseResult(const Hexling::Core::Store::VuPurchaseInit& init, const Hexling::Core::Store::VuPurchaseResult& result) {
    if (result.isSuccessful()) {
        // The refresh destroys this entry along with the others, and rebuilds them because the
        // lock of a slot may have changed. The lines after it therefore use only the arguments and
        // static calls.
        if (auto* owner = popup()) owner->RefreshEntries();
        RewardManager::ClearLast();
    } else {
        ShopPurchasePipeline::ProcessPurchaseFailure(init.purchaseItem.get(), result);
    }
    CT::Despawn("ui_simple_wait_popup");
}

void DeckSelectionEntry::SelectThisDeckToDefend(bool enabled) {
    auto profile = PlayerInfo::Get();
    const auto* d = deck();
    // Switching a toggle off changes nothing, so the stored defend deck stays until another one is
    // switched on.
    if (!enabled || !profile || d == nullptr) return;
    if (static_cast<int>(d->cards.size()) != CT::TuningInt("minimumCardsInDeck")) return;
    profile->currentDefendDeckInUse = d->id;
}

// Moves only this entry to the new name. The profile must hold the deck under that key, or deck()
// finds nothing. The label is shown again because a free slot hides it.
void DeckSelectionEntry::ConfirmName(const std::string& name) {
    UT::SetActive(deckID, true);
    UT::SetText(deckID, name);
    m_deckKey = name;
    id = name;
}

// ---- the deck tile ----

void DeckUI::SetupDeck(const std::shared_ptr<Engine::Sprite>& cardBackSprite, const std::string& name) {
    // The name doubles as the profile key: selecting, editing and deleting all pass this id on.
    id = name;
    UT::SetText(deckName, name);
    UT::SetSprite(cardBack, cardBackSprite);
}

void DeckUI::SelectDeck() { VuEvents::DispatchEvent(DeckSelectionPopup::EVENT_SELECT_DECK, id); }

// Hands the builder the deck's key, where ReopenBuilder passes a copy of the deck.
void DeckUI::EditDeck() {
    EventParamsInfo arguments;
    arguments.Set("id", id);
    CT::Spawn(DeckBuilderScreen::PROTOTYPE_ID, arguments);
    CT::Despawn(DeckSelectionPopup::PROTOTYPE_ID);
}

void DeckUI::DeleteDeck() { StartCoroutine(DeckDeleteConfirmation()); }

// Deleting asks first; the profile then moves the equipped and defend decks to another deck.
Engine::Routine DeckUI::DeckDeleteConfirmation() {
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    const auto question = CT::Ask(UT::Translate("deck_delete_title"), UT::Translate("deck_delete_description"));
    auto closed = Engine::WaitWhile([question] { return question.open(); });
    co_yield closed;
    // Read only after the question has closed; any result but yes leaves the deck and its tile as
    // they were.
    if (!*question.answer) co_return;
    if (auto profile = PlayerInfo::Get()) profile->RemoveDeck(id);
    // The tile goes after the profile has dropped the deck, and the save that follows needs no
    // member of it.
    if (sceneObject()) Engine::Object::Destroy(sceneObject());
    CT::SaveGame();
}

}  // namespace Zeph
