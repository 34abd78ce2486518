/*
 * Drives number sources, and the listeners that compare two of them, through a live stat manager
 * and the global event dispatcher. A number is made from an integer type id and then initialized
 * with a target string, whose format depends on that type. Tests change stats or dispatch events,
 * then read the number's value or the listener's satisfied state. Numbers and listeners subscribe
 * to shared state, so they are disposed before the fixture tears the manager down, except where a
 * forgotten disposal is itself the subject.
 */
#include "rules/conditions/VuActionListener.h"
#include "rules/conditions/VuDynamicNumber.h"
#include "rules/conditions/VuEventDynamicNumber.h"
#include "rules/conditions/VuStatDynamicNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/loader/VuSingletonUtility.h"
#include "persistence/save/VuLoadingContext.h"
#include "rules/stats/VuStatManager.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/support/LogRecorder.h"

using Hexling::Core::VuEvents;
using Hexling::Core::Math::MathOperator;
using Pemble::Core::VuActionListener;
using Pemble::Core::VuActionListenerInit;
using Pemble::Core::VuDynamicNumber;
using Pemble::Core::VuStatDynamicNumber;
using Pemble::Core::VuStatManager;

namespace {

class ConditionTest : public ::testing::Test {
protected:
    // Loading from an empty context gives the manager its starting state as a new save would, so
    // no counts carry over between tests.
    void SetUp() override {
        stats = VuStatManager::Create();
        Hexling::Core::Serialization::VuLoadingContext empty;
        stats->Load(empty);
    }
    // The fixture's own reference is dropped before the flush, since it would otherwise keep the
    // manager alive past it.
    void TearDown() override {
        stats->Dispose();
        stats.reset();
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }

    // An unregistered id yields null, which is passed through uninitialized, so callers that pass
    // a doubtful id have to check the result.
    static std::unique_ptr<VuDynamicNumber> Number(std::int32_t type, const std::string& target) {
        auto number = VuDynamicNumber::InstantiateDynamicNumber(type);
        if (number) number->Initialize(target);
        return number;
    }
    // Describes "stat >= goal": action type 1 reads a stat, and goal type 0 parses the goal text
    // as a constant. Both sides are therefore given as strings.
    static VuActionListenerInit StatAtLeast(const std::string& stat, const std::string& goal, bool fixed = false) {
        VuActionListenerInit init;
        init.isResultFixed = fixed;
        init.actionType = 1;
        init.actionTarget = stat;
        init.mathOperator = MathOperator::GreaterThanEqual;
        init.goalType = 0;
        init.goalTarget = goal;
        return init;
    }

    RulesTest::ScopedSerializer serializer;
    TestSupport::LogRecorder logs;
    std::shared_ptr<VuStatManager> stats;
};

}  // namespace

TEST_F(ConditionTest, ConstantNumbersReadTheirTargetInvariantly) {
    struct Case {
        const char* target;
        double value;
    };
    // Text that cannot be read gives 0 instead of an error. Group separators, surrounding spaces
    // and a trailing minus are accepted, so "4-" is -4, but an exponent is not, so "1e3" is 0 and
    // not 1000.
    for (const Case& c : {Case{"12.5", 12.5}, Case{"not a number", 0}, Case{"1,000", 1000}, Case{" -3 ", -3}, Case{"4-", -4},
                          Case{"1e3", 0}, Case{"", 0}}) {
        const auto number = Number(0, c.target);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->value(), c.value) << c.target;
        EXPECT_EQ(number->numberType(), 0);
        number->Dispose();
    }
}

