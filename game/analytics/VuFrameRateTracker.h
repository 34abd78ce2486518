#pragma once

#include <cstdint>
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"

namespace Pemble::Unity::Experimental {

// VuFrameRateTracker: measures frames per second over windows of
// `sampleRate` seconds of the local wall clock; the last finished window's
// rate is readable by anyone (0 until one ends) and persists after the
// component goes. Scene component; main thread.
class VuFrameRateTracker : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    float sampleRate = 5.0f;
    std::int32_t framesThisSample = 0;

    static float framesPerSecond() { return s_framesPerSecond; }
    static std::string label() { return s_label; }        // "59.87": the rate with two decimals and grouping
    static void ResetForTests() { s_framesPerSecond = 0; s_label.clear(); }

    void Awake() override;
    void Update() override;
    static std::string FormatN2(double value);

private:
    std::int64_t m_lastSampleTicks = 0;
    static inline float s_framesPerSecond = 0.0f;
    static inline std::string s_label;
};

} // namespace Pemble::Unity::Experimental
