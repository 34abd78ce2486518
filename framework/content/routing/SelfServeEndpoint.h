#pragma once
// The routing file "endpointRouting.json": the content endpoints of one application
// version in order of preference, each with the restrictions it must pass.
//
//   auto collection = SelfServeEndpointCollection::Parse(text);   // throws on malformed text
//   for (auto& endpoint : collection.endpoints) for (auto& r : endpoint.GetRestrictions()) ...
//
// Restrictions stay raw JSON objects until they are checked.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/routing/SelfServeEndpointRestriction.h"

namespace Pemble::Unity::Sideloading {

class SelfServeEndpoint {
public:
    std::string id;
    bool isActive = false;
    std::optional<std::vector<nlohmann::json>> restrictions;

    std::vector<std::unique_ptr<SelfServeEndpointRestriction>> GetRestrictions() const;
    static std::unique_ptr<SelfServeEndpointRestriction> DeserializeIntoRestriction(const nlohmann::json& json);
    void AddRestriction(const SelfServeEndpointRestriction& restriction);
};

class SelfServeEndpointCollection {
public:
    std::vector<SelfServeEndpoint> endpoints;
    std::string url;                                   // where this copy was downloaded from; not in the file

    static constexpr std::size_t kMaxBytes = 1024u * 1024u;
    static SelfServeEndpointCollection Parse(std::string_view text);   // throws on malformed or oversized text
    std::string ToJson(bool indented) const;
};

}  // namespace Pemble::Unity::Sideloading
