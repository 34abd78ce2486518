/*
 * Pins down how the static event bus delivers: which name a dispatch string resolves to, how
 * arguments are read, in what order callbacks run, and what happens when a callback throws,
 * registers, removes, dispatches or shuts the bus down. Callbacks belong to a listener object, and
 * delivery goes listener by listener, so failure, removal and destruction act on one listener's
 * whole group. Most tests log into a shared list of strings and compare the full sequence. Bus and
 * history are process-wide, so the fixture resets both before and after each test.
 */
#include "core/events/VuEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/HexlingConstants.h"
#include "tests/support/LogRecorder.h"

using namespace Hexling::Core;

namespace {

// Has no behaviour; the bus needs it just as an owner whose identity groups callbacks and whose
// lifetime bounds them.
struct Listener : IEventListener {};

class VuEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VuEvents::Shutdown();
        VuEvents::ClearEventHistory();
        VuEvents::setSupportsEventHistory(false);
    }
    void TearDown() override {
        VuEvents::Shutdown();
        VuEvents::ClearEventHistory();
        VuEvents::setSupportsEventHistory(false);
    }
    // Callbacks append here, so one comparison checks which of them ran, how often and in what
    // order.
    std::vector<std::string> calls;
};

// The part before the question mark picks the listeners and the rest becomes arguments. Both
// pieces, tab=offers and highlight, count as unnamed parameters, while just the one with an equals
// sign is also a named one. The full string stays readable as the unformatted name.
TEST_F(VuEventsTest, EventStringReachesListenersOfItsName) {
    Listener l;
    EventParamsInfo got;
    VuEvents::RegisterEventListener("openShop", l, [&](EventParamsInfo info) { got = info; });
    VuEvents::DispatchEvent("openShop?tab=offers&highlight");
    EXPECT_EQ(*got.formattedEventName(), "openShop");
    EXPECT_EQ(*got.unformattedEventName(), "openShop?tab=offers&highlight");
    EXPECT_EQ(got.UnnamedParameterCount(), 2);
    EXPECT_EQ(got.GetParameter<std::string>("tab", ""), "offers");
    EXPECT_EQ(got.NamedParameterCount(), 1);
}

// Passing a separate argument turns parsing off: the whole string, question mark included, is the
// event name. So the openShop listener stays silent and parameter 0 is the x that was passed.
TEST_F(VuEventsTest, ANameWithArgumentsIsNeverParsed) {
    Listener shortName, fullName;
    VuEvents::RegisterEventListener("openShop", shortName, [&] { calls.push_back("short"); });
    VuEvents::RegisterEventListener("openShop?tab=offers", fullName, [&](EventParamsInfo info) {
        calls.push_back("full:" + info.GetParameter<std::string>(0, ""));
    });
    VuEvents::DispatchEvent("openShop?tab=offers", "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"full:x"}));
}

// Arguments are read as key and value in turn: testID gets t1, and groupID has no partner and is
// dropped, leaving one pair. With no arguments at all the info still reports named parameters,
// with a count of 0, so a caller must not take the flag to mean that there is something to read.
TEST_F(VuEventsTest, NamedParametersComeInPairsAndAnOddTailIsIgnored) {
    Listener l;
    EventParamsInfo got;
    VuEvents::RegisterEventListener("abGroupAssigned", l, [&](EventParamsInfo info) { got = info; });
    VuEvents::DispatchEventWithNamedParameters("abGroupAssigned", "testID", "t1", "groupID");
    EXPECT_EQ(got.NamedParameterCount(), 1);
    EXPECT_EQ(got.GetParameter<std::string>("testID", ""), "t1");
    VuEvents::DispatchEventWithNamedParameters("abGroupAssigned");
    EXPECT_TRUE(got.HasNamedParameters());
    EXPECT_EQ(got.NamedParameterCount(), 0);
}

// Callbacks are registered in the reverse of the expected order to show that kind decides, not
// time of registration. The second dispatch gives just with and without, since the one-time pair
// is used up.
TEST_F(VuEventsTest, PerListenerOrderIsWithPayloadWithoutThenOneTime) {
    Listener l;
    VuEvents::RegisterOneTimeEvent("e", l, [&] { calls.push_back("once-without"); });
    VuEvents::RegisterEventListener("e", l, [&] { calls.push_back("without"); });
    VuEvents::RegisterOneTimeEvent("e", l, [&](EventParamsInfo) { calls.push_back("once-with"); });
    VuEvents::RegisterEventListener("e", l, [&](EventParamsInfo) { calls.push_back("with"); });
    VuEvents::DispatchEvent("e");
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"with", "without", "once-with", "once-without", "with", "without"}));
}

