/*
 * Reads typed values out of the free-form JSON metadata of gachapon pools. GetText and GetNumber
 * look a key up and convert what they find, and the pool getters pass a fixed key to GetText.
 * IsFinite does its own lookup because it takes a boolean in either JSON or text form. Nothing is
 * stored or cached, so each call reads the metadata afresh.
 */
#include "rewards/gachapon/GachaponMetaData.h"

#include "persistence/serialization/SaveValueText.h"

namespace Zeph {

namespace SaveValueText = Hexling::Core::Serialization::SaveValueText;

// Metadata that is not an object, null included, counts as lacking the key. Arrays, objects and
// null values give none.
std::optional<std::string> GachaponExtensions::GetText(const nlohmann::json& metadata, const char* key) {
    if (!metadata.is_object()) return std::nullopt;
    const auto found = metadata.find(key);
    if (found == metadata.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // Integers take the double route too, so those beyond 2^53 may come out rounded.
    if (found->is_number()) return SaveValueText::FormatDouble(found->get<double>());
    if (found->is_boolean()) return found->get<bool>() ? std::string("true") : std::string("false");
    return std::nullopt;
}

// Accepts a JSON number or text holding one, so 1.5 and "1.5" read alike. Booleans give none here,
// although GetText turns them into text.
std::optional<double> GachaponExtensions::GetNumber(const nlohmann::json& metadata, const char* key) {
    if (!metadata.is_object()) return std::nullopt;
    const auto found = metadata.find(key);
    if (found == metadata.end()) return std::nullopt;
    if (found->is_number()) return found->get<double>();
    if (found->is_string()) return SaveValueText::TryParseInvariantDouble(found->get<std::string>());
    return std::nullopt;
}

std::optional<std::string> GachaponExtensions::GetBundleID(const Pool& pool) {
    return GetText(pool.metadata, GachaponMetaDataConstants::POOL_BUNDLE_ID);
}
std::optional<std::string> GachaponExtensions::GetBoxSprite(const Pool& pool) {
    return GetText(pool.metadata, GachaponMetaDataConstants::POOL_BOX_SPRITE);
}
bool GachaponExtensions::IsFinite(const Pool& pool) {
    if (!pool.metadata.is_object()) return false;
    const auto found = pool.metadata.find(GachaponMetaDataConstants::POOL_FINITE);
    if (found == pool.metadata.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_string()) {
        const std::string text = found->get<std::string>();
        // Just these three spellings count as true; "1", "yes" or the JSON number 1 leave the pool
        // not finite.
        return text == "true" || text == "True" || text == "TRUE";
    }
    return false;
}
std::optional<std::string> GachaponExtensions::GetFragmentSpriteID(const Pool& pool) {
    return GetText(pool.metadata, GachaponMetaDataConstants::POOL_FRAGMENT_SPRITE);
}
std::optional<std::string> GachaponExtensions::GetFragmentThemeID(const Pool& pool) {
    return GetText(pool.metadata, GachaponMetaDataConstants::POOL_FRAGMENT_CARD_THEME);
}
std::optional<std::string> GachaponExtensions::GetNameLocalizationKey(const Pool& pool) {
    return GetText(pool.metadata, GachaponMetaDataConstants::POOL_NAME);
}

}  // namespace Zeph
