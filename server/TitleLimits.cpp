// What the title's internal data bounds: balances, statistic values and the statistics that
// only the server writes.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

constexpr std::int64_t kLargestWhole = std::numeric_limits<std::int32_t>::max();   // what the game's wallet and ranks hold

// The PvP standings, written by the PvP functions from the results they replay themselves.
constexpr const char* kPvpStandings[] = {"Ranking", "League", "LeagueWins", "LeagueRanking", "DailyChallengeCount"};
// The live-ops names under which the game looks its ranking statistics up.
constexpr const char* kRankingNameEntries[] = {"RankingLeaderboardName", "LeagueRankingLeaderboardName"};

std::optional<std::string> InternalValue(Database& db, const char* key) {
    auto s = db.Prepare("SELECT value FROM title_data WHERE internal = 1 AND key = ?");
    s.Bind(1, std::string_view(key));
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void WarnOnce(std::atomic<bool>& warned, const std::string& message) {
    if (!warned.exchange(true)) Engine::Log::Warning("[LocalBackend] " + message);
}

// A maximum from its decimal text: the default when absent; never above a 32-bit whole number.
std::int64_t MaximumOf(Database& db, const char* key, std::atomic<bool>& warned) {
    const auto text = InternalValue(db, key);
    if (!text) return kLargestWhole;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < 0) {
        WarnOnce(warned, std::string("The title's internal data \"") + key + "\" is not a whole number from 0; " + std::to_string(kLargestWhole) +
                             " is used");
        return kLargestWhole;
    }
    return std::min(value, kLargestWhole);
}

} // namespace

std::int64_t MaximumBalance(Database& db) {
    static std::atomic<bool> warned{false};
    return MaximumOf(db, kMaximumBalanceKey, warned);
}

std::int64_t MaximumStatistic(Database& db) {
    static std::atomic<bool> warned{false};
    return MaximumOf(db, kMaximumStatisticKey, warned);
}

bool IsStatisticName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    const auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(static_cast<unsigned char>(name.front()))) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return letter(u) || (u >= '0' && u <= '9') || u == '_';
    });
}

bool IsBucketPath(const std::string& path) {
    return Engine::FileUtil::IsSafeRelativePath(path) && path.find('\\') == std::string::npos;
}

bool IsServerOwnedStatistic(Database& db, const std::string& name) {
    // Compared without case: "ranking" next to "Ranking" would pass for the server's own on a board.
    const auto same = [&](std::string_view owned) {
        return owned.size() == name.size() && std::equal(owned.begin(), owned.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (std::any_of(std::begin(kPvpStandings), std::end(kPvpStandings), [&](const char* owned) { return same(owned); })) return true;
    if (const auto extra = InternalValue(db, "LiveOpsExtraGameData")) {
        const auto data = ParseBounded(*extra);
        for (const char* entry : kRankingNameEntries)
            if (data.is_object() && data.contains(entry) && data[entry].is_string() && same(data[entry].get<std::string>())) return true;
    }
    if (const auto listed = InternalValue(db, kServerOwnedStatisticsKey)) {
        const auto names = ParseBounded(*listed);
        if (!names.is_array()) {
            static std::atomic<bool> warned{false};
            WarnOnce(warned, std::string("The title's internal data \"") + kServerOwnedStatisticsKey + "\" is not a list of names; it is ignored");
            return false;
        }
        return std::any_of(names.begin(), names.end(), [&](const nlohmann::json& owned) { return owned.is_string() && same(owned.get<std::string>()); });
    }
    return false;
}

} // namespace Zeph::Server
