#pragma once
// PlayerInfo: the player profile, the one persistent model of the player (wallet, cards,
// decks, paragons, campaign progress, items, PvP state, content locks, seen-flags, settings).
//
// A plain singleton module that lives for the whole run. Its load configures the save system
// (format 100, the disk file, the save resolver), registers the cloud settings table and the
// profile as savable systems, loads once and waits for that load and for any save-problem
// popup before it reports success; only then are its event listeners registered. Every load
// pass starts from empty collections, so a failed pass followed by the clearing pass leaves
// nothing of the failed pass behind. Main thread only.
//
// Trap: events dispatched while the profile loads are not seen by its handlers.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CardEnums.h"
#include "cards/CardModelSeams.h"
#include "cards/DeckInstance.h"
#include "cards/SimplifiedCardInfo.h"
#include "cards/SkillData.h"
#include "core/base/DateTime.h"
#include "core/base/HashedString.h"
#include "core/base/Version.h"
#include "core/events/IEventListener.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/locks/MultiLock.h"
#include "core/locks/NamedLock.h"
#include "persistence/economy/VuReward.h"
#include "persistence/save/ISavableSystem.h"
#include "persistence/serialization/VuSerializationHelper.h"
#include "persistence/store/VuEnumWallet.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "persistence/tables/VuSaveSystemPersistentTable.h"
#include "core/collections/VuPriorityQueue.h"
#include "profile/CurrencyType.h"
#include "profile/DelayedMainMenuPopupInfo.h"
#include "profile/InventoryItemInstance.h"
#include "profile/PVPOpponent.h"
#include "profile/ProfileSeams.h"
#include "engine/frame/Routine.h"
#include "profile/UniformRandomizer.h"

namespace Hexling::Core {
class EventParamsInfo;
}

namespace Zeph {

class CardInstance;
class ParagonData;
class ParagonInstance;
class ParagonView;
struct CombatInfo;

class PlayerInfo : public Hexling::Core::VuNonBehaviourSingletonModule<PlayerInfo>,
                   public Hexling::Core::Serialization::ISavableSystem,
                   public Hexling::Core::IEventListener,
                   public Hexling::Core::ILoadableModuleWithSettings,
                   public Hexling::Core::Serialization::IVersionedMethodProvider {
public:
    using Wallet = Hexling::Core::Store::VuEnumWallet<CurrencyType>;
    using VuLoadingContext = Hexling::Core::Serialization::VuLoadingContext;
    using VuSavingContext = Hexling::Core::Serialization::VuSavingContext;

    static constexpr std::uint32_t SAVE_FORMAT_VERSION = 100;
    static constexpr std::uint32_t VERSION_0_7_0_SAVE_FORMAT = 70;
    static constexpr const char* LOCAL_SETTINGS_KEY = "localSettings";
    static constexpr const char* CLOUD_SETTINGS_KEY = "cloudSettings";
    static constexpr const char* EVENT_BYPASS_MAIN_MENU_WITH_MISSION = "bypassMainMenuWithMission";
    static constexpr const char* PARAM_MISSION_ID = "missionID";
    static constexpr const char* EVENT_INVENTORY_ITEM_ADDED = "inventoryItemAdded";
    static constexpr const char* EVENT_INVENTORY_ITEM_CONSUMED = "inventoryItemConsumed";
    static constexpr const char* PARAM_ITEM_ID = "itemID";
    static constexpr const char* PARAM_QUANTITY = "quantity";
    static constexpr const char* PARAM_REASON = "reason";
    static constexpr const char* GACHAPON_FRAGMENT_CURRENCY_FORMAT = "fragment_{0}";

    // The two settings tables: device-only preferences and the table that travels with the save.
    struct SettingsController {
        std::shared_ptr<Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable> localSettings;
        std::shared_ptr<Hexling::Core::Serialization::VuSaveSystemPersistentTable> cloudSettings;
    };

    PlayerInfo();
    ~PlayerInfo() override;

    // ---- module ----
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;  // the load cycle; never fails
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return true; }
    // Configures the save system, registers the profile and starts the one load (the first
    // steps of the load cycle; tests and tools call it directly).
    void ConfigureAndLoadSave();
    void RestartGame(bool clearSave);                     // restarts without quitting; optionally clears both saves
    // The load cycle's backend step: the client's display-name notification and the game's time
    // monitor over the client (tests call it directly).
    void ConnectBackendClient();

