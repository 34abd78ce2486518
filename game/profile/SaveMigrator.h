#pragma once
// SaveMigrator: turns a beta save that can no longer be loaded into compensation. It reads the
// save's wallet, cards, paragon shards, skins and items (in that order; a failure while
// reading is logged and leaves the rest unread) and converts them into hard currency per
// source, the paragon skins to keep and the items whose definitions still exist. Every source
// grants at least 5; the total is capped so a corrupt or forged save cannot mint currency.
// Main thread only; built on the loading context of the beta save and discarded after.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/SimplifiedCardInfo.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/store/VuEnumWallet.h"
#include "profile/CurrencyType.h"
#include "profile/InventoryItemInstance.h"

namespace Zeph {

class SaveMigrator {
public:
    enum class HardCurrencySource : int {
        carryOver = 0, cards = 1, upgrade = 2, soft = 3, pvpMedals = 4, mediaTokens = 5, boxFragments = 6, paragonShards = 7,
    };
    struct MigratedData_050 {
        std::vector<std::pair<std::string, int>> paragonsPreserved;
        std::map<HardCurrencySource, double> hardCurrencyEarned;
        std::vector<InventoryItemInstance> inventoryItemsPreserved;
        double TotalHardCurrency() const;
    };

    static constexpr double UPGRADE_TO_DIAMOND_CONVERSION_RATE = 1.5;
    static constexpr double CARDS_TO_DIAMOND_CONVERSION_RATE = 1.5;
    static constexpr double SOFT_TO_DIAMOND_CONVERSION_RATE = 0.005;
    static constexpr double PVP_TO_DIAMOND_CONVERSION_RATE = 0.04;
    static constexpr double MEDIA_TO_DIAMOND_CONVERSION_RATE = 0.1;
    static constexpr double FRAGMENTS_TO_DIAMOND_CONVERSION_RATE = 0.75;
    static constexpr double SHARDS_TO_DIAMOND_CONVERSION_RATE = 1.0;
    static constexpr const char* MAXIMUM_COMPENSATION_KEY = "betaSaveMaximumCompensation";
    static constexpr double DEFAULT_MAXIMUM_COMPENSATION = 2000.0;   // when the tuning table lacks the key

    explicit SaveMigrator(const Hexling::Core::Serialization::VuLoadingContext& context);
    MigratedData_050 ConstructMigrationData_050();   // also kept in migratedData

    std::shared_ptr<Hexling::Core::Store::VuEnumWallet<CurrencyType>> wallet;
    std::optional<std::vector<SerializedCardsInfo>> cardInventory;
    std::optional<std::map<std::string, int>> paragonShards;
    std::optional<std::map<std::string, std::vector<int>>> paragonSkinsOwned;
    std::optional<std::vector<InventoryItemInstance>> inventoryItems;
    MigratedData_050 migratedData;
};

}  // namespace Zeph
