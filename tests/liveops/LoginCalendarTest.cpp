/*
 * Checks login calendars from the client call to the server's answer. A ServerLoginRewards object
 * sends the requests of one player, and a recorder collects the events that carry the answers. A
 * test makes a call and then takes its answer with Next, which reads the recording forwards from a
 * cursor, so answers must be taken in the order they arrive. SetClock and Advance move the time
 * and also renew the player's session. The last test uses no server and checks only how a status
 * record is converted.
 */
#include "core/base/HexlingConstants.h"
#include "liveops/calendar/ServerLoginRewards.h"
#include "tests/liveops/LiveOpsServerFixture.h"

namespace {

using Hexling::Core::DateTime;
using Hexling::Core::DateTimeKind;
using LiveOpsTesting::EventRecorder;
using Zeph::CalendarClaim;
using Zeph::CalendarStatus;
using Zeph::LoginRewardStatus;
using Zeph::ServerLoginRewards;

// The recorder is given just these names; waiting in Next for a name that is not listed can only
// fail.
const std::vector<std::string> kEvents{"slr_initialized", "slr_calendarClaimed", "slr_calendarStatus", "slr_got_calendar",
                                       "slr_autoClaimableCalendars", "slr_claimableCalendars", "slr_knownCalendars",
                                       ServerLoginRewards::REQUEST_FAILED};

class LoginCalendars : public LiveOpsTesting::LiveOpsServerTest {
protected:
    void SetUp() override {
        LiveOpsServerTest::SetUp();
        cat = Join("cat-1");
        calendars = std::make_unique<ServerLoginRewards>(cat.client);
        events = std::make_unique<EventRecorder>(kEvents);
    }
    void TearDown() override {
        // The recorder and the calendars go before the base class takes the server down, in
        // reverse order of their creation.
        events.reset();
        calendars.reset();
        LiveOpsServerTest::TearDown();
    }
    // Session tickets expire after a day, so every clock move signs the player in again.
    void SetClock(int year, int month, int day, int hour, int minute, double offsetHours) {
        env().SetLocalOffsetHours(offsetHours);
        env().SetUtcNow(DateTime(year, month, day, hour, minute, 0, 0, DateTimeKind::Utc).Ticks());
        SignInAgain();
    }
    void Advance(double seconds) {
        AdvanceWallClock(seconds);
        SignInAgain();
    }
    void SignInAgain() {
        auto [id, ticket] = SignIn("cat-1");
        cat.ticket = ticket;
        // The client object stays the same and only gets a new session, so the calendars built on
        // it keep working. The ticket text is renewed too, because Cloud reads it from the player.
        cat.client->StartSession(ticket, id, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    }
    // Waits for the next event of that name and answers its parameters.
    Hexling::Core::EventParamsInfo Next(const std::string& name) {
        // The search starts at the cursor and moves it just behind the match. Events of other
        // names that were skipped on the way are therefore lost to later calls. If nothing arrives
        // in time, the test is marked as failed but goes on with empty parameters, and callers
        // then read their own defaults.
        std::optional<Hexling::Core::EventParamsInfo> found;
        EXPECT_TRUE(WaitFor([&] {
            for (std::size_t i = seen; i < events->events().size(); ++i)
                if (events->events()[i].first == name) {
                    found = events->events()[i].second;
                    seen = i + 1;
                    return true;
                }
            return false;
        })) << name;
        return found.value_or(Hexling::Core::EventParamsInfo());
    }
    CalendarClaim ClaimNow(const std::string& calendar) {
        calendars->Claim(calendar);
        auto info = Next("slr_calendarClaimed");
        // The default is an error status, so an event without a status fails here as well. A
        // refused claim is not an error: it comes back as Good with Claimed false.
        EXPECT_EQ(info.GetParameter<LoginRewardStatus>(0, LoginRewardStatus::ErrorOutdatedClient), LoginRewardStatus::Good);
        return info.GetParameter<CalendarClaim>(1, CalendarClaim{});
    }
    CalendarStatus StatusNow(const std::string& calendar) {
        calendars->GetCalendarStatus(calendar);
        // The status code is not checked; an event without a record gives a default
        // CalendarStatus.
        return Next("slr_calendarStatus").GetParameter<CalendarStatus>(1, CalendarStatus{});
    }
    void Initialize(std::optional<std::vector<std::string>> list = std::nullopt) {
        calendars->Initialize(list);
        Next("slr_initialized");
    }

    static Hexling::Server::PlayFabControl& queue() { return Hexling::Server::PlayFabControl::Instance(); }

    Player cat;
    std::unique_ptr<ServerLoginRewards> calendars;
    std::unique_ptr<EventRecorder> events;
    std::size_t seen = 0;
};

TEST_F(LoginCalendars, ClaimsFollowTheServerDayOnClocksEastAndWestOfUtc) {
    struct Case {
        double offsetHours;
        int startUtcHour;
        double advanceHours;
        bool claimableAfter;
    } cases[] = {
        {+9.0, 14, 1.0, false},   // local midnight passes, the server day does not
        {+9.0, 23, 1.0, true},
        {-7.0, 16, 8.5, true},    // the server day changes during the local afternoon
        {-7.0, 1, 20.0, false},
        {0.0, 23, 0.75, true},
    };
    int day = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offsetHours << " start " << c.startUtcHour);
        SetClock(2026, 3, day, c.startUtcHour, 30, c.offsetHours);
        // The start days are 10, 13, 16, 19 and 22. Even a case that claims on two days leaves one
        // day unclaimed before the next, which keeps the calendar from reaching its advert day,
        // where a plain claim is refused.
        day += 3;   // every case starts after a missed day, so the weekly calendar starts again
        Initialize(std::vector<std::string>{"weekly_login"});
        const auto first = ClaimNow("weekly_login");
        ASSERT_TRUE(first.Claimed);
        // The day has already been moved on by 3, so 3 is taken off to get back to the day of this
        // case.
        const DateTime nextUtcMidnight = DateTime(2026, 3, day - 3, 0, 0, 0, 0, DateTimeKind::Utc).AddDays(1);
        EXPECT_EQ(first.NextClaim.Kind(), DateTimeKind::Local);
        EXPECT_EQ(first.NextClaim.ToUniversalTime(), nextUtcMidnight);
        EXPECT_FALSE(ClaimNow("weekly_login").Claimed);
        Advance(c.advanceHours * 3600.0);
        EXPECT_EQ(StatusNow("weekly_login").CanClaim, c.claimableAfter);
        EXPECT_EQ(ClaimNow("weekly_login").Claimed, c.claimableAfter);
    }
}