    // ---- saving ----
    void Save(VuSavingContext& context) override;         // the method tagged for format 100
    void Load(VuLoadingContext& context) override;        // the method tagged for the saved format
    void SaveActiveVersion(VuSavingContext& context);
    void LoadActiveVersion(VuLoadingContext& context);
    void DeclareVersionedMethods(Hexling::Core::Serialization::VersionedMethodTable& table) override;

    // ---- older save formats ----
    static constexpr std::uint32_t VERSION_0_6_0_SAVE_FORMAT = 60;
    static constexpr std::uint32_t VERSION_0_5_0_SAVE_FORMAT = 50;
    static const std::vector<std::uint32_t>& betaSaveFormats050();   // 18 to 44 as listed
    static const std::vector<std::uint32_t>& betaSaveFormats010();   // 2 to 17 as listed
    void Load060(VuLoadingContext& context);
    void Load050(VuLoadingContext& context);
    bool ClearSaveIfTutorialIncomplete(VuLoadingContext& context);
    void LoadAndClearBetaSave050(VuLoadingContext& context);
    void LoadAndClearBetaSave010(VuLoadingContext& context);
    void GiveMissingContentLock(const std::string& content);       // unlocks it, logged, when missing
    // Compensation of a cleared beta save, granted once the clearing pass has loaded.
    struct PendingMigration {
        std::vector<std::pair<std::string, double>> hardCurrencyEarned;   // source name -> amount, in source order
        std::vector<std::pair<std::string, int>> paragonsPreserved;
        std::vector<InventoryItemInstance> itemsPreserved;
        double TotalHardCurrency() const;
    };
    static constexpr const char* EVENT_MIGRATED_USER_0_5_0_WIPE = "migratedUser_0.5.0_wipe";
    std::optional<PendingMigration> pendingMigration;
    // Grants pendingMigration under "migrationCompLock", sends its letter and dispatches
    // "migratedUser_0.5.0_wipe" (also without a compensation, when one was expected). Run when
    // the clearing pass has loaded the fresh profile; it needs no other module, so it waits for none.
    void RestoreMigrationDataWhenReady();
    static void CreateLetterForMigration(const PendingMigration& migration);   // the compensation letter
    static void CreateSaveClearedLetter();                                      // the letter about a cleared save
    // Starts, as a task of the profile, the restore of the purchases recorded in the save being
    // cleared; with createMailLetter the cleared-save letter follows it.
    void RestoreIAPsFromReset(VuLoadingContext& context, bool createMailLetter);
    static std::vector<ItemReceipt> ReadSavedReceipts(const VuLoadingContext& context);   // the save's purchase receipts

    // ---- repairs of saves written by older versions (run after a load on request; no load runs them) ----
    // Each one is complete alone; the tasks wait for the module they read, at most
    // REPAIR_WAIT_SECONDS of real time, and give up with a warning.
    static constexpr float REPAIR_WAIT_SECONDS = 60.0f;
    void RepairOlderSave();                                                        // every repair below, tasks as tasks of the profile
    void GiveMissingContentLocks();                                                // from missions now, from quests as a task
    void GiveMissingContentLocksFromMissions();                                    // the rewards of every completed mission
    Engine::Routine GiveMissingContentLocksFromQuests();                           // claimed quests, completed subquests
    void GiveMissingContentLocksFromRewards(const std::vector<Hexling::Core::VuReward>& rewards);   // their "TutorialContent"
    Engine::Routine GiveMissingQuestRewardsWhenReady();                            // completed quests' "TutorialContent", granted
    void GiveMissingDeckSlots();                                                   // the "DeckSlot" rewards of every level reached
    void GiveDeckIndexOrder();                                                     // deck indexes 0, 1, ... in deck order
    void SeenCalendarBefore();                                                     // the calendar counts as seen once it is open
    void RenameDecks();                                                            // the localized default names, no deck lost
    void ConvertInfiniteToFiniteFragments();                                       // fragments move to the finite pools
    Engine::Routine BuildParagonsObtainedFromIAPListWhenReady();                   // paragons of real-money purchases
    Engine::Routine GiveMissingParagonShardsAndProfFromIAPs();                     // the two reworked bundles, with a letter
    std::vector<SerializedDeckInfo> CreateDeckInfos() const;
    // Restores the real-money purchases of a cleared save, once the purchase manager is loaded;
    // only receipts the backend verifies are granted. Holds "restoreIAPLock" on saving meanwhile.
    Engine::Routine RestorePurchasesWhenReady(std::optional<std::vector<ItemReceipt>> betaItemsToRestore, std::function<void()> callback);
    static std::shared_ptr<Wallet> GetWallet(const VuLoadingContext& context);  // the wallet rule

