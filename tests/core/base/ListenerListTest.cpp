// One listener type for every "event … (listeners)": tokens, ids, and what a
// dispatch does when listeners join or leave during it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"

namespace {

using Hexling::Core::ListenerId;
using Hexling::Core::ListenerList;

TEST(ListenerList, TokensAndIdsListenInJoiningOrderUntilTheyEnd) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    const ListenerId a = list.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Engine::Subscription b = list.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    const ListenerId c = list.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    list.Dispatch(1);
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));           // removing twice does nothing
    EXPECT_FALSE(list.Remove(999));         // as does an id never given
    b.Unsubscribe();
    list.Dispatch(2);
    // The id ended a and the token ended b between the two dispatches, so the value 2 reaches c
    // alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "c2"}));
    // c is still listening at this point; RemoveAll takes it out, which is why its id is unknown
    // to the Remove below.
    list.RemoveAll();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.Remove(c));
}

TEST(ListenerList, RemoveAllLeavesTheTokensOfOthersListening) {
    ListenerList<> list;
    int added = 0, connected = 0;
    list.Add([&] { ++added; });
    Engine::Subscription token = list.Connect([&] { ++connected; });
    // RemoveAll ends what Add put in; a listener from Connect belongs to its token, so one entry
    // stays and still gets the dispatch.
    list.RemoveAll();
    list.Dispatch();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(list.size(), 1u);
}

// What the second and third listeners see when the first one changes the list
// during a dispatch.
struct DuringDispatchCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* name;
    enum class Action { RemoveSecondById, EndThirdToken, RemoveItself, AddFourth } action;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
};

class ListenerListDuringDispatch : public ::testing::TestWithParam<DuringDispatchCase> {};

TEST_P(ListenerListDuringDispatch, WalksTheListenersPresentWhenItStartedLessThoseThatLeft) {
    const DuringDispatchCase& test = GetParam();
    ListenerList<> list;
    std::vector<std::string> calls;
    // Declared before the first lambda because it captures them by reference: the ids are read
    // when the dispatch runs, after both have been assigned.
    ListenerId first = 0, second = 0;
    Engine::Subscription third;
    // Limits the change to the first dispatch, so that the second one shows its lasting effect.
    // Without it AddFourth would add a further listener each time.
    bool acted = false;
    first = list.Add([&] {
        calls.push_back("first");
        if (acted) return;
        acted = true;
        switch (test.action) {
        case DuringDispatchCase::Action::RemoveSecondById: list.Remove(second); break;
        case DuringDispatchCase::Action::EndThirdToken: third.Unsubscribe(); break;
        // The listener leaves while its own call is still running; the walk must go on to second
        // and third all the same.
        case DuringDispatchCase::Action::RemoveItself: list.Remove(first); break;
        // The new listener joins behind the walk that is under way, so "fourth" is missing from
        // the first dispatch and ends the second.
        case DuringDispatchCase::Action::AddFourth: list.Add([&] { calls.push_back("fourth"); }); break;
        }
    });
    second = list.Add([&] { calls.push_back("second"); });
    third = list.Connect([&] { calls.push_back("third"); });
    list.Dispatch();
    EXPECT_EQ(calls, test.firstDispatch);
    calls.clear();
    list.Dispatch();
    EXPECT_EQ(calls, test.secondDispatch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerListDuringDispatch,
    ::testing::Values(
        DuringDispatchCase{"RemoveSecondById", DuringDispatchCase::Action::RemoveSecondById,
                           {"first", "third"}, {"first", "third"}},
        DuringDispatchCase{"EndThirdToken", DuringDispatchCase::Action::EndThirdToken,
                           {"first", "second"}, {"first", "second"}},
        DuringDispatchCase{"RemoveItself", DuringDispatchCase::Action::RemoveItself,
                           {"first", "second", "third"}, {"second", "third"}},
        DuringDispatchCase{"AddFourth", DuringDispatchCase::Action::AddFourth,
                           {"first", "second", "third"}, {"first", "second", "third", "fourth"}}),
    [](const ::testing::TestParamInfo<DuringDispatchCase>& info) { return std::string(info.param.name); });

TEST(ListenerList, ADispatchSurvivesTheListDestroyedByAListener) {
    auto list = std::make_unique<ListenerList<>>();
    int later = 0;
    // The list is destroyed inside its own Dispatch, which therefore must not touch its members
    // after this call returns. The second listener went with the list, so later stays 0.
    list->Add([&] { list.reset(); });
    list->Add([&] { ++later; });
    list->Dispatch();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(later, 0);
}

} // namespace
