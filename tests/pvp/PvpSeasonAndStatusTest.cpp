// Seasons that end by the backend's clock with their rewards answered once, the server status
// and version gate, and the season functions the backend keeps from ordinary players.
#include "engine/platform/Application.h"
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

using Zeph::Server::ServerStatus;

// Moves the server clock and sets title data, faults and connection state, then checks what the
// ranking reports. In the season tests a player fights a round, the clock is moved past the end,
// and the reward request yields one rankingMySeasonRewards event. Repeat requests must first pass
// a throttle, which is why the clock moves by 301 seconds between them. The status tests fetch the
// ranking with PlayerRanking::Get, as several of them never come online. This fixture shortens the
// season to one hour, set before the base SetUp runs.
class PvpSeasonTest : public PvpBackendTest {
protected:
    void SetUp() override {
        titleData = {{"pvpSeasonLengthHours", "1"}};
        PvpBackendTest::SetUp();
    }
};

TEST_F(PvpSeasonTest, TheSeasonEndsByServerTimeAndItsRewardsAreAnsweredOnce) {
    auto& ranking = ReadyRanking();
    ASSERT_TRUE(ranking.haveServerEnds());
    // A copy, kept to compare with the end of the next season.
    const auto firstEnd = ranking.serverEnds();
    // Five seconds of slack cover the time that passes between the backend's answer and this
    // check.
    EXPECT_NEAR((firstEnd - ranking.serverTime()).TotalSeconds(), 3600.0, 5.0);
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    ASSERT_TRUE(PlayRound(opponents.front()).fought);

    AdvanceWallClock(2 * 3600);   // past the end: the backend closes the season on its next call
    ranking.GetMyLeagueSeasonEndRewards();
    ASSERT_TRUE(WaitFor([&] { return CountPvp("rankingMySeasonRewards") == 1; }));
    const auto* rewards = LastPvp("rankingMySeasonRewards");
    EXPECT_FALSE(ParamOf<std::vector<Hexling::Core::VuReward>>(rewards->Get("leagueRewards")).empty());
    EXPECT_EQ(ranking.lastSeasonRewardsSeen, 1);

    AdvanceWallClock(301);   // past the throttle: asked again, answered with nothing
    ranking.GetMyLeagueSeasonEndRewards();
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
    // Half a second more after the queue is idle, so that a late second event would still be
    // counted.
    RunFor(0.5f);
    EXPECT_EQ(CountPvp("rankingMySeasonRewards"), 1);

    ranking.GetWhenSeasonEnds();
    // An idle queue alone could also mean that the old end is still in place, so the wait asks for
    // a changed value as well.
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && ranking.serverEnds() != firstEnd; }));
    EXPECT_GT(ranking.serverEnds(), firstEnd) << "a new season has begun";
}

