/*
 * Searches and updates a flat list of entries from front to back, and turns the whole list into
 * JSON and back through the installed serializer. Lookup by criteria and update share one identity
 * (id, variation and platform list), so an entry that was added is found again by the same three
 * values.
 */
#include "content/catalogue/SLCatalogue.h"

#include <stdexcept>

#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::VuTextTools;

SLCatalogue::SLCatalogue() : timeCreated(Hexling::Core::DateTime::Now()) {}

SLAssetMetaData SLCatalogue::GetAssetMetaDataByCriteria(const std::optional<std::string>& id,
                                                        const std::optional<std::string>& variant,
                                                        const std::optional<std::vector<std::string>>& platforms) const {
    for (const auto& entry : files) {
        if (entry.id == id && entry.variation == variant && AreMetaDataPlatformsTheSame(entry.platforms, platforms)) return entry;
    }
    // A miss is a default entry without an id, not an error.
    return {};
}

SLAssetMetaData SLCatalogue::GetAssetMetaDataByUrl(const std::optional<std::string>& url) const {
    for (const auto& entry : files) {
        // An absent url equals an absent url, so it finds the first entry that has none.
        if (entry.url == url) return entry;
    }
    return {};
}

void SLCatalogue::AddOrUpdateAssetMetaData(const SLAssetMetaData& entry) {
    for (auto& existing : files) {
        if (existing.id == entry.id && existing.variation == entry.variation &&
            AreMetaDataPlatformsTheSame(existing.platforms, entry.platforms)) {
            // Overwriting in place keeps the entry's position, which decides who wins when several
            // entries share a url.
            existing = entry;
            return;
        }
    }
    files.push_back(entry);
}

// An absent list and an empty list count as different.
bool SLCatalogue::AreMetaDataPlatformsTheSame(const std::optional<std::vector<std::string>>& lhs,
                                              const std::optional<std::vector<std::string>>& rhs) {
    if (!lhs && !rhs) return true;
    if (!lhs || !rhs) return false;
    return *lhs == *rhs;
}

std::optional<SLCatalogue> SLCatalogue::Parse(std::string_view text) {
    if (!VuTextTools::jsonSerializer) throw std::runtime_error("There is no IJsonSerializer provided in VuTextTools.");
    auto parsed = VuTextTools::jsonSerializer->Deserialize<std::optional<SLCatalogue>>(text);
    return parsed;
}

std::string SLCatalogue::ToJson(bool indented) const {
    if (!VuTextTools::jsonSerializer) throw std::runtime_error("There is no IJsonSerializer provided in VuTextTools.");
    return VuTextTools::jsonSerializer->Serialize(*this, indented);
}

}  // namespace Pemble::Unity::Sideloading
