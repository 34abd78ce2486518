#pragma once
// Seams through which the profile asks subsystems that sit above it in the build: the campaign
// manager (missions, level-ups), the item catalogue of the reward manager, the UI (is a
// save-problem popup open?), the PvP upload, the local notifications, the backend session,
// the mailbox, the PvP energy and the analytics client.
//
// Each owner installs its adapter (`ProfileSeams::campaign().Install(adapter)`) and keeps the
// returned token while the adapter lives. With nothing installed the profile still loads,
// saves and plays: no mission is known, no item definition exists, no popup is open, nothing
// is uploaded or rescheduled and the player is offline. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Seam.h"
#include "persistence/economy/VuReward.h"
#include "persistence/save/VuLoadingContext.h"

namespace Zeph {

struct CombatInfo;

// One quest instance as the profile's repairs read it: whether it is claimed and complete, its
// quest's rewards, and per subquest whether it is complete and its rewards.
struct QuestRewardsProgress {
    bool claimed = false;
    bool completed = false;
    std::vector<Hexling::Core::VuReward> rewards;
    std::vector<std::pair<bool, std::vector<Hexling::Core::VuReward>>> subquests;   // (complete, rewards)
};

// The campaign manager and its quests manager. Without one: no mission exists, no level-up
// starts, no level pays anything and no quest is loaded.
class IProfileCampaign {
public:
    virtual ~IProfileCampaign() = default;
    virtual bool MissionExists(const std::string& missionID) const = 0;  // the id names a campaign mission
    virtual void CheckForLevelUp() = 0;                                  // starts a level-up when the experience allows
    virtual double ExperienceNeededForLevel(int level) const = 0;       // for the experience label
    // The map, story and campaign whose campaign lists the mission; none when no campaign does.
    virtual std::optional<std::vector<std::string>> FindMissionPlace(const std::string& missionID) const = 0;
    virtual std::vector<std::string> MissionIDs() const { return {}; }   // every mission, in the campaign's order
    virtual std::vector<Hexling::Core::VuReward> MissionRewards(const std::string& /*missionID*/) const { return {}; }
    virtual std::vector<Hexling::Core::VuReward> LevelRewards(int /*level*/) const { return {}; }   // the level data's rewards
    // The story's opponent paragon id; none when no story has the id.
    virtual std::optional<std::string> StoryParagonID(const std::string& /*storyID*/) const { return std::nullopt; }
    // A campaign battle's setup (the campaign's own battle description) for the mission and
    // story against that paragon with the iterative AI; none when the mission is unknown.
    virtual std::shared_ptr<CombatInfo> FromPVE(const std::string& /*missionID*/, const std::string& /*storyID*/,
                                                const std::string& /*opponentParagonID*/) const {
        return nullptr;
    }
    virtual bool AreQuestsLoaded() const { return false; }                        // the quests manager exists and is loaded
    virtual std::vector<QuestRewardsProgress> QuestProgress() const { return {}; }   // every quest instance
};

// An inventory item definition: its id and the rewards one use grants.
struct InventoryItemData {
    std::string inventoryItemID;
    std::vector<Hexling::Core::VuReward> rewards;
};

// The reward manager's item catalogue. Without one: no item has a definition.
class IInventoryItemCatalogue {
public:
    virtual ~IInventoryItemCatalogue() = default;
    virtual std::optional<InventoryItemData> FindItem(const std::string& itemID) const = 0;
};

// The UI manager. Without one: no popup is ever open.
class IProfilePopups {
public:
    virtual ~IProfilePopups() = default;
    virtual bool IsPopupSpawned(const std::string& prototypeID) const = 0;
    // Spawns a popup; texts are localization keys ("title", "description") and the adapter
    // localizes them, filling the description's named numbers from the other arguments.
    virtual void Spawn(const std::string& prototypeID, const std::map<std::string, std::string>& arguments) const = 0;
};

// Work that follows every profile save besides the profile's own deck uploads: the local
// notifications.
class IProfileSaveFollowUps {
public:
    virtual ~IProfileSaveFollowUps() = default;
    virtual void RescheduleLocalNotifications() = 0;
};

// The player's PvP ranking client. Without one: deck-power changes are not reported.
class IProfilePvpRanking {
public:
    virtual ~IProfilePvpRanking() = default;
    virtual void PVPUpdateDeckPower(int powerLevel) = 0;   // queues the ranking service's update
};

// The PvP area's maker of the player's ranking object: it builds the object from the
// profile's stored record on first use and installs it into `pvpRanking`, so reading the
// profile's `playerRanking` never gives none while the PvP area is part of the game.
class IProfilePvpRankingSource {
public:
    virtual ~IProfilePvpRankingSource() = default;
    virtual IProfilePvpRanking& GetOrCreate() = 0;
};

// A real-money purchase recorded in a save: its in-app product id and instance.
struct ItemReceipt {
    std::string itemID;
    std::string itemInstanceID;
    bool consumable = false;
};

// The purchase manager. Without one: no purchase item exists, so nothing is restored.
class IProfilePurchases {
public:
    virtual ~IProfilePurchases() = default;
    virtual bool IsLoaded() const = 0;
    // The tags of the purchase item of an in-app product id; none when no item has that id.
    virtual std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string& itemID) const = 0;
    virtual void GiveItem(const std::string& itemID) = 0;            // its rewards, as a completed purchase, no charge
    virtual void RecordRestoredReceipt(const ItemReceipt& receipt) = 0;   // the new save knows the purchase
    virtual void RestoreStorePurchases() = 0;                        // asks the in-app store to restore
    // A purchase item as the repairs read it: bought with real money, how often, what it grants.
    struct PurchasedItem {
        bool isRealMoney = false;   // its price before modifiers is an in-app product
        int timesPurchased = 0;
        std::vector<Hexling::Core::VuReward> rewards;
        std::string titleKey;       // the shop item's title, for a shop item
    };
    virtual std::vector<PurchasedItem> PurchaseItems() { return {}; }   // every purchase item, in order
    virtual bool HasShopItems() const { return false; }                     // the shop's ordered items are read
    // The purchase item of a shop item; none when the shop item or its purchase item is missing.
    virtual std::optional<PurchasedItem> FindShopItemPurchase(const std::string& /*shopItemID*/) { return std::nullopt; }
};