// The season's answer is its one claim: its rewards are granted and saved where the answer is
// handled, with no main screen open to show them.
TEST_F(PvpSeasonTest, SeasonRewardsAreGrantedAndSavedWithNoScreenOpen) {
    // Keeps the last save in memory, where the test can read it. Load returns nothing, so no
    // earlier state comes in through it.
    struct MemoryDisk : Hexling::Core::Serialization::ISaveDestination {
        Hexling::Core::Serialization::SaveContainerType saveContainerType() const override {
            return Hexling::Core::Serialization::SaveContainerType::Raw;
        }
        void Save(const Hexling::Core::Serialization::VuSaveContainer& container) override { stored = container.database->Entries(); }
        std::optional<Hexling::Core::Serialization::VuSaveContainer> Load() override { return std::nullopt; }
        void ClearSaveData() override { stored.reset(); }
        std::optional<nlohmann::json> stored;
    };
    // Shared with the save system; the test keeps its own pointer to look at what was stored.
    auto disk = std::make_shared<MemoryDisk>();
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    ASSERT_TRUE(saveSystem);
    saveSystem->localSaveSource = disk;
    saveSystem->isReady = true;
    // Registers the profile as a part of what is saved, so that its wallet can be read back below.
    saveSystem->RegisterSystem(profile);

    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    ASSERT_TRUE(PlayRound(opponents.front()).fought);
    using Zeph::CurrencyType;
    // The balances are taken after the round and before the claim, so whatever the round changed
    // is already in them.
    std::map<CurrencyType, double> expected;
    for (auto currency : {CurrencyType::Soft, CurrencyType::Hard, CurrencyType::PVP}) expected[currency] = profile->SecureWallet->Get(currency);
    // Drops whatever the round saved. A save found later must then have been made after this
    // point.
    disk->stored.reset();
    AdvanceWallClock(2 * 3600);
    ranking.GetMyLeagueSeasonEndRewards();
    ASSERT_TRUE(WaitFor([&] { return CountPvp("rankingMySeasonRewards") == 1; }));
    const auto* answer = LastPvp("rankingMySeasonRewards");
    auto granted = ParamOf<std::vector<Hexling::Core::VuReward>>(answer->Get("leaderboardRewards"));
    const auto league = ParamOf<std::vector<Hexling::Core::VuReward>>(answer->Get("leagueRewards"));
    // Both reward lists count towards the wallet. With 100 Soft, a leaderboard reward of 50 and a
    // league reward of 25, 175 is expected.
    granted.insert(granted.end(), league.begin(), league.end());
    ASSERT_FALSE(granted.empty());
    for (const auto& reward : granted) {
        ASSERT_EQ(reward.Category, "Currency") << "the backend's season rewards are currencies";
        const auto currency = Hexling::Core::Json::EnumFromName<CurrencyType>(reward.Item);
        // Checked before the map is indexed, as operator[] would quietly add an unknown currency
        // starting at zero.
        ASSERT_TRUE(currency && expected.contains(*currency)) << reward.Item;
        expected[*currency] += reward.Quantity();
    }
    ASSERT_TRUE(disk->stored.has_value()) << "the grant was saved";
    // Builds a separate wallet from the stored entries. A grant made after the save would show in
    // the live profile but not here.
    Hexling::Core::Serialization::VuLoadingContext saved(std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(*disk->stored));
    const auto wallet = saved.LoadObject<std::shared_ptr<Zeph::PlayerInfo::Wallet>>("wallet-v2", nullptr);
    ASSERT_TRUE(wallet);
    // Covers all three currencies, so one that got no reward must be unchanged.
    for (const auto& [currency, amount] : expected) {
        EXPECT_DOUBLE_EQ(profile->SecureWallet->Get(currency), amount);
        EXPECT_DOUBLE_EQ(wallet->Get(currency), amount) << "as saved";
    }
}

