#pragma once
// SLAssetContext: the sideloader's download state of one asset and variation.
//
//   UnknownFile -> (classified) NeedsDownload | PendingDownload -> Downloading -> Downloaded | Error
//
// Screens that offer optional art enumerate the contexts in NeedsDownload and start them
// through VuSideloader::StartOptionalDownload.

#include <string_view>

#include "content/catalogue/SLAssetMetaData.h"
#include "core/base/HashedString.h"

namespace Pemble::Unity::Sideloading {

enum class SLAssetState : int {
    UnknownFile = 0,
    NeedsDownload = 1,
    PendingDownload = 2,
    Downloading = 3,
    Downloaded = 4,
    Error = 255,
};

std::string_view SLAssetStateName(SLAssetState state);

class SLAssetContext {
public:
    static constexpr int HIGH_PRIORITY = 10;
    static constexpr int NORMAL_PRIORITY = 0;
    static constexpr int LOW_PRIORITY = -10;

    explicit SLAssetContext(std::string_view assetID) : id(assetID) {}
    explicit SLAssetContext(const SLAssetMetaData& entry) : id(entry.idText()), metaData(entry) {}

    Hexling::Core::HashedString id;
    int priority = NORMAL_PRIORITY;
    SLAssetMetaData metaData;
    SLAssetState state = SLAssetState::UnknownFile;
    float progress = 0.0f;

    bool isInCache() const;
    int CompareTo(const SLAssetContext* other) const;   // by priority; an absent other compares equal
};

}  // namespace Pemble::Unity::Sideloading
