#pragma once
// Zeph::DeckBuilderScreen: the deck builder ("ui_deck_builder_screen"). It edits the equipped
// deck for the paragon in use: the deck's cards sit in one carousel, the other owned cards in
// a second one, and the player drags (or taps) cards between them. The profile changes only
// when the deck is saved (TrySave); every way of leaving tries to save first and, for an
// illegal deck, asks whether to leave anyway. The screen's loading task (SlowLoad) fills both
// carousels behind the wait popup.
//
// Others read its size rules: deckCardMin and deckCardMax, read afresh on every call.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/DeckInstance.h"
#include "cards/SimplifiedCardInfo.h"
#include "cards/TeamSkillData.h"
#include "cards/ui/ParagonWidget.h"
#include "collection/CardCarousel.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/widgets/VuTable.h"

namespace Zeph {

// One team skill the deck earns, shown under the deck by the builder.
class DeckBuilderTeamRepEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> teamIcon;
    Engine::Ref<Engine::UI::Text> amountText;
    Engine::Ref<Engine::Animator> anim;
    CardTeam team = CardTeam::None;
    int repValue = 0;

    void SetupEntry(const TeamSkill& skill, CardTeam team, int repAmount);
    Engine::Routine Animate();   // the pop: from twice the size down to its own
    void EndAnim();
    void Reset();
};

class DeckBuilderScreen final : public Pemble::Unity::UI::VuUIEntityInstance,
                                public Hexling::Core::IEventListener,
                                public CarouselFilterSource {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_deck_builder_screen";
    enum class DeckStatus : int { valid = 0, tooManyCards = 1, notEnoughCards = 2 };

    static constexpr const char* EVENT_OPENED = "deckBuilderScreenOpened";
    static constexpr const char* EVENT_CLOSED = "deckBuilderScreenClosed";
    static constexpr const char* EVENT_CARD_ADDED_TO_DECK = "cardAddedToDeck";
    static constexpr const char* EVENT_CARD_REMOVED_FROM_DECK = "cardRemovedFromDeck";
    static constexpr const char* EVENT_CAROUSAL_EDITED = "carousalEdited";
    static constexpr const char* EVENT_DECK_EDITED_OR_CREATED = "deckEditedOrCreated";
    static constexpr const char* EVENT_ADD_CARD_TO_DECK = "addCardToDeck";
    static constexpr const char* EVENT_DISABLE_FOR_TUTORIAL = "disableDeckBuilderForTutorial";
    static constexpr const char* EVENT_ENABLE_FOR_TUTORIAL = "enableDeckBuilderForTutorial";
    static constexpr const char* EVENT_OPEN_DECK_CARD_DETAILS = "openDeckCardDetails";
    static constexpr const char* EVENT_MOVE_INVENTORY_CARD_TO_FRONT = "moveInventoryCardToFront";
    static constexpr const char* EVENT_MOVE_DECK_CARD_TO_FRONT = "moveDeckCardToFront";
    static constexpr const char* PARAM_ID = "id";
    static constexpr const char* PARAM_IDS = "ids";
    static constexpr const char* PARAM_IS_NEW_DECK = "isNewDeck";
    static constexpr const char* PARAM_NEW_FUSED_CARD = "newFusedCard";
    static constexpr float DOUBLE_CHECK_DELAY = 0.5f;

    // Authored with the template.
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> deckSlotsButton, paragonButton, fusionButton, retireButton, filterButton;
    Engine::Ref<Engine::SceneObject> shortenNameplate, normalNameplate;
    Engine::Ref<Engine::Transform> cardSelectionContent, deckContent;
    Engine::Ref<Engine::UI::Text> amountOfCardsInDeck, amountOfCardsInInventory;
    Engine::Ref<Engine::UI::Text> deckPowerLabel;
    Engine::Ref<Engine::SceneObject> deckPowerObj;
    Engine::Ref<ParagonWidget> paragonWidget;
    Engine::Ref<CardCarousel> deckCarousel, inventoryCarousel;
    std::vector<Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup>> staticLayoutGroups;
    Engine::Ref<Engine::SceneObject> deckSwitcher;
    std::vector<Engine::Ref<Engine::UI::Image>> fusableCardIndicators;
    Engine::Ref<Engine::UI::Text> availableFusionsLabel;
    std::vector<Engine::Ref<DeckBuilderTeamRepEntry>> teamRepEntries;

    // State.
    bool isWaitingForClose = false;
    std::string deckID;
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;
    DeckInstance lastValidDeck;
    SerializedDeckInfo initialDeck;
    bool loaded = false;                          // the loading task has ended

    // The size rules, read afresh each time.
    static int deckCardMin();
    static int deckCardMax();

    void BeginInitialize() override;
    void LateTerminate() override;
    bool OnBackButtonPressed() override;          // always consumed: the save-and-close flow

    DeckStatus CalculateDeckStatus() const;
    bool TrySave();
    void Close();
    Engine::Routine SaveAndClose(bool openFusionScreen);
    void DeckSelectionPopup();
    void GoToCurrentParagonDetails();
    void GoFusionScreen();
    void GoRetireScreen();
    void SpawnFilterPopup();
    void ChangeDeckID(const std::string& id) { deckID = id; }

    // IFilterableCardSource, forwarded to the inventory carousel.
    void FilterCards(const CardList& cards) override;

    // The carousels and the team reputation.
    Engine::Routine SlowLoad();
    CardList GetDeckCards(DeckInstance& deck) const;
    CardList GetInventoryCards(DeckInstance& deck) const;
    void MoveCardToDeck(CardUI* widget);
    void MoveCardToInventory(CardUI* widget);
    void OnCarouselUpdated();
    Engine::Routine DoubleCheckAmountOfCardsInCarousals();
    void RefreshDeckPower();
    void RefreshTeamRepEntries();
    std::vector<std::pair<CardTeam, int>> GetTeamRep() const;   // distinct base cards per team, first-seen order

protected:
    CardCarousel* filterCarousel() const override { return inventoryCarousel.Get(); }

private:
    enum class Leave { SaveAndClose, ToDeckSlots, ToParagon };
    Engine::Routine LeaveFlow(Leave leave, bool openFusionScreen);
    void PrepareWidget(CardUI& widget, bool inDeck);
    void RefreshCounters(bool withIndicators);
    void RebuildLayoutGroups();
    void SetScrollViewsEnabled(bool enabled);
    CardUI* FirstWidget(const CardCarousel* carousel, const std::string& id) const;
    void MoveToFront(CardCarousel* carousel, const Hexling::Core::EventParamsInfo& parameters);
    void OpenDeckCardDetails(const Hexling::Core::EventParamsInfo& parameters);
    void OnNewFusedCard(const Hexling::Core::EventParamsInfo& parameters);

    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
