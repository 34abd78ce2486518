/*
 * Asks the backend for PvP opponents, keeps the records that can be fought and hands them to the
 * caller's callback. The answer arrives in a shared holder, which the routine reads once the cloud
 * call is over. On the way the answer also updates the player's ranking, the ad-watch status and
 * the last known minimum version.
 */
#include "pvp/ranking/PvpOpponentQuery.h"

#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/server/ServerJson.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

using Hexling::Core::Version;
using Hexling::Core::VuLogger;

namespace {

// Together with kMaxStackCount this bounds the card total at 64 x 64 = 4096, so the sum in
// CheckOpponent cannot overflow.
constexpr std::size_t kMaxStacks = 64;
constexpr int kMaxStackCount = 64;
// Counts accepted records, not received ones: if 20 arrive and the first 5 are refused, the other
// 15 are still examined.
constexpr std::size_t kMaxOpponents = 16;

int TuningInt(const char* key, int fallback) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    // The fallback is used both when there is no tuning and when the key cannot be read.
    return tuning && tuning->TryGetInt(key, value, fallback) ? value : fallback;
}

struct Holder {
    // Unset means no usable answer came; an empty list means one came but held no opponent that
    // can be fought.
    std::optional<std::vector<Server::PVPOpponent>> opponents;
    Hexling::Core::VuReward shard;
    std::optional<Version> minimumVersion;
};

}  // namespace

// Changes the record as well as judging it: a bad skin is replaced and the name is escaped. A
// refused record may already have its skin changed.
bool PvpOpponentQuery::CheckOpponent(Server::PVPOpponent& opponent) {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue || opponent.paragonLevel < 1) return false;
    if (opponent.deck.cards.size() > kMaxStacks) return false;
    int count = 0;
    for (const auto& stack : opponent.deck.cards) {
        if (stack.count < 1 || stack.count > kMaxStackCount) return false;
        if (!catalogue->IsCardUsableInPVP(stack.simplifiedCard)) return false;
        count += stack.count;
    }
    // With the fallback limits 1 and 60, an empty deck is refused, and so are stacks of 30 and 31
    // cards, which make 61.
    if (count < TuningInt("minimumCardsInDeck", 1) || count > TuningInt("hardMaximumCardsInDeck", 60)) return false;
    const auto paragon = catalogue->GetParagonData(opponent.paragonID);
    if (!paragon) return false;
    // With three skins the valid ids are 0 to 2, so 3 or -1 becomes 0. This precedes
    // CanVerseOpponent, so a bad skin id alone does not cost the opponent.
    if (opponent.paragonSkinID < 0 || opponent.paragonSkinID >= static_cast<int>(paragon->skins().size())) opponent.paragonSkinID = 0;
    if (!opponent.CanVerseOpponent()) return false;
    // The name comes from another player's record, so its markup is escaped before the UI can show
    // it.
    opponent.opponentName = Pemble::Core::Localization::VuLocalizer::EscapeMarkup(opponent.opponentName);
    return true;
}

Engine::Routine PvpOpponentQuery::GetPVPOpponentsAsync(GetPVPOpponentsCallback callback, bool forceNew, bool requestedChange) {
    // Shared with the answer handler, so the handler can write to it even if this routine no
    // longer exists.
    auto holder = std::make_shared<Holder>();
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    if (client && client->isLoggedIn()) {
        Server::GetPVPsRequest request;
        request.ForceNew = forceNew;
        request.RequestedChange = requestedChange;
        request.ForceGood = PlayerRanking::Get().ForceBot();
        if (const auto profile = PlayerInfo::Get()) request.history = profile->pvpPlayerHistory;
        Engine::Routine call = client->ExecuteCloudScriptAsync(
            "GetPVPs050", Hexling::Server::ToJson(request), true, [holder](const auto& result, const auto&) {
                // A failed, empty or unreadable answer stops before anything is stored, so the
                // ranking keeps its former values.
                if (!result || result->FunctionResult.is_null()) return;
                Server::GetPVPsResponse answer;
                if (!Hexling::Server::ReadResult(result->FunctionResult, answer)) return;
                auto& ranking = PlayerRanking::Get();
                ranking.SetStreakTimer(answer.StreakTimer);
                ranking.SetWinStreak(answer.WinStreak);
                if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->UpdateStatus(answer.energy, answer.NextAdd);
                ranking.Store();
                std::vector<Server::PVPOpponent> fightable;
                for (auto& opponent : answer.opponents) {
                    if (fightable.size() >= kMaxOpponents) break;
                    if (CheckOpponent(opponent)) fightable.push_back(std::move(opponent));
                    else VuLogger::LogWarning("PVP", "[CharacterManager] Dropped an opponent record that cannot be fought");
                }
                holder->opponents = std::move(fightable);
                holder->shard = answer.shard;
                holder->minimumVersion = Version(answer.minimumVersion);
                if (const auto profile = PlayerInfo::Get()) profile->lastKnownPVPMinimumVersion = *holder->minimumVersion;
                // Sent last, when the minimum version is already in the profile for listeners to
                // read. The opponents are still delivered in this case.
                if (answer.Status == Server::kStatusClientTooOld) Hexling::Core::VuEvents::DispatchEvent(PlayerRanking::EVENT_CLIENT_TO_OLD);
            });
        co_yield std::move(call);
    }
    // Reached without a login or an answer too, so the caller must handle an unset version and an
    // unset list.
    if (callback) callback(holder->minimumVersion, holder->opponents, holder->shard);
}

}  // namespace Zeph
