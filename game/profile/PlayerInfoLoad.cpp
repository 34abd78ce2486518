// The load of the current save format (also format 70), the rebuild of cards and decks, the
// removal of decks no screen can show, and the first run of a new player.
//   1. safe readers   2. load   3. first run   4. card and deck reconstruction
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/IntroContent.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;
using Pemble::Core::VuStaticVariables;

namespace {

// ---- 1. safe readers -----------------------------------------------------------------------

template <class T>
void ReadObject(const VuLoadingContext& context, const char* key, T& field, T fallback) {
    // The field is assigned on every call, so no value from an earlier pass shows through.
    field = context.LoadObject<T>(key, std::move(fallback));
}

// Integers and times whose text is no number fall back to their default, logged, so one bad
// value does not throw the whole save away.
int ReadInt(const VuLoadingContext& context, const char* key, int fallback) {
    try {
        // The conversion of the stored text can throw; catching it here confines the damage to one
        // field. A combatTimeScaleIndex of "abc" loads as 0 while the rest of the save is still
        // read.
        return context.LoadInt(key, fallback);
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat("Serialization", "[PlayerInfo] The saved value of \"{0}\" is not a number; using {1}", std::string(key), fallback);
        return fallback;
    }
}

Hexling::Core::DateTime ReadTime(const VuLoadingContext& context, const char* key, const Hexling::Core::DateTime& fallback) {
    try {
        return context.LoadDateTime(key, fallback);
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat("Serialization", "[PlayerInfo] The saved time of \"{0}\" is not a number; using its default", std::string(key));
        return fallback;
    }
}

// A text key; a stored none reads back as none, not as the empty text.
std::optional<std::string> ReadText(const VuLoadingContext& context, const char* key) {
    const auto& database = context.database();
    if (database) {
        if (const auto* value = database->Find(key); value && value->is_null()) return std::nullopt;
    }
    return context.LoadString(key);
}

// Used for saved ids where an empty text names nothing, so callers need only one test for a
// missing value.
std::optional<std::string> NonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // signed char holds for bytes above 127. Conversion goes byte by byte, so it suits plain Latin
    // names.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Gives null when no tuning exists, so callers must test it. The pointer is borrowed and must not
// be deleted.
VuStaticVariables* Tuning() { return VuStaticVariables::exists() ? VuStaticVariables::instance().get() : nullptr; }

}  // namespace

// Every load pass starts from a new profile state: a failed pass leaves nothing behind for the
// clearing pass that follows it.
void PlayerInfo::ResetForLoadPass() {
    // Cards and decks are appended during a load, so leftovers would double the inventory and make
    // every deck of a second pass look like a duplicate.
    cardInventory.clear();
    decks.clear();
    currentDeckInUse.reset();
    currentDefendDeckInUse.reset();
    itemInventory.clear();
    // Randomizers are restored with emplace, which keeps an existing entry; without this clear the
    // old state would win over the saved one.
    m_uniformRandomizers.clear();
    cardsEverOwned.clear();
    paragonsOwned.clear();
    paragonShards.clear();
    chosenAvatar = Hexling::Core::HashedString(std::string());
}

// ---- 2. load -------------------------------------------------------------------------------