// An id without a registration must answer consistently in both ways: an empty type name and a
// null instance. For a registered id, the instance must also report the id it was made from.
TEST_F(ConditionTest, RegistryIsExplicit) {
    struct Case {
        std::int32_t id;
        const char* typeName;
    };
    const Case cases[] = {{0, "Pemble.Core.VuDynamicNumber"},        {1, "Pemble.Core.VuStatDynamicNumber"},
                          {2, "Pemble.Unity.VuTimeDynamicNumber"},    {3, "Pemble.Core.VuEventDynamicNumber"},
                          {4, "Pemble.Core.VuEventParamDynamicNumber"}, {7, ""}, {-1, ""}, {10, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(VuDynamicNumber::RegisteredTypeName(c.id), c.typeName) << c.id;
        const auto number = VuDynamicNumber::InstantiateDynamicNumber(c.id);
        EXPECT_EQ(number != nullptr, std::string(c.typeName).size() > 0) << c.id;
        if (number) {
            EXPECT_EQ(number->numberType(), c.id);
        }
    }
}

TEST_F(ConditionTest, WritingTheSameValueTwiceNotifiesOnce) {
    VuDynamicNumber number;
    number.Initialize("0");
    int notified = 0;
    number.AddNumberUpdated([&] { ++notified; });
    // The value goes from 0 to 4 here and notifies; the second write finds 4 already stored and
    // stays silent.
    number.SetValue(4);
    number.SetValue(4);
    EXPECT_EQ(notified, 1);
    number.Dispose();
    number.SetValue(5);
    EXPECT_EQ(notified, 1);  // disposal drops the subscribers
}

// A target without a session name opens a session of its own that starts counting at creation. The
// 10 kills made earlier are left out, so the value is 0 and then 2, not 12.
TEST_F(ConditionTest, PrivateStatSessionCountsFromNowAndEndsOnDisposal) {
    stats->IncrementStat("kills", 10);
    auto number = Number(1, "kills");
    auto* stat = dynamic_cast<VuStatDynamicNumber*>(number.get());
    ASSERT_TRUE(stat);
    const std::string session = stat->statSession();
    EXPECT_EQ(session.rfind("action-listener-", 0), 0u);
    EXPECT_EQ(session.size(), std::string("action-listener-").size() + 36);
    EXPECT_TRUE(stats->DoesSessionExist(session));
    EXPECT_EQ(number->value(), 0);
    stats->IncrementStat("kills", 2);
    EXPECT_EQ(number->value(), 2);
    number->Dispose();
    EXPECT_FALSE(stats->DoesSessionExist(session));
}

// The text after "@" names the session and the comma list is summed: 3 + 4 gives 7, then 8. Unlike
// a private session, a named one outlives the number, so other users of that session keep their
// counts.
TEST_F(ConditionTest, NamedSessionSumsSeveralStatsAndIsKept) {
    stats->IncrementStat("wins", 3);
    stats->IncrementStat("draws", 4);
    auto number = Number(1, "wins,draws@lifetime");
    EXPECT_EQ(number->value(), 7);
    stats->IncrementStat("draws", 1);
    EXPECT_EQ(number->value(), 8);
    number->Dispose();
    EXPECT_TRUE(stats->DoesSessionExist("lifetime"));
}

TEST_F(ConditionTest, EventStringTargetsCarryTheirOptions) {
    // Options follow "?" as key=value pairs joined by "&", and the commas inside statWhitelist
    // belong to its value. That is why the whitelist has two entries although the number reads
    // only kills.
    auto kept = Number(1, "kills?session=questA&isSessionPersistent=true&statWhitelist=kills,deaths");
    EXPECT_TRUE(stats->DoesSessionExist("questA"));
    ASSERT_NE(stats->GetSessionStatWhitelist("questA"), nullptr);
    EXPECT_EQ(stats->GetSessionStatWhitelist("questA")->size(), 2u);
    kept->Dispose();
    EXPECT_TRUE(stats->DoesSessionExist("questA"));  // endSessionOnDispose absent: kept

    auto ended = Number(1, "kills?session=questB&endSessionOnDispose=true");
    ended->Dispose();
    EXPECT_FALSE(stats->DoesSessionExist("questB"));
}

// The counter adds one for each dispatch of its event, while the parameter number takes over the
// value sent under its parameter name. After disposal the counter no longer hears events but can
// still be read, so the fourth dispatch leaves it at 3.
TEST_F(ConditionTest, EventCounterAndEventParameterNumbers) {
    auto counter = Number(3, "cardPlayed");
    auto parameter = Number(4, "scoreChanged?parameterName=score");
    for (int i = 0; i < 3; ++i) VuEvents::DispatchEvent("cardPlayed");
    VuEvents::DispatchEventWithNamedParameters("scoreChanged", std::string("score"), 42.0);
    EXPECT_EQ(counter->value(), 3);
    EXPECT_EQ(parameter->value(), 42);
    counter->Dispose();
    VuEvents::DispatchEvent("cardPlayed");
    EXPECT_EQ(counter->value(), 3);
    parameter->Dispose();
}

// With 0 >= 0 the condition holds inside the constructor, before a handler can be attached. The
// event is not replayed for late subscribers, so a caller must check isSatisfied() after
// construction instead of waiting for the callback.
TEST_F(ConditionTest, ListenerAlreadyHoldingIsSatisfiedAtCreation) {
    int heard = 0;
    VuActionListener listener(StatAtLeast("kills", "0"));
    listener.AddActionListenerSatisfied([&](VuActionListener&, bool) { ++heard; });
    EXPECT_TRUE(listener.isSatisfied());
    EXPECT_EQ(heard, 0);
    listener.Dispose();
}

// Each change reports "updated" before the satisfaction check. Four increments give four updates,
// and the fifth gives an update and then the satisfaction, six in total. Once satisfied, the
// listener ignores further changes.
TEST_F(ConditionTest, ListenerReportsUpdatesThenSatisfactionThenNothing) {
    VuActionListener listener(StatAtLeast("kills", "5"));
    std::vector<std::string> heard;
    listener.AddActionListenerUpdated([&](VuActionListener&, bool) { heard.push_back("updated"); });
    listener.AddActionListenerSatisfied([&](VuActionListener&, bool s) { heard.push_back(s ? "satisfied" : "unsatisfied"); });
    for (int i = 0; i < 4; ++i) stats->IncrementStat("kills", 1);
    EXPECT_EQ(heard, std::vector<std::string>(4, "updated"));
    stats->IncrementStat("kills", 1);
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[4], "updated");
    EXPECT_EQ(heard[5], "satisfied");
    stats->IncrementStat("kills", 1);
    EXPECT_EQ(heard.size(), 6u);
    listener.Dispose();
}

