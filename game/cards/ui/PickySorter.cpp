/*
 * Fills slots greedily in two passes over one priority order, first with items that accept the
 * slot, then with leftovers. The acceptance test is virtual, so the sorter itself knows nothing of
 * cards; the mask test at the end supplies it for card slots. Counts and used flags live in the
 * items and containers themselves, so two running sorts must not share them.
 */
#include "cards/ui/PickySorter.h"

#include <algorithm>

#include "cards/CardInstance.h"
#include "core/base/VuLogger.h"

namespace Pemble::Unity::Experimental {

std::vector<VuPickyItem*> VuPickySorter::Sort(const std::vector<VuPickyItem*>& items, const std::vector<VuPickableContainer*>& inputContainers) {
    std::vector<VuPickyItem*> result(items.size(), nullptr);
    // Refusing this case also keeps result[p] in range below: result has one entry per item but is
    // indexed by container.
    if (inputContainers.size() > items.size()) {
        Hexling::Core::VuLogger::LogError("[VuPickySorter] " + std::to_string(inputContainers.size()) + " containers for " +
                                          std::to_string(items.size()) + " items: nothing is sorted");
        return result;
    }
    for (auto* item : items) {
        item->isUsed = false;
        item->pickiness = 0;
    }
    for (auto* container : inputContainers) {
        container->wantedness = 0;
        container->candidates.clear();
        for (auto* item : items) {
            if (!item->IsContainerAcceptable(*container)) continue;
            ++item->pickiness;
            ++container->wantedness;
            container->candidates.push_back(item);
        }
        std::stable_sort(container->candidates.begin(), container->candidates.end(),
                         [](const VuPickyItem* a, const VuPickyItem* b) { return a->pickiness > b->pickiness; });
    }
    std::vector<std::size_t> order(inputContainers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted rather than the containers, so result keeps the input positions.
    // Containers without candidates go last: wantedness 3, 0, 1 gives the order 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto* x = inputContainers[a];
        const auto* y = inputContainers[b];
        if (x->candidates.empty() != y->candidates.empty()) return y->candidates.empty();
        return x->wantedness < y->wantedness;
    });
    for (const auto p : order)
        for (auto* candidate : inputContainers[p]->candidates)
            if (!candidate->isUsed) {
                candidate->isUsed = true;
                result[p] = candidate;
                break;
            }
    // This pass ignores acceptance. With no more containers than distinct items, a free item is
    // left for each gap.
    for (const auto p : order) {
        if (result[p]) continue;
        for (auto* item : items)
            if (!item->isUsed) {
                item->isUsed = true;
                result[p] = item;
                break;
            }
    }
    return result;
}

}  // namespace Pemble::Unity::Experimental

bool PickyCardInstance::IsContainerAcceptable(const Pemble::Unity::Experimental::VuPickableContainer& container) const {
    const auto* card = dynamic_cast<const PickableCardContainer*>(&container);
    if (!card || !cardInstance || !cardInstance->data()) return false;
    // A mask of 5 is met by a preference of 7 (7 & 5 is 5) but not by 1 (1 & 5 is 1).
    const auto wanted = static_cast<int>(card->maskType);
    return (static_cast<int>(cardInstance->data()->maskPreference) & wanted) == wanted;
}