// The store's receipt check. A restored purchase is granted only for a receipt the backend
// verifies. Without one: nothing is verified, so nothing is restored.
class IProfileReceiptVerifier {
public:
    virtual ~IProfileReceiptVerifier() = default;
    // Answers once, on the main thread, whether the backend accepted the purchase of the item.
    virtual void Verify(const std::string& itemID, const std::string& itemInstanceID, std::function<void(bool verified)> answer) = 0;
};

// The backend session. Without one: logged out, no display name.
class IProfileBackendSession {
public:
    virtual ~IProfileBackendSession() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<std::string> DisplayName() const = 0;
};

// The game's reward manager, the one path that turns a reward into player state. Without one
// the profile credits "Currency" rewards to its wallet itself and logs any other kind.
class IProfileRewards {
public:
    virtual ~IProfileRewards() = default;
    virtual void Award(const Hexling::Core::VuReward& reward) = 0;
};

// The save-conflict popup: shows both saves and answers once with its prompt result.
class ISaveConflictPrompt {
public:
    virtual ~ISaveConflictPrompt() = default;
    virtual void Ask(Hexling::Core::Serialization::VuLoadingContext& localSaveContext,
                     Hexling::Core::Serialization::VuLoadingContext& cloudSaveContext, std::function<void(int)> answer) = 0;
};