TEST_F(PvpSeasonTest, SeasonFunctionsAreRefusedForOrdinaryPlayersAndServedForOperators) {
    auto& ranking = ReadyRanking();
    ranking.DebugEndMySeason(false, 3, 7);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
    EXPECT_TRUE(Logged("Refused MonthlyLeagueResetPlayerTest"));
    // Asks after the refused call, to show that it left no season rewards behind.
    ranking.GetMyLeagueSeasonEndRewards();
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
    RunFor(0.5f);
    EXPECT_EQ(CountPvp("rankingMySeasonRewards"), 0) << "a refused call grants nothing";

    // Read-only data is written through the server call because a PlayFab client can read it but
    // not change it.
    ASSERT_EQ(ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", playerId}, {"Data", {{"pvpOperator", "true"}}}})["code"], 200);
    ranking.DebugEndMySeason(false, 3, 7);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
    // The refused attempt above already asked for rewards, so the throttle has to run out before
    // asking again.
    AdvanceWallClock(301);
    ranking.GetMyLeagueSeasonEndRewards();
    ASSERT_TRUE(WaitFor([&] { return CountPvp("rankingMySeasonRewards") == 1; }));
    // 7 is the last argument of DebugEndMySeason. The 3 before it differs, so a mix-up of the two
    // would show.
    EXPECT_EQ(ParamOf<int>(LastPvp("rankingMySeasonRewards")->Get("leagueIndex")), 7);
}

// The name also becomes the test's suffix, where GoogleTest takes only letters, digits and
// underscores.
struct StatusCase {
    const char* name;
    std::map<std::string, std::string> titleData;
    ServerStatus pvp;
    ServerStatus calendar;
};

class PvpStatusTest : public PvpBackendTest, public ::testing::WithParamInterface<StatusCase> {
protected:
    void SetUp() override {
        // Title data comes from the case and must be in place before the base SetUp runs.
        titleData = GetParam().titleData;
        PvpBackendTest::SetUp();
    }
};

TEST_P(PvpStatusTest, ResolvesTheStatusesFromVersionAndLeague) {
    auto& ranking = Zeph::PlayerRanking::Get();
    ASSERT_TRUE(WaitFor([&] { return CountPvp("serverStatusUpdated") > 0; }, 20));
    EXPECT_EQ(ranking.pvpServerStatus(), GetParam().pvp);
    EXPECT_EQ(ranking.calendarServerStatus(), GetParam().calendar);
    // The event has to carry the same status as the ranking's own getter.
    const auto* report = LastPvp("serverStatusUpdated");
    EXPECT_EQ(ParamOf<ServerStatus>(report->Get("pvpServerStatus")), GetParam().pvp);
}

// The game counts as 1.4.2: an equal minimum lets it in, while 2.0.0 puts both statuses out of
// date. A higher preferred version blocks nothing, and an inactive league closes PvP but leaves
// the calendar online.
INSTANTIATE_TEST_SUITE_P(
    Cases, PvpStatusTest,
    ::testing::Values(StatusCase{"Open", {}, ServerStatus::online, ServerStatus::online},
                      StatusCase{"MinimumEqualToTheGame", {{"minimumPVPVersion", "1.4.2"}}, ServerStatus::online, ServerStatus::online},
                      StatusCase{"MinimumAboveTheGame", {{"minimumPVPVersion", "2.0.0"}}, ServerStatus::gameOutOfDate, ServerStatus::gameOutOfDate},
                      StatusCase{"PreferredAboveTheGame", {{"preferredPVPVersion", "9.0.0"}}, ServerStatus::online, ServerStatus::online},
                      StatusCase{"LeagueInactive", {{"pvpLeagueActive", "false"}}, ServerStatus::downForMaintanence, ServerStatus::online}),
    [](const auto& info) { return std::string(info.param.name); });

class PvpOfflineStatusTest : public PvpBackendTest {};

TEST_F(PvpOfflineStatusTest, NoConnectionOrALogoutResolvesOfflineAtOnce) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    auto& ranking = Zeph::PlayerRanking::Get();
    // Two frames and no WaitFor: the offline status must not depend on a request timing out.
    RunFrames(2);
    EXPECT_EQ(ranking.pvpServerStatus(), ServerStatus::deviceOffline);
    // The connection is restored so that the logout alone accounts for the second result.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    client->Logout();
    bool called = false;
    ranking.RefreshServerStatus([&] { called = true; });
    EXPECT_TRUE(called) << "answered before the call returns";
    EXPECT_EQ(ranking.calendarServerStatus(), ServerStatus::deviceOffline);
}

TEST_F(PvpOfflineStatusTest, AFailedLeagueProbeLeavesTheStatusUnknownNotMaintenance) {
    // The probe fails with an error here, unlike the LeagueInactive case, where it is answered
    // with false. An error gives unknown and a plain false gives downForMaintanence; the calendar
    // stays online in both.
    backend.server().SetFault("cloud:LeagueActive", Zeph::Server::Fault{.errorCode = 1123});
    auto& ranking = Zeph::PlayerRanking::Get();
    ASSERT_TRUE(WaitFor([&] { return CountPvp("serverStatusUpdated") > 0; }, 30));
    EXPECT_EQ(ranking.pvpServerStatus(), ServerStatus::unknown);
    EXPECT_EQ(ranking.calendarServerStatus(), ServerStatus::online);
}

}  // namespace
}  // namespace PvpTests
