/*
 * Checks how VuAnalytics hands events and revenue to registered destinations, gathers their
 * answers and keeps requests for destinations that arrive later. A test registers recording
 * destinations, sets hooks or flags, sends something through the static interface, then reads both
 * the returned results and what the recorders hold. VuAnalytics keeps its state in statics, so the
 * fixture shuts it down before and after each test. Flags that govern collecting have to be set
 * before the event is sent, since a replay can only draw on requests that were kept at that time.
 */
#include "core/analytics/VuAnalytics.h"

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;
using namespace Hexling::Core::Analytics;

namespace {
// Records what it is given and answers with a configurable result.
class RecordingDestination : public IAnalyticDestination {
public:
    // One answer serves all kinds of call, so a single argument makes the instance play a working,
    // unsupporting or unreachable service for a whole test.
    explicit RecordingDestination(std::string id, AnalyticResult answer = AnalyticResult::Successful)
        : m_id(std::move(id)), m_answer(answer) {}
    std::string ProviderID() const override { return m_id; }
    AnalyticResult LogCustomEvent(const std::string& name, const AnalyticParameters& parameters) override {
        // Throws before recording, so a failed call leaves no entry and the size of events counts
        // only what was really taken.
        if (fail) throw std::runtime_error("destination broke");
        events.emplace_back(name, parameters);
        return m_answer;
    }
    AnalyticResult SetProfileAttribute(UserAttributes, const JsonValue&) override { return m_answer; }
    AnalyticResult SetCustomProfileAttribute(const std::string&, const JsonValue&) override { return m_answer; }
    AnalyticResult LogRevenueTransaction(const Store::VuRevenueEvent& e) override {
        revenue.push_back(e);
        return m_answer;
    }
    void Dispose() override { disposed = true; }

    std::vector<std::pair<std::string, AnalyticParameters>> events;
    std::vector<Store::VuRevenueEvent> revenue;
    // Affects custom events only; profile and revenue calls still return the configured answer
    // while it is set.
    bool fail = false;
    bool disposed = false;

private:
    std::string m_id;
    AnalyticResult m_answer;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs on both sides of a test, so a test neither inherits static state from code that ran
    // earlier in the process nor leaves its own behind.
    static void Reset() {
        VuAnalytics::Shutdown();
        // A leftover global parameter would be merged into the next test's events and break its
        // exact table comparisons.
        VuAnalytics::globalCustomEventParameters = AnalyticParameters::object();
        VuAnalytics::shouldCollectRequests = false;
        VuAnalytics::shouldSendPreviousRequestOnRegister = false;
    }
    // The returned pointer shares ownership with the test, so the recorded events stay readable
    // whatever VuAnalytics does with its own reference.
    std::shared_ptr<RecordingDestination> Add(const std::string& id, AnalyticResult answer = AnalyticResult::Successful) {
        auto d = std::make_shared<RecordingDestination>(id, answer);
        VuAnalytics::RegisterDestination(d);
        return d;
    }
};
} // namespace

TEST_F(AnalyticsTest, GlobalParametersOverrideAndHooksSeeOwnTables) {
    VuAnalytics::globalCustomEventParameters["app"] = 7;
    auto a = Add("A");
    auto b = Add("B");
    VuAnalytics::AddPreprocessCustomEvent([](const std::string& id, const std::string&, AnalyticParameters& table) {
        if (id == "A") table.erase("x");
        return true;
    });
    // The global app 7 replaces the caller's 1, and the hook drops x for A only. A therefore gets
    // just app 7, while B gets app 7 and x 2. With one table shared by the destinations, A's erase
    // would also take x from B, which is registered later.
    const auto results = VuAnalytics::CustomEvent("battleWon", {{"app", 1}, {"x", 2}});
    // An ASSERT rather than an EXPECT, because reading events[0] of an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(a->events.size(), 1u);
    EXPECT_EQ(a->events[0].second, (AnalyticParameters{{"app", 7}}));
    EXPECT_EQ(b->events[0].second, (AnalyticParameters{{"app", 7}, {"x", 2}}));
    EXPECT_TRUE(results.isSuccessful());
}