    // ---- decks and cards rebuilt by the load ----
    void ConstructDecks(const std::optional<std::vector<SerializedDeckInfo>>& infos, PlayerTeam playerTeam);
    static void ConstructCards(const std::optional<std::vector<SerializedCardsInfo>>& infos,
                               std::vector<std::shared_ptr<CardInstance>>& container, PlayerTeam playerTeam);
    void RemoveInvisibleDecks();                          // drops decks whose slot an earlier deck uses

    // ---- wallet and inventory ----
    double SoftCurrency() const { return WalletAmount(CurrencyType::Soft); }
    void SetSoftCurrency(double value) { SecureWallet->Set(CurrencyType::Soft, value); }
    double HardCurrency() const { return WalletAmount(CurrencyType::Hard); }
    void SetHardCurrency(double value) { SecureWallet->Set(CurrencyType::Hard, value); }
    double UpgradeCurrency() const { return WalletAmount(CurrencyType::Upgrade); }
    void SetUpgradeCurrency(double value) { SecureWallet->Set(CurrencyType::Upgrade, value); }
    double Energy() const { return WalletAmount(CurrencyType::Energy); }
    void SetEnergy(double value) { SecureWallet->Set(CurrencyType::Energy, value); }
    double Experience() const { return WalletAmount(CurrencyType::Experience); }
    void SetExperience(double value) { SecureWallet->Set(CurrencyType::Experience, value); }
    double PVPCurrency() const { return WalletAmount(CurrencyType::PVP); }
    void SetPVPCurrency(double value) { SecureWallet->Set(CurrencyType::PVP, value); }
    double PVPEnergy() const;                                  // the energy manager's, not the wallet's
    const std::vector<InventoryItemInstance>& inventory() const { return itemInventory; }
    void AddInventoryItem(const std::string& id, int amount, const std::string& reason);  // refuses negatives
    void SetInventoryAmount(const std::string& id, int amount);                          // 0 removes the item
    bool UseInventoryItem(const std::string& id);                                         // one unit; grants its rewards; saves
    int GetQuantityOfInventoryItem(const std::string& category) const;                   // summed over instances
    void AwardReward(const Hexling::Core::VuReward& reward);   // through the reward manager, or the wallet fallback
    void OnPurchaseCompleted(const Hexling::Core::EventParamsInfo& parameters);   // records paragons bought with real money

