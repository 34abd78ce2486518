#pragma once
// Zeph::DisenchantScreen: the retire screen ("ui_disenchant_screen"). The player drags owned
// cards from the collection strip into a retire pile and confirms; the cards leave the
// collection and their retire value is added to the upgrade currency (in memory; the next save
// of the game writes it). Three tabs narrow the strip to all cards, cards in no deck, or deck
// cards. Retiring never leaves the equipped or defend deck below the deck minimum.
// Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "collection/CardCarousel.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class DisenchantScreen final : public Pemble::Unity::UI::VuUIEntityInstance,
                               public Hexling::Core::IEventListener,
                               public CarouselFilterSource {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_disenchant_screen";
    static constexpr const char* EVENT_DISENCHANTED_CARDS = "disenchantedCards";
    static constexpr const char* EVENT_LOADED = "disenchantScreenLoaded";
    enum class TabFilter : int { All = 0, Inventory = 1, Deck = 2 };
    struct TabEntry {
        Engine::Ref<Engine::UI::Image> hexagon, bar;
        Engine::Ref<Engine::UI::Text> label;
        Engine::Ref<Engine::UI::Button> button;
    };

    // Authored with the template.
    Engine::Ref<CardCarousel> inventoryCarousel, retireCarousel;
    Engine::Ref<Engine::UI::Button> retireButton, addAllButton, clearButton, filterButton;
    Engine::Ref<Engine::UI::Text> currentUpgradeCurrencyLabel, upgradeCurrencyAfterLabel, upgradeCurrencyDeltaLabel;
    Engine::Ref<Engine::UI::Text> cardsSelectedForRetirementLabel, filterHeaderLabel, retireInstructionsLabel;
    std::shared_ptr<Engine::Sprite> activeHexagonSprite, inactiveHexagonSprite, activeBarSprite, inactiveBarSprite;
    std::vector<Engine::Ref<Engine::UI::Image>> tabHexagons, tabBars;   // one of each per tab, in TabFilter order
    std::vector<Engine::Ref<Engine::UI::Text>> tabLabels;
    std::vector<Engine::Ref<Engine::UI::Button>> tabButtons;
    std::vector<TabEntry> tabs;                                         // made from the four lists above
    TabFilter defaultTabFilter = TabFilter::Inventory;

    // State.
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;
    bool filterIsAnd = false;
    TabFilter activeTabFilter = TabFilter::Inventory;
    bool loaded = false;

    bool isAndFilter() const { return filterIsAnd; }
    void setIsAndFilter(bool value) { filterIsAnd = value; }
    double disenchantCurrencyToGain() const;

    void BeginInitialize() override;
    void LateTerminate() override;

    void ConfirmDisenchant();
    void AddBulk();
    void ClearPile();
    void SetTabFilter(TabFilter filter);
    void SpawnFilterPopup();
    void AddInventoryCardToRetireCarousel(CardUI* widget);
    void AddRetireCardToInventoryCarousel(CardUI* widget);
    void RefreshText();
    void RemoveFusedCard(const Hexling::Core::EventParamsInfo& eventParams);

    // IFilterableCardSource.
    void FilterCards(const CardList& cards) override;

protected:
    CardCarousel* filterCarousel() const override { return inventoryCarousel.Get(); }

private:
    Engine::Routine SlowLoad();
    Engine::Routine Retire();
    Engine::Routine MoveAll();
    bool RetireKeepsDecksLegal(const CardList& cards) const;
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