TEST_F(LoginCalendars, ADayThatNeedsAnAdvertIsClaimedOnlyAfterTheWatchWasRecorded) {
    SetClock(2026, 3, 10, 12, 0, 2.0);
    Initialize(std::vector<std::string>{"weekly_login"});
    std::vector<std::string> gifts;
    for (int i = 0; i < 3; ++i) {
        auto claim = ClaimNow("weekly_login");
        if (!claim.Claimed) {
            EXPECT_EQ(i, 2);   // the third day asks for an advert
            // The watch is reported by a direct call with the player's ticket, not through
            // ServerLoginRewards. Only the second claim after it succeeds.
            EXPECT_EQ(Cloud(cat, "LoginRewardsRecordAdWatch", {{"Calendar", "weekly_login"}})["Status"], 1);
            claim = ClaimNow("weekly_login");
        }
        ASSERT_TRUE(claim.Claimed) << i;
        gifts.push_back(claim.Rewards.at(0).Item + ":" + claim.Rewards.at(0).Value);
        Advance(24 * 3600.0);
    }
    EXPECT_EQ(gifts, (std::vector<std::string>{"Soft:200", "Soft:300", "Hard:10"}));

    // An advert recorded yesterday does not open today's advert day.
    calendars->GetCalendar("weekly_login");
    // The loop ended with another day's advance, so this is asked on the fourth day, after three
    // claims. The default of -1 makes a missing value fail.
    EXPECT_EQ(Next("slr_got_calendar").GetParameter<int>(1, -1), 3);
}

