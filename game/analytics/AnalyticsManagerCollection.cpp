// AnalyticsManager, collection events: card upgrades, fusion, retiring and
// team skills, with their statistics.

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSeams.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/SimplifiedCardInfo.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;

namespace {
// Borrows the card from the event's parameters, and only when it was passed as a shared pointer.
// Callers test for null and for missing card data before reading anything.
const CardInstance* CardOf(const EventParamsInfo& info, const char* name) {
    const auto* value = info.Get(name);
    if (!value) return nullptr;
    if (const auto* shared = value->As<std::shared_ptr<CardInstance>>()) return shared->get();
    return nullptr;
}
// The health table has one entry per level, counted from 0: with five entries the card is maxed at
// level 4. The test is for equality, so a level beyond the table does not count.
bool IsMaxed(const CardData& data, int upgradeLevel) { return static_cast<int>(data.health.size()) == upgradeLevel + 1; }
} // namespace

// Rank fields carry fusion levels and level fields carry upgrade levels. It only sends the event;
// each caller raises its own statistics.
void AnalyticsManager::OnCardBatchUpgraded(const CardData& data, int originalUpgrade, int newUpgrade, int originalFuse, int newFuse, int cost) {
    Params p = Params::object();
    p["card_id"] = data.id;
    p["current_card_rank"] = originalFuse;
    p["new_card_rank"] = newFuse;
    p["current_card_level"] = originalUpgrade;
    p["new_card_level"] = newUpgrade;
    p["upgrade_cost"] = cost;
    p["card_rarity"] = EnumName(data.rarity);
    Send("cardBatchUpgraded", std::move(p));
}