// The exception ends the delivery to listener a, skipping its plain and one-time callbacks, then
// is logged, and b is served as usual. The caller of DispatchEvent sees nothing of it.
TEST_F(VuEventsTest, AFailingCallbackEndsOnlyItsListenersDelivery) {
    TestSupport::LogRecorder log;
    Listener a, b;
    VuEvents::RegisterEventListener("e", a, [&](EventParamsInfo) {
        calls.push_back("a-with");
        throw std::runtime_error("boom");
    });
    VuEvents::RegisterEventListener("e", a, [&] { calls.push_back("a-without"); });
    VuEvents::RegisterOneTimeEvent("e", a, [&] { calls.push_back("a-once"); });
    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    EXPECT_NO_THROW(VuEvents::DispatchEvent("e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a-with", "b"}));
    EXPECT_EQ(log.exceptions(), (std::vector<std::string>{"boom"}));
    calls.clear();
    VuEvents::DispatchEvent("e");  // the one-time callback was discarded with the failure
    EXPECT_EQ(calls, (std::vector<std::string>{"a-with", "b"}));
}

// One-time callbacks are cleared after they run, and a registration made from inside one goes with
// them. Code that wants to hear the event again has to register after the dispatch. The function
// refers to itself by reference, so the variable must outlive both dispatches.
TEST_F(VuEventsTest, OneTimeCallbackReRegisteredFromItselfIsDiscarded) {
    Listener l;
    std::function<void()> again = [&] {
        calls.push_back("once");
        VuEvents::RegisterOneTimeEvent("e", l, again);
    };
    VuEvents::RegisterOneTimeEvent("e", l, again);
    VuEvents::DispatchEvent("e");
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

// Three dispatches cover three cases. First a removes b, and b is skipped. Then a removes b and
// registers it again with b2, and still neither b nor b2 runs in that dispatch. Last, with both
// flags off, b2 is reached in the normal way.
TEST_F(VuEventsTest, RemovalDuringDispatchSkipsTheRemovedAndReRegisteredListener) {
    Listener a, b;
    bool reRegister = false, remove = true;
    VuEvents::RegisterEventListener("e", a, [&] {
        calls.push_back("a");
        if (remove) VuEvents::RemoveListener(b);
        if (reRegister) VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b2"); });
    });
    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    reRegister = true;
    calls.clear();
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    reRegister = false;
    remove = false;
    calls.clear();
    VuEvents::DispatchEvent("e");  // the new registration is reached by the next dispatch
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b2"}));
}

// Order of delivery follows slots, not age. Removing a frees the first slot, c fills it, and d
// goes after b, so c runs before the older b. Code must not rely on registration order once a
// listener has been removed.
TEST_F(VuEventsTest, ANewListenerTakesTheMostRecentlyVacatedSlot) {
    Listener a, b, c, d;
    VuEvents::RegisterEventListener("e", a, [&] { calls.push_back("a"); });
    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    VuEvents::RemoveListener(a);
    VuEvents::RegisterEventListener("e", c, [&] { calls.push_back("c"); });
    VuEvents::RegisterEventListener("e", d, [&] { calls.push_back("d"); });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "b", "d"}));
}

TEST_F(VuEventsTest, ListenerRegisteredDuringDispatchWaitsForTheNextOne) {
    Listener a, late;
    VuEvents::RegisterEventListener("e", a, [&] {
        calls.push_back("a");
        // The count is 1 just during the first dispatch, so late is registered once; by the second
        // dispatch it is 2.
        if (VuEvents::ListenerCount("e") == 1) VuEvents::RegisterEventListener("e", late, [&] { calls.push_back("late"); });
    });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

// Shutdown drops the registrations while a dispatch is still walking over them. The walk must stop
// short of b, and since a is gone as well, the second dispatch reaches just the newly registered
// b.
TEST_F(VuEventsTest, ShutdownFromACallbackSkipsTheRestAndTheBusStaysUsable) {
    Listener a, b;
    VuEvents::RegisterEventListener("e", a, [&] {
        calls.push_back("a");
        VuEvents::Shutdown();
    });
    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    VuEvents::RegisterEventListener("e", b, [&] { calls.push_back("b"); });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// The inner event is delivered on the spot, not queued, so inner-b lands between the two outer
// callbacks. Listener b is used by both events, which shows that an inner delivery to it does not
// use up its outer one.
TEST_F(VuEventsTest, NestedDispatchRunsToCompletionFirst) {
    Listener a, b;
    VuEvents::RegisterEventListener("outer", a, [&] {
        calls.push_back("outer-a");
        VuEvents::DispatchEvent("inner");
    });
    VuEvents::RegisterEventListener("outer", b, [&] { calls.push_back("outer-b"); });
    VuEvents::RegisterEventListener("inner", b, [&] { calls.push_back("inner-b"); });
    VuEvents::DispatchEvent("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer-a", "inner-b", "outer-b"}));
}

