// AnalyticsManager, battle events: "battleStarted" and "battleEnded" from the
// battle description, the streak statistics, the battle's rewards and the
// deferred "battleEnded" engagement.

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSeams.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "combat/CombatInfo.h"
#include "core/events/VuEvents.h"
#include "rules/stats/VuStatManager.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

namespace {
// Accepts the combat description either behind a shared pointer or held directly in the parameter.
// The result is borrowed from the event's parameters, so use it inside the handler and do not keep
// it. A missing parameter, another type or an empty shared pointer gives null.
const CombatInfo* CombatOf(const EventParamsInfo& info) {
    const auto* value = info.Get("combatInfo");
    if (!value) return nullptr;
    if (const auto* shared = value->As<std::shared_ptr<CombatInfo>>()) return shared->get();
    return value->As<CombatInfo>();
}
// Only the shared-pointer form is recognised here. Any other payload gives null, which the caller
// reports as 0 health.
const ParagonInstance* ParagonOf(const EventParamsInfo& info, const char* name) {
    const auto* value = info.Get(name);
    if (!value) return nullptr;
    if (const auto* shared = value->As<std::shared_ptr<ParagonInstance>>()) return shared->get();
    return nullptr;
}
BattlePlace Place() {
    const auto* game = AnalyticsSeams::game().get();
    return game ? game->CurrentBattlePlace() : BattlePlace{};
}
std::string TypeName(CombatType type) { return type == CombatType::PVP ? "PVP" : "PVE"; }
// Any combat type other than PVP is reported as PVE, so the possible texts are "PVP", "PVE",
// "PVP_challenge" and "PVE_challenge".
std::string BattleType(const CombatInfo& combat, const BattlePlace& place) {
    return TypeName(combat.combatType) + (place.isChallenge ? "_challenge" : "");
}
// A replay of mission "m12" gives "m12_REPLAY". Without a mission the text is empty, even for a
// replay.
std::string MissionText(const BattlePlace& place) {
    if (!place.missionID) return "";
    return *place.missionID + (place.isReplay ? "_REPLAY" : "");
}
int LifetimeStat(const char* name) {
    auto stats = Pemble::Core::VuStatManager::instance();
    return stats ? static_cast<int>(stats->GetStat("lifetime", name, 0)) : 0;
}
} // namespace

void AnalyticsManager::OnCombatStarted(const EventParamsInfo& info) {
    const auto* combat = CombatOf(info);
    if (!combat) return;
    const auto place = Place();
    Params p = Params::object();
    p["battle_type"] = BattleType(*combat, place);
    const auto* player = ParagonOf(info, "playerParagon");
    const auto* opponent = ParagonOf(info, "opponentParagon");
    p["player_hp"] = player ? player->health() : 0;
    p["opponent_hp"] = opponent ? opponent->health() : 0;
    p["map_id"] = place.mapID;
    p["story_id"] = place.storyID;
    p["campaign_id"] = place.campaignID;
    p["mission_id"] = MissionText(place);
    p["event_active"] = place.isEventActive;
    // All fifteen slots are written for every battle, so the event has the same keys whatever the
    // deck size. Slot n reads index n - 1, and cards past the fifteenth are not reported.
    for (int n = 1; n <= 15; ++n) {
        std::string card;
        if (combat->playerDeck && static_cast<int>(combat->playerDeck->cards.size()) >= n) {
            const auto& instance = combat->playerDeck->cards[static_cast<std::size_t>(n - 1)];
            // A card "abc" at upgrade level 3 becomes "abc_3". An empty entry keeps its slot as an
            // empty text, so the cards after it do not shift.
            if (instance && instance->data()) card = instance->data()->id + "_" + std::to_string(instance->upgradeLevel);
        }
        p["card" + std::to_string(n) + "_ID"] = card;
    }
    Send("battleStarted", std::move(p));
}

void AnalyticsManager::OnCombatFinished(const EventParamsInfo& info) {
    const auto* combat = CombatOf(info);
    if (!combat) return;
    const auto place = Place();
    int winStreak = 0, lossStreak = 0;
    std::string reason = "Unknown";
    if (combat->combatType == CombatType::PVP) {
        winStreak = LifetimeStat("WonStreakPVP");
        lossStreak = LifetimeStat("LostStreakPVP");
        AttributionEvent("af_pvpbattle_completed");
        reason = "PVP reward";
    } else {
        winStreak = LifetimeStat("WonStreakPVE");
        lossStreak = LifetimeStat("LostStreakPVE");
        AttributionEvent("af_pvebattle_completed");
        reason = "Mission reward";
    }
    // This replaces the text chosen by either branch above. It labels the economy events further
    // down, while the "reason" parameter of "battleEnded" comes from the event itself.
    if (place.isChallenge) reason = TypeName(combat->combatType) + " challenge reward";
    Params p = Params::object();
    p["battle_type"] = BattleType(*combat, place);
    const auto* why = info.Get("reason");
    p["reason"] = why && !why->IsNull() ? Params(why->ToString()) : Params();
    p["turns_to_end"] = info.GetParameter<int>("totalTurns", 0);
    p["battle_time_seconds"] = info.GetParameter<float>("totalDuration", 0.0f);
    p["map_id"] = place.mapID;
    p["story_id"] = place.storyID;
    p["campaign_id"] = place.campaignID;
    p["mission_id"] = MissionText(place);
    p["paragon_id"] = combat->playerParagonInstance && combat->playerParagonInstance->paragonData ? combat->playerParagonInstance->paragonData->id : "";
    p["battleSkipped"] = info.GetParameter<bool>("wasSkipped", false);
    p["win_streak"] = winStreak;
    p["loss_streak"] = lossStreak;
    p["event_active"] = place.isEventActive;
    Send("battleEnded", std::move(p));
    // Sent after "battleEnded". Ordinary and pity rewards are reported separately, the latter as
    // "PVP_failure" or "PVE_failure", and one battle can produce both.
    if (auto rewards = RewardsOf(info.Get("rewards"))) OnEconomyReward(reason, rewards);
    if (auto pity = RewardsOf(info.Get("pityRewards"))) OnEconomyReward(TypeName(combat->combatType) + "_failure", pity);
    // The action captures only the manager. It may run long after this handler returns, when the
    // borrowed combat pointer could no longer be used.
    EnqueueWhenNoUserDistractions([this] {
        Params properties = Params::object();
        // Read when the action runs: popups queued by the battle may have opened meanwhile.
        const auto* game = AnalyticsSeams::game().get();
        properties["other_rewards_displayed"] = game && game->DidPlayerHaveDistractionsAfterCombat();
        // The first "battleEnded" is the decision point, the second names the event whose
        // parameters are resent. The listed names must match keys written to p above, so rename
        // them together.
        RequestDeltaDNAEngagement("battleEnded", "battleEnded", properties, {"battle_type", "reason", "mission_id", "win_streak", "loss_streak"});
    });
}

void AnalyticsManager::RegisterBattleEvents() {
    VuEvents::RegisterEventListener("combatStarted", *this, [this](EventParamsInfo info) { OnCombatStarted(info); });
    VuEvents::RegisterEventListener("combatFinished", *this, [this](EventParamsInfo info) { OnCombatFinished(info); });
}

} // namespace Zeph