    // ---- cards and decks ----
    static constexpr int RECENT_CARD_HISTORY_SIZE = 10;
    const std::vector<std::shared_ptr<CardInstance>>& GetCardInventory() const { return cardInventory; }
    bool IsCardOwned(const SimplifiedCardInfo& reference) const;               // any owned card of the base id
    bool HasCard(const std::string& cardID) const;                             // the same by id
    bool IsCardInDeck(const std::shared_ptr<CardInstance>& card) const;        // some deck holds this very card
    bool RemoveCard(const std::shared_ptr<CardInstance>& card);                // that very card, from inventory and decks
    bool DoesCardHaveDuplicate(const CardInstance& card) const;                // two or more owned of its reference
    std::vector<std::shared_ptr<CardInstance>> GetCardsNotInDeck() const;      // inventory order
    int CountNumberOfFusableCardPairs() const;
    static int CountNumberOfFusableCardPairsInList(const std::vector<std::shared_ptr<CardInstance>>& cards);
    int CountNumberOfFusableCardPairsNotInDeck() const { return CountNumberOfFusableCardPairsInList(GetCardsNotInDeck()); }
    DeckInstance* GetDeck(const std::string& deckID) { return FindDeck(deckID); }  // none when no deck has the id
    DeckInstance* GetCurrentDeck() { return currentDeckInUse ? FindDeck(*currentDeckInUse) : nullptr; }
    DeckInstance* GetDefendingDeck() { return currentDefendDeckInUse ? FindDeck(*currentDefendDeckInUse) : nullptr; }
    bool SetDeckToUse(const std::string& deckID);                              // false when the id names no deck
    bool ChangeDeckName(const std::string& oldName, const std::string& newName);  // refused when it would lose a deck
    bool RemoveDeck(const std::string& deckID);                                // re-points equipped and defending decks
    double GetAmountFragmentsForGachapon(const std::string& poolID) const;
    void SetAmountFragmentsForGachapon(const std::string& poolID, double amount);
    void AddCardToRecentPullHistory(const std::string& cardID);                // most recent first, at most 10
    int GetIndexOfRecentlyPulledCard(const std::string& cardID) const;         // -1 when absent
    int GetNumberOfNormalGachaponPulls(const std::string& boxID) const;
    void SetNumberOfNormalGachaponPulls(const std::string& boxID, int number) { normalGachaponPulls[boxID] = number; }

    // ---- paragons ----
    std::string paragonInUse() const;                                          // the equipped deck's, else "startParagon"
    int GetParagonLevel(const std::string& id) const;                          // 0 when not owned
    void SetParagonLevel(const std::string& id, int level) { paragonsOwned[id] = level; }
    int GetCurrentParagonLevel() const { return GetParagonLevel(paragonInUse()); }
    // A new home-side battle paragon of the paragon in use, at its level and equipped skin; its view.
    std::shared_ptr<ParagonInstance> CreateParagonInstanceForCurrentParagon() const;
    std::shared_ptr<ParagonView> CreateParagonViewForCurrentParagon() const;
    int GetParagonShards(const std::string& id) const;
    void AddParagonShards(const std::string& id, int amount);                 // unlocks or levels the paragon
    void UnlockParagon(const std::string& id);
    void CheckIfAnyParagonCanLevelUp();                                        // levels paragons up to their shards
    int GetParagonEquippedSkinID(const std::string& id) const;
    void SetParagonEquippedSkinID(const std::string& id, int skin);
    std::vector<int> GetOwnedParagonSkins(const std::string& id) const;       // skin 0 is always owned; writes nothing
    bool IsParagonSkinOwned(const std::string& id, int skin) const;
    bool WasParagonObtainedFromIAP(const std::string& id) const { return paragonsObtainedFromIAP.contains(id); }
    const std::vector<int>& proficiencyExperienceCurve();
    int GetParagonProficiencyExperience(const std::string& id, CardTeam team) const;
    void SetParagonProficiencyExperience(const std::string& id, CardTeam team, int experience);  // capped
    int GetMaxmimumAccessibleTeamProficiencyExp(const ParagonData& definition, int paragonLevel, CardTeam team);

    // ---- content locks, tutorial and settings ----
    static constexpr const char* UNLOCK_ALL_CONTENT_KEY = "*";
    bool IsContentUnlocked(const std::string& content, bool allowUniversalUnlock) const;
    void UnlockContent(const std::string& content);                            // dispatches "receivedContentLock" once
    void OnUnlockTutorialContent(const Hexling::Core::EventParamsInfo& parameters);    // "content" opened, no event
    void OnTemporarilyLockContent(const Hexling::Core::EventParamsInfo& parameters);   // "content" closed for a while
    void OnUnlockTemporaryContent();                                                   // every content closed for a while opens
    void OnTutorialDisableSave();                                              // counted: each needs its own enable
    void OnTutorialEnableSave();
    int tutorialSaveHolds() const { return m_tutorialSaveHolds; }
    bool isMusicEnabled() const { return LocalSetting("musicEnabled"); }
    bool isSoundEffectsEnabled() const { return LocalSetting("soundEnabled"); }
    bool isEffectsEnabled() const { return LocalSetting("effectsEnabled"); }
    bool isSkillTipsEnabled() const { return LocalSetting("skillTipsEnabled"); }
    static bool GetPlayerPrefNotificationSetting(const std::string& key);
    float preferredCombatTimeScale();
    void AdvanceCombatTimeScale();
    UniformRandomizer& GetUniformRandomizer(const std::string& name);          // made on first use of a name

