/*
 * Reads cached bytes as text and reports entries of an unexpected type. The blocking and the
 * asynchronous form share Decode, so they treat a missing asset and a byte-order mark alike.
 */
#include "content/readers/SLCacheTextExtensions.h"

#include "core/base/VuLogger.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::VuLogger;

namespace {
// A missing asset stays none, while an asset of zero bytes becomes an empty text, so callers can
// tell them apart.
std::optional<std::string> Decode(const std::optional<CacheBytes>& bytes) {
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // Searching backwards from position 0 matches only at the very start; the same three bytes
    // further in are kept.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);   // a byte-order mark is not content
    return text;
}
}  // namespace

void WarnOnAssetType(VuSideloadingCache& cache, std::string_view operation, std::string_view assetID, std::string_view expected) {
    // An asset without an entry passes silently, but an entry without a type counts as "" and is
    // warned about.
    auto entry = cache.GetAssetMetaData(assetID, true);
    if (entry && entry->assetType.value_or("") != expected)
        VuLogger::LogWarningFormat("Sideloading", std::string(operation) + ": The asset `{0}` is marked as the type `{1}` instead of `{2}`",
                                   assetID, entry->assetType.value_or(""), expected);
}

std::optional<std::string> SLCacheTextExtensions::GetText(VuSideloadingCache& cache, std::string_view assetID) {
    auto bytes = cache.GetAsset(assetID);
    WarnOnAssetType(cache, "GetText", assetID, SLAssetTypes::SL_TYPE_TEXT);
    return Decode(bytes);
}

void SLCacheTextExtensions::GetTextAsync(VuSideloadingCache& cache, std::string_view assetID,
                                         VuSideloadingCache::GetAssetAsyncCallback<std::string> callback) {
    WarnOnAssetType(cache, "GetTextAsync", assetID, SLAssetTypes::SL_TYPE_TEXT);
    cache.GetAssetAsync(assetID, [callback = std::move(callback)](std::optional<CacheBytes> bytes) {
        if (callback) callback(Decode(bytes));
    });
}

}  // namespace Pemble::Unity::Sideloading
