#pragma once
// Our on-device stand-in for the advert networks: rewarded videos and an offerwall.
//
// Whether a video or an offerwall placement has content (fill or no fill) and how a shown
// video ends (completed, skipped, failed) come from `settings`, which tests and the
// developer tools set. Answers arrive on the main thread from an engine routine, a video's
// end after `videoSeconds` of real time, never inside the call that started them. Main
// thread only.
#include <functional>
#include <map>
#include <set>
#include <string>

namespace Ads {

enum class VideoOutcome { Completed = 0, Skipped = 1, Failed = 2 };

struct SimulatedAdSettings {
    bool fill = true;                           // a rewarded video is available
    VideoOutcome outcome = VideoOutcome::Completed;
    float videoSeconds = 1.0f;                  // real seconds a shown video plays
    bool offerwallFill = true;                  // offerwall placements get content
    bool initialized = true;                    // the advert network answers at all
};

class SimulatedAdService {
public:
    using VideoClosed = std::function<void(VideoOutcome outcome, const std::string& placement)>;
    using PlacementAnswer = std::function<void(const std::string& placement, bool ready)>;

    static SimulatedAdService& Instance();

    SimulatedAdSettings settings;

    bool isInitialized() const { return settings.initialized; }
    bool isRewardedVideoAvailable() const { return settings.initialized && settings.fill && !m_showing; }
    // Shows a video; false (nothing shown, no answer) when none is available.
    bool ShowRewardedVideo(const std::string& placement, VideoClosed closed);

    void RequestPlacement(const std::string& placement, PlacementAnswer answer);   // answers ready or not
    bool IsPlacementReady(const std::string& placement) const { return m_ready.count(placement) > 0; }
    bool ShowPlacement(const std::string& placement, std::function<void(const std::string&)> shown);   // consumes the content

    // The offerwall's own notice of earned currency (the stand-in only counts it).
    void ShowEarnedCurrencyNotice(const std::string& currencyName, int amount);
    int earnedNoticesShown() const { return m_earnedNotices; }

    // The application's pause state, as the advert wrapper forwards it. While paused, a video
    // that ends holds its answer and gives it on the resume, as a network's player does.
    void OnApplicationPause(bool paused);
    bool paused() const { return m_paused; }

    int videosShown() const { return m_videosShown; }
    void Reset();

private:
    bool m_paused = false;
    std::function<void()> m_heldClose;
    bool m_showing = false;
    int m_videosShown = 0;
    int m_earnedNotices = 0;
    std::set<std::string> m_ready;
};

} // namespace Ads
