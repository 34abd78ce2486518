#pragma once
// VuLanguageData: one language of the localization catalogue: its name and
// its string table (key → translation). Read from a data-set file.
#include <string>
#include <unordered_map>

#include "core/json/JsonRecord.h"

namespace Pemble::Unity {

struct VuLanguageData {
    std::string language;                                  // carried in the data, not read by the client
    std::unordered_map<std::string, std::string> lookup;   // the string table
    ZEPH_JSON_FIELDS(VuLanguageData, language, lookup)
};

} // namespace Pemble::Unity
