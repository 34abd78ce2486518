#pragma once

// VuGachaponPool and VuGachaponCollection: the static data of the gachapon engine. A pool
// names weighted collections (and variants that rules may substitute); a collection lists
// entries. Both are read from JSON lists ("StaticData/GachaponPools",
// "StaticData/GachaponCollections") and are immutable once loaded.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/HashedString.h"
#include "rules/gachapon/VuGachaponEntry.h"

namespace Pemble::Unity::Gachapon {

struct VuGachaponPool {
    std::string id;                                                            // unique among pools
    std::vector<std::pair<Hexling::Core::HashedString, std::string>> variants; // variant name -> pool id, in file order
    std::vector<std::pair<Hexling::Core::HashedString, double>> collections;   // collection id -> weight, in file order
    nlohmann::json metadata = nlohmann::json::object();                        // free data for the game

    // The pool id a variant name maps to; null when the pool has no such variant.
    const std::string* FindVariant(const Hexling::Core::HashedString& variantName) const;

    // Reads one pool object; members that are missing keep their defaults. Throws
    // std::invalid_argument for a value that is not an object.
    static VuGachaponPool FromJson(const nlohmann::json& json);
};

struct VuGachaponCollection {
    Hexling::Core::HashedString collectionID;  // the collection's identifier
    Hexling::Core::HashedString groupID;       // grouping for the game; unused by the engine
    std::vector<VuGachaponEntry> entries;      // in authored order

    // Reads one collection object. An entry without a GUID gets the one derived from the
    // collection id and its index (logged), so entries never share the empty GUID.
    static VuGachaponCollection FromJson(const nlohmann::json& json);
};

}  // namespace Pemble::Unity::Gachapon