TEST_F(LoginCalendars, AMissedDayStartsAMissRepeatCalendarAgain) {
    SetClock(2026, 3, 10, 12, 0, 0.0);
    Initialize(std::vector<std::string>{"weekly_login"});
    ASSERT_TRUE(ClaimNow("weekly_login").Claimed);
    Advance(24 * 3600.0);
    EXPECT_EQ(ClaimNow("weekly_login").Rewards.at(0).Value, "300");
    // Claims fall on 10 and 11 March, then the clock jumps to the 13th. The 12th is missed, so the
    // reward is the first day's 200 again and not the third day's.
    Advance(48 * 3600.0);
    EXPECT_EQ(ClaimNow("weekly_login").Rewards.at(0).Value, "200");
}

TEST_F(LoginCalendars, InitializeSendsAnEmptyListAndSetsUpTheDefaultCalendars) {
    Initialize();
    // The request has to be read before the next call replaces it as the last one.
    const auto sent = LastRequest("ExecuteCloudScript")["FunctionParameter"];
    ASSERT_TRUE(sent.contains("Calendars"));
    EXPECT_TRUE(sent["Calendars"].is_array() && sent["Calendars"].empty());
    EXPECT_EQ(sent["clientVersion"].get<std::string>().size() >= 5, true);
    // Called directly, because the helper would consume the event whose parameters are checked
    // next.
    calendars->Initialize();
    auto again = Next("slr_initialized");
    EXPECT_EQ(again.GetParameter<LoginRewardStatus>(0, LoginRewardStatus::Good), LoginRewardStatus::GoodAlreadyInitialized);
    EXPECT_EQ(again.GetParameter<std::vector<std::string>>(1, {}), (std::vector<std::string>{"weekly_login", "starter_ten_days"}));

    calendars->GetClaimableCalendars();
    EXPECT_EQ(Next("slr_claimableCalendars").GetParameter<std::vector<std::string>>(1, {}).size(), 2u);
    calendars->GetAutoClaimableCalendars();
    // Both default calendars can be claimed, but only one of them is offered for automatic
    // claiming.
    EXPECT_EQ(Next("slr_autoClaimableCalendars").GetParameter<std::vector<std::string>>(1, {}), (std::vector<std::string>{"weekly_login"}));
}

TEST_F(LoginCalendars, AutoClaimableRequestsAreThrottled) {
    Initialize();
    // Counted after the set-up, so that the Initialize request is left out of the difference.
    const int before = server().callCount("ExecuteCloudScript");
    calendars->GetAutoClaimableCalendars();
    AdvanceWallClock(10.0);
    // Only 10 seconds after the first request, so this one is not sent. The third comes 211
    // seconds after the first and goes out, which makes two.
    calendars->GetAutoClaimableCalendars();
    AdvanceWallClock(201.0);
    calendars->GetAutoClaimableCalendars();
    // The count is final only when nothing is waiting and nothing is in flight.
    ASSERT_TRUE(WaitFor([&] { return queue().waitingCount() == 0 && !queue().isWaiting(); }));
    EXPECT_EQ(server().callCount("ExecuteCloudScript") - before, 2);
}