// Opens a link in the device's browser or store.
class IProfileLinks {
public:
    virtual ~IProfileLinks() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

// The sequence manager. Without one: scripted sequences run, so content locks count.
class IProfileSequences {
public:
    virtual ~IProfileSequences() = default;
    virtual bool AreSequencesDisabled() const = 0;   // every content is open on such a build
    // Reads the sequences' saved flags from this context ahead of their own load and answers
    // whether the controller has the flag "isCompleted".
    virtual bool IsSequenceCompleted(const Hexling::Core::Serialization::VuLoadingContext& context,
                                     const std::string& controllerID) = 0;
};

// The mailbox. Without one: the profile's letters are logged and not sent.
class IProfileMailbox {
public:
    virtual ~IProfileMailbox() = default;
    // A deletable letter kept with the save; title and body are localization keys whose named
    // number placeholders the adapter fills from `numbers`.
    virtual void AddPersistentLetter(const std::string& titleKey, const std::string& bodyKey,
                                     const std::map<std::string, double>& numbers) = 0;
    // The same with text placeholders filled from `texts` (a mailbox without texts sends the keys' texts as they are).
    virtual void AddPersistentLetterWithTexts(const std::string& titleKey, const std::string& bodyKey,
                                              const std::map<std::string, std::string>& texts) {
        (void)texts;
        AddPersistentLetter(titleKey, bodyKey, {});
    }
};

// The card catalogue's high-quality art check. Without one: the download is never offered.
class IProfileCardArt {
public:
    virtual ~IProfileCardArt() = default;
    virtual void CheckForBundles() = 0;   // offers the high-quality picture packs once, when some are pending
};

// The developer panel's information labels. Without one (a production build): nothing is shown.
class IProfileDebugLabels {
public:
    virtual ~IProfileDebugLabels() = default;
    virtual void SetLabel(const std::string& title, const std::string& value) = 0;
};

// The energy manager's PvP energy and the server's refill count. Without one: a PvP refill
// item grants its reward only, and the PvP energy reads 0.
class IProfilePvpEnergy {
public:
    virtual ~IProfilePvpEnergy() = default;
    virtual double currentPVPEnergy() const = 0;       // the last server count plus pending energy
    virtual void AddPendingPVPEnergy(int amount) = 0;  // granted here, not yet on the server
    virtual void UsePVPRefill() = 0;                   // queues the server's spend of one refill
};

// The analytics service's client. Without one: nothing to stop on a restart.
class IProfileAnalytics {
public:
    virtual ~IProfileAnalytics() = default;
    virtual void StopClient() = 0;   // sends nothing more until the game starts again
};

class ProfileSeams {
public:
    static Hexling::Core::Seam<IProfileCampaign>& campaign();
    static Hexling::Core::Seam<const IInventoryItemCatalogue>& itemCatalogue();
    static Hexling::Core::Seam<const IProfilePopups>& popups();
    static Hexling::Core::Seam<IProfileSaveFollowUps>& saveFollowUps();
    static Hexling::Core::Seam<const IProfileBackendSession>& backendSession();
    static Hexling::Core::Seam<IProfileSequences>& sequences();
    static Hexling::Core::Seam<IProfileRewards>& rewards();
    static Hexling::Core::Seam<ISaveConflictPrompt>& saveConflictPrompt();
    static Hexling::Core::Seam<IProfileLinks>& links();
    static Hexling::Core::Seam<IProfilePvpRanking>& pvpRanking();
    static Hexling::Core::Seam<IProfilePvpRankingSource>& pvpRankingSource();
    static Hexling::Core::Seam<IProfileReceiptVerifier>& receiptVerifier();
    static Hexling::Core::Seam<IProfilePurchases>& purchases();
    static Hexling::Core::Seam<IProfileMailbox>& mailbox();
    static Hexling::Core::Seam<IProfilePvpEnergy>& pvpEnergy();
    static Hexling::Core::Seam<IProfileAnalytics>& analytics();
    static Hexling::Core::Seam<IProfileCardArt>& cardArt();
    static Hexling::Core::Seam<IProfileDebugLabels>& debugLabels();
};

}  // namespace Zeph