void PlayerInfo::LoadActiveVersion(VuLoadingContext& context) {
    // Content locks are read first because later steps of this method add to them and then decide
    // by them which checks to run.
    ReadObject(context, "unlockedTutorialContent", unlockedTutorialContent, {});
    ReadObject(context, "hasCompletedCoreTutorial", hasCompletedCoreTutorial, false);
    // The call itself adds any locks still lacking and returns how many it added; the log is
    // written only when there were some.
    if (const int given = GiveIntroEndContent(unlockedTutorialContent); given > 0)
        VuLogger::Log("Serialization", "[PlayerInfo] The intro was finished before " + std::to_string(given) +
                                           " of its content locks were added to it; they are unlocked now");
    ReadObject(context, "skillTipsScene", skillTipsSeen, {});
    bypassMenuForMission = ReadText(context, "bypassMenuMissionID");

    // The wallet must be in place before the first run, whose currency rewards go straight into it
    // when no reward manager exists.
    SecureWallet = GetWallet(context);
    // Events are switched on only after the wallet has been built from the save.
    SecureWallet->dispatchesEvents = true;

    ReadObject(context, "ownedParagons", paragonsOwned, {});
    ReadObject(context, "inventoryItems", itemInventory, {});
    ReadObject(context, "paragonProficiencyExperience", paragonProficiencyExperience, {});
    ReadObject(context, "paragonEquippedSkins", paragonsEquippedSkins, {});
    ReadObject(context, "paragonOwnedSkins", paragonsOwnedSkins, {});
    ReadObject(context, "cardsEverOwned", cardsEverOwned, {});
    ReadObject(context, "catabaseCatsSeen", catabaseCatsSeen, {});
    ReadObject(context, "mapPopupsSeen", mapsSeenWithPopup, {});
    // The loop below only adds or replaces entries, so the old ones must go first.
    lastMaxedOutCardsByRarity.clear();
    for (const auto& [name, card] : context.LoadObject<std::map<std::string, SimplifiedCardInfo>>("lastMaxedOutCardsByRarity", {})) {
        // A rarity name that does not parse drops that one entry instead of failing the load.
        if (const auto rarity = ParseEnum<Rarity>(name)) lastMaxedOutCardsByRarity[*rarity] = card;
    }

    const auto deckInfos = context.LoadObject<std::optional<std::vector<SerializedDeckInfo>>>("decks", std::nullopt);
    const auto cardInfos = context.LoadObject<std::optional<std::vector<SerializedCardsInfo>>>("cardInventory", std::nullopt);
    // Decks and inventory are both filled before any deck is rebuilt, because a rebuild draws on
    // the complete inventory.
    ConstructDecks(deckInfos, PlayerTeam::HomeTeam);
    ConstructCards(cardInfos, cardInventory, PlayerTeam::HomeTeam);
    for (auto& [id, deck] : decks) deck.RebuildDeckFromInventory();

    // An empty id names no deck: a deck without a name cannot be shown or equipped.
    const auto equipped = NonEmpty(context.LoadString("currentlyEquippedDeckID", std::string()));
    // Valid only after the decks are built: an id that no deck carries becomes none, and the end
    // of this method then looks for a replacement.
    currentDeckInUse = equipped && FindDeck(*equipped) ? equipped : std::nullopt;
    const auto defending = NonEmpty(context.LoadString("currentlyDefendingDeckID", std::string()));
    currentDefendDeckInUse = defending && FindDeck(*defending) ? defending : std::nullopt;
    // A player without a valid defending deck defends with the equipped one. The reverse does not
    // hold: a defending deck is not equipped in its place.
    if (!currentDefendDeckInUse && currentDeckInUse) currentDefendDeckInUse = currentDeckInUse;

    ReadObject(context, "isCombatHintsEnabled", isCombatHintsEnabled, true);
    ReadObject(context, "hasAdjustedCombatHints", hasAdjustedCombatHints, false);
    // Not checked against the list of speeds here; preferredCombatTimeScale wraps it when it is
    // used.
    combatTimeScaleIndex = ReadInt(context, "combatTimeScaleIndex", 0);
    ReadObject(context, "hasSeenNotificationReminder", hasSeenNotificationReminder, false);
    ReadObject(context, "cardsUsedInDeck", cardsUsedInDeck, {});
    ReadObject(context, "isLoyalUser", isLoyalUser, false);
    ReadObject(context, "hasCheckedLoyaltyBySessions", hasCheckedForLoyaltyBySessions, false);
    adsWatchedToDate = ReadInt(context, "adsWatchedToDate", 0);
    energyAdsWatchedToday = ReadInt(context, "energyAdsWatchedToday", 0);
    ReadObject(context, "consumedGetSocialReferralIDs", getSocialReferralIDsConsumed, {});
    ReadObject(context, "hasReceivedInstallIncentive", hasReceivedInstallIncentive, false);
    ReadObject(context, "hasMadePurchase", hasMadePurchase, false);
    ReadObject(context, "finiteGachaponEntriesPulled", finiteGachaponEntriesPulled, {});
    ReadObject(context, "recentlyPulledCardHistory", recentlyPulledCardIDs, {});
    ReadObject(context, "normalGachaponPulls", normalGachaponPulls, {});
    ReadObject(context, "paragonsObtainedThroughIAP", paragonsObtainedFromIAP, {});
    ReadObject(context, "shopItemsSetsFirstTimeSeen", shopItemSetFirstTimeSeen, {});
    ReadObject(context, "rotatingCardLists", rotatingCardLists, {});
    ReadObject(context, "storyInstances", storiesCompleted, {});
    ReadObject(context, "mapInstances", mapsCompleted, {});
    ReadObject(context, "campaignInstances", completedCampaigns, {});
    ReadObject(context, "missionInstances", missionsCompleted, {});

    // Cleared first because the setter runs only for a mission the campaign still has; one that is
    // gone leaves none.
    lastMissionPlayed.reset();
    if (const auto mission = NonEmpty(ReadText(context, "lastPlayedMissionID"))) {
        const auto* campaign = ProfileSeams::campaign().get();
        // Going through the setter also works out map, story and campaign from the present
        // campaign data.
        if (campaign && campaign->MissionExists(*mission)) SetLastMissionPlayed(mission);
    }

    const auto states = context.LoadObject<std::map<std::string, UniformRandomizerState>>("uniformRandomizers", {});
    // Prime and last number are restored together, so each named sequence continues where it
    // stopped instead of starting over.
    for (const auto& [name, state] : states) m_uniformRandomizers.emplace(name, UniformRandomizer(state.prime, state.lastNumber));

    lastKnownPVPSeasonEndDate = ReadTime(context, "lastKnownPVPSeasonEndDate", Hexling::Core::DateTime());
    lastKnownPVPMinimumVersion = Hexling::Core::Version(context.LoadString("lastKnownMinimumVersion", std::string()).value_or(""));
    lastKnownPlayerName = ReadText(context, "lastKnownPlayerName");
    ReadObject(context, "hasSeenBetaWarning", hasSeenBetaWarning, false);
    m_playerLevel = ReadInt(context, "playerLevel", 1);
    playerRankingRecord = context.LoadObject<std::optional<nlohmann::json>>("pvpPlayerRanking", std::nullopt);
    // A stored JSON null is turned into none, so users of the record have only one kind of absence
    // to test.
    if (playerRankingRecord && playerRankingRecord->is_null()) playerRankingRecord.reset();
    pvpWins = ReadInt(context, "pvpWins", 0);
    ReadObject(context, "pvpPlayerHistory", pvpPlayerHistory, {});
    highestPvpRankAchieved = ReadInt(context, "highestPvpRankAchieved", 0);
    ReadObject(context, "chosenAvatar", chosenAvatar, Hexling::Core::HashedString(std::string()));
    adsWatchedToday = ReadInt(context, "adsWatched", 0);
    pvpAdsWatchedToday = ReadInt(context, "pvpAdsWatched", 0);
    ReadObject(context, "acknowledgedSubquestIDs", acknowledgedSubQuestIDs, {});
    // A save without a first launch time takes the present moment.
    ReadObject(context, "firstLaunchTime", firstLaunchTime, Hexling::Core::DateTime::Now());
    lastRateUsPromptVersion = ReadText(context, "lastRateUsPromptVersion");
    ReadObject(context, "paragonShards", paragonShards, {});
    ReadObject(context, "hasSeenUpgradeReminder", hasSeenUpgradeReminder, false);
    lastViewedQuestTab = ReadInt(context, "lastViewedQuestTab", 1);
    ReadObject(context, "incrementPvpShardChance", incrementPvpShardChance, 0.0f);
    lastTimeReceivedAd = ReadTime(context, "lastTimeAdsRefilled", Hexling::Core::DateTime());
    ReadObject(context, "hasPlayedPVP", hasPlayedVersus, false);
    ReadObject(context, "pendingReasonsForRewards", pendingListOfReasonsForRewards, {});

    // Experience and level are noted as loaded, before CheckForLevelUp runs further down, so they
    // are the baseline for what changes afterwards.
    lastExp = Experience();
    lastLevel = m_playerLevel;

    ReadObject(context, "hasOpenReferralPopup", hasOpenedReferralPopupFirstTime, false);
    const auto* tuning = Tuning();
    // Tuning supplies only the default number of slots, 0 without tuning; a number in the save
    // takes precedence.
    const int freeSlots = tuning ? tuning->GetInt("freeDeckSlots") : 0;
    ReadObject(context, "amountOfDeckSlots", amountOfDeckSlots, freeSlots);
    ReadObject(context, "amountOfPurchasedDeckSlots", purchasedDeckSlots, 0);
    ReadObject(context, "hasSeenCalendar", hasSeenCalendar, false);
    ReadObject(context, "hasSeenNewFuseableFragments", hasSeenNewFuseableFragments, false);

    // Zero ticks means no refill time was stored or readable. This has to follow the reads above,
    // which would otherwise overwrite the reset counters.
    if (lastTimeReceivedAd.Ticks() == 0) {
        energyAdsWatchedToday = 0;
        adsWatchedToday = 0;
        pvpAdsWatchedToday = 0;
        const auto now = Hexling::Core::DateTime::Now();
        const auto today = Hexling::Core::DateTime::Today();
        // Integer division finds the start of the current six-hour block: at 14:35, 14 / 6 = 2 and
        // 2 * 6 = 12, so the time becomes today at 12:00. Blocks start at 0, 6, 12 and 18.
        const auto block = (now.Hour() / 6) * 6;
        lastTimeReceivedAd = today + Hexling::Core::TimeSpan::FromHours(block);
    }

    // Runs before the content checks below, so they already see what the command unlocks.
    if (const auto statement = Hexling::Core::LiveOps::LiveOpsStatement::last) {
        const auto& commands = statement->dashboardCommands;
        if (std::find(commands.begin(), commands.end(), "Command:ForceCompleteSequences") != commands.end()) {
            // The list is saved with the profile, so the entry is added only if absent; otherwise
            // each load under the command would add another.
            if (std::find(unlockedTutorialContent.begin(), unlockedTutorialContent.end(), "*") == unlockedTutorialContent.end())
                unlockedTutorialContent.push_back("*");
            // The pending start-up mission is dropped too, so the player is not sent into a battle
            // that belonged to the cleared sequences.
            bypassMenuForMission.reset();
            VuLogger::Log("[PlayerInfo] The LiveOps statement contains the command to forcefully clear the player's sequences and unlock all of the tutorial content");
        }
    }

    if (currentDeckInUse) {
        // Only an equipped deck without a paragon is filled in: the save's "currentParagon" comes
        // first, then the starting paragon from tuning.
        if (auto* deck = FindDeck(*currentDeckInUse); deck && deck->paragonID.empty()) {
            const auto start = tuning ? tuning->GetString("startParagon") : std::nullopt;
            deck->paragonID = context.LoadObject<std::string>("currentParagon", start.value_or(""));
        }
    }

    // Needs the level and wallet loaded above.
    if (auto* campaign = ProfileSeams::campaign().get()) campaign->CheckForLevelUp();
    if (IsContentUnlocked("ParagonUnlockLevelUpPopup", true)) CheckIfAnyParagonCanLevelUp();
    // Decks that share a place are removed only once PVP is unlocked, and before the check for an
    // equipped deck, because a removal can change which deck that is.
    if (IsContentUnlocked("PVP", true)) RemoveInvisibleDecks();

    ReadObject(context, "hasGivenInitialItems", hasGivenInitialItems, false);
    // A save without this flag counts as a new player. The first run equips its own starter deck,
    // so the search for a replacement below is skipped.
    if (!hasGivenInitialItems) {
        RunFirstRun();
        return;
    }
    if (currentDeckInUse) return;

    // Reached only when a returning player has no valid equipped deck. The error is announced even
    // if a replacement is found just after.
    VuEvents::DispatchEventWithNamedParameters(Hexling::Core::Serialization::VuSaveSystem::EVENT_CRITICAL_ERROR,
                                               std::string("errorKind"), std::string("PLAYERINFO_NO_DECK_EQUIPPED"),
                                               std::string("errorReason"), std::string("The equipped deck ID is not in the deck list"));
    for (const auto& [id, deck] : decks) {
        // An empty id cannot be equipped, so the first deck with a name is taken.
        if (id.empty()) continue;
        currentDeckInUse = id;
        // A valid defending deck is kept; only a missing one follows the replacement.
        if (!currentDefendDeckInUse) currentDefendDeckInUse = id;
        VuLogger::LogErrorFormat("Serialization", "[PlayerInfo] The equipped deck ID is not a valid deck. Using the deck \"{0}\" instead", id);
        return;
    }
    // No named deck remains, so this pass is marked as failed and asks for the backup.
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredUseBackup;
}

