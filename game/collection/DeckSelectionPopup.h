#pragma once
// The deck slots ("ui_deck_selection_popup"): one DeckSelectionEntry per slot, where the player
// equips a deck, chooses the deck that defends in PvP, creates a deck in a free slot (through
// the deck name popup) and renames one. Opened from the hub and the menu's base screen it lists
// only the slots that hold a deck; opened from the builder ("screen") also the free slot and
// the next one to buy. It works directly on the profile: equipping saves the game at once,
// the other changes are kept in memory for the next save.
//
// Slot i is unlocked when i <= amountOfDeckSlots; a deck belongs to the slot of its deckIndex.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "collection/DeckBuilderScreen.h"
#include "core/localization/ILocalizer.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/store/VuPurchaseItem.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class DeckSelectionPopup;

class DeckSelectionEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* EVENT_DECK_EQUIPPED = "deckEquipped";

    // Authored with the template.
    Engine::Ref<Engine::SceneObject> selectedObj, equipObj, equippedObj, createObj, editObj, lockObj, deckPowerObj, purchaseObj, cardObj;
    Engine::Ref<Engine::SceneObject> purchaseLabel;
    Engine::Ref<Engine::UI::Text> deckID, deckPowerLabel, availableDeckLabel, amountOfCardsInDeck, cost;
    Engine::Ref<Engine::UI::Toggle> defendToggle;
    Engine::Ref<Engine::UI::Button> equipButton, createButton, editButton, purchaseButton;

    // State.
    Pemble::Unity::UI::VuUIHandlePtr handle;
    Hexling::Core::Localization::ILocalizer::Numbers numbers;
    DeckSelectionPopup* popup() const;                // the owning popup, none once it is gone
    bool successfulDeckCreation = false;
    int index = -1;
    std::string id;                                   // the deck's name once shown
    std::shared_ptr<ParagonInstance> paragonInstance;

    DeckInstance* deck() const;                       // the slot's deck in the profile, none for a free slot
    void Initialize(const DeckInstance* deck, std::shared_ptr<ParagonInstance> paragon, int index, DeckSelectionPopup& popup);
    void SetAsValidDeck();
    void SetAsNewDeckOrPurchase();
    bool IsDeckValid() const;                         // no deck, or exactly the minimum of cards
    int GetIndex() const { return index; }
    void IsSelected(bool selected);
    void EquipDeck();
    void CreateDeck();
    void EditName();
    void PurchaseNewSlot();
    void SelectThisDeckToDefend(bool enabled);
    void ConfirmName(const std::string& name);
    void OnPurchaseResult(const Hexling::Core::Store::VuPurchaseInit& purchaseInit, const Hexling::Core::Store::VuPurchaseResult& result);
    bool isLocked() const;

private:
    Engine::Routine WaitForNamePopup();
    std::string m_deckKey;                            // the profile's key of the slot's deck
    bool m_createdHere = false;                       // the deck was made by CreateDeck and not yet named
    std::vector<Engine::Subscription> m_subscriptions;
    Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> m_popup;
};

class DeckSelectionPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_deck_selection_popup";
    static constexpr const char* EVENT_SELECT_DECK = "SelectDeck";

    // Authored with the template.
    Engine::Ref<Engine::Transform> deckContent;
    std::shared_ptr<Engine::Prototype> deckSelectionObj;
    Engine::Ref<Engine::UI::ToggleGroup> defendDeckToggle;

    // State.
    std::vector<Engine::Ref<DeckSelectionEntry>> entries;
    std::optional<DeckInstance> firstDeck;
    Engine::Ref<DeckBuilderScreen> screen;

    void BeginInitialize() override;
    void LoadDecks();
    void RefreshEntries();
    void EquipNewDeck(const DeckInstance* newDeck, int index);
    Engine::Routine RefreshDeckBuilder();
    void UpdateFirstDeck(const DeckInstance& deck) { firstDeck = deck; }
    void Despawn() override;
};

// A small deck tile that templates may bind; no screen creates one.
class DeckUI final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> deckName;
    Engine::Ref<Engine::UI::Image> cardBack;
    std::string id;

    void SetupDeck(const std::shared_ptr<Engine::Sprite>& cardBackSprite, const std::string& name);
    void SelectDeck();
    void EditDeck();
    void DeleteDeck();                                // asks first, then removes the deck and saves
    Engine::Routine DeckDeleteConfirmation();
};

}  // namespace Zeph
