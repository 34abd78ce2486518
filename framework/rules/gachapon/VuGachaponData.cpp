// Reading the gachapon static data (settings, pools, collections, entries) and entry GUIDs.

#include <algorithm>
#include <stdexcept>

#include "rules/data/RulesData.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "rules/gachapon/GachaponSystemSettings.h"
#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"

namespace Pemble::Unity::Gachapon {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Json = nlohmann::json;

namespace {

using Pemble::Core::RulesData::Member;

// An absent member and an explicit JSON null both give the fallback; anything else is left to the
// serializer.
double NumberOr(const Json* node, double fallback) {
    if (!node || node->is_null()) return fallback;
    double value = fallback;
    Hexling::Core::Json::Read(*node, value);
    return value;
}

HashedString HashedOf(const Json* node) {
    if (!node || node->is_null()) return HashedString();
    if (node->is_string()) return HashedString(node->get<std::string>());
    // Unquoted identifiers are accepted by their JSON text, so 12 becomes "12" and true becomes
    // "true". An array or object throws, which abandons the whole collection being read.
    if (node->is_number() || node->is_boolean()) return HashedString(node->dump());
    throw std::invalid_argument("expected a text identifier");
}

VuGachaponEntry EntryFromJson(const Json& json, const HashedString& collectionID, std::int32_t index) {
    if (!json.is_object()) throw std::invalid_argument("an entry is not an object");
    VuGachaponEntry entry;
    if (const Json* guid = Member(json, "guid"); guid && guid->is_string()) {
        if (auto parsed = Guid::TryParse(guid->get<std::string>())) entry.guid = *parsed;
    }
    // Reached when the guid is missing, is not text, cannot be parsed or is itself the empty GUID.
    // Entries compare and hash by GUID alone, so leaving several empty would make them count as
    // one entry.
    if (entry.guid.IsEmpty()) {
        entry.guid = VuGachaponEntry::ConstructGuid(collectionID, index);
        VuLogger::LogWarning("Gachapon", "[VuGachaponCollection] Entry " + std::to_string(index) + " of \"" +
                                             collectionID.AsString() + "\" has no GUID; using " + entry.guid.ToString());
    }
    entry.referenceCost = NumberOr(Member(json, "referenceCost"), 0.0);
    entry.referenceRandomWeight = NumberOr(Member(json, "referenceRandomWeight"), 0.0);
    // Missing or null rewards keep the empty list made by the constructor, so GetRewards always
    // has a list to dereference.
    if (const Json* rewards = Member(json, "rewards"); rewards && !rewards->is_null()) {
        VuGachaponEntry::RewardList list;
        Hexling::Core::Json::Read(*rewards, list);
        entry.SetRewards(std::move(list));
    }
    if (const Json* metadata = Member(json, "metadata"); metadata && metadata->is_object())
        entry.SetMetadata(nlohmann::json::parse(metadata->dump()));
    // The working cost and weight of the data have no effect: each pull computes its own.
    entry.cost = entry.referenceCost;
    entry.randomWeight = entry.referenceRandomWeight;
    return entry;
}

}  // namespace

// ---- settings ----

void GachaponSystemSettings::Clamp() {
    // Out-of-range numbers move to the nearest bound: 0 failed pulls becomes 1 and 50 becomes 20,
    // while a history size of -5 becomes 0.
    maximumFailedPulls = std::clamp(maximumFailedPulls, 1, 20);
    persistentHistorySize = std::clamp(persistentHistorySize, 0, 100);
    temporaryHistorySize = std::clamp(temporaryHistorySize, 0, 100);
    // The enum has a fixed underlying type and can therefore hold any 32-bit integer. An unknown
    // source such as 7 has no meaningful nearest bound, so it becomes system.
    const auto source = static_cast<std::int32_t>(randomizerSource);
    if (source < 0 || source > 3) randomizerSource = RandomizerSource::system;
}

GachaponSystemSettings GachaponSystemSettings::FromJson(const nlohmann::json& json) {
    GachaponSystemSettings settings;
    Hexling::Core::Json::Read(json, settings);
    // Clamping has to follow the read, which may have overwritten the defaults with any authored
    // value.
    settings.Clamp();
    return settings;
}

// ---- entries ----

VuGachaponEntry::VuGachaponEntry()
    : rewards(std::make_shared<const RewardList>()), metadata(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

// The working cost and weight start equal to the reference ones, so an entry built in code is
// usable before a pull computes its own values.
VuGachaponEntry::VuGachaponEntry(Guid id, double cost_, double weight)
    : guid(id), referenceCost(cost_), referenceRandomWeight(weight), rewards(std::make_shared<const RewardList>()),
      metadata(std::make_shared<const nlohmann::json>(nlohmann::json::object())), cost(cost_), randomWeight(weight) {}

void VuGachaponEntry::SetMetadata(nlohmann::json value) {
    // Replacing anything but an object keeps the rule that metadata is an object. The new value
    // gets its own shared allocation, so copies made earlier keep the metadata they had.
    if (!value.is_object()) value = nlohmann::json::object();
    metadata = std::make_shared<const nlohmann::json>(std::move(value));
}

// The result depends only on the collection's hash and the position, so it is the same on every
// load. Moving an entry that has no authored GUID changes its identity. Index 70000 is 0x00011170;
// with the hash 0x11223344 the GUID reads fabe1ed3-0001-1170-4433-221100000000.
Guid VuGachaponEntry::ConstructGuid(const HashedString& collectionID, std::int32_t index) {
    const auto i = static_cast<std::uint32_t>(index);
    const std::uint32_t h = collectionID.AsUInt();
    // The byte layout of a GUID made from (int a, short b, short c, bytes d..k): a, b and c are
    // little-endian. Our Guid keeps the bytes in text order, so those groups are reversed here.
    const std::uint8_t raw[16] = {0xd3, 0x1e, 0xbe, 0xfa,
                                  static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24),
                                  static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                  static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                  static_cast<std::uint8_t>(h >> 16), static_cast<std::uint8_t>(h >> 24),
                                  0, 0, 0, 0};
    // The first group is reversed as four bytes and the next two as pairs. The last eight bytes
    // keep their order, which is why the hash shows its lowest byte first.
    const Guid::Bytes textOrder = {raw[3], raw[2], raw[1], raw[0], raw[5], raw[4], raw[7], raw[6],
                                   raw[8], raw[9], raw[10], raw[11], raw[12], raw[13], raw[14], raw[15]};
    return Guid(textOrder);
}

// ---- pools and collections ----

const std::string* VuGachaponPool::FindVariant(const HashedString& variantName) const {
    // A linear search in list order, so the first of several equal names wins. The pointer refers
    // into this pool's list and must not outlive it.
    for (const auto& [name, poolID] : variants)
        if (name == variantName) return &poolID;
    return nullptr;
}

VuGachaponPool VuGachaponPool::FromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a pool is not an object");
    VuGachaponPool pool;
    if (const Json* id = Member(json, "id"); id && !id->is_null()) Hexling::Core::Json::Read(*id, pool.id);
    if (const Json* variants = Member(json, "variants"); variants && variants->is_object())
        for (auto it = variants->begin(); it != variants->end(); ++it) {
            std::string target;
            // A null target still registers the variant name, with an empty pool id.
            if (!it->is_null()) Hexling::Core::Json::Read(*it, target);
            pool.variants.emplace_back(HashedString(it.key()), std::move(target));
        }
    if (const Json* collections = Member(json, "collections"); collections && collections->is_object())
        for (auto it = collections->begin(); it != collections->end(); ++it)
            pool.collections.emplace_back(HashedString(it.key()), NumberOr(&*it, 0.0));
    if (const Json* metadata = Member(json, "metadata"); metadata && metadata->is_object())
        pool.metadata = nlohmann::json::parse(metadata->dump());
    return pool;
}

// An exception from any entry leaves this method, so a collection is read completely or not at
// all.
VuGachaponCollection VuGachaponCollection::FromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a collection is not an object");
    VuGachaponCollection collection;
    // The identifier must be read before the entries, because entries without a GUID derive theirs
    // from it.
    collection.collectionID = HashedOf(Member(json, "collectionID"));
    collection.groupID = HashedOf(Member(json, "groupID"));
    if (const Json* entries = Member(json, "entries"); entries && entries->is_array()) {
        std::int32_t index = 0;
        for (const Json& element : *entries) {
            collection.entries.push_back(EntryFromJson(element, collection.collectionID, index));
            // The index advances for entries with their own GUID too, so a derived GUID reflects
            // the position in the whole array.
            ++index;
        }
    }
    return collection;
}

}  // namespace Pemble::Unity::Gachapon