// ---- 3. first run --------------------------------------------------------------------------

void PlayerInfo::RunFirstRun() {
    using Hexling::Core::HashedString;
    // Either settings table may be absent, and its defaults are then skipped. Haptics is the one
    // local setting here that starts off.
    if (auto& local = settingsController.localSettings) {
        for (const char* key : {"soundEnabled", "musicEnabled", "effectsEnabled", "skillTipsEnabled"}) local->SetBool(HashedString(key), true);
        local->SetBool(HashedString("hapticsEnabled"), false);
    }
    if (auto& cloud = settingsController.cloudSettings) {
        for (const char* key : {"energyNotificationEnabled", "gameUpdateNotificationEnabled", "mailboxNotificationEnabled",
                                "eventsNotificationEnabled", "specialNotificationEnabled", "guildsNotificationEnabled"})
            cloud->SetBool(HashedString(key), true);
    }

    const auto* tuning = Tuning();
    // Without tuning each list is none, which ConstructCards ignores; the new player still gets a
    // starter deck, only without cards.
    auto list = [tuning](const char* key) -> std::optional<std::vector<SerializedCardsInfo>> {
        if (!tuning) return std::nullopt;
        return tuning->GetList<SerializedCardsInfo>(key);
    };
    // These cards go to the inventory alone; the starter deck's cards are built separately below.
    ConstructCards(list("initialCards"), cardInventory, PlayerTeam::HomeTeam);

    DeckInstance starter;
    starter.id = Upper(tuning ? tuning->GetString("defaultDeckName").value_or("") : "");
    starter.deckIndex = 0;
    ConstructCards(list("initialDeck"), starter.cards, PlayerTeam::HomeTeam);
    // The same pointers go into the inventory, not copies. IsCardInDeck and RemoveCard compare
    // pointers, so copies would make the deck's cards look unused and stay behind after removal.
    cardInventory.insert(cardInventory.end(), starter.cards.begin(), starter.cards.end());

    // Runs after the starter cards have joined the inventory, so both groups are noted. Base ids
    // are stored, so variants of a card share one entry.
    for (const auto& card : cardInventory) {
        if (card && card->data()) cardsEverOwned.insert(CharacterManager::GetCardBaseID(card->data()->id));
    }

    // Applies only to a player who owns no paragon yet.
    if (paragonsOwned.empty() && tuning) {
        if (const auto start = tuning->GetString("startParagon"); start && CharacterManager::Get()) {
            // The shards given equal the paragon's first cost entry: costs of 10, 20 and 40 would
            // give 10. An empty cost list is tested first because front() on it is undefined.
            if (const auto paragon = CharacterManager::Get()->GetParagonData(*start); paragon && !paragon->cost().empty())
                AddParagonShards(*start, paragon->cost().front());
        }
    }

    const std::string starterID = starter.id;
    // A deck that already has this id is overwritten, since a second entry under the same key
    // could not be reached by FindDeck.
    if (auto* existing = FindDeck(starterID)) *existing = starter;
    else decks.emplace_back(starterID, starter);
    currentDeckInUse = starterID;
    // Once saved, this keeps later loads from handing out the starting items again.
    hasGivenInitialItems = true;

    if (chosenAvatar.AsString().empty() && CharacterManager::Get()) {
        const auto avatars = CharacterManager::Get()->GetAllUsableAvatars();
        // Tested before the draw, because an empty list has no valid index to pick.
        if (!avatars.empty()) {
            const int pick = Hexling::Core::Math::VuRandomizer::Range(0, static_cast<int>(avatars.size()));
            chosenAvatar = HashedString(avatars[static_cast<std::size_t>(pick)]->id);
        }
    }

    if (tuning) {
        const auto items = tuning->GetList<Hexling::Core::VuReward>("initialItems").value_or(std::vector<Hexling::Core::VuReward>{});
        for (const auto& item : items) {
            auto reward = item.Clone();
            // The reason marks the reward as a starting item for whatever handles it.
            reward.SetMetaData("reason", "InitialItem");
            AwardReward(reward);
        }
    }
    // Sent last, so listeners find the cards, deck, avatar and rewards already in place.
    VuEvents::DispatchEvent("playerReceivedInitialItems");
}

