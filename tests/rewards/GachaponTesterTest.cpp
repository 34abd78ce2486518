// The randomizer tester: runs accumulate, shares are shown, and its divisions are guarded.
#include "rewards/tools/GachaponTester.h"

#include <numeric>

#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

using Zeph::Testing::GachaponTester;

namespace {

// Drives the tester component on bare scene objects, with as many labels and bars as a test asks
// for. A run draws from one randomizer, adds to counters that last as long as the component, and
// writes the shares to the widgets. The scaling of shares for display is a static function and is
// checked on its own with hand-made shares.
class GachaponTesterTest : public TestSupport::EngineTest {
protected:
    GachaponTester* MakeTester(int labels, int bars) {
        auto* root = Engine::SceneObject::Create("Tester");
        auto* tester = root->AddComponent<GachaponTester>();
        for (int i = 0; i < labels; ++i) tester->resultLabels.emplace_back(Engine::SceneObject::Create("Label")->AddComponent<Engine::UI::Text>());
        for (int i = 0; i < bars; ++i) {
            tester->resultBarGraphBars.emplace_back(Engine::SceneObject::Create("Bar")->AddComponent<Engine::UI::Image>());
            tester->averageBarGraphBars.emplace_back(Engine::SceneObject::Create("Average")->AddComponent<Engine::UI::Image>());
        }
        return tester;
    }
};

}  // namespace

TEST_F(GachaponTesterTest, RunsAccumulateOverEveryRandomizer) {
    // One widget more than there are numbers, to reach the case past the end of the results.
    GachaponTester* tester = MakeTester(101, 101);
    tester->numberOfTestsToRun = 2000;
    // The counters add up over the three runs, 3 * 2000 = 6000, while the shares belong to the
    // last run and sum to 1 up to rounding.
    for (int id : {0, 1, 2}) tester->StartRandomizerTest(id);
    const auto& counts = tester->timesIndexPulledToDate();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 6000);
    EXPECT_NEAR(std::accumulate(tester->lastRunShares().begin(), tester->lastRunShares().end(), 0.0), 1.0, 1e-9);
    // Labels beyond the hundredth are emptied; bars beyond it are empty.
    EXPECT_TRUE(tester->resultLabels[100]->text().empty());
    EXPECT_FLOAT_EQ(tester->resultBarGraphBars[100]->fillAmount(), 0.0f);
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix check.
    EXPECT_EQ(tester->resultLabels[0]->text().rfind("0: ", 0), 0u);
}

TEST_F(GachaponTesterTest, GuardsAgainstNothingToDivide) {
    GachaponTester* tester = MakeTester(100, 100);
    struct Case {
        int randomizer;
        int draws;
    };
    // Two ids without a randomizer, then a valid one with no draws or a negative number of them.
    // In the last two there is no total to divide by, and no case may touch the counters.
    for (const Case& c : {Case{7, 100}, Case{-1, 100}, Case{0, 0}, Case{0, -5}}) {
        tester->numberOfTestsToRun = c.draws;
        EXPECT_NO_THROW(tester->StartRandomizerTest(c.randomizer));
    }
    const auto& counts = tester->timesIndexPulledToDate();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 0);
    EXPECT_FALSE(GachaponTester::CreateRandomizer(3));

    GachaponTester::Shares even{};
    // Equal shares have no range between smallest and largest, so bars and opacities are shown in
    // full.
    even.fill(0.01);
    const auto flat = GachaponTester::ComputeDisplay(even);   // no spread: nothing to scale by
    for (int i = 0; i < GachaponTester::NUMBER_COUNT; ++i) {
        EXPECT_FLOAT_EQ(flat.fills[i], 1.0f);
        EXPECT_FLOAT_EQ(flat.opacities[i], 1.0f);
    }
    GachaponTester::Shares spread{};
    // The other shares are 0, so the largest fills its bar and 0.25 / 0.5 = 0.5 fills half. A
    // share of 0 keeps an opacity of 0.2 and stays faintly visible.
    spread[3] = 0.5;
    spread[4] = 0.25;
    const auto shown = GachaponTester::ComputeDisplay(spread);
    EXPECT_FLOAT_EQ(shown.fills[3], 1.0f);
    EXPECT_FLOAT_EQ(shown.fills[4], 0.5f);
    EXPECT_FLOAT_EQ(shown.opacities[0], 0.2f);
    EXPECT_EQ(shown.labels[3], "3: 50.00%");
}
