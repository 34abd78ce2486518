#pragma once
// A purchase inventory: the place that knows which real-money products the player owns and
// has not been granted yet. The purchase manager grants a real-money product only from such
// an answer, never from the store's word alone.
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/Routine.h"

namespace Hexling::Unity::Store {

using GetPurchaseItemsCallback = std::function<void(const std::vector<std::string>& itemIDs)>;

class IPurchaseRestoreSource {
public:
    virtual ~IPurchaseRestoreSource() = default;
    virtual bool IsInitialized() const = 0;
    // Finds the unused products and calls back once with their master ids, one per grant.
    virtual Engine::Routine GetUnusedPurchaseItems(GetPurchaseItemsCallback callback) = 0;
};

} // namespace Hexling::Unity::Store
