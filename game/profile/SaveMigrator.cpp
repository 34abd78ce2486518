/*
 * Turns the parts of a beta save into amounts of hard currency and lists of things to keep. The
 * constructor only reads the save into members, and ConstructMigrationData_050 does the arithmetic
 * later from those members alone, so the loading context is not needed again. Each part is tested
 * before use, because a failed read leaves it unset. The result is built in three passes whose
 * order matters: convert each source, raise each to its minimum in whole units, then cap the sum.
 */
#include "profile/SaveMigrator.h"

#include <algorithm>
#include <cmath>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// Called on both sides of the scaling in the cap: first to see whether the sum is too large, then
// to measure what rounding down has lost.
double SaveMigrator::MigratedData_050::TotalHardCurrency() const {
    double total = 0;
    for (const auto& [source, amount] : hardCurrencyEarned) total += amount;
    return total;
}

SaveMigrator::SaveMigrator(const Hexling::Core::Serialization::VuLoadingContext& context) {
    // One try block covers the reads, so a throw keeps what was read before it. If the cards fail,
    // the wallet is still converted and the later parts stay unset.
    try {
        wallet = PlayerInfo::GetWallet(context);
        cardInventory = context.LoadObject<std::vector<SerializedCardsInfo>>("cardInventory", {});
        paragonShards = context.LoadObject<std::map<std::string, int>>("paragonShards", {});
        paragonSkinsOwned = context.LoadObject<std::map<std::string, std::vector<int>>>("paragonOwnedSkins", {});
        inventoryItems = context.LoadObject<std::vector<InventoryItemInstance>>("inventoryItems", {});
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
    }
}