    int playerLevel() const { return m_playerLevel; }
    void SetPlayerLevel(int level) { m_playerLevel = level; }         // the campaign manager's level-up

    // ---- PvP profile and deck upload ----
    static constexpr const char* PVP_DECK_KEY = "PVP-Deck";
    static constexpr const char* MATCHMAKING_DECK_KEY = "MatchMaking-Deck";
    // The public record of a deck (none: the equipped deck), led by that deck's own paragon.
    Server::PVPOpponent CreatePVPProfile(const DeckInstance* deckToUse);
    int GetDeckPowerForDeck(const DeckInstance& deck) const;                   // its paragon and cards
    int GetDeckPowerForCurrentDeck();                                          // the equipped deck's; 0 without one
    bool IsDeckLegalForPvp(const DeckInstance& deck, const Server::PVPOpponent& record) const;  // size and record
    Engine::Routine UploadPVPDeck();                                           // the defending deck
    Engine::Routine UploadMatchMakingDeck();                                   // the strongest deck
    // A signed-in player without any display name (a new account) gets a default one the
    // backend accepts, "Cat" and the start of the player's id, so the uploads can name it.
    Engine::Routine GiveDefaultDisplayName();
    static std::string DefaultDisplayName(const std::string& playFabID, int attempt);   // attempt 0, 1, 2: longer parts of the id
    void BeginPvpUploads();                                                    // both uploads, as tasks of the profile
    // The player's ranking object, made from the stored record on first read; never none
    // (without the PvP area: a stand-in that keeps the record and logs what it cannot send).
    IProfilePvpRanking& playerRanking();
    std::string playerName() const;                                            // the backend's name, else the last known
    enum class ChangeNameResult { Successful = 0, AlreadyTaken = 1, Unknown = 2 };
    // Asks the backend for the new display name; logged out: Unknown at once, nothing sent.
    void ChangePlayerName(const std::string& newName, std::function<void(ChangeNameResult)> callback);
    static constexpr const char* EVENT_NAME_CHANGED = "nameChanged";
    void OnDisplayNameChanged(const std::string& oldDisplayName, const std::string& newDisplayName);   // announces, keeps, saves
    void OnGotSeasonEndTime(const Hexling::Core::EventParamsInfo& parameters);   // (season end, server now) -> local end
    // The experience debug label, "{experience}/{needed for the level}", outside production builds.
    void AwardExperience();

    // ---- play history and profile services ----
    struct MissionPlace {
        std::string map, story, campaign;
    };
    void SetLastMissionPlayed(const std::optional<std::string>& missionID);   // also finds its campaign, story and map
    std::optional<std::string> lastCampaignPlayed, lastStoryPlayed, lastMapPlayed;
    // The mission and story of the start-up battle ("mission,story"); none without a bypass mission.
    std::optional<std::pair<std::string, std::string>> GetMainMenuBypassMissionAndStory() const;
    // The start-up battle's setup, made by the campaign manager (a campaign battle setup) against
    // the story's paragon, or the paragon in use when the story has none, with the iterative AI;
    // none without a bypass mission or when its mission is unknown.
    std::shared_ptr<CombatInfo> GetMainMenuBypassCombatInfo() const;
    void OnMapSeenWithPopup(const Hexling::Core::EventParamsInfo& parameters);   // "mapID", once
    void OnResolveABTest(const Hexling::Core::EventParamsInfo& parameters);      // dispatches "resolvedABTest:{test}:{group}"
    void RemoveEnqueuedPopupsByPrototype(const std::string& prototype);
    Hexling::Core::DateTime GetTimeShopItemSetFirstSeen(const std::string& shopItemSetID) const;
    void SetTimeShopItemSetFirstSeen(const std::string& shopItemSetID, const Hexling::Core::DateTime& timeSeen) {
        shopItemSetFirstTimeSeen[shopItemSetID] = timeSeen;
    }
    static bool ViewAppInStore();                                               // false when no store address is set
    static bool IsStoreAddress(std::string_view link);                          // a store page of the two stores
    Hexling::Core::VuPriorityQueue<DelayedMainMenuPopupInfo> delayedPopupQueue;

