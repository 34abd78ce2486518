/*
 * Draws numbers with a chosen randomizer, counts them and turns the counts into label texts,
 * opacities and bar fills. A run keeps its own shares for the result bars and adds its draws to
 * counters that live as long as the component, from which the average bars are filled. Both sets
 * of shares go through the same scaling, so the bars compare numbers within one set and not across
 * the two.
 */
#include "rewards/tools/GachaponTester.h"

#include <algorithm>
#include <cstdio>

#include "core/base/VuLogger.h"
#include "core/math/Randomizers.h"
#include "core/math/VuUnityRandomizer.h"
#include "core/unity/VuUnityImporter.h"

ZEPH_REGISTER_COMPONENT(Zeph::Testing::GachaponTester, "Zeph.Testing.GachaponTester");

namespace Zeph::Testing {

std::shared_ptr<Hexling::Core::Math::IRandomizer> GachaponTester::CreateRandomizer(int randomizerID) {
    switch (randomizerID) {
        case 0: return std::make_shared<Hexling::Core::Math::VuSystemRandomizer>();
        case 1: return std::make_shared<Hexling::Unity::VuUnityRandomizer>();
        case 2: return std::make_shared<Hexling::Core::Math::VuCryptoRandomizer>();
        default: return nullptr;
    }
}

void GachaponTester::StartRandomizerTest(int randomizerID) {
    const auto randomizer = CreateRandomizer(randomizerID);
    if (!randomizer) {
        Hexling::Core::VuLogger::LogErrorFormat("Gachapon", "[GachaponTester] There is no randomizer {0}", randomizerID);
        return;
    }
    if (numberOfTestsToRun < 1) {
        Hexling::Core::VuLogger::LogErrorFormat("Gachapon", "[GachaponTester] A run of {0} draws shows nothing", numberOfTestsToRun);
        return;
    }
    Shares shares{};
    for (int i = 0; i < numberOfTestsToRun; ++i) {
        // The clamp keeps the index inside the 100 counters whatever the randomizer returns.
        const int n = std::clamp(randomizer->Range(0, NUMBER_COUNT), 0, NUMBER_COUNT - 1);
        shares[static_cast<std::size_t>(n)] += 1.0;
        ++m_timesIndexPulledToDate[static_cast<std::size_t>(n)];
    }
    for (double& share : shares) share /= numberOfTestsToRun;
    m_lastRunShares = shares;
    const Display run = ComputeDisplay(shares);
    ShowLabels(run);
    ShowBars(resultBarGraphBars, run);

    std::int64_t total = 0;
    for (std::int64_t count : m_timesIndexPulledToDate) total += count;
    Shares average{};
    for (std::size_t i = 0; i < average.size(); ++i) {
        average[i] = total > 0 ? static_cast<double>(m_timesIndexPulledToDate[i]) / static_cast<double>(total) : 0.0;
    }
    const Display all = ComputeDisplay(average);
    // Both ShowLabels calls write the same labels, so the order counts: the shares over all runs,
    // written last, are what stays on screen.
    ShowLabels(all);
    ShowBars(averageBarGraphBars, all);
}

void GachaponTester::StartGachaponTest(int) {}

// Stretches the shares between the lowest and the highest. With a lowest of 0.008 and a highest of
// 0.012, a share of 0.010 scales to 0.5, giving the text "1.00%" after its number, an opacity of
// 0.6 and a half-full bar. The opacity starts at 0.2, so the rarest number stays readable.
GachaponTester::Display GachaponTester::ComputeDisplay(const Shares& shares) {
    Display display;
    const auto [lowestIt, highestIt] = std::minmax_element(shares.begin(), shares.end());
    const double lowest = *lowestIt;
    const double spread = *highestIt - lowest;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const double scaled = spread > 0.0 ? (shares[i] - lowest) / spread : 1.0;
        char text[48];
        std::snprintf(text, sizeof(text), "%zu: %.2f%%", i, shares[i] * 100.0);
        display.labels[i] = text;
        display.opacities[i] = static_cast<float>(0.2 + 0.8 * scaled);
        display.fills[i] = static_cast<float>(scaled);
    }
    return display;
}

void GachaponTester::ShowLabels(const Display& display) {
    // The template may have more or fewer labels than there are numbers: surplus ones are blanked
    // and missing ones skipped.
    for (std::size_t i = 0; i < resultLabels.size(); ++i) {
        Engine::UI::Text* label = resultLabels[i].Get();
        if (!label) continue;
        if (i < static_cast<std::size_t>(NUMBER_COUNT)) {
            label->setText(display.labels[i]);
            label->setColor(Engine::Color{1.0f, 1.0f, 1.0f, display.opacities[i]});
        } else {
            label->setText(std::string());
        }
    }
}

void GachaponTester::ShowBars(const std::vector<Engine::Ref<Engine::UI::Image>>& bars, const Display& display) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (Engine::UI::Image* bar = bars[i].Get()) bar->setFillAmount(i < display.fills.size() ? display.fills[i] : 0.0f);
    }
}

}  // namespace Zeph::Testing
