// The opponent query before a PvP battle: the request, the answer's streak, energy and
// minimum version stored through the PvP seam, other players' records checked before they are
// handed on, and the start of a battle against the first of a list.
#include <memory>

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

using Hexling::Core::Version;
using Hexling::Core::VuLogger;

namespace {

constexpr std::size_t kMaxOpponents = 16;

// Shared by the routine and the answer handler, so the result stays alive for whichever of them
// ends last. An optional left empty means the answer did not supply that value.
struct Holder {
    std::optional<std::vector<Server::PVPOpponent>> opponents;
    Hexling::Core::VuReward shard;
    std::optional<Version> minimumVersion;
};

nlohmann::json RequestJson(const Server::GetPVPsRequest& request) {
    Hexling::Core::JsonWriter writer;
    Hexling::Core::Json::Write(writer, request);
    return nlohmann::json::parse(writer.text());
}

}  // namespace

// The callback runs whether or not the query succeeds: without a login, or after a failed or
// unreadable answer, it still gets the holder's values, with the optionals empty where nothing was
// stored.
Engine::Routine CharacterManager::GetPVPOpponentsAsync(GetPVPOpponentsCallback callback, bool forceNew, bool requestedChange) {
    auto holder = std::make_shared<Holder>();
    auto* backend = CardModelSeams::pvpOpponents().get();
    if (backend && backend->IsLoggedIn()) {
        Server::GetPVPsRequest request;
        request.ForceNew = forceNew;
        request.RequestedChange = requestedChange;
        request.ForceGood = backend->ForceBot();
        request.history = backend->History();
        Engine::Routine call = backend->CallGetPVPs(RequestJson(request), [holder](const std::optional<nlohmann::json>& result) {
            // Looked up again when the answer arrives, since the seam may have changed after the
            // call began; if it is gone, the answer is dropped.
            auto* pvp = CardModelSeams::pvpOpponents().get();
            if (!result || result->is_null() || !pvp) return;
            try {
                Server::GetPVPsResponse answer;
                if (!result->is_object()) throw Hexling::Core::JsonException("The GetPVPs050 answer is not an object");
                Hexling::Core::Json::Read(*result, answer);
                // Stored before the opponents are examined, so a later exception does not undo it.
                pvp->StoreAnswer(answer.WinStreak, answer.StreakTimer, answer.energy, answer.NextAdd);
                std::vector<Server::PVPOpponent> fightable;
                for (auto& opponent : answer.opponents) {
                    // The limit counts accepted records: with 20 received and the first 3 dropped,
                    // the next 16 are kept and the last is not looked at.
                    if (fightable.size() >= kMaxOpponents) break;
                    if (!Server::CheckOpponentRecord(opponent)) {
                        VuLogger::LogWarning("PVP", "[CharacterManager] Dropped an opponent record that cannot be fought");
                        continue;
                    }
                    // Names come from other players, so markup in them is escaped and shows as
                    // plain text.
                    opponent.opponentName = Pemble::Core::Localization::VuLocalizer::EscapeMarkup(opponent.opponentName);
                    fightable.push_back(std::move(opponent));
                }
                holder->opponents = std::move(fightable);
                holder->shard = answer.shard;
                holder->minimumVersion = Version(answer.minimumVersion);
                pvp->StoreMinimumVersion(*holder->minimumVersion);
                // Sent after the minimum version is stored, so a listener that reads it finds the
                // new value.
                if (answer.Status == -99) Hexling::Core::VuEvents::DispatchEvent("rankingClientToOld");
            } catch (const std::exception& failure) {
                VuLogger::LogException(failure);
            }
        });
        co_yield std::move(call);
    }
    if (callback) callback(holder->minimumVersion, holder->opponents, holder->shard);
}

// Only the front opponent is used; a missing or empty list starts nothing.
void CharacterManager::FightPVP(const std::optional<std::vector<Server::PVPOpponent>>& opponents) {
    if (!opponents || opponents->empty()) return;
    if (auto* backend = CardModelSeams::pvpOpponents().get()) backend->StartBattle(opponents->front());
}

}  // namespace Zeph