    // ---- fields (saved ones under the keys written by SaveActiveVersion) ----
    std::unique_ptr<Hexling::Core::Serialization::VuSerializationHelper> serializationHelper;
    SettingsController settingsController;
    bool isLoadingSave = true;
    bool isSavingLocked = false;          // set when even the clearing pass failed: nothing is saved this run
    bool hasSeenSaveErrorScreen = false;
    bool hasSeenHQDialog = false;
    std::optional<std::string> bypassMenuForMission;

    std::shared_ptr<Wallet> SecureWallet;
    Wallet delayedCurrenciesForWalletWidget;
    std::vector<std::shared_ptr<CardInstance>> cardInventory;
    std::vector<std::pair<std::string, DeckInstance>> decks;   // deck id -> deck, in insertion order
    std::optional<std::string> currentDeckInUse;               // id of the equipped deck; none when no deck
    std::optional<std::string> currentDefendDeckInUse;         // id of the defending deck
    bool hasGivenInitialItems = false;
    std::optional<std::string> lastKnownPlayerName;
    std::vector<std::string> storiesCompleted, mapsCompleted, completedCampaigns, missionsCompleted;
    std::map<std::string, int> paragonsOwned;
    bool hasMadePurchase = false;
    std::vector<std::string> cardsUsedInDeck;
    std::map<std::string, std::vector<std::string>> finiteGachaponEntriesPulled;
    bool hasSeenBetaWarning = false;
    int lastLevel = 1;
    double lastExp = 0;
    std::vector<InventoryItemInstance> itemInventory;
    int pvpWins = 0, highestPvpRankAchieved = 0;
    int adsWatchedToday = 0, pvpAdsWatchedToday = 0;
    std::vector<std::string> acknowledgedSubQuestIDs;
    std::map<std::string, std::map<std::string, int>> paragonProficiencyExperience;
    Hexling::Core::DateTime firstLaunchTime;
    std::optional<std::string> lastRateUsPromptVersion;
    std::map<std::string, int> paragonShards;
    std::optional<std::string> lastMissionPlayed;
    std::vector<std::string> recentlyPulledCardIDs;
    bool hasSeenUpgradeReminder = false;
    int combatTimeScaleIndex = 0;
    bool isLoyalUser = false;
    bool hasCheckedForLoyaltyBySessions = false;
    int adsWatchedToDate = 0, energyAdsWatchedToday = 0;
    std::optional<nlohmann::json> playerRankingRecord;         // the PvP ladder record, kept as written
    Hexling::Core::HashedString chosenAvatar{std::string()};
    bool hasSeenNotificationReminder = false;
    bool teamAttackDuplicateCardTrigger = false;   // a developer's switch of the battle's duplicate-card rule; not saved
    int lastViewedQuestTab = 1;
    std::vector<std::string> pvpPlayerHistory;
    std::map<std::string, int> normalGachaponPulls;
    float incrementPvpShardChance = 1.0f;
    double versusLeaderShardBonusChance = 1.0;
    Hexling::Core::DateTime lastTimeReceivedAd;
    std::map<std::string, int> paragonsEquippedSkins;
    std::map<std::string, std::vector<int>> paragonsOwnedSkins;
    bool hasCompletedCoreTutorial = false;
    Hexling::Core::DateTime lastKnownPVPSeasonEndDate;
    Hexling::Core::Version lastKnownPVPMinimumVersion{0u};
    bool isCombatHintsEnabled = true, hasAdjustedCombatHints = false;
    std::set<std::string> paragonsObtainedFromIAP;
    bool hasPlayedVersus = false;
    std::map<std::string, Hexling::Core::DateTime> shopItemSetFirstTimeSeen;
    int amountOfDeckSlots = 0, purchasedDeckSlots = 0;
    bool hasSeenCalendar = false;
    bool hasSeenNewFuseableFragments = true;
    std::set<std::string> cardsEverOwned;
    std::vector<std::string> pendingListOfReasonsForRewards;
    std::set<Skills> skillTipsSeen;
    std::set<std::string> getSocialReferralIDsConsumed;
    bool hasOpenedReferralPopupFirstTime = false;
    std::set<std::string> catabaseCatsSeen;
    std::vector<std::string> mapsSeenWithPopup;
    std::map<Rarity, SimplifiedCardInfo> lastMaxedOutCardsByRarity;
    std::map<std::string, nlohmann::json> rotatingCardLists;   // owned by the rotating lists, kept as written
    bool hasReceivedInstallIncentive = false;
    std::map<std::string, UniformRandomizer> m_uniformRandomizers;
    std::vector<std::string> unlockedTutorialContent;
    int myLeaderboardRank = -1;
    bool showDeckPower = true;
    bool showAllMaps = false;             // developer switch: every story row can be played (not saved)
    std::set<std::string> temporarilyDisabledContent;
    std::map<std::string, int> campaignReplayIndex;
    Hexling::Core::NamedLock tutorialLock{"tutorial"};
    Hexling::Core::MultiLock popupQueueLock;

