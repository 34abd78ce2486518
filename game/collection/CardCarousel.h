#pragma once
// The card carousel: the horizontal strip of card widgets the collection screens scroll
// through (the builder holds two, the retire screen two, the fusion screen one). Each position
// is a CardCarouselEntry showing one card widget, or two equal fusable cards when stacking is on.
// The carousel keeps its entries in the standard card order, hides entries its restrictions
// reject, lets only entries near the visible window load their art, and follows "cardUpgraded"
// and "cardDetailsCardFused" from anywhere in the game.
//
// Widgets come from and go back to CardPool. A bulk add (AddCardsCoroutine) reports `ready`
// only once every widget has finished initialising, or after a time-out so a widget that never
// reports cannot hold a screen's loading forever. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardInstance.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/ICardClickHandler.h"
#include "core/collections/IRestriction.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/widgets/VuTable.h"

namespace Zeph {

enum class CardFilterMode : int { OR = 0, AND = 1 };

using CardRestriction = Hexling::Core::IRestriction<CardInstance>;
using CardRestrictions = std::vector<std::shared_ptr<const CardRestriction>>;
using CardList = std::vector<std::shared_ptr<CardInstance>>;

// Whether a card passes the restrictions: every one in AND mode, at least one in OR mode; no
// restrictions pass every card. Every restriction is asked, in order.
bool PassesRestrictions(const CardInstance& card, const CardRestrictions& restrictions, CardFilterMode mode);
CardList FilterCardList(const CardList& cards, const CardRestrictions& restrictions, CardFilterMode mode);   // in order

// A screen's filterable set of cards, read and narrowed by the filter popup.
class IFilterableCardSource {
public:
    virtual ~IFilterableCardSource() = default;
    virtual CardFilterMode cardFilterMode() const = 0;
    virtual void setCardFilterMode(CardFilterMode mode) = 0;
    virtual CardList availableCards() const = 0;                         // what the source offers now
    virtual const std::optional<CardRestrictions>& restrictions() const = 0;
    virtual void setRestrictions(std::optional<CardRestrictions> restrictions) = 0;
    virtual void FilterCards(const CardList& filteredCards) = 0;          // show exactly these, hide the rest
};

// One position of a carousel: a card widget, or a stack of them in the secondary containers.
class CardCarouselEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> primaryCardContainer;
    std::vector<Engine::Ref<Engine::RectTransform>> secondaryCardContainers;
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    std::vector<float> elementWidths;                                   // preferred width by card count

    std::vector<CardUI*> cardUIs() const;                               // live widgets, stack order
    bool AddCard(CardUI* widget);                                       // false when no container is free
    void RemoveCard(CardUI* widget);                                    // the ones behind move up
    void UpdateLayout();
    void EnableSubItems(bool enabled);                                  // the art window's verdict
    Engine::RectTransform* rectTransform();

private:
    Engine::RectTransform* ContainerAt(std::size_t index) const;
    std::vector<Engine::Ref<CardUI>> m_cardUIs;
};

// An entry the pointer behaviours tap, hold and drag as one piece.
class DraggableCarouselEntry final : public CardCarouselEntry, public ICardClickHandler {
public:
    Engine::Ref<Engine::RectTransform> m_draggableContent;              // set in the template ("draggableContent")

    Engine::RectTransform* draggableContent() const override { return m_draggableContent.Get(); }
    PressCallback& onShortClick() override { return m_onShortClick; }
    PressCallback& onLongClick() override { return m_onLongClick; }
    PressCallback& onHoldStart() override { return m_onHoldStart; }
    PressCallback& onHoldEnd() override { return m_onHoldEnd; }
    PressCallback& onHardPress() override { return m_onHardPress; }
    DragEndCallback& onDragEnd() override { return m_onDragEnd; }

private:
    PressCallback m_onShortClick, m_onLongClick, m_onHoldStart, m_onHoldEnd, m_onHardPress;
    DragEndCallback m_onDragEnd;
};

class CardCarousel final : public Hexling::Unity::VuBaseMonoBehaviour, public IFilterableCardSource, public Hexling::Core::IEventListener {
public:
    static constexpr float BULK_ADD_START_DELAY = 0.4f;
    static constexpr float BULK_ADD_TIMEOUT_SECONDS = 5.0f;   // real time a bulk add waits for its widgets
    static constexpr float ART_WINDOW_ENTRY_OFFSET = 180.0f;
    static constexpr float SCROLL_CLAMP = 100.0f;