// The listener is destroyed without RemoveListener, so leaving the bus must be part of its own
// destruction.
TEST_F(VuEventsTest, ADestroyedListenerIsNeverCalled) {
    auto doomed = std::make_unique<Listener>();
    VuEvents::RegisterEventListener("e", *doomed, [&] { calls.push_back("doomed"); });
    doomed.reset();
    EXPECT_EQ(VuEvents::ListenerCount("e"), 0);
    VuEvents::DispatchEvent("e");
    EXPECT_TRUE(calls.empty());
}

TEST_F(VuEventsTest, AListenerDestroyedByItsOwnCallbackGetsNoFurtherCallbacks) {
    auto self = std::make_unique<Listener>();
    Listener other;
    VuEvents::RegisterEventListener("e", *self, [&](EventParamsInfo) {
        calls.push_back("first");
        // Destroys the listener while the bus is delivering to it. Its second callback must be
        // skipped without the bus touching the dead object, and the walk must still go on to
        // other.
        self.reset();
    });
    VuEvents::RegisterEventListener("e", *self, [&] { calls.push_back("second"); });
    VuEvents::RegisterEventListener("e", other, [&] { calls.push_back("other"); });
    VuEvents::DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));
}

// History is kept per dispatch and not per delivery, so events with no listener are recorded too.
// It is off by default in this fixture and has to be switched on first.
TEST_F(VuEventsTest, HistoryRecordsEventsWithoutListenersNewestFirstWhenReversed) {
    VuEvents::setSupportsEventHistory(true);
    VuEvents::DispatchEvent("first");
    VuEvents::DispatchEvent("nobodyListens");
    ASSERT_EQ(VuEvents::GetEventHistory().size(), 2u);
    auto reversed = VuEvents::GetEventHistoryReversed();
    EXPECT_EQ(*reversed.begin()->formattedEventName(), "nobodyListens");
    VuEvents::ClearEventHistory();
    EXPECT_TRUE(VuEvents::GetEventHistory().empty());
}

// A dispatch nobody hears makes no argument bag (no identifier is drawn for it); the same
// name is heard again as soon as a listener or the history takes it, in every dispatch form.
TEST_F(VuEventsTest, AnUnheardDispatchMakesNoBagUntilAListenerOrTheHistoryTakesIt) {
    int drawn = 0;
    // Counts how often an identifier is drawn, which stands for the number of argument bags made.
    // Writing the count into the first byte makes the identifiers differ from one another.
    Guid::SetRandomSource([&](std::span<std::uint8_t, 16> bytes) {
        ++drawn;
        bytes[0] = static_cast<std::uint8_t>(drawn);
    });
    // The four forms are a bare name, a name with inline arguments, positional arguments and named
    // arguments. All resolve to the event e, so a single listener hears four calls.
    const auto dispatchEveryForm = [] {
        VuEvents::DispatchEvent("e");
        VuEvents::DispatchEvent("e?tab=1");
        VuEvents::DispatchEvent("e", 7);
        VuEvents::DispatchEventWithNamedParameters("e", "k", 1);
    };
    dispatchEveryForm();
    EXPECT_EQ(drawn, 0);

    {
        Listener l;
        VuEvents::RegisterEventListener("e", l, [&] { calls.push_back("heard"); });
        dispatchEveryForm();
        EXPECT_EQ(calls.size(), 4u);
        EXPECT_EQ(drawn, 4);
    }
    dispatchEveryForm();  // the listener left; its name's table stays, empty
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(drawn, 4);

    VuEvents::setSupportsEventHistory(true);
    dispatchEveryForm();
    EXPECT_EQ(VuEvents::GetEventHistory().size(), 4u);
    // The source refers to the local drawn, so it has to be removed before the test returns. The
    // checks above are EXPECT ones, which do not leave the function early when they fail.
    Guid::SetRandomSource(nullptr);
}

// The integer 1 reaches both events and is read back as text, giving x1 and y1 in the order of the
// names. A null list of names is accepted and sends nothing.
TEST_F(VuEventsTest, DispatchEventsSendsEachNameWithTheSameArguments) {
    Listener l;
    VuEvents::RegisterEventListener("x", l, [&](EventParamsInfo i) { calls.push_back("x" + i.GetParameter<std::string>(0, "")); });
    VuEvents::RegisterEventListener("y", l, [&](EventParamsInfo i) { calls.push_back("y" + i.GetParameter<std::string>(0, "")); });
    const std::vector<std::string> names{"x", "y"};
    VuEvents::DispatchEvents(&names, {EventParam(1)});
    VuEvents::DispatchEvents(nullptr, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"x1", "y1"}));
}

}  // namespace
