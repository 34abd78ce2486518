#pragma once
// SLCatalogue: the list of downloadable files of one content endpoint, in the one format
// shared by the primary catalogue, nested catalogues, the built-in "bakedCatalogue" and
// the upload tool.
//
//   auto catalogue = SLCatalogue::Parse(text);            // none for the literal null; throws on bad JSON
//   catalogue->AddOrUpdateAssetMetaData(entry);
//   std::string json = catalogue->ToJson(true);
//
// Lookups compare texts ordinally; platform lists compare element by element in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/catalogue/SLAssetMetaData.h"
#include "core/base/DateTime.h"

namespace Pemble::Unity::Sideloading {

class SLCatalogue {
public:
    SLCatalogue();                                              // timeCreated = now (local), no files

    Hexling::Core::DateTime timeCreated;
    std::vector<SLAssetMetaData> files;

    SLAssetMetaData GetAssetMetaDataByCriteria(const std::optional<std::string>& id, const std::optional<std::string>& variant,
                                               const std::optional<std::vector<std::string>>& platforms) const;
    SLAssetMetaData GetAssetMetaDataByUrl(const std::optional<std::string>& url) const;
    void AddOrUpdateAssetMetaData(const SLAssetMetaData& entry);
    static bool AreMetaDataPlatformsTheSame(const std::optional<std::vector<std::string>>& lhs,
                                            const std::optional<std::vector<std::string>>& rhs);

    // Reads catalogue JSON with the system's serializer: none for the literal null, a
    // "files" of null reads as an empty list; throws on malformed text.
    static std::optional<SLCatalogue> Parse(std::string_view text);
    std::string ToJson(bool indented) const;

    ZEPH_JSON_FIELDS(SLCatalogue, timeCreated, files)
};

}  // namespace Pemble::Unity::Sideloading