TEST_F(AnalyticsTest, VetoFailureAndResultOrder) {
    auto a = Add("A");
    auto broken = Add("Broken");
    auto c = Add("C", AnalyticResult::NotSupported);
    broken->fail = true;
    VuAnalytics::AddPreprocessCustomEvent(
        [](const std::string& id, const std::string&, AnalyticParameters&) { return id != "A"; });
    const auto results = VuAnalytics::CustomEvent("e");
    // There is one response per destination in registration order, even where nothing was sent.
    // The hook's false becomes Skipped for A, the exception from Broken becomes UnexpectedError
    // instead of reaching the caller, and C's own answer passes through. C comes after Broken, so
    // it also shows that one throwing destination does not stop the rest.
    ASSERT_EQ(results.responses().size(), 3u);
    EXPECT_EQ(results.responses()[0].result, AnalyticResult::Skipped);
    EXPECT_EQ(results.responses()[1].result, AnalyticResult::UnexpectedError);
    EXPECT_EQ(results.responses()[2].result, AnalyticResult::NotSupported);
    EXPECT_TRUE(a->events.empty());
    EXPECT_FALSE(results.isSuccessful());
}

// An empty result set is not a success. NotSupported beside a Successful does no harm, but a
// single NoConnection makes the whole set unsuccessful.
TEST_F(AnalyticsTest, SuccessRules) {
    struct Case {
        std::vector<AnalyticResult> answers;
        bool successful;
    } cases[] = {
        {{}, false},
        {{AnalyticResult::Successful, AnalyticResult::NotSupported}, true},
        {{AnalyticResult::Successful, AnalyticResult::NoConnection}, false},
    };
    for (const auto& c : cases) {
        VuAnalyticResults results;
        for (auto r : c.answers) results.Add("x", r);
        EXPECT_EQ(results.isSuccessful(), c.successful);
    }
}

TEST_F(AnalyticsTest, FailingHookStillSends) {
    auto a = Add("A");
    // A throwing hook is no veto: only a returned false holds an event back. The explicit bool
    // return type is needed because a body that only throws would be deduced as void and would not
    // fit a hook that returns bool.
    VuAnalytics::AddPreprocessCustomEvent([](const std::string&, const std::string&, AnalyticParameters&) -> bool {
        throw std::runtime_error("hook broke");
    });
    VuAnalytics::CustomEvent("e");
    EXPECT_EQ(a->events.size(), 1u);
}

TEST_F(AnalyticsTest, CollectedRequestsReplayToLateDestinations) {
    VuAnalytics::shouldCollectRequests = true;
    VuAnalytics::shouldSendPreviousRequestOnRegister = true;
    VuAnalytics::globalCustomEventParameters["session"] = "s1";
    // No destination is registered yet, so this event can reach one only through the replay on
    // registration.
    VuAnalytics::CustomEvent("early", {{"n", 1}});
    VuAnalytics::globalCustomEventParameters["session"] = "s2";

    auto late = Add("Late");
    ASSERT_EQ(late->events.size(), 1u);
    EXPECT_EQ(late->events[0].first, "early");
    EXPECT_EQ(late->events[0].second["session"], "s1");   // merged as it stood when first sent

    // Registered directly instead of through Add, because the second argument has to be false
    // here; it turns the replay off for this one destination although the static flag is still on.
    auto refusing = std::make_shared<RecordingDestination>("Refusing");
    VuAnalytics::RegisterDestination(refusing, false);
    EXPECT_TRUE(refusing->events.empty());
}

