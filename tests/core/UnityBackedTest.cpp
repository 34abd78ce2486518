/*
 * Exercises the code that sits on the engine: log forwarding with its retained lists, the random
 * source, text markup and type lookups. In the logger tests a message enters through VuLogger and
 * is read back at two ends, the engine's log capture and the lists kept by VuUnityLogger. Both
 * loggers hold static state, so the fixture sets it up before each test and undoes it afterwards.
 * The randomizer tests depend on the engine's global seed and must set it before the draws they
 * compare.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "core/base/StringExtensions.h"
#include "core/unity/UnityCapabilities.h"
#include "core/base/VuLogger.h"
#include "core/base/VuUnityLogger.h"
#include "core/math/VuMathTools.h"
#include "core/math/VuUnityRandomizer.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

using namespace Hexling::Core;
using namespace Hexling::Unity;

namespace {

class VuUnityLoggerTest : public ::testing::Test {
protected:
    // Old listeners go first, so that Install leaves exactly one onLog subscription, the count
    // that InstallTwiceKeepsOneSubscription checks. Clear then drops entries and categories left
    // over from an earlier test.
    void SetUp() override {
        VuLogger::ClearListeners();
        VuUnityLogger::Install();
        VuUnityLogger::Clear();
    }
    void TearDown() override {
        VuUnityLogger::Uninstall();
        // The bound is static and tests set it to 3, 5, 2 or 0, so without this reset the next
        // test would inherit it.
        VuUnityLogger::SetMaxRetainedEntries(VuUnityLogger::kDefaultMaxRetainedEntries);
        VuLogger::ClearListeners();
    }
    // GoogleTest builds a new fixture object for each test, so the exact counts taken from the
    // capture start from zero.
    Engine::LogCapture capture;
};

TEST_F(VuUnityLoggerTest, InstallTwiceKeepsOneSubscription) {
    // SetUp has already installed the logger. A second subscription would show up as two engine
    // lines, two retained entries and a listener count of 2.
    VuUnityLogger::Install();
    VuLogger::Log("Time", "[TimeMonitor] synced");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Info, "[TimeMonitor] synced"), 1u);
    EXPECT_EQ(VuUnityLogger::GetLogList("All").size(), 1u);
    EXPECT_EQ(VuLogger::onLog().Count(), 1u);
}

TEST_F(VuUnityLoggerTest, WritesTheBareMessageAtTheMatchingLevel) {
    VuLogger::LogWarning("Store", "[Store] slow");
    VuLogger::LogError("[Save] failed");
    // An exception takes its own route: the engine receives it as a third line, but no entry is
    // retained, so "All" ends with 2 while the capture has 3.
    VuLogger::LogException(std::runtime_error("boom"));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(entries[0].message, "[Store] slow");
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Error);
    EXPECT_EQ(entries[1].message, "[Save] failed");
    EXPECT_EQ(entries[2].level, Engine::LogLevel::Exception);
    EXPECT_NE(entries[2].message.find("boom"), std::string::npos);
    EXPECT_EQ(VuUnityLogger::GetLogList("All").size(), 2u);  // exceptions are not kept
}

TEST_F(VuUnityLoggerTest, KeepsEntriesByCategoryInFirstSeenOrder) {
    VuLogger::Log("Time", "a");
    VuLogger::Log("Store", "b");
    VuLogger::Log("Time", "c");
    VuLogger::Log("d");
    // "All" and "Uncategorized" lead the list even though the message without a category was
    // logged last. The others follow by first use, and the second "Time" message adds no new name.
    EXPECT_EQ(VuUnityLogger::GetCategories(), (std::vector<std::string>{"All", "Uncategorized", "Time", "Store"}));
    const auto time = VuUnityLogger::GetLogList("Time");
    ASSERT_EQ(time.size(), 2u);
    EXPECT_EQ(time[1].message, "c");
    EXPECT_EQ(VuUnityLogger::GetLogList("All").size(), 4u);
    // Asking for an unknown category gives an empty list but also registers the name, so this read
    // changes what GetCategories returns on the next line.
    EXPECT_TRUE(VuUnityLogger::GetLogList("Fresh").empty());
    EXPECT_EQ(VuUnityLogger::GetCategories().back(), "Fresh");

    // Removal empties just the list of that category. "All" still has its 4 entries, and the name
    // stays, giving 5 categories: All, Uncategorized, Time, Store and Fresh.
    VuUnityLogger::RemoveLogsFromCategory("Time");
    EXPECT_TRUE(VuUnityLogger::GetLogList("Time").empty());
    EXPECT_EQ(VuUnityLogger::GetLogList("All").size(), 4u);
    EXPECT_EQ(VuUnityLogger::GetCategories().size(), 5u);

    VuUnityLogger::Clear();
    EXPECT_EQ(VuUnityLogger::GetCategories(), (std::vector<std::string>{"All", "Uncategorized"}));
    EXPECT_TRUE(VuUnityLogger::GetLogList("All").empty());
    VuLogger::Log("again");
    EXPECT_EQ(VuUnityLogger::GetCategories(), (std::vector<std::string>{"All", "Uncategorized"}));
}

TEST_F(VuUnityLoggerTest, RetentionIsBounded) {
    VuUnityLogger::SetMaxRetainedEntries(3);
    // Messages "0" to "4" against a bound of 3 leave "2", "3" and "4". The bound applies to each
    // list by itself, so "All" and "Combat" both hold 3.
    for (int i = 0; i < 5; ++i) VuLogger::Log("Combat", std::to_string(i));
    const auto all = VuUnityLogger::GetLogList("All");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front().message, "2");
    EXPECT_EQ(VuUnityLogger::GetLogList("Combat").size(), 3u);
}

// A full list writes new entries over its oldest ones: what is read back is always the
// newest entries, oldest first, each with its own text and level, whatever the bound does.
TEST_F(VuUnityLoggerTest, AFullListKeepsTheNewestEntriesInOrderAsTheBoundChanges) {
    auto messages = [](std::string_view category) {
        std::vector<std::string> out;
        // The marker keeps an absent message distinct from an empty one in the comparisons below.
        for (const auto& entry : VuUnityLogger::GetLogList(category)) out.push_back(entry.message.value_or("<none>"));
        return out;
    };
    VuUnityLogger::SetMaxRetainedEntries(3);
    // This text is longer than the "d" that later takes its place, so characters left behind in a
    // reused slot would show in the result.
    VuLogger::Log("Combat", "a fairly long first message that is dropped");
    for (const char* text : {"b", "c", "d", "e"}) VuLogger::Log("Combat", text);
    VuLogger::LogWarning("Combat", nullptr);   // an absent message stays absent in a reused slot
    EXPECT_EQ(messages("Combat"), (std::vector<std::string>{"d", "e", "<none>"}));
    EXPECT_EQ(VuUnityLogger::GetLogList("All").back().logType, LogType::Warning);

    VuUnityLogger::SetMaxRetainedEntries(5);   // a larger bound after wrapping keeps the order
    VuLogger::Log("Combat", "f");
    EXPECT_EQ(messages("Combat"), (std::vector<std::string>{"d", "e", "<none>", "f"}));
    // Lowering the bound trims at once: "d" and "e" are gone before another message arrives, and
    // the newest two remain.
    VuUnityLogger::SetMaxRetainedEntries(2);
    EXPECT_EQ(messages("Combat"), (std::vector<std::string>{"<none>", "f"}));
    VuLogger::Log("Combat", "g");
    EXPECT_EQ(messages("Combat"), (std::vector<std::string>{"f", "g"}));
    EXPECT_EQ(messages("All"), (std::vector<std::string>{"f", "g"}));
    // Entries dropped under earlier bounds do not come back, so the list grows from "f" and "g" by
    // the three new messages to 5.
    VuUnityLogger::SetMaxRetainedEntries(0);   // everything is kept
    for (const char* text : {"h", "i", "j"}) VuLogger::Log("Combat", text);
    EXPECT_EQ(messages("Combat"), (std::vector<std::string>{"f", "g", "h", "i", "j"}));
}

TEST(VuUnityRandomizerTest, EngineSeedReplaysAndRangesKeepTheirEnds) {
    VuUnityRandomizer rng;
    // The randomizer draws from the engine's global state, not from a seed of its own, so setting
    // 77 again must replay the same 32 values. Any other draw in between would shift the sequence.
    Engine::Random::InitState(77);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 32; ++i) first.push_back(rng.Range(0, 100));
    Engine::Random::InitState(77);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(rng.Range(0, 100), first[static_cast<std::size_t>(i)]);

    // An empty integer range returns its lower end.
    EXPECT_EQ(rng.Range(5, 5), 5);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        // The integer form excludes its upper end, so only -2, -1, 0 and 1 can occur, which is the
        // 4 distinct values expected after the loop. The float form may return its upper end,
        // hence the LE check there.
        const int v = rng.Range(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 2);
        ++seen[v];
        const float f = rng.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        const double d = rng.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_NE(rng.Next(), 2147483647);
}

TEST(VuUnityRandomizerTest, DrivesWeightedPicksThroughTheActiveRandomizer) {
    // GetRandom is given no randomizer, so it uses the active one. The scope object has to stay
    // alive for the whole loop.
    Math::ScopedRandomizer scope(std::make_shared<VuUnityRandomizer>());
    Engine::Random::InitState(3);
    const std::vector<int> items{1, 2};
    // The first item has weight 0 out of a total of 1, so every draw must pick the second item,
    // whatever the seed.
    const std::vector<float> weights{0, 1};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(*Math::VuMathTools::GetRandom(items, weights), 2);
}

TEST(StringExtensionsTest, MarkupAndEditorOnlyForms) {
    EXPECT_EQ(StringExtensions::UnityRed("x"), "<color=\"#C92E36\">x</color>");
    EXPECT_EQ(StringExtensions::UnityRed("x", true), "x");  // not in the editor
    EXPECT_EQ(StringExtensions::UnityBold("b"), "<b>b</b>");
    EXPECT_EQ(StringExtensions::UnityItalics("i"), "<i>i</i>");
    EXPECT_EQ(StringExtensions::UnitySize("s", 14), "<size=14>s</size>");
    // Channels are scaled to 0-255 and rounded: 0.5 gives 127.5, which becomes 128, or 80 in hex.
    // Alpha does not appear in the tag.
    EXPECT_EQ(StringExtensions::UnityColourize("c", Engine::Color{1.0f, 0.5f, 0.0f, 1.0f}), "<color=\"#FF8000\">c</color>");
    EXPECT_EQ(StringExtensions::UnityYellow("y"), "<color=\"#F2FF00\">y</color>");
}

struct CapabilityProbe {};
struct RegisteredProbe {};

TEST(UnityCapabilitiesTest, AsksTheRegistryOncePerName) {
    const std::string name = "Zeph.Tests.CapabilityProbe";
    // This query must come before the registration, because it stores the negative answer that the
    // later lines rely on.
    EXPECT_FALSE(UnityCapabilities::DoesTypeExist(name));
    RegisterType<CapabilityProbe>(name);
    EXPECT_FALSE(UnityCapabilities::DoesTypeExist(name));  // the first answer is kept
    EXPECT_TRUE(UnityCapabilities::checkedTypes().count(HashedString(name)));
    // Here the type is registered before its name is first asked for, so the stored answer is
    // true. The lower-case spelling counts as a different name.
    RegisterType<RegisteredProbe>("Zeph.Tests.RegisteredFirst");
    EXPECT_TRUE(UnityCapabilities::DoesTypeExist("Zeph.Tests.RegisteredFirst"));
    EXPECT_FALSE(UnityCapabilities::DoesTypeExist("zeph.tests.registeredfirst"));  // exact case
}

}  // namespace
