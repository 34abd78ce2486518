// PvP server status and version gate, the league-active probe and the statistics read.
#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/operations/ServerJson.h"

namespace Zeph {

using Hexling::Core::HexlingConstants;
using Hexling::Core::Version;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Server::PlayFabControl;
using Hexling::Server::ReadResult;
using Server::ServerStatus;

// Settles both statuses at once when the device, the login or a ban rules the server out, and
// otherwise leaves them to AsyncPollServerForStatus. On the immediate paths, callback and the
// status event have already run when this method returns.
void PlayerRanking::RefreshServerStatus(std::function<void()> callback) {
    // The poll takes resolving to mean not decided yet and goes by it in its later steps, so both
    // statuses are reset before it starts. A leftover online would skip the league probe.
    m_pvpServerStatus = ServerStatus::resolving;
    m_calendarServerStatus = ServerStatus::resolving;
    const auto alive = std::weak_ptr<bool>(m_alive);
    auto combined = [this, alive, callback = std::move(callback)] {
        // The liveness check follows callback, which may itself end this object; the statuses are
        // then not read and no event goes out.
        if (callback) callback();
        const auto live = alive.lock();
        if (!live || !*live) return;
        VuLogger::LogFormat("PVP", "Resolved PVP status as \"{0}\", and calendar status as \"{1}\"", Server::ServerStatusName(m_pvpServerStatus),
                            Server::ServerStatusName(m_calendarServerStatus));
        VuEvents::DispatchEventWithNamedParameters(EVENT_SERVER_STATUS_UPDATED, PARAM_PVP_SERVER_STATUS, m_pvpServerStatus,
                                                   PARAM_CALENDAR_SERVER_STATUS, m_calendarServerStatus);
    };
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    auto both = [this](ServerStatus status) { m_pvpServerStatus = m_calendarServerStatus = status; };
    // A missing client counts as offline. The ban is tested before the login, so a banned account
    // reports deviceBanned whether or not it is logged in.
    if (!client || Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
        both(ServerStatus::deviceOffline);
        combined();
    } else if (client->isBanned) {
        both(ServerStatus::deviceBanned);
        combined();
    } else if (client->isLoggedIn()) {
        PlayFabControl::Instance().StartCoroutine(AsyncPollServerForStatus(std::move(combined)), "AsyncPollServerForStatus");
    } else {
        both(ServerStatus::deviceOffline);
        combined();
    }
}

// Decides the statuses in narrowing steps: the version gate, then the league probe, then online
// for whatever is still resolving. callback is taken by value so that it lives in the coroutine's
// frame across the waits; it is not called when the object is found gone after one.
Engine::Routine PlayerRanking::AsyncPollServerForStatus(std::function<void()> callback) {
    const auto alive = std::weak_ptr<bool>(m_alive);
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (client) {
        Engine::Routine download = client->DownloadTitleDataAsync();
        // The version reads below need the title data, so the download is waited for first.
        co_yield std::move(download);
    }
    if (const auto live = alive.lock(); !live || !*live) co_return;
    const auto minimum = client ? client->GetTitleData(TITLE_DATA_MINIMUM_VERSION) : std::nullopt;
    const auto preferred = client ? client->GetTitleData(TITLE_DATA_PREFERRED_VERSION) : std::nullopt;
    const Version game = HexlingConstants::gameVersion();
    // The minimum is a hard gate. It is kept in the profile even when the game passes; a lower
    // game version marks both statuses gameOutOfDate, which also skips the league probe. A missing
    // or empty entry sets no gate.
    if (minimum && !minimum->empty()) {
        const Version required(*minimum);
        if (const auto profile = PlayerInfo::Get()) profile->lastKnownPVPMinimumVersion = required;
        if (game < required) m_pvpServerStatus = m_calendarServerStatus = ServerStatus::gameOutOfDate;
    }
    if (preferred && !preferred->empty()) {
        // The preferred version is remembered and at most logged; it changes no status.
        m_serverPreferredGameVersion = Version(*preferred);
        if (game < *m_serverPreferredGameVersion)
            VuLogger::LogWarningFormat(Hexling::Core::VuLogger::Uncategorized, "The game's version {0} is lower then the preferred server version {1}",
                                       game.AsString(), m_serverPreferredGameVersion->AsString());
    }
    if (m_pvpServerStatus == ServerStatus::resolving) {
        // A probe that fails (or never answers) is tried again; after the last attempt the
        // status stays unknown rather than claiming maintenance.
        std::optional<bool> active;
        for (int attempt = 0; attempt < LEAGUE_ACTIVE_ATTEMPTS && !active; ++attempt) {
            // Each attempt gets its own shared pair, because an answer may arrive after the
            // deadline, when the loop has moved on. It then writes to its own pair and cannot be
            // taken for the next attempt's answer.
            auto answered = std::make_shared<bool>(false);
            auto flag = std::make_shared<std::optional<bool>>();
            GetIfLeagueActive([answered, flag](std::optional<bool> value) {
                *flag = value;
                *answered = true;
            });
            // The deadline bounds the wait even if the callback never comes, as when
            // GetIfLeagueActive finds the object gone and returns without calling it.
            const float deadline = Engine::Time::realtimeSinceStartup() + STATUS_POLL_TIMEOUT_SECONDS;
            auto wait = Engine::WaitUntil([answered, deadline] { return *answered || Engine::Time::realtimeSinceStartup() >= deadline; });
            co_yield wait;
            if (const auto live = alive.lock(); !live || !*live) co_return;
            // Still empty after a timeout, which counts as a failed probe. The loop tests for
            // having a value, not for the value itself, so a definite false ends it just as true
            // does.
            active = *flag;
            // With three attempts, for example, the pause follows the first and the second but not
            // the last, so the verdict is not delayed.
            if (!active && attempt + 1 < LEAGUE_ACTIVE_ATTEMPTS) {
                auto pause = Engine::WaitForSecondsRealtime(1.0f);
                co_yield pause;
            }
        }
        // An active league leaves the status at resolving, which the step below turns into online.
        // The calendar status does not depend on the probe.
        if (!active) m_pvpServerStatus = ServerStatus::unknown;
        else if (!*active) m_pvpServerStatus = ServerStatus::downForMaintanence;
    }
    if (m_pvpServerStatus == ServerStatus::resolving) m_pvpServerStatus = ServerStatus::online;
    if (m_calendarServerStatus == ServerStatus::resolving) m_calendarServerStatus = ServerStatus::online;
    if (callback) callback();
}

// Gives callback an empty value when there is no client or the call failed, which the poll tries
// again. A null or unreadable answer gives false, which the poll takes as final. A readable answer
// gives the backend's value and also updates leagueInfo.active and raises EVENT_LEAGUE_ACTIVE.
void PlayerRanking::GetIfLeagueActive(std::function<void(std::optional<bool>)> callback) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client) {
        if (callback) callback(std::nullopt);
        return;
    }
    const auto alive = std::weak_ptr<bool>(m_alive);
    Engine::Routine call = client->ExecuteCloudScriptAsync(
        "LeagueActive", Hexling::Server::ToJson(Server::LeagueActiveRequest{}), true, [this, alive, callback](const auto& result, const auto& error) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            if (error) {
                VuLogger::Debug("PVP", "LeagueActive: " + error->GenerateErrorReport());
                if (callback) callback(std::nullopt);
                return;
            }
            if (!result || result->FunctionResult.is_null()) {
                if (callback) callback(false);
                return;
            }
            Server::LeagueActiveResponse answer;
            if (!ReadResult(result->FunctionResult, answer)) {
                if (callback) callback(false);
                return;
            }
            leagueInfo.active = answer.leagueActive;
            VuEvents::DispatchEventWithNamedParameters(EVENT_LEAGUE_ACTIVE, PARAM_LEADERBOARD_EOS_INFO, answer.leagueActive);
            if (callback) callback(answer.leagueActive);
        });
    PlayFabControl::Instance().StartCoroutine(std::move(call), "LeagueActive");
}

