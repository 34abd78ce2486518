#pragma once
// IRewardedVideos: what the shop asks of the platform's rewarded-video wrapper, which sits
// beside the shop and is installed into `RewardedVideos::seam()` by the platform folder.
// Without one no advert can be shown. Main thread only.
#include <functional>
#include <string>

#include "core/base/Seam.h"

class IRewardedVideos {
public:
    virtual ~IRewardedVideos() = default;
    virtual bool isRewardedVideoAvailable() const = 0;
    // Answers exactly once, on the main thread; false when the video could not be shown or was skipped.
    virtual void ShowRewardedVideo(std::function<void(bool successful)> callback, const std::string& placement, const std::string& context) = 0;
};

struct RewardedVideos {
    static Hexling::Core::Seam<IRewardedVideos>& seam() {
        static Hexling::Core::Seam<IRewardedVideos> instance;
        return instance;
    }
};
