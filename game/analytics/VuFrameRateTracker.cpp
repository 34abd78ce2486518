/*
 * Counts updates until a window of sampleRate seconds has passed, then publishes the rate and its
 * text in statics and starts the next window. Awake must stamp the start before the first Update.
 */
#include "analytics/VuFrameRateTracker.h"

#include <cmath>
#include <cstdio>

#include "engine/frame/WallClock.h"

namespace Pemble::Unity::Experimental {

void VuFrameRateTracker::Awake() {
    VuBaseMonoBehaviour::Awake();
    // Without this stamp the first window would start at tick 0 and end on the first Update with a
    // rate near zero.
    m_lastSampleTicks = Engine::WallClock::LocalNowTicks();
}

void VuFrameRateTracker::Update() {
    ++framesThisSample;
    const auto now = Engine::WallClock::LocalNowTicks();
    const double elapsed = static_cast<double>(now - m_lastSampleTicks) / static_cast<double>(Engine::WallClock::TicksPerSecond);
    if (elapsed < static_cast<double>(sampleRate)) return;
    // Divides by the time really elapsed, as a window ends a little late: 300 frames in 5.01 s
    // give 59.88.
    s_framesPerSecond = static_cast<float>(static_cast<double>(framesThisSample) / elapsed);
    m_lastSampleTicks = now;
    framesThisSample = 0;
    s_label = FormatN2(s_framesPerSecond);
}

std::string VuFrameRateTracker::FormatN2(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    std::string text(digits);
    const auto dot = text.find('.');
    std::string whole = text.substr(0, dot);
    // Inserts from the right, so earlier positions stay valid: 1234567 gets commas at 4, then 1,
    // giving 1,234,567.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    return (value < 0 ? "-" : "") + whole + text.substr(dot);
}

} // namespace Pemble::Unity::Experimental
