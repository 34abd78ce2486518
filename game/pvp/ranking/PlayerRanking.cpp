// The ranking state: the run's instance, construction (live-ops names and retry limit), the
// queue handlers, the stored form and the initial refresh.
#include "pvp/ranking/PlayerRanking.h"

#include <charconv>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/IDisposable.h"
#include "core/loader/VuSingletonUtility.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PvpOpponentBackend.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/operations/ServerJson.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuLogger;
using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

namespace {

std::unique_ptr<PlayerRanking>& TheRanking() {
    static std::unique_ptr<PlayerRanking> ranking;
    return ranking;
}

Engine::Subscription& ProfileSeamToken() {
    static Engine::Subscription token;
    return token;
}

// The card catalogue's opponent query reaches PvP through this while a ranking exists.
void InstallOpponentSeam(bool install) {
    static PvpOpponentBackend backend;
    static Engine::Subscription token;
    token = {};
    if (install) token = CardModelSeams::pvpOpponents().Install(backend);
}

// The ranking goes with the other singletons when the soft reset purges them (a sign-in as
// another account restarts the game that way): the next player's ranking is built from their
// own profile's record, and nothing of the last one's (its league, its results waiting to be
// sent) reaches them. The ranking itself is destroyed at the next flush, not inside the purge.
class RankingRegistration : public Hexling::Core::IDisposable {
public:
    void Dispose() override { PlayerRanking::Release(); }
};

std::shared_ptr<RankingRegistration>& Registration() {
    static auto registration = std::make_shared<RankingRegistration>();
    return registration;
}

std::string EntryText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

namespace {

class ProfileRankingSource : public IProfilePvpRankingSource {
public:
    IProfilePvpRanking& GetOrCreate() override { return PlayerRanking::Get(); }
};

Engine::Subscription& ProfileSourceToken() {
    static Engine::Subscription token;
    return token;
}

}  // namespace

void PlayerRanking::InstallProfileSource() {
    static ProfileRankingSource source;
    ProfileSourceToken() = ProfileSeams::pvpRankingSource().Install(source);
}

void PlayerRanking::ReleaseProfileSource() { ProfileSourceToken() = {}; }

PlayerRanking::PlayerRanking() {
    ReadLiveOps();
    RegisterHandlers();
    StartInitialRefreshAfterLoad();
}

PlayerRanking::~PlayerRanking() { *m_alive = false; }

PlayerRanking& PlayerRanking::Get() {
    auto& ranking = TheRanking();
    if (!ranking) {
        ranking = std::make_unique<PlayerRanking>();
        if (const auto profile = PlayerInfo::Get(); profile && profile->playerRankingRecord && profile->playerRankingRecord->is_object())
            ranking->Restore(*profile->playerRankingRecord);
        ProfileSeamToken() = ProfileSeams::pvpRanking().Install(*ranking);
        InstallOpponentSeam(true);
        Hexling::Core::VuSingletonUtility::RegisterSingleton(Registration());
    }
    return *ranking;
}

void PlayerRanking::Release() {
    ProfileSeamToken() = {};
    InstallOpponentSeam(false);
    if (auto& ranking = TheRanking()) {
        *ranking->m_alive = false;   // answers still on their way find it gone
        Hexling::Core::VuSingletonUtility::ReleaseLater(std::shared_ptr<PlayerRanking>(std::move(ranking)));
    }
}

void PlayerRanking::Reset() {
    ProfileSeamToken() = {};
    InstallOpponentSeam(false);
    TheRanking().reset();
}

// Each entry on its own: a missing or unreadable one takes its default and is logged.
void PlayerRanking::ReadLiveOps() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const auto statement = client ? client->liveOpsStatement : nullptr;
    if (!statement) {
        // An offline start (or one before any sign-in) has no statement: every entry keeps its default.
        leaderBoardInfo.RankingName = "Ranking";
        leaderBoardInfo.LeagueRankingName = "LeagueRanking";
        leaderBoardInfo.WinsName = "Wins";
        leaderBoardInfo.LosesName = "Loses";
        leagueInfo.RetryCount = 3;
        VuLogger::Log("[PlayerRanking] No live-ops statement yet (offline): the leaderboard names and the PvP retry count keep their defaults");
        return;
    }
    auto read = [&](const char* key) -> std::string {
        const auto it = statement->extraGameData.find(key);
        if (it == statement->extraGameData.end()) throw std::runtime_error("[PlayerRanking] The live-ops statement has no " + std::string(key));
        return EntryText(it->second);
    };
    auto name = [&](const char* key, std::string& field, const char* fallback) {
        try {
            field = read(key);
        } catch (const std::exception& failure) {
            field = fallback;
            VuLogger::LogException(failure);
        }
    };
    name("RankingLeaderboardName", leaderBoardInfo.RankingName, "Ranking");
    name("LeagueRankingLeaderboardName", leaderBoardInfo.LeagueRankingName, "LeagueRanking");
    name("WinLeaderboardName", leaderBoardInfo.WinsName, "Wins");
    name("LoseLeaderboardName", leaderBoardInfo.LosesName, "Loses");
    try {
        const auto text = read("PvpRetryCount");
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) throw std::runtime_error("[PlayerRanking] PvpRetryCount is not a whole number");
        leagueInfo.RetryCount = value;
        m_liveOpsRetryCount = value;
    } catch (const std::exception& failure) {
        leagueInfo.RetryCount = 3;
        VuLogger::LogException(failure);
    }
}

