#pragma once
// GachaponTester: a developer screen that checks how evenly a randomizer spreads its draws. A
// run draws `numberOfTestsToRun` whole numbers from 0 to 99 with the chosen randomizer (0 the
// system randomizer, 1 the engine-backed one, 2 the cryptographic one) and shows, per number,
// this run's share on the result bars and the share over every run so far on the average bars;
// the labels show the all-runs shares. Its buttons are wired in the screen's template; nothing
// else calls it. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/math/IRandomizer.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Zeph::Testing {

class GachaponTester : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr int NUMBER_COUNT = 100;
    using Shares = std::array<double, NUMBER_COUNT>;

    // How one set of shares is shown: a label text and opacity, and a bar fill per number.
    struct Display {
        std::array<std::string, NUMBER_COUNT> labels;
        std::array<float, NUMBER_COUNT> opacities{};
        std::array<float, NUMBER_COUNT> fills{};
    };

    std::vector<Engine::Ref<Engine::UI::Text>> resultLabels;
    std::vector<Engine::Ref<Engine::UI::Image>> resultBarGraphBars;
    std::vector<Engine::Ref<Engine::UI::Image>> averageBarGraphBars;
    int numberOfTestsToRun = 10000;

    void StartRandomizerTest(int randomizerID);          // one run; an unknown id or no draws is logged, nothing runs
    void StartGachaponTest(int randomizerID);            // does nothing
    const std::array<std::int64_t, NUMBER_COUNT>& timesIndexPulledToDate() const { return m_timesIndexPulledToDate; }
    const Shares& lastRunShares() const { return m_lastRunShares; }

    static std::shared_ptr<Hexling::Core::Math::IRandomizer> CreateRandomizer(int randomizerID);   // none for unknown ids
    // The display of shares; when every share is the same there is no spread to scale, so every
    // bar is full and every label opaque.
    static Display ComputeDisplay(const Shares& shares);

private:
    void ShowLabels(const Display& display);
    static void ShowBars(const std::vector<Engine::Ref<Engine::UI::Image>>& bars, const Display& display);
    std::array<std::int64_t, NUMBER_COUNT> m_timesIndexPulledToDate{};
    Shares m_lastRunShares{};
};

}  // namespace Zeph::Testing
