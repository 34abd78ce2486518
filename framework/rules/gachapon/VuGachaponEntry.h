#pragma once

// VuGachaponEntry: one drawable entry of a gachapon collection: its identity, authored cost and
// weight, the rewards it gives and free metadata, plus the working cost and weight of a pull.
// A value record; copies share the (immutable) rewards and metadata, so the puller can make a
// working copy of every option for every draw cheaply. Equality and hashing use the GUID alone.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "persistence/economy/VuReward.h"

namespace Pemble::Unity::Gachapon {

struct VuGachaponEntry {
    using RewardList = std::vector<Hexling::Core::VuReward>;

    Hexling::Core::Guid guid;              // the entry's identity
    double referenceCost = 0.0;            // budget it costs, as authored
    double referenceRandomWeight = 0.0;    // weight within its collection, as authored
    std::shared_ptr<const RewardList> rewards;           // what it gives; never null
    std::shared_ptr<const nlohmann::json> metadata;   // free data for the game; never null (an object)
    double cost = 0.0;                     // working cost during a pull
    double randomWeight = 0.0;             // working weight during a pull

    VuGachaponEntry();
    VuGachaponEntry(Hexling::Core::Guid guid, double referenceCost, double referenceRandomWeight);

    const RewardList& GetRewards() const { return *rewards; }
    void SetRewards(RewardList value) { rewards = std::make_shared<const RewardList>(std::move(value)); }
    void SetMetadata(nlohmann::json value);

    friend bool operator==(const VuGachaponEntry& a, const VuGachaponEntry& b) { return a.guid == b.guid; }

    // The GUID of the entry at `index` of a collection: fabe1ed3-<index high>-<index low>-<hash bytes>-00000000.
    static Hexling::Core::Guid ConstructGuid(const Hexling::Core::HashedString& collectionID, std::int32_t index);
};

}  // namespace Pemble::Unity::Gachapon

template <>
struct std::hash<Pemble::Unity::Gachapon::VuGachaponEntry> {
    std::size_t operator()(const Pemble::Unity::Gachapon::VuGachaponEntry& e) const noexcept {
        return std::hash<Hexling::Core::Guid>()(e.guid);
    }
};