TEST_F(LoginCalendars, FailuresAndSilenceEndTheWaitAndTheQueueGoesOn) {
    Initialize();
    server().SetFault("cloud:LoginRewardsGetStatus", {.scriptError = true});
    calendars->GetCalendarStatus("weekly_login");
    calendars->GetKnownCalendars();
    calendars->GetCalendarStatus("");
    // Since Next only moves forwards, these three checks also prove the order: the first call
    // fails, the second is still answered, and the third fails after it.
    EXPECT_EQ(Next(ServerLoginRewards::REQUEST_FAILED).GetParameter<std::string>(1, ""), "noResult");
    EXPECT_EQ(Next("slr_knownCalendars").GetParameter<std::vector<std::string>>(1, {}).size(), 2u);
    EXPECT_EQ(Next(ServerLoginRewards::REQUEST_FAILED).GetParameter<std::string>(0, ""), "GetCalendarStatus");
    server().ClearFaults();

    calendars->timeoutSeconds = 0.5;
    // The answer takes 1.5 seconds and the client waits 0.5, so the timeout comes first and must
    // free the queue.
    server().SetFault("ExecuteCloudScript", {.delayMilliseconds = 1500});
    calendars->Claim("weekly_login");
    auto timedOut = Next(ServerLoginRewards::REQUEST_FAILED);
    EXPECT_EQ(timedOut.GetParameter<std::string>(1, ""), "timeout");
    EXPECT_FALSE(queue().isWaiting());
    server().ClearFaults();
    // Sleeps past the 1.5 second delay and then runs frames, so that the late answer has its
    // chance to arrive. The loop can search the whole recording because no claim succeeded earlier
    // in this test.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    RunFrames(10);
    for (const auto& [name, info] : events->events()) EXPECT_NE(name, "slr_calendarClaimed");   // the late answer is dropped
}

TEST_F(LoginCalendars, DebugTimeMovesGoThroughTheQueueAndOnlyForDevelopers) {
    SetClock(2026, 3, 10, 12, 0, 0.0);
    Initialize(std::vector<std::string>{"weekly_login"});
    ASSERT_TRUE(ClaimNow("weekly_login").Claimed);
    // This call keeps the queue busy, so a time move that was accepted would show up as a waiting
    // entry.
    calendars->GetCalendar("weekly_login");
    calendars->DebugMoveTime("weekly_login", 1, 1);
    EXPECT_EQ(queue().waitingCount(), 0u) << "a production build moves no time";
    // The destructor restores the flag even when a failed ASSERT leaves the test early.
    struct DevelopmentBuild {
        DevelopmentBuild() { Hexling::Core::HexlingConstants::isProductionBuild = false; }
        ~DevelopmentBuild() { Hexling::Core::HexlingConstants::isProductionBuild = true; }
    } development;
    calendars->DebugMoveTime("weekly_login", 1, 1);
    EXPECT_EQ(queue().waitingCount(), 1u);   // waits behind the call in flight
    // The client now sends the request, but the player is not in the Developer group yet, so it
    // fails and the claim stays closed.
    EXPECT_EQ(Next(ServerLoginRewards::REQUEST_FAILED).GetParameter<std::string>(0, ""), "DebugMoveTime");
    EXPECT_FALSE(StatusNow("weekly_login").CanClaim);

    ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", cat.id}, {"Data", {{"UserGroups", R"(["Developer"])"}}}});
    // No wait is needed here: the status request is queued behind the time move and so sees its
    // effect.
    calendars->DebugMoveTime("weekly_login", 1, 1);
    EXPECT_TRUE(StatusNow("weekly_login").CanClaim);
}

TEST(LoginCalendarRecords, StatusEndTimesComeFromTheEndDateWhenThereIsOne) {
    struct Case {
        std::int64_t endDate, endTime;
        bool haveEndDate;
        std::int64_t expectedMs;
    } cases[] = {{0, 5000, false, 5000}, {10000, 5000, true, 10000}};
    for (const auto& c : cases) {
        Zeph::LRGetCalendarStatusResponse answer;
        answer.EndDate = c.endDate;
        answer.EndTime = c.endTime;
        // This is one day after the Unix epoch. The next claim is converted to local time, while
        // the end time stays in UTC.
        answer.NextClaim = 86'400'000;
        const auto status = Zeph::MakeCalendarStatus(answer);
        EXPECT_EQ(status.HaveEndDate, c.haveEndDate);
        EXPECT_EQ(status.EndTime, DateTime::FromUnixTimeMilliseconds(c.expectedMs));
        EXPECT_EQ(status.EndTime.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(status.NextClaim.Kind(), DateTimeKind::Local);
        // The end date is reported through EndTime and HaveEndDate only; the EndDate field stays
        // unset in both cases.
        EXPECT_TRUE(status.EndDate.IsNone());
    }
}

}  // namespace
