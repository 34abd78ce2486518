#pragma once
// The picky sorter: a greedy assignment of items to slots ("containers"), each item saying
// which containers it accepts. Every container is filled, those the fewest items accept
// choose first, each preferring the pickiest item that accepts it; containers nobody
// accepts take what is left, in input order. PickyCardInstance and PickableCardContainer
// adapt it to cards and the art masks of card slots. Main thread only.

#include <memory>
#include <vector>

#include "cards/CardEnums.h"

namespace Zeph {
class CardInstance;
}

namespace Pemble::Unity::Experimental {

class VuPickableContainer;

class VuPickyItem {
public:
    virtual ~VuPickyItem() = default;
    bool isUsed = false;
    int pickiness = 0;   // how many containers accept it, counted during a sort
    virtual bool IsContainerAcceptable(const VuPickableContainer& container) const = 0;
};

class VuPickableContainer {
public:
    virtual ~VuPickableContainer() = default;
    int wantedness = 0;                     // how many items accept it
    std::vector<VuPickyItem*> candidates;   // the items that accept it
};

class VuPickySorter {
public:
    // Entry p is the item chosen for container p (none when none is left); entries beyond the
    // last container stay empty. More containers than items is refused (logged; all empty).
    static std::vector<VuPickyItem*> Sort(const std::vector<VuPickyItem*>& items, const std::vector<VuPickableContainer*>& inputContainers);
};

}  // namespace Pemble::Unity::Experimental

class PickableCardContainer : public Pemble::Unity::Experimental::VuPickableContainer {
public:
    explicit PickableCardContainer(Zeph::CardMaskPreference mask) : maskType(mask) {}
    Zeph::CardMaskPreference maskType = Zeph::CardMaskPreference::None;
};

class PickyCardInstance : public Pemble::Unity::Experimental::VuPickyItem {
public:
    explicit PickyCardInstance(std::shared_ptr<Zeph::CardInstance> card) : cardInstance(std::move(card)) {}
    std::shared_ptr<Zeph::CardInstance> cardInstance;
    // Only a card container whose every mask bit the card's art prefers (None accepts every card).
    bool IsContainerAcceptable(const Pemble::Unity::Experimental::VuPickableContainer& container) const override;
};