// ---- queue handlers ------------------------------------------------------------

void PlayerRanking::Queue(SERVER_OP op) { PlayFabControl::Instance().Add(ServerOperation(op)); }


// ---- stored form -----------------------------------------------------------------

nlohmann::json PlayerRanking::ToJson() const {
    const auto* adWatch = PvpSeams::adWatch().get();
    return {{"leagueInfo", Hexling::Server::ToJson(leagueInfo)},
            {"ranking", ranking},
            {"delta", delta},
            {"serverPreferredGameVersion",
             m_serverPreferredGameVersion ? nlohmann::json(m_serverPreferredGameVersion->ToString("x.y.z.w")) : nlohmann::json()},
            {"pvpServerStatus", static_cast<int>(m_pvpServerStatus)},
            {"calendarServerStatus", static_cast<int>(m_calendarServerStatus)},
            {"adWatchControl", adWatch ? adWatch->State() : nlohmann::json::object()},
            {"serverLoginRewards", nlohmann::json::object()},
            {"battleSeed", battleSeed},
            {"lastSeasonRewardsSeen", lastSeasonRewardsSeen},
            {"pendingResults", Hexling::Server::ToJson(m_pendingResults)}};
}

// The stored league record replaces the constructor's, except that a retry limit the
// live-ops statement sets reaches players who stored an older one; the statuses and names
// stay the constructor's.
void PlayerRanking::Restore(const nlohmann::json& stored) {
    if (const auto it = stored.find("leagueInfo"); it != stored.end() && it->is_object()) {
        PVPLeagueData restored;
        if (Hexling::Server::ReadResult(*it, restored)) {
            if (m_liveOpsRetryCount) restored.RetryCount = *m_liveOpsRetryCount;
            else if (!it->contains("RetryCount")) restored.RetryCount = leagueInfo.RetryCount;
            leagueInfo = std::move(restored);
        }
    }
    auto number = [&](const char* key, int& field) {
        if (const auto it = stored.find(key); it != stored.end() && it->is_number_integer()) field = it->get<int>();
    };
    number("ranking", ranking);
    number("delta", delta);
    number("battleSeed", battleSeed);
    number("lastSeasonRewardsSeen", lastSeasonRewardsSeen);
    if (const auto it = stored.find("pendingResults"); it != stored.end() && it->is_array()) {
        std::vector<Server::PVPRecordResultRequest> pending;
        for (const auto& entry : *it) {
            Server::PVPRecordResultRequest request;
            if (entry.is_object() && Hexling::Server::ReadResult(entry, request)) pending.push_back(request);
        }
        m_pendingResults = std::move(pending);
    }
    if (auto* adWatch = PvpSeams::adWatch().get(); adWatch) {
        if (const auto it = stored.find("adWatchControl"); it != stored.end() && it->is_object()) adWatch->Restore(*it);
    }
}

void PlayerRanking::Store() const {
    if (const auto profile = PlayerInfo::Get()) profile->playerRankingRecord = ToJson();
}

DateTime PlayerRanking::GetStreakTimer() const {
    if (leagueInfo.streakTimer != 0) return DateTime::FromUnixTimeMilliseconds(leagueInfo.streakTimer);
    return DateTime::Now() + TimeSpan::FromMinutes(10);
}

// ---- initial refresh -------------------------------------------------------------

void PlayerRanking::StartInitialRefreshAfterLoad() {
    auto alive = std::weak_ptr<bool>(m_alive);
    auto wait = [](std::weak_ptr<bool> alive, PlayerRanking* self) -> Engine::Routine {
        auto loading = Engine::WaitWhile([] {
            const auto* loader = Hexling::Unity::HexlingLoader::Get();
            return loader && loader->isLoading();
        });
        co_yield loading;
        if (const auto live = alive.lock(); live && *live) self->RefreshServerStatus([alive, self] {
            if (const auto still = alive.lock(); still && *still) self->InitialRefresh();
        });
    };
    PlayFabControl::Instance().StartCoroutine(wait(alive, this), "PlayerRanking.InitialRefresh");
}

void PlayerRanking::InitialRefresh() {
    if (m_pvpServerStatus != Server::ServerStatus::online) return;
    GetPlayerStatistics();
    GetLeagueWinsPerStage();
    GetLeagueRewardsCurrent();
    GetLeagueRewardsForSeason();
    GetLeagueStageRewardsForSeason();
    GetWhenSeasonEnds();
    GetLeaguePerMatchRewards();
    if (auto* calendars = PvpSeams::loginRewards().get()) calendars->RenewAndInitialize();
    // The advert-watch client keeps the state restored from the save; it only asks anew.
    if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->GetStatus(false);
    SetOwnedAndUnowned();
    GetEndOfSeasonLeagueRewardsFor(leagueInfo.league);
    GetLeagueAllRewards();
    SendPendingResults();
}

}  // namespace Zeph