// A late destination that does not take a kind of request is no issue; any other refusal of a
// kept request is a warning naming the destination and the result.
TEST_F(AnalyticsTest, ReplayWarnsOnlyForRealRefusals) {
    VuAnalytics::shouldCollectRequests = true;
    VuAnalytics::shouldSendPreviousRequestOnRegister = true;
    VuAnalytics::CustomEvent("early", AnalyticParameters::object());
    TestSupport::LogRecorder log;
    const std::pair<AnalyticResult, std::size_t> cases[] = {
        {AnalyticResult::Successful, 0}, {AnalyticResult::NotSupported, 0}, {AnalyticResult::NoConnection, 1}, {AnalyticResult::NotInitialized, 1}};
    for (const auto& [answer, expected] : cases) {
        // Earlier rounds may have logged warnings, so each round counts only those of its own
        // registration.
        log.Clear();
        // Destinations from earlier rounds stay registered, so each round needs an id of its own.
        // The replay goes to the new destination alone.
        auto late = Add(std::string("Late") + ToString(answer), answer);
        const auto warnings = log.warnings();
        EXPECT_EQ(late->events.size(), 1u) << ToString(answer);
        ASSERT_EQ(warnings.size(), expected) << ToString(answer);
        if (expected) {
            EXPECT_NE(warnings[0].find(std::string("received result ") + ToString(answer)), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(AnalyticsTest, TargetedCallsAndDuplicates) {
    auto a = Add("A");
    // Registering the same destination twice leaves a single entry, otherwise later events would
    // reach it twice.
    VuAnalytics::RegisterDestination(a);
    EXPECT_EQ(VuAnalytics::AnalyticDestinations().size(), 1u);
    // An unknown provider id gives an empty result set, not an error, and the event does not fall
    // back to other destinations.
    EXPECT_TRUE(VuAnalytics::CustomEventToProvider("nobody", "e").responses().empty());
    EXPECT_TRUE(a->events.empty());
    EXPECT_EQ(VuAnalytics::CustomEventToProvider("A", "e").responses().size(), 1u);

    Store::VuRevenueEvent revenue;
    revenue.productMasterID = "gems_small";
    // The price is parsed from text and compared as text, which would reveal any digits lost or
    // added on the way.
    revenue.metaLocalizedPrice = Store::VuDecimal::Parse("4.99");
    VuAnalytics::LogRevenueTransaction(revenue);
    ASSERT_EQ(a->revenue.size(), 1u);
    EXPECT_EQ(a->revenue[0].metaLocalizedPrice.ToString(), "4.99");
}

TEST_F(AnalyticsTest, HistoryIsCachedOutsideProductionAndShutdownClearsIt) {
    // Restores the flag in its destructor, so it is put back even when an ASSERT leaves the test
    // early or after the test itself sets it to true further down.
    struct DevelopmentBuild {
        bool was = HexlingConstants::isProductionBuild.exchange(false);
        ~DevelopmentBuild() { HexlingConstants::isProductionBuild = was; }
    } development;
    Add("A");
    VuAnalytics::debugFlags = DebugFlags::CollectRequests | DebugFlags::CollectResults | DebugFlags::CacheHistory;
    int updates = 0;
    VuAnalytics::AddHistoryUpdated([&] { ++updates; });
    VuAnalytics::CustomEvent("levelUp", {{"level", 3}});
    ASSERT_EQ(VuAnalytics::history().size(), 1u);
    EXPECT_EQ(VuAnalytics::history()[0].apiRequest, "CustomEvent");
    EXPECT_EQ(VuAnalytics::history()[0].requestTarget, "levelUp");
    EXPECT_EQ(VuAnalytics::history()[0].results.responses().size(), 1u);
    EXPECT_EQ(updates, 1);

    VuAnalytics::Shutdown();
    EXPECT_TRUE(VuAnalytics::history().empty());
    EXPECT_EQ(VuAnalytics::debugFlags, DebugFlags::None);
    EXPECT_TRUE(VuAnalytics::AnalyticDestinations().empty());

    HexlingConstants::isProductionBuild = true;   // production builds collect nothing
    // Shutdown emptied the destination list, so A is registered again to give the next event
    // somewhere to go.
    Add("A");
    VuAnalytics::debugFlags = DebugFlags::CacheHistory;
    VuAnalytics::CustomEvent("levelUp");
    EXPECT_TRUE(VuAnalytics::history().empty());
}