// ---- 4. card and deck reconstruction -------------------------------------------------------

void PlayerInfo::ConstructDecks(const std::optional<std::vector<SerializedDeckInfo>>& infos, PlayerTeam playerTeam) {
    // None means the save has no such list; the decks are then left as they are.
    if (!infos) return;
    for (const auto& info : *infos) {
        auto deck = info.Deserialize(playerTeam);
        // The first deck with an id wins and a later one is reported and dropped. FindDeck stops
        // at the first match, so a second could never be opened.
        if (FindDeck(deck.id)) {
            VuEvents::DispatchEventWithNamedParameters(Hexling::Core::Serialization::VuSaveSystem::EVENT_CRITICAL_ERROR,
                                                       std::string("errorKind"), std::string("PLAYERDECK_DUPLICATE_ID"),
                                                       std::string("errorReason"), std::string("Duplicate id was attempted to be added"));
            continue;
        }
        // The id is copied out first, so the key does not depend on a deck that is being moved
        // from.
        const std::string id = deck.id;
        decks.emplace_back(id, std::move(deck));
    }
}

void PlayerInfo::ConstructCards(const std::optional<std::vector<SerializedCardsInfo>>& infos,
                                std::vector<std::shared_ptr<CardInstance>>& container, PlayerTeam playerTeam) {
    if (!infos) return;
    // One saved entry can stand for several equal cards and is expanded here. Results are
    // appended, so callers can gather several lists in one container and must clear it themselves
    // when starting over.
    for (const auto& stack : *infos) {
        auto cards = stack.Deserialize(playerTeam);
        container.insert(container.end(), cards.begin(), cards.end());
    }
}

void PlayerInfo::RemoveInvisibleDecks() {
    // With no equipped deck nothing is removed, and the load goes on to search all decks for a
    // replacement.
    if (!currentDeckInUse) return;
    std::set<int> seen;
    std::vector<std::string> removed;
    for (const auto& [id, deck] : decks) {
        // The first deck with a given deckIndex keeps the place and later ones are removed: decks
        // with indexes 0, 1, 1, 2 lose the third.
        if (!seen.insert(deck.deckIndex).second) removed.push_back(id);
    }
    // Ids are gathered first because RemoveDeck erases from the list the loop above walks.
    // RemoveDeck also moves the equipped and defending ids to a remaining deck if theirs is
    // removed.
    for (const auto& id : removed) RemoveDeck(id);
}

}  // namespace Zeph
