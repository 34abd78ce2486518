#pragma once
// One held inventory item: the item definition id and how many the player holds. Saved as
// {"amount", "id"}; the definition (its rewards) is looked up through the item catalogue.
#include <string>

#include "core/json/JsonRecord.h"

namespace Zeph {

struct InventoryItemInstance {
    int amount = 1;
    std::string id;
};
ZEPH_JSON_RECORD(InventoryItemInstance, amount, id)

}  // namespace Zeph
