#pragma once
// What the purchase manager remembers of one purchase item: how often it was looked at and
// bought, and when (local clock).
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Unity::Store {

class VuPurchaseItemContext {
public:
    VuPurchaseItemContext() = default;
    explicit VuPurchaseItemContext(std::string id) : purchaseItemID(std::move(id)) {}

    std::optional<std::string> purchaseItemID;
    std::int32_t timesInteracted = 0;
    std::int32_t timesPurchased = 0;
    Hexling::Core::DateTime lastTimeInteracted;
    Hexling::Core::DateTime lastTimePurchased;
};
ZEPH_JSON_RECORD(VuPurchaseItemContext, timesInteracted, timesPurchased, lastTimeInteracted, lastTimePurchased, purchaseItemID)

struct PendingIAPRestore {
    std::string iapMasterID;
    std::string preferredPurchaseItemID;
};
ZEPH_JSON_RECORD(PendingIAPRestore, iapMasterID, preferredPurchaseItemID)

} // namespace Hexling::Unity::Store