void PlayerRanking::GetPlayerStatistics() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) return;
    const auto alive = std::weak_ptr<bool>(m_alive);
    Engine::Routine call = Hexling::Unity::VuPlayFabClient::Frame<nlohmann::json>(
        client, "GetPlayerStatistics", nlohmann::json::object(),
        [this, alive](const nlohmann::json& answer) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            // Reset first, so a player without this statistic ends at 0 and not at the old
            // ranking. The leagueInfo fields are not reset and keep their values when their
            // entries are absent.
            ranking = 0;
            const auto list = answer.find("Statistics");
            if (list == answer.end() || !list->is_array() || list->empty()) {
                VuLogger::Debug("PVP", "GetPlayerStatistics: Complete (but empty)");
            } else {
                int matches = 0;
                for (const auto& statistic : *list) {
                    if (!statistic.is_object()) continue;
                    const auto name = statistic.value("StatisticName", std::string());
                    const auto value = statistic.value("Value", 0);
                    if (name == leaderBoardInfo.RankingName) ranking = value;
                    else if (name == "League") leagueInfo.league = value;
                    else if (name == "LeagueWins") leagueInfo.wins = value;
                    else if (name == "LeagueRanking") leagueInfo.rank = value;
                    else if (name == STAT_CHALLENGES) leagueInfo.ChallengesPlayed = value;
                    else continue;
                    // Entries with other names take the continue above and are not counted. The
                    // fifth match marks leagueInfo as valid and ends the scan; with four, valid
                    // stays as it was.
                    if (++matches == 5) {
                        leagueInfo.valid = true;
                        break;
                    }
                }
            }
            VuLogger::Debug("PVP", "Player Ranking " + std::to_string(ranking));
            waiting = false;
            Store();
        },
        [](const auto& error) { VuLogger::Debug("PVP", error.GenerateErrorReport()); });
    PlayFabControl::Instance().StartCoroutine(std::move(call), "GetPlayerStatistics");
}

}  // namespace Zeph