    static const std::vector<int>& primesForUniformRandomizers();  // the 43 primes between 700 and 1000
    static inline int lastPowerLevel = -999;

private:
    class CardModelAdapter;
    bool LocalSetting(const char* key) const;
    double WalletAmount(CurrencyType member) const { return SecureWallet ? SecureWallet->Get(member) : 0.0; }
    void ResetForLoadPass();
    void RunFirstRun();
    void OnUnableToLoad(VuLoadingContext& context);
    // Shows the okay popup of a save that cannot be loaded (title and description keys, with
    // their replacements), waits one frame and ends.
    Engine::Routine ShowSaveTooNewError(std::string title, std::string description, std::map<std::string, std::string> replacements);
    void StartTask(Engine::Routine routine, const char* name);   // a task of the profile
    void OnUnableToValidateSave(const Hexling::Core::EventParamsInfo& parameters);
    void CompleteLoadCallback(const std::shared_ptr<VuLoadingContext>& context);
    void RegisterEventListeners();
    DeckInstance* FindDeck(const std::string& id);
    bool IsSaveProblemPopupOpen() const;
    void SpawnSaveProblemPopup(const std::string& prototypeID, const std::map<std::string, std::string>& arguments);
    std::set<std::string> m_spawnedSaveProblemPopups;   // the load cycle waits only for popups it spawned

    int m_playerLevel = 1;
    int m_tutorialSaveHolds = 0;
    std::optional<std::vector<int>> m_proficiencyCurve;
    int LevelsReachable(const ParagonData& definition, int level, int total) const;
    void RaiseLevelsFromShards(const std::string& id, const ParagonData& definition, int total);
    std::optional<std::vector<float>> combatTimeScales;
    std::unique_ptr<CardModelAdapter> m_cardModelAdapter;
    // One key's uploads: one in flight at a time; a newer record waits and replaces any older
    // waiting one; a record equal to the last one the backend took is not sent again.
    struct PvpUploadSlot {
        bool inFlight = false;
        std::optional<Server::PVPOpponent> pending;
        std::optional<std::string> lastUploaded;
    };
    std::map<std::string, PvpUploadSlot> m_pvpUploads;
    std::vector<Engine::RoutineHandle> m_pvpUploadTasks;
    bool m_givingDefaultName = false;   // a default display name is on its way to the backend
    std::vector<Engine::RoutineHandle> m_restoreTasks;
    bool m_saveClearedLetterDue = false;   // sent when the clearing pass completes
    Engine::Subscription m_displayNameToken;
    Engine::Routine UploadDeckRecord(std::string key, Server::PVPOpponent record);
    Engine::Subscription m_cardModelToken;
    std::optional<Hexling::Core::ListenerId> m_loadCompletedId;
    // What the save system holds (weakly) while the profile lives; it owns nothing.
    std::shared_ptr<ISavableSystem> m_savableRegistration;
};

}  // namespace Zeph
