/*
 * Parses and writes the endpoint routing file and turns its raw restrictions into objects that can
 * be checked. Parse throws when the overall structure is wrong but is lenient about single fields,
 * which fall back to their defaults. Restrictions are copied unread at that point; an unknown or
 * broken one shows up only when GetRestrictions builds it. ToJson writes the endpoints back but
 * leaves out the collection's url.
 */
#include "content/routing/SelfServeEndpoint.h"

#include <stdexcept>

#include "core/base/VuLogger.h"
#include "engine/resources/Json.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::VuLogger;

std::vector<std::unique_ptr<SelfServeEndpointRestriction>> SelfServeEndpoint::GetRestrictions() const {
    std::vector<std::unique_ptr<SelfServeEndpointRestriction>> made;
    // An absent list gives the same result as an empty one: nothing to pass.
    if (!restrictions) return made;
    for (const auto& json : *restrictions) made.push_back(DeserializeIntoRestriction(json));
    return made;
}

// An unknown kind, or one whose construction throws, becomes an IllegalEndpointRestriction that
// carries the kind's text. It is not dropped, since an endpoint with fewer restrictions would be
// easier to pass.
std::unique_ptr<SelfServeEndpointRestriction> SelfServeEndpoint::DeserializeIntoRestriction(const nlohmann::json& json) {
    // Stays empty when the JSON is not an object or its kind is not a string, which leads to the
    // unknown kind below.
    std::string kind;
    if (json.is_object()) {
        auto found = json.find("kind");
        if (found != json.end() && found->is_string()) kind = found->get<std::string>();
    }
    try {
        if (kind == DateEndpointRestriction::RESTRICTION_KIND) return DateEndpointRestriction::FromJson(json);
        if (kind == IsDeveloperEndpointRestriction::RESTRICTION_KIND) {
            auto desired = json.find("isDeveloper");
            // A missing or non-boolean value counts as false.
            return std::make_unique<IsDeveloperEndpointRestriction>(desired != json.end() && desired->is_boolean() &&
                                                                    desired->get<bool>());
        }
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        auto illegal = std::make_unique<IllegalEndpointRestriction>();
        illegal->kind = kind;
        return illegal;
    }
    VuLogger::LogErrorFormat("Sideloading", "[SelfServerEndpoint] Unknown restriction kind \"{0}\"", kind);
    auto illegal = std::make_unique<IllegalEndpointRestriction>();
    illegal->kind = kind;
    return illegal;
}

void SelfServeEndpoint::AddRestriction(const SelfServeEndpointRestriction& restriction) {
    if (!restrictions) restrictions.emplace();
    restrictions->push_back(restriction.ToJson());
}

SelfServeEndpointCollection SelfServeEndpointCollection::Parse(std::string_view text) {
    // The size is checked before the text is scanned or parsed, so an oversized file costs no
    // further work.
    if (text.size() > kMaxBytes) throw std::runtime_error("The endpoint routing file is too large");
    // The restrictions are copied and walked recursively: the nesting is bounded first.
    if (Engine::JsonNestingExceeds(text, static_cast<std::size_t>(Engine::JsonLimits{}.maxDepth)))
        throw std::runtime_error("The endpoint routing file nests too deep");
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("The endpoint routing file is not a JSON object");
    SelfServeEndpointCollection collection;
    auto list = json.find("endpoints");
    // A missing or null list is a valid file without endpoints, while another non-array value
    // throws.
    if (list == json.end() || list->is_null()) return collection;
    if (!list->is_array()) throw std::runtime_error("The routing file's \"endpoints\" is not an array");
    for (const auto& item : *list) {
        if (!item.is_object()) throw std::runtime_error("An endpoint of the routing file is not an object");
        // Fields that are missing or of the wrong type keep their defaults. An endpoint without a
        // boolean "isActive" is therefore inactive, and the resolver passes it over.
        SelfServeEndpoint endpoint;
        if (auto id = item.find("id"); id != item.end() && id->is_string()) endpoint.id = id->get<std::string>();
        if (auto active = item.find("isActive"); active != item.end() && active->is_boolean()) endpoint.isActive = active->get<bool>();
        if (auto found = item.find("restrictions"); found != item.end() && found->is_array()) {
            // Created even for an empty array, so that ToJson writes [] back and not null.
            endpoint.restrictions.emplace();
            for (const auto& restriction : *found) endpoint.restrictions->push_back(restriction);
        }
        collection.endpoints.push_back(std::move(endpoint));
    }
    return collection;
}

std::string SelfServeEndpointCollection::ToJson(bool indented) const {
    // The ordered type keeps the keys in the order written here; the plain type would sort them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["endpoints"] = nlohmann::ordered_json::array();
    for (const auto& endpoint : endpoints) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["id"] = endpoint.id;
        item["isActive"] = endpoint.isActive;
        if (endpoint.restrictions) {
            item["restrictions"] = nlohmann::ordered_json::array();
            // The stored restriction is of the plain JSON type, so it is converted through its
            // text. Its own keys come out sorted.
            for (const auto& restriction : *endpoint.restrictions) item["restrictions"].push_back(nlohmann::ordered_json::parse(restriction.dump()));
        } else {
            item["restrictions"] = nullptr;
        }
        json["endpoints"].push_back(std::move(item));
    }
    return indented ? json.dump(2) : json.dump();
}

}  // namespace Pemble::Unity::Sideloading