SaveMigrator::MigratedData_050 SaveMigrator::ConstructMigrationData_050() {
    // Starting from an empty result lets a second call give fresh amounts instead of appending to
    // the preserved lists again.
    migratedData = MigratedData_050{};
    auto& earned = migratedData.hardCurrencyEarned;
    if (wallet) {
        earned[HardCurrencySource::carryOver] = wallet->Get(CurrencyType::Hard);
        earned[HardCurrencySource::upgrade] = wallet->Get(CurrencyType::Upgrade) * UPGRADE_TO_DIAMOND_CONVERSION_RATE;
        earned[HardCurrencySource::soft] = wallet->Get(CurrencyType::Soft) * SOFT_TO_DIAMOND_CONVERSION_RATE;
        earned[HardCurrencySource::pvpMedals] = wallet->Get(CurrencyType::PVP) * PVP_TO_DIAMOND_CONVERSION_RATE;
        earned[HardCurrencySource::mediaTokens] = wallet->Get(CurrencyType::Ad) * MEDIA_TO_DIAMOND_CONVERSION_RATE;
    }
    // Cards have no value without the catalogue. The source is then left out here and receives
    // just the minimum further down.
    if (cardInventory && !cardInventory->empty() && CharacterManager::Get()) {
        auto& catalogue = *CharacterManager::Get();
        double sum = 0;
        for (const auto& stack : *cardInventory) {
            const auto& reference = stack.simplifiedCard;
            const auto definition = catalogue.GetCardData(reference.id);
            if (!definition) {
                VuLogger::LogErrorFormat("Serialization", "Unable to migrate card {0}, {1}", reference.id, reference.upgrade);
                continue;
            }
            // The saved level is forced into the card's own range: with a maximum of 4, a saved 7
            // counts as 4 and a saved -1 as 0. The inner max keeps the upper bound from falling
            // below the lower one, which std::clamp does not allow.
            const int level = std::clamp(reference.upgrade, 0, std::max(0, definition->maxUpgradeLevel()));
            const CardInstance card(definition, PlayerTeam::HomeTeam, level);
            // A negative count is worth nothing rather than reducing the sum. Multiplying as
            // double avoids integer overflow on huge counts. Three copies worth 20 each add 60,
            // which the rate of 1.5 later turns into 90.
            const double value = std::max(0, stack.count) * static_cast<double>(catalogue.GetDisenchantValue(card));
            sum += value;
            VuLogger::DebugFormat("Serialization", "Received {0} diamonds from card {1}, {2}", value, reference.id, reference.upgrade);
        }
        earned[HardCurrencySource::cards] = sum * CARDS_TO_DIAMOND_CONVERSION_RATE;
    }
    if (wallet) {
        double fragments = 0;
        for (const auto& [name, amount] : wallet->Entries()) {
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test: "fragment_a" counts, "old_fragment_a" does not.
            if (std::string(name.AsString()).rfind("fragment_", 0) == 0) fragments += amount;
        }
        earned[HardCurrencySource::boxFragments] = fragments * FRAGMENTS_TO_DIAMOND_CONVERSION_RATE;
    }
    if (paragonShards) {
        double shards = 0;
        for (const auto& [id, count] : *paragonShards) shards += count;
        earned[HardCurrencySource::paragonShards] = shards * SHARDS_TO_DIAMOND_CONVERSION_RATE;
    }
    if (paragonSkinsOwned) {
        for (const auto& [paragon, skins] : *paragonSkinsOwned) {
            for (int skin : skins) {
                const std::pair<std::string, int> entry{paragon, skin};
                // A skin listed twice in the save is kept once; the first occurrence sets its
                // place in the list.
                if (std::find(migratedData.paragonsPreserved.begin(), migratedData.paragonsPreserved.end(), entry) ==
                    migratedData.paragonsPreserved.end())
                    migratedData.paragonsPreserved.push_back(entry);
            }
        }
    }
    if (inventoryItems) {
        const auto* items = ProfileSeams::itemCatalogue().get();
        for (const auto& item : *inventoryItems) {
            // Without an item catalogue no definition can be confirmed, so no item is preserved.
            if (items && items->FindItem(item.id) && item.amount > 0) migratedData.inventoryItemsPreserved.push_back(item);
        }
    }
    // Indexing the map creates absent sources at 0, so parts that could not be read still get the
    // minimum. The loop relies on the enum values running without gaps up to paragonShards; a
    // source added after it needs a new bound.
    for (int source = 0; source <= static_cast<int>(HardCurrencySource::paragonShards); ++source) {
        auto& value = earned[static_cast<HardCurrencySource>(source)];
        // Finiteness is tested first because std::max would hand a NaN through. 500 soft currency
        // gives 2.5 and is raised to 5; 3100 gives 15.5 and becomes 15.
        value = std::isfinite(value) ? std::floor(std::max(value, 5.0)) : 5.0;
    }

    // The save is outside input: cap what it can mint, scaling every source alike.
    double maximum = DEFAULT_MAXIMUM_COMPENSATION;
    if (const auto tuning = Pemble::Core::VuStaticVariables::instance()) {
        std::int32_t configured = 0;
        // A configured maximum of zero or less is ignored, leaving the default in force.
        if (tuning->TryGetInt(MAXIMUM_COMPENSATION_KEY, configured) && configured > 0) maximum = configured;
    }
    const double total = migratedData.TotalHardCurrency();
    if (total > maximum) {
        VuLogger::LogWarningFormat("Serialization", "[SaveMigrator] The compensation of {0} exceeds the maximum {1}; it is capped", total, maximum);
        const double scale = maximum / total;
        for (auto& [source, value] : earned) value = std::floor(value * scale);
        // The total is taken again after scaling, so the sum lands on the maximum. With a maximum
        // of 2000, 2965 carried over plus seven sources of 5 makes 3000; scaling gives 1976 and
        // seven times 3, and the missing 3 raise carryOver to 1979.
        earned[HardCurrencySource::carryOver] += maximum - migratedData.TotalHardCurrency();   // what the rounding left
    }
    return migratedData;
}

}  // namespace Zeph
