/*
 * Turns a PvP opponent's record into a complete battle setup, and chooses by combat type which
 * code computes a battle's rewards. FromPVP checks its own copy of the record and stops there if
 * the check fails. Otherwise it fills the home side from the player's data and the away side from
 * the copy, and constructs the modifiers last.
 */
#include "battle/BattleSetup.h"

#include "campaign/CampaignData.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "pvp/PvpBattleEnd.h"

namespace Zeph {

using Hexling::Core::VuLogger;

std::optional<CampaignCombatInfo> BattleSetup::FromPVP(const Server::PVPOpponent& opponent, bool isChallenge) {
    // Another player's upload reaches this client as it was sent: nothing of it is used unchecked.
    Server::PVPOpponent record = opponent;
    if (!Server::CheckOpponentRecord(record)) {
        VuLogger::LogError("Combat", "[BattleSetup] The PvP record of " + record.playFabID + " is not a legal deck; no battle is set up");
        return std::nullopt;
    }
    const auto catalogue = CharacterManager::GetAsIs();
    CampaignCombatInfo info;
    info.combatType = CombatType::PVP;
    info.startingTeam = PlayerTeam::HomeTeam;
    info.isChallenge = isChallenge;
    info.combatLoadStartTime = Hexling::Core::DateTime::Now();
    info.playerDeck = std::make_shared<DeckInstance>();
    // Without a profile or a current deck, playerDeck still points to a newly made DeckInstance,
    // not null.
    if (const auto profile = PlayerInfo::Get()) {
        if (const auto* deck = profile->GetCurrentDeck()) *info.playerDeck = *deck;
    }
    info.playerParagonInstance = CampaignBattle::PlayerParagon();
    info.opponentDeck = std::make_shared<DeckInstance>(record.deck.Deserialize(PlayerTeam::AwayTeam));
    info.opponentAIType = AIType::Standard;
    info.opponentParagonInstance = std::make_shared<ParagonInstance>(
        PlayerTeam::AwayTeam, catalogue ? catalogue->GetParagonData(record.paragonID) : nullptr, record.paragonLevel, record.paragonSkinID);
    // The move comes last because the deck, paragon id, level and skin are read from record above.
    info.opponent = std::move(record);
    info.ConstructModifiers();
    return info;
}

std::vector<Hexling::Core::VuReward> BattleSetup::GetRewards(const CampaignCombatInfo& info) {
    if (info.combatType == CombatType::PVP) return PvpBattleEnd::GetRewards(info);
    return info.GetRewards();
}

}  // namespace Zeph
