/*
 * Connects opponent search and battle start to the PlayFab client, the profile and the ranking
 * state. These are looked up afresh on each call, so the object holds no state beyond the two
 * static hooks. A battle goes from Fight or FightChallenge to its hook if one is set, and
 * otherwise through EnterBattle, which builds the setup and hands it to the main scene.
 */
#include "pvp/ranking/PvpOpponentBackend.h"

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpHeadlessBattle.h"
#include "pvp/ranking/PvpSeams.h"

namespace Zeph {

bool PvpOpponentBackend::IsLoggedIn() const {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

bool PvpOpponentBackend::ForceBot() const { return PlayerRanking::Get().ForceBot(); }

std::vector<std::string> PvpOpponentBackend::History() const {
    const auto profile = PlayerInfo::Get();
    return profile ? profile->pvpPlayerHistory : std::vector<std::string>{};
}

// The answer callback gets an empty value when there is no client, the call gives no result or the
// function result is null, so the caller has one failure case to handle.
Engine::Routine PvpOpponentBackend::CallGetPVPs(nlohmann::json request, std::function<void(const std::optional<nlohmann::json>&)> answer) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) {
        if (answer) answer(std::nullopt);
        co_return;
    }
    Engine::Routine call = client->ExecuteCloudScriptAsync("GetPVPs050", std::move(request), true, [answer](const auto& result, const auto&) {
        if (!answer) return;
        if (!result || result->FunctionResult.is_null()) answer(std::nullopt);
        else answer(result->FunctionResult);
    });
    co_yield std::move(call);
}

// The streak goes into the ranking state and the energy to the advert-watch client; Store() comes
// last so that it sees the new streak values.
void PvpOpponentBackend::StoreAnswer(int winStreak, std::int64_t streakTimer, int energy, std::int64_t nextAdd) {
    auto& ranking = PlayerRanking::Get();
    ranking.SetStreakTimer(streakTimer);
    ranking.SetWinStreak(winStreak);
    if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->UpdateStatus(energy, nextAdd);
    ranking.Store();
}

void PvpOpponentBackend::StoreMinimumVersion(const Hexling::Core::Version& version) {
    if (const auto profile = PlayerInfo::Get()) profile->lastKnownPVPMinimumVersion = version;
}

// The battle front end's hook when it set one; otherwise the battle against the opponent goes
// through the main scene's PvP entry as a normal (non-challenge) battle.
void PvpOpponentBackend::StartBattle(const Server::PVPOpponent& opponent) { Fight(opponent); }

namespace {

// Checks the entry and the profile before building, since the player's side comes from the
// profile. Each failure logs its own message and returns false.
bool EnterBattle(const Server::PVPOpponent& opponent, bool isChallenge) {
    auto* entry = PvpSeams::battleEntry().get();
    const auto profile = PlayerInfo::Get();
    if (!entry || !profile) {
        Hexling::Core::VuLogger::LogWarning("PVP", "[PvpOpponentBackend] No battle front end to start a PvP battle");
        return false;
    }
    const auto battle = BuildPvpBattle(profile->CreatePVPProfile(nullptr), opponent);
    if (!battle) {
        Hexling::Core::VuLogger::LogError("PVP", "[PvpOpponentBackend] The PvP battle against " + opponent.playFabID + " cannot be set up");
        return false;
    }
    if (entry->GoPVP(*battle, isChallenge)) return true;
    Hexling::Core::VuLogger::LogWarning("PVP", "[PvpOpponentBackend] The main scene did not start the PvP battle");
    return false;
}

}  // namespace

// A hook that is set decides alone: when it returns false, EnterBattle is not tried as a second
// way.
bool PvpOpponentBackend::Fight(const Server::PVPOpponent& opponent) {
    if (startBattle) return startBattle(opponent);
    return EnterBattle(opponent, false);
}

bool PvpOpponentBackend::FightChallenge(const Server::PVPOpponent& opponent) {
    if (startChallengeBattle) return startChallengeBattle(opponent);
    return EnterBattle(opponent, true);
}

}  // namespace Zeph