    // Authored with the template.
    Engine::Ref<Engine::Transform> cardContainer;                       // parent of the entries; own transform when empty
    Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup> m_staticLayoutGroup;
    std::shared_ptr<Engine::Prototype> carouselEntryPrefab;
    bool sortCards = true;
    bool stackFusableCards = false;
    bool draggableCards = true;
    CardMode cardMode = CardMode::Inactive;
    float cardLenghtRight = 2527.0f;
    float cardLengthLeft = 541.5f;

    // State.
    bool ready = true;
    float limitStart = 0.0f, limitEnd = 0.0f;
    bool initialLoad = true;

    // Listeners.
    std::vector<std::function<void(CardUI&)>> onCardInitializedOrRefreshed;
    std::vector<std::function<void(CardCarouselEntry&)>> onCarouselEntryInitializedOrRefreshed;
    std::vector<std::function<void(const std::shared_ptr<CardInstance>&)>> onCardAdded;
    std::vector<std::function<void(const std::shared_ptr<CardInstance>&)>> onCardRemoved;

    Engine::Routine AddCardsCoroutine(CardList cards);   // the bulk add; `ready` again once it ends
    CardUI* AddCard(const std::shared_ptr<CardInstance>& card);           // none without a widget
    bool RemoveCard(CardUI* widget);                     // the caller owns the detached widget
    bool RemoveAndPoolCard(const std::shared_ptr<CardInstance>& card);
    void SetCardIndex(CardUI* widget, int index);
    CardCarouselEntry* GetCarouselEntry(const CardUI* widget) const;
    CardUI* GetCardUI(const std::shared_ptr<CardInstance>& card) const;   // a live widget of this very card
    std::vector<CardUI*> cardUIs() const;
    CardList cardInstances() const { return availableCards(); }
    Pemble::Unity::UI::VuStaticLayoutGroup* staticLayoutGroup() const { return m_staticLayoutGroup.Get(); }
    bool CanShowCarouselEntry(const CardCarouselEntry* entry) const;
    const std::vector<Engine::Ref<CardCarouselEntry>>& entries() const { return m_cardEntries; }
    bool isBulkAdding() const { return m_bulkAdds > 0; }

    // IFilterableCardSource.
    CardFilterMode cardFilterMode() const override { return m_cardFilterMode; }
    void setCardFilterMode(CardFilterMode mode) override { m_cardFilterMode = mode; }
    CardList availableCards() const override;
    const std::optional<CardRestrictions>& restrictions() const override { return m_restrictions; }
    void setRestrictions(std::optional<CardRestrictions> restrictions) override { m_restrictions = std::move(restrictions); }
    void FilterCards(const CardList& filteredCards) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AddAndSortCardUI(CardUI* widget);
    CardCarouselEntry* NewEntry(int siblingIndex);       // -1 appends
    void RebuildLayout();
    void OnCardFused(const Hexling::Core::EventParamsInfo& parameters);
    void OnCardUpgraded(const Hexling::Core::EventParamsInfo& parameters);
    Engine::Transform* Container();
    void Raise(std::vector<std::function<void(const std::shared_ptr<CardInstance>&)>>& listeners, const std::shared_ptr<CardInstance>& card);

    std::vector<Engine::Ref<CardCarouselEntry>> m_cardEntries;
    CardFilterMode m_cardFilterMode = CardFilterMode::OR;
    std::optional<CardRestrictions> m_restrictions;
    int m_bulkAdds = 0;
};

// A screen whose filterable cards are one carousel's: everything but FilterCards forwards there.
class CarouselFilterSource : public IFilterableCardSource {
public:
    CardFilterMode cardFilterMode() const override;
    void setCardFilterMode(CardFilterMode mode) override;
    CardList availableCards() const override;
    const std::optional<CardRestrictions>& restrictions() const override;
    void setRestrictions(std::optional<CardRestrictions> restrictions) override;

protected:
    virtual CardCarousel* filterCarousel() const = 0;   // none while the screen has no carousel
};

}  // namespace Zeph