// Falling below the goal does not undo satisfaction by itself; RefreshState() compares again and
// does. With a fixed result even the refresh keeps it, so the recorded progress stays 5, while the
// other case records the 4 at which the refresh turned it off.
TEST_F(ConditionTest, OnlyAnExplicitRefreshUnsatisfiesAndALatchHolds) {
    struct Case {
        bool fixed;
        bool satisfiedAfterRefresh;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        VuActionListener listener(StatAtLeast("score@game", "5", c.fixed));
        stats->SetStatValue("score", 5);
        ASSERT_TRUE(listener.isSatisfied());
        stats->SetStatValue("score", 4);
        EXPECT_TRUE(listener.isSatisfied());
        listener.RefreshState();
        EXPECT_EQ(listener.isSatisfied(), c.satisfiedAfterRefresh) << c.fixed;
        listener.Dispose();
        EXPECT_EQ(listener.progressedValue(), c.fixed ? 5 : 4) << c.fixed;  // recorded at the last change of state
        EXPECT_EQ(listener.goalValue(), 5) << c.fixed;
    }
    // This listener's state never changed, so no progress was recorded and the value stays 0.
    VuActionListener never(StatAtLeast("other", "5"));
    never.Dispose();
    EXPECT_EQ(never.progressedValue(), 0);
}

TEST_F(ConditionTest, UnknownTypesAndOperatorsAreRefusedNotCrashed) {
    // The goal of 0 is deliberate: an accepted condition would hold at once, so an unsatisfied
    // listener shows that the refusal took effect.
    VuActionListenerInit badType = StatAtLeast("kills", "0");
    badType.actionType = 99;
    VuActionListener refused(badType);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_FALSE(refused.isSatisfied());
    EXPECT_TRUE(logs.HasError("No dynamic number type is registered under the id 99"));
    stats->IncrementStat("kills", 3);
    EXPECT_FALSE(refused.isSatisfied());
    refused.Dispose();

    VuActionListenerInit badOperator = StatAtLeast("kills", "0");
    badOperator.mathOperator = static_cast<MathOperator>(5);
    VuActionListener noOperator(badOperator);
    EXPECT_TRUE(noOperator.isRefused());
    EXPECT_FALSE(noOperator.isSatisfied());
    EXPECT_TRUE(logs.HasError("Unknown comparison operator 5"));
    // Refreshing a refused listener is harmless and leaves it unsatisfied, whereas calling
    // Initialize() on it throws.
    noOperator.RefreshState();
    EXPECT_FALSE(noOperator.isSatisfied());
    EXPECT_THROW(noOperator.Initialize(), std::logic_error);
    noOperator.Dispose();
}

TEST_F(ConditionTest, ConditionRecordReadsFromGameData) {
    // Enumerations arrive as plain integers and the goal as text. Action type 3 counts "levelUp"
    // events, so the second dispatch reaches the goal of 2.
    const auto init = Hexling::Core::VuTextTools::jsonSerializer->Deserialize<VuActionListenerInit>(
        R"({"isResultFixed":true,"actionType":3,"actionTarget":"levelUp","mathOperator":4,"goalType":0,"goalTarget":"2"})");
    VuActionListener listener(init);
    EXPECT_FALSE(listener.isSatisfied());
    VuEvents::DispatchEvent("levelUp");
    VuEvents::DispatchEvent("levelUp");
    EXPECT_TRUE(listener.isSatisfied());
    VuEvents::DispatchEvent("levelUp");
    listener.RefreshState();
    EXPECT_TRUE(listener.isSatisfied());  // latched
    listener.Dispose();
}

TEST_F(ConditionTest, ForgottenDisposalIsReported) {
    // The flag is process-wide, so its old value is put back at the end. The check in between is
    // an EXPECT, which does not leave the test early, so the restore runs even when it fails.
    const bool production = Hexling::Core::HexlingConstants::isProductionBuild.load();
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    { VuActionListener forgotten(StatAtLeast("kills", "1")); }
    EXPECT_TRUE(logs.HasError("Object has not been disposed. This can lead to unexpected behaviour and/or memory leaks"));
    Hexling::Core::HexlingConstants::isProductionBuild = production;
}