void AnalyticsManager::RegisterCollectionEvents() {
    // The batch method is static, so the listeners can copy this plain function pointer instead of
    // capturing the manager.
    const auto batch = &AnalyticsManager::OnCardBatchUpgraded;
    VuEvents::RegisterEventListener("cardUpgraded", *this, [batch](EventParamsInfo info) {
        const auto* card = CardOf(info, "cardInstance");
        if (!card || !card->data()) return;
        const auto& data = *card->data();
        // The instance already stands at its new level when the event arrives, so the old level
        // has to come from the parameters.
        const int o = info.GetParameter<int>("originalUpgradeLevel", 0), n = card->upgradeLevel;
        const int cost = info.GetParameter<int>("upgradeCost", 0);
        // Going from 2 to 3 sends "cardUpgraded"; going from 2 to 5 sends one batch event, with
        // the same rank before and after.
        if (n > o + 1) {
            batch(data, o, n, data.fusionLevel, data.fusionLevel, cost);
        } else {
            Params p = Params::object();
            p["card_id"] = data.id;
            p["current_card_rank"] = data.fusionLevel;
            p["new_card_level"] = n;
            p["upgrade_cost"] = cost;
            p["card_rarity"] = EnumName(data.rarity);
            Send("cardUpgraded", std::move(p));
        }
        // Counts levels rather than events: 2 to 5 raises it by 3.
        RaiseStat("UpgradedCards", n - o);
        if (IsMaxed(data, n)) RaiseStat("CardsMaxed", 1);
    });
    VuEvents::RegisterEventListener("cardsFused", *this, [](EventParamsInfo info) {
        const auto* card = CardOf(info, "cardInstance");
        if (!card || !card->data()) return;
        const auto& data = *card->data();
        Params p = Params::object();
        p["card_id"] = data.id;
        p["new_card_rank"] = data.fusionLevel;
        p["card_rarity"] = EnumName(data.rarity);
        Send("cardsFused", std::move(p));
        RaiseStat("FusedCards", 1);
        // This event stands for one fusion and the card data is already that of the result, so an
        // exact match on the new rank is enough to count it.
        if (data.fusionLevel == 2) RaiseStat("DualFusedCards", 1);
        else if (data.fusionLevel == 3) RaiseStat("QuadFusedCards", 1);
    });
    VuEvents::RegisterEventListener("cardDetailsCardFused", *this, [batch](EventParamsInfo info) {
        const auto* before = CardOf(info, "originalCard");
        const auto* after = CardOf(info, "newCard");
        if (!before || !after || !before->data() || !after->data()) return;
        const auto& o = *before->data();
        const auto& n = *after->data();
        batch(n, before->upgradeLevel, after->upgradeLevel, o.fusionLevel, n.fusionLevel,
              static_cast<int>(info.GetParameter<double>("upgradeCost", 0.0)));
        const int d = n.fusionLevel - o.fusionLevel;
        // Counts the levels left at the old rank, the full ranks passed on the way and the levels
        // at the new one. With a maximum of 4, going from level 2 to level 1 one rank higher gives
        // 4 * 1 + 1 - 2 = 3. Every rank passed is taken to have the old rank's maximum.
        const int u = o.maxUpgradeLevel() * d + after->upgradeLevel - before->upgradeLevel;
        Hexling::Core::VuLogger::Debug("Upgrades performed: " + std::to_string(u));
        RaiseStat("UpgradedCards", u);
        RaiseStat("FusedCards", d);
        // A single fusion here can jump several ranks, so these lines test whether a threshold was
        // crossed. From rank 1 to 3 both statistics rise; from 2 to 3 only the second does.
        if (o.fusionLevel <= 1 && n.fusionLevel > 1) RaiseStat("DualFusedCards", 1);
        if (o.fusionLevel <= 2 && n.fusionLevel > 2) RaiseStat("QuadFusedCards", 1);
        // Adds the ranks skipped in between, the old card if it was not maxed before, and the new
        // card if it is maxed now. Two ranks up from an unmaxed card to an unmaxed one gives 1 + 1
        // + 0 = 2.
        const int maxed = (d < 2 ? 0 : d - 1) + (IsMaxed(o, before->upgradeLevel) ? 0 : 1) + (IsMaxed(n, after->upgradeLevel) ? 1 : 0);
        if (maxed >= 1) RaiseStat("CardsMaxed", maxed);
    });
    VuEvents::RegisterEventListener("disenchantedCards", *this, [](EventParamsInfo info) {
        const int count = info.GetParameter<int>("numberOfCards", 0);
        Params p = Params::object();
        p["value"] = info.GetParameter<int>("currencyEarned", 0);
        p["number_of_cards"] = count;
        Send("cardDisenchanted", std::move(p));
        RaiseStat("DisenchantedCard", count);
        const auto* value = info.Get("cards");
        const auto* cards = value ? value->As<std::vector<SimplifiedCardInfo>>() : nullptr;
        // The card list and the catalogue serve only the rarity statistics. Without either, the
        // event and the total count above have still gone out.
        auto catalogue = CharacterManager::Get();
        if (!cards || !catalogue) return;
        static const Rarity kCounted[] = {Rarity::uncommon, Rarity::rare, Rarity::epic, Rarity::legendary};
        for (const auto& reference : *cards) {
            const auto data = catalogue->GetCardData(reference.id);
            if (!data) continue;
            // The statistics are cumulative and compare the numeric values of the enum, so they
            // depend on its order. With values rising by rarity, an epic card raises the uncommon,
            // rare and epic counters but not the legendary one.
            for (auto rarity : kCounted)
                if (static_cast<int>(rarity) <= static_cast<int>(data->rarity)) RaiseStat("DisenchantedRarityOrBetter_" + EnumName(rarity), 1);
        }
    });
    VuEvents::RegisterEventListener("teamSkillUsed", *this, [](EventParamsInfo info) {
        const auto* side = info.Get("playerTeam");
        // Only the home side's team skills are counted; an event that does not name a side is
        // dropped.
        if (!side || side->ToString() != "HomeTeam") return;
        const auto team = info.Get("cardTeam") ? info.Get("cardTeam")->ToString() : std::string("None");
        const int adapt = info.GetParameter<int>("adaptLevel", 0), proficiency = info.GetParameter<int>("paragonProficiency", 0);
        Params p = Params::object();
        p["team"] = team;
        p["skill_level"] = info.GetParameter<int>("teamSkillLevel", 0);
        p["paragon_proficiency"] = proficiency;
        p["attack_team_size"] = info.GetParameter<int>("teamSize", 0);
        p["num_adapt_cards"] = adapt;
        Send("teamSkillPlayed", std::move(p));
        const auto* game = AnalyticsSeams::game().get();
        // Without a game service the mode falls back to PVE.
        const std::string mode = game && game->IsCurrentBattlePvp() ? "PVP" : "PVE";
        const std::string paragon = info.GetParameter("paragonID", "");
        RaiseStat("TeamAttacksPlayed", 1);
        // The paragon, team and mode become part of the statistic's name, so a change to these
        // texts starts a new counter instead of continuing the old one.
        RaiseStat("TeamAttacksPlayedWithParagon_" + paragon, 1);
        RaiseStat("TeamAttacksPlayedWithTeam_" + team, 1);
        RaiseStat("TeamAttacksPlayedIn" + mode, 1);
        if (adapt > 0) RaiseStat("TeamAttacksPlayedWithAdapt", 1);
        if (info.GetParameter<bool>("isNewTeam", false)) RaiseStat("UniqueTeamAttacksPlayed", 1);
        // The boosted counters rise in addition to the plain ones above, so a boosted attack
        // appears in both groups.
        if (proficiency > 0) {
            RaiseStat("ParagonBoostedTeamAttack", 1);
            RaiseStat("ParagonBoostedTeamAttackWithParagon_" + paragon, 1);
            RaiseStat("ParagonBoostedTeamAttackWithTeam_" + team, 1);
            RaiseStat("ParagonBoostedTeamAttackIn" + mode, 1);
        }
    });
}

} // namespace Zeph
