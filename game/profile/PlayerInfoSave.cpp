// The profile's current save format: every key written by SaveActiveVersion, in order, and the
// wallet rule shared by the loads.
#include <vector>

#include "cards/CardInstance.h"
#include "cards/EnumText.h"
#include "core/base/VuLogger.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

// The saved list follows the iteration order of `decks`, with one record per entry. The map key is
// dropped here, so a deck's record holds just what deck.Serialize() puts into it.
std::vector<SerializedDeckInfo> PlayerInfo::CreateDeckInfos() const {
    std::vector<SerializedDeckInfo> infos;
    infos.reserve(decks.size());
    for (const auto& [id, deck] : decks) infos.push_back(deck.Serialize());
    return infos;
}

// Hands the profile to the context key by key, then starts the work that follows a save. It cannot
// be const, because it may fill in `playerRankingRecord` on the way. SecureWallet must already
// point to a wallet, since it is dereferenced without a test. The key strings are the stored
// format and often differ from the member names (`lastLevel` goes under "lastPlayerLevel"). A
// member can be renamed freely, but a changed key no longer matches the saves already written.
void PlayerInfo::SaveActiveVersion(VuSavingContext& context) {
    // Works on a copy: the fresher name goes into the save while `lastKnownPlayerName` itself
    // stays as it was.
    auto displayName = lastKnownPlayerName;
    // The stored name is kept when no session adapter is installed, the player is logged out, or
    // the session's name is absent or empty. With "Fox" stored, a session name of "" saves "Fox",
    // and a session name of "Owl" saves "Owl".
    if (const auto* session = ProfileSeams::backendSession().get(); session && session->IsLoggedIn()) {
        if (auto name = session->DisplayName(); name && !name->empty()) displayName = name;
    }
    // The live randomizers are reduced to their state() under the same names. This map is what
    // goes out under "uniformRandomizers" near the end.
    std::map<std::string, UniformRandomizerState> randomizers;
    for (const auto& [name, randomizer] : m_uniformRandomizers) randomizers.emplace(name, randomizer.state());

    // GetWallet looks up this same string for formats 41 and up, so the two places must change
    // together.
    context.SaveObject("wallet-v2", *SecureWallet);
    context.SaveObject("cardInventory", CardInstance::SerializeMultipleCards(cardInventory));
    context.SaveObject("decks", CreateDeckInfos());
    context.SaveObject("hasGivenInitialItems", hasGivenInitialItems);
    context.SaveString("currentlyEquippedDeckID", currentDeckInUse);
    context.SaveString("currentlyDefendingDeckID", currentDefendDeckInUse);
    context.SaveString("lastKnownPlayerName", displayName);
    context.SaveObject("storyInstances", storiesCompleted);
    context.SaveObject("mapInstances", mapsCompleted);
    context.SaveObject("campaignInstances", completedCampaigns);
    context.SaveObject("missionInstances", missionsCompleted);
    context.SaveObject("ownedParagons", paragonsOwned);
    context.SaveObject("hasMadePurchase", hasMadePurchase);
    context.SaveObject("cardsUsedInDeck", cardsUsedInDeck);
    context.SaveObject("finiteGachaponEntriesPulled", finiteGachaponEntriesPulled);
    context.SaveObject("hasSeenBetaWarning", hasSeenBetaWarning);
    context.SaveObject("lastPlayerLevel", lastLevel);
    context.SaveObject("lastPlayerExp", lastExp);
    context.SaveObject("playerLevel", m_playerLevel);
    context.SaveObject("pvpWins", pvpWins);
    context.SaveObject("highestPvpRankAchieved", highestPvpRankAchieved);
    context.SaveObject("inventoryItems", itemInventory);
    context.SaveObject("adsWatched", adsWatchedToday);
    context.SaveObject("pvpAdsWatched", pvpAdsWatchedToday);
    context.SaveObject("acknowledgedSubquestIDs", acknowledgedSubQuestIDs);
    context.SaveObject("paragonProficiencyExperience", paragonProficiencyExperience);
    context.SaveObject("firstLaunchTime", firstLaunchTime);
    context.SaveString("lastRateUsPromptVersion", lastRateUsPromptVersion);
    context.SaveObject("paragonShards", paragonShards);
    context.SaveString("lastPlayedMissionID", lastMissionPlayed);
    context.SaveObject("recentlyPulledCardHistory", recentlyPulledCardIDs);
    context.SaveObject("hasSeenUpgradeReminder", hasSeenUpgradeReminder);
    context.SaveInt("combatTimeScaleIndex", combatTimeScaleIndex);
    context.SaveObject("isLoyalUser", isLoyalUser);
    context.SaveObject("hasCheckedLoyaltyBySessions", hasCheckedForLoyaltyBySessions);
    context.SaveInt("adsWatchedToDate", adsWatchedToDate);
    context.SaveInt("energyAdsWatchedToday", energyAdsWatchedToday);
    // The next line dereferences the record, so an absent one first becomes an empty JSON object.
    // The assignment stays on the profile: after one save the record counts as present, though
    // empty.
    if (!playerRankingRecord) playerRankingRecord = nlohmann::json::object();
    context.SaveObject("pvpPlayerRanking", *playerRankingRecord);
    context.SaveObject("chosenAvatar", chosenAvatar);
    context.SaveObject("hasSeenNotificationReminder", hasSeenNotificationReminder);
    context.SaveInt("lastViewedQuestTab", lastViewedQuestTab);
    context.SaveObject("pvpPlayerHistory", pvpPlayerHistory);
    context.SaveObject("normalGachaponPulls", normalGachaponPulls);
    context.SaveFloat("incrementPvpShardChance", incrementPvpShardChance);
    context.SaveDateTime("lastTimeAdsRefilled", lastTimeReceivedAd);
    context.SaveObject("paragonEquippedSkins", paragonsEquippedSkins);
    context.SaveObject("paragonOwnedSkins", paragonsOwnedSkins);
    context.SaveObject("hasCompletedCoreTutorial", hasCompletedCoreTutorial);
    context.SaveDateTime("lastKnownPVPSeasonEndDate", lastKnownPVPSeasonEndDate);
    // The version is stored as text, so a load has to parse it back from the AsString() form.
    context.SaveString("lastKnownMinimumVersion", lastKnownPVPMinimumVersion.AsString());
    context.SaveObject("isCombatHintsEnabled", isCombatHintsEnabled);
    context.SaveObject("hasAdjustedCombatHints", hasAdjustedCombatHints);
    context.SaveObject("paragonsObtainedThroughIAP", paragonsObtainedFromIAP);
    context.SaveObject("hasPlayedPVP", hasPlayedVersus);
    context.SaveObject("shopItemsSetsFirstTimeSeen", shopItemSetFirstTimeSeen);
    context.SaveObject("amountOfDeckSlots", amountOfDeckSlots);
    context.SaveObject("amountOfPurchasedDeckSlots", purchasedDeckSlots);
    context.SaveObject("hasSeenCalendar", hasSeenCalendar);
    context.SaveObject("hasSeenNewFuseableFragments", hasSeenNewFuseableFragments);
    context.SaveObject("cardsEverOwned", cardsEverOwned);
    context.SaveObject("pendingReasonsForRewards", pendingListOfReasonsForRewards);
    context.SaveObject("skillTipsScene", skillTipsSeen);
    context.SaveObject("consumedGetSocialReferralIDs", getSocialReferralIDsConsumed);
    context.SaveObject("hasOpenReferralPopup", hasOpenedReferralPopupFirstTime);
    context.SaveString("bypassMenuMissionID", bypassMenuForMission);
    context.SaveObject("catabaseCatsSeen", catabaseCatsSeen);
    context.SaveObject("mapPopupsSeen", mapsSeenWithPopup);
    std::map<std::string, SimplifiedCardInfo> maxedOut;   // keyed by the rarity's member name
    // Using the name instead of the enum's number keeps old saves readable when rarities are
    // reordered or inserted. Renaming a rarity, however, changes its key in the save.
    for (const auto& [rarity, card] : lastMaxedOutCardsByRarity) maxedOut.emplace(EnumName(rarity), card);
    context.SaveObject("lastMaxedOutCardsByRarity", maxedOut);
    context.SaveObject("rotatingCardLists", rotatingCardLists);
    context.SaveObject("hasReceivedInstallIncentive", hasReceivedInstallIncentive);
    context.SaveObject("uniformRandomizers", randomizers);
    context.SaveObject("unlockedTutorialContent", unlockedTutorialContent);

    // The follow-up work starts once the last key has been handed over, so new keys belong above
    // this line.
    BeginPvpUploads();
    if (auto* followUps = ProfileSeams::saveFollowUps().get()) followUps->RescheduleLocalNotifications();
}

// Picks the wallet key by the save's format and does not return null: whatever cannot be loaded
// ends in a new default Wallet. Format 40 with "wallet" present gives that wallet. Format 41
// holding just "wallet" gives a new one, because the older key is not consulted from 41 on.
std::shared_ptr<PlayerInfo::Wallet> PlayerInfo::GetWallet(const VuLoadingContext& context) {
    const auto format = context.saveFormatVersion();
    if (format < 41) {
        if (context.DoesKeyExist("wallet")) {
            // The older form keyed its currencies by their identifiers; the member names read alike.
            auto older = context.LoadObject<std::shared_ptr<Wallet>>("wallet", nullptr);
            // A key that exists can still load as null, so the result is tested as well, and a
            // null falls through to the new wallet.
            if (older) return older;
        }
    } else if (auto wallet = context.LoadObject<std::shared_ptr<Wallet>>("wallet-v2", nullptr)) {
        return wallet;
    }
    // Reached by a save without a usable wallet in either format, such as a profile that has not
    // stored one yet. Callers can dereference the result without a test.
    return std::make_shared<Wallet>();
}

}  // namespace Zeph
