/*
 * Checks how a routing file becomes the address of one content endpoint. The resolver downloads
 * the file from its sources, takes the first copy that parses and answers through a callback with
 * the file's folder plus the chosen endpoint's id, or with none. The tests script each source by
 * frames, then cover the time-out, the choice between endpoints, broken files and a write-and-read
 * round trip of restrictions.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/routing/SelfServeEndpointResolver.h"
#include "core/base/HexlingConstants.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;

const char* const kRouting = R"({"endpoints": [{"id": "live", "isActive": true}]})";

class RoutingTest : public ContentFixture {
protected:
    // Shared between the test and the callback, so a late answer still writes to living memory.
    // `calls` tells "answered with none" from "not answered yet", since `address` is empty in
    // both.
    struct Outcome {
        int calls = 0;
        std::optional<std::string> address;
    };
    std::shared_ptr<Outcome> Resolve(const std::shared_ptr<SelfServeEndpointResolver>& resolver) {
        auto outcome = std::make_shared<Outcome>();
        resolver->ResolveEndpoint([outcome](std::optional<std::string> address) {
            ++outcome->calls;
            outcome->address = std::move(address);
        });
        return outcome;
    }
    // Replaces the scripted file and uses a new resolver on each call, so the cases do not affect
    // one another. The script's key has no `?t=1` because the client drops the query before its
    // lookup.
    std::optional<std::string> ResolveWith(const std::string& routing) {
        http->answers["https://a.test/GAME/endpointRouting.json"] = {routing, "", 1};
        auto resolver = std::make_shared<SelfServeEndpointResolver>(std::vector<std::string>{"https://a.test/GAME/endpointRouting.json?t=1"});
        auto outcome = Resolve(resolver);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(RunUntil([&] { return outcome->calls > 0; }, 2000));
        return outcome->address;
    }
};

// The bad source fails after 1 frame, the good one answers after 3 and the slow one never does, so
// the third address in the list wins.
TEST_F(RoutingTest, FirstCopyThatParsesWinsWhileSlowAndFailingSourcesAreLeftBehind) {
    http->answers["https://slow.test/GAME/endpointRouting.json"] = {kRouting, "", -1};
    http->answers["https://bad.test/GAME/endpointRouting.json"] = {"", "503 Service Unavailable", 1};
    http->answers["https://good.test/GAME/endpointRouting.json"] = {kRouting, "", 3};
    auto resolver = std::make_shared<SelfServeEndpointResolver>(std::vector<std::string>{
        "https://slow.test/GAME/endpointRouting.json?t=1", "https://bad.test/GAME/endpointRouting.json?t=2",
        "https://good.test/GAME/endpointRouting.json?t=3"});
    auto outcome = Resolve(resolver);
    ASSERT_TRUE(RunUntil([&] { return outcome->calls > 0; }, 60));
    // Extra frames would reveal a second answer.
    RunFrames(5);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->address, "https://good.test/GAME/live/");
    EXPECT_EQ(CountLogs("Error downloading endpoint collection\nError: 503 Service Unavailable"), 1);
    EXPECT_EQ(http->released, 3);   // the slow request is abandoned, not waited for
}

TEST_F(RoutingTest, NoSourceAnsweringEndsWithNoneAfterTheTimeOut) {
    http->answers["https://slow.test/GAME/endpointRouting.json"] = {kRouting, "", -1};
    auto resolver = std::make_shared<SelfServeEndpointResolver>(std::vector<std::string>{"https://slow.test/GAME/endpointRouting.json"});
    resolver->downloadTimeoutSeconds = 2.0;
    auto outcome = Resolve(resolver);
    // 90 frames are 1.5 s, still under the 2 s limit; the 60 after them bring the total to 2.5 s,
    // past it. Plain RunFrames would not do, as the time-out runs on the wall clock.
    RunWithClock(90);
    EXPECT_EQ(outcome->calls, 0);
    RunWithClock(60);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->address);
    EXPECT_EQ(CountLogs("[EndpointResolver] No endpoint collection was downloaded"), 1);
}

TEST_F(RoutingTest, EndpointChoiceFollowsActivityAndRestrictions) {
    // The simulated wall clock stands at 2025-01-15T12:00:00Z; this build is a development build.
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    struct Case {
        const char* name;
        const char* endpoints;
        std::optional<std::string> expected;
    };
    // The first active endpoint whose restrictions all pass is expected. In "ended date", `a` ran
    // out on 1 January, so `b` is taken; in "bound equal to now" both bounds equal the clock and
    // still pass, so they are inclusive. A restriction of unknown kind rules its endpoint out
    // instead of being ignored.
    const Case cases[] = {
        {"inactive first", R"([{"id":"a","isActive":false},{"id":"b","isActive":true}])", "https://a.test/GAME/b/"},
        {"ended date", R"([{"id":"a","isActive":true,"restrictions":[{"kind":"Date","noLaterThan":"2025-01-01T00:00:00Z","useManagedTime":false}]},{"id":"b","isActive":true}])",
         "https://a.test/GAME/b/"},
        {"bound equal to now", R"([{"id":"a","isActive":true,"restrictions":[{"kind":"Date","noEarlierThan":"2025-01-15T12:00:00Z","noLaterThan":"2025-01-15T12:00:00Z","useManagedTime":false}]}])",
         "https://a.test/GAME/a/"},
        {"developer wanted", R"([{"id":"a","isActive":true,"restrictions":[{"kind":"DeveloperStatus","isDeveloper":true}]}])",
         "https://a.test/GAME/a/"},
        {"production wanted", R"([{"id":"a","isActive":true,"restrictions":[{"kind":"DeveloperStatus","isDeveloper":false}]}])",
         std::nullopt},
        {"unknown kind", R"([{"id":"a","isActive":true,"restrictions":[{"kind":"Moon"}]},{"id":"b","isActive":true}])",
         "https://a.test/GAME/b/"},
        {"no endpoints", R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveWith(std::string(R"({"endpoints":)") + c.endpoints + "}"), c.expected) << c.name;
    }
    EXPECT_EQ(CountLogs("[SelfServerEndpoint] Unknown restriction kind \"Moon\""), 1);
    // The flag is static and would carry over into later tests. A failed EXPECT above does not end
    // the test, so this line is still reached.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
}

// The first text is not JSON at all; the second is valid JSON with a number where the list
// belongs. Both must still reach the callback, or ResolveWith fails.
TEST_F(RoutingTest, BrokenRoutingFileGivesNone) {
    EXPECT_FALSE(ResolveWith("{ endpoints"));
    EXPECT_FALSE(ResolveWith(R"({"endpoints": 7})"));
}

TEST_F(RoutingTest, RestrictionsWrittenByTheToolReadBack) {
    SelfServeEndpoint endpoint;
    endpoint.id = "live";
    endpoint.isActive = true;
    endpoint.AddRestriction(IsDeveloperEndpointRestriction(true));
    // A start without an end; nullopt leaves the upper side open.
    endpoint.AddRestriction(DateEndpointRestriction(Hexling::Core::DateTime::Parse("2025-01-01T00:00:00Z"), std::nullopt));
    SelfServeEndpointCollection collection;
    collection.endpoints.push_back(endpoint);
    auto back = SelfServeEndpointCollection::Parse(collection.ToJson(true));
    ASSERT_EQ(back.endpoints.size(), 1u);
    auto restrictions = back.endpoints[0].GetRestrictions();
    ASSERT_EQ(restrictions.size(), 2u);
    EXPECT_EQ(restrictions[0]->kind, "DeveloperStatus");
    // The cast succeeds only if parsing rebuilt the class that matches the kind, not just a base
    // object.
    auto* date = dynamic_cast<DateEndpointRestriction*>(restrictions[1].get());
    ASSERT_NE(date, nullptr);
    // Never set above, so true is the default; the date cases in the table switch it off
    // explicitly.
    EXPECT_TRUE(date->useManagedTime);
    EXPECT_FALSE(date->noLaterThanDate);
    // Exactly the start date, which passes because the bound is inclusive.
    EXPECT_TRUE(date->Passes(Hexling::Core::DateTime::Parse("2025-01-01T00:00:00Z")));
    EXPECT_FALSE(date->Passes(Hexling::Core::DateTime()));
}

}  // namespace
}  // namespace ContentTests
