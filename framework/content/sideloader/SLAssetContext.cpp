/*
 * Gives asset download states their names, looks an asset up in the sideloading cache, and orders
 * contexts by priority for the download queue.
 */
#include "content/sideloader/SLAssetContext.h"

#include "content/cache/VuSideloadingCache.h"

namespace Pemble::Unity::Sideloading {

std::string_view SLAssetStateName(SLAssetState state) {
    switch (state) {
        case SLAssetState::UnknownFile: return "UnknownFile";
        case SLAssetState::NeedsDownload: return "NeedsDownload";
        case SLAssetState::PendingDownload: return "PendingDownload";
        case SLAssetState::Downloading: return "Downloading";
        case SLAssetState::Downloaded: return "Downloaded";
        case SLAssetState::Error: return "Error";
    }
    return "Error";
}

bool SLAssetContext::isInCache() const {
    // Without a cache object the asset counts as not cached.
    auto cache = VuSideloadingCache::Get();
    return cache && cache->GetAssetMetaData(id.AsString(), true).has_value();
}

int SLAssetContext::CompareTo(const SLAssetContext* other) const {
    if (!other) return 0;
    // Lower priority compares as smaller, so an ascending sort puts the most urgent context last,
    // where DownloadBatch takes it.
    return priority < other->priority ? -1 : (priority > other->priority ? 1 : 0);
}

}  // namespace Pemble::Unity::Sideloading
