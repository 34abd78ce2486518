/*
 * Plays out the advert calls with timers: the answer or close is handed to Schedule, and the
 * caller gets it later. m_showing stays set from the show until the close has run, so a second
 * video is refused meanwhile. A close that falls due during a pause waits in m_heldClose for the
 * resume.
 */
#include "services/ads/SimulatedAdService.h"

#include "engine/frame/Deferred.h"

namespace Ads {

namespace {

void Schedule(float seconds, std::function<void()> then) { Engine::RunAfterRealtime(seconds, std::move(then), "simulated adverts"); }

} // namespace

SimulatedAdService& SimulatedAdService::Instance() {
    static SimulatedAdService service;
    return service;
}

void SimulatedAdService::Reset() {
    settings = {};
    m_paused = false;
    m_heldClose = nullptr;
    m_showing = false;
    m_videosShown = 0;
    m_earnedNotices = 0;
    m_ready.clear();
}

void SimulatedAdService::ShowEarnedCurrencyNotice(const std::string&, int amount) {
    if (amount > 0) ++m_earnedNotices;
}

bool SimulatedAdService::ShowRewardedVideo(const std::string& placement, VideoClosed closed) {
    if (!isRewardedVideoAvailable()) return false;
    m_showing = true;
    ++m_videosShown;
    // Fixed at the show, so a settings change while the video plays affects only later videos.
    const VideoOutcome outcome = settings.outcome;
    Schedule(outcome == VideoOutcome::Failed ? 0.0f : settings.videoSeconds, [this, outcome, placement, closed = std::move(closed)] {
        auto close = [this, outcome, placement, closed] {
            // Cleared before the answer, so the callback can show the next video at once.
            m_showing = false;
            if (closed) closed(outcome, placement);
        };
        if (m_paused) {
            m_heldClose = std::move(close);
        } else {
            close();
        }
    });
    return true;
}

void SimulatedAdService::OnApplicationPause(bool paused) {
    m_paused = paused;
    if (paused || !m_heldClose) return;
    auto close = std::move(m_heldClose);
    // A moved-from std::function may still hold a target, so it is emptied by hand.
    m_heldClose = nullptr;
    Schedule(0, std::move(close));
}

void SimulatedAdService::RequestPlacement(const std::string& placement, PlacementAnswer answer) {
    const bool ready = settings.initialized && settings.offerwallFill;
    Schedule(0, [this, placement, ready, answer = std::move(answer)] {
        if (ready) m_ready.insert(placement);
        if (answer) answer(placement, ready);
    });
}

bool SimulatedAdService::ShowPlacement(const std::string& placement, std::function<void(const std::string&)> shown) {
    // erase returns the number removed, so one ready answer pays for one show.
    if (!m_ready.erase(placement)) return false;
    Schedule(0, [placement, shown = std::move(shown)] {
        if (shown) shown(placement);
    });
    return true;
}

} // namespace Ads
