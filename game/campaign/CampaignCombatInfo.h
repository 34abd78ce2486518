#pragma once
// The setup of the current or next battle as the campaign manager keeps it: the combat
// engine's battle description, the campaign place of a campaign battle (all null for PvP and
// challenge battles), the PvP opponent of a PvP battle, the reward modifiers that were in
// force when the battle was set up, and the battle scene's bookkeeping (when the setup was
// built and the battle started, whether the battle scene is running it). Whoever prepares a
// battle writes it whole and finishes with ConstructModifiers; the battle reads it. A value
// record: copies share the decks and paragons but each holds its own modifiers.
#include <memory>
#include <optional>
#include <vector>

#include "cards/PVPOpponent.h"
#include "combat/CombatInfo.h"
#include "core/base/DateTime.h"
#include "persistence/economy/VuReward.h"
#include "profile/PVPOpponent.h"
#include "rules/modifiers/VuModifierGroup.h"

namespace Zeph {

struct MapData;
struct StoryData;
struct CampaignData;
struct MissionData;

struct CampaignCombatInfo : CombatInfo {
    // The target under which the reward modifiers are kept and asked for.
    static constexpr const char* MODIFIER_TARGET_ANY = "global";
    // The modifier kind of a currency's battle rewards: the prefix and the currency's member name.
    static constexpr const char* REWARD_MODIFIER_PREFIX = "CombatRewardCurrency_";

    const MapData* map = nullptr;
    const StoryData* story = nullptr;
    const CampaignData* campaign = nullptr;
    const MissionData* mission = nullptr;
    bool isReplay = false;   // the mission was already complete when the battle was set up
    std::optional<Server::PVPOpponent> opponent;   // the PvP opponent; none for a campaign battle
    bool isChallenge = false;                      // a PvP challenge rather than a ladder battle
    Pemble::Core::VuModifierGroup modifiers;       // the battle-reward bonuses captured at set-up
    bool hasEventModifiers = false;                // a timed bonus event was running at set-up
    bool isInCombat = false;                       // the battle scene runs this setup
    Hexling::Core::DateTime combatLoadStartTime;   // local time the setup was built
    Hexling::Core::DateTime combatActualStartTime; // local time the battle scene started it

    // Captures the battle-reward bonuses running now: one modifier per currency, of kind
    // "CombatRewardCurrency_{currency}" with target "global", whose strength is the bonus
    // manager's aggregate of that kind (identity without a bonus manager), and notes whether a
    // timed bonus event is running. Bonuses that start or end during the battle change nothing.
    void ConstructModifiers();
    // Scales, in place, the quantity of every "Currency" reward by the captured modifier of its
    // currency; other rewards keep theirs. Nothing changes when nothing was captured.
    void ModifyRewards(std::vector<Hexling::Core::VuReward>& rewards) const;
    // The rewards of a won campaign battle: a copy of the mission's rewards through
    // ModifyRewards, then, when every mission of the campaign is complete, the campaign's
    // rewards as they are. Empty without a mission and campaign. (A PvP battle's rewards are
    // PvpBattle::GetRewards.)
    std::vector<Hexling::Core::VuReward> GetRewards() const;
};

}  // namespace Zeph
