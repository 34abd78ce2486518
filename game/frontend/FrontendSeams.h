#pragma once
// What the start-up, the main scene and the tutorial ask of subsystems that sit above or beside
// them and may not be built yet: the campaign manager and its battle setup, the quests, the PvP
// ranking, the energy manager, the mailbox, the offers, the card catalogue's art and the debug
// panel.
//
// Each owner installs its adapter (`FrontendSeams::campaign().Install(adapter)`) and keeps the
// returned token while the adapter lives. With nothing installed the front end still starts and
// shows the main menu: no battle setup and no mission exist, no quest, mail or offer is pending,
// the PvP server counts as offline, energy comes from the profile's wallet and no art is freed.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatInfo.h"
#include "core/base/Seam.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

// The campaign manager's current battle: the combat description and where it came from.
struct FrontendBattleSetup {
    CombatInfo combat;
    std::optional<std::string> missionID;
    std::optional<std::string> storyID;
    std::string mapID;
    bool isChallenge = false;
    bool inCombat = false;
};

struct FrontendMission {
    std::string id;
    int energyCost = 1;
    bool isComplete = false;
    std::string restartSequenceOnReplay;   // a sequence id; empty for none
};

struct FrontendStory {
    std::string id;
    std::string paragonID;                 // the opponent's paragon; empty for none
};

// The campaign manager and its quests. Without one: no battle setup, no mission, no quest.
class IFrontendCampaign {
public:
    virtual ~IFrontendCampaign() = default;
    virtual FrontendBattleSetup* combatInfo() = 0;                                    // none without a setup
    virtual void SetCombatInfo(const FrontendBattleSetup& setup) = 0;
    virtual std::optional<FrontendMission> GetMissionData(const std::string& id) const = 0;
    virtual std::optional<FrontendStory> GetStoryData(const std::string& id) const = 0;
    // A PvE setup for the mission (the story may be none) with the iterative battle AI.
    virtual std::optional<FrontendBattleSetup> FromPVE(const FrontendMission& mission, const std::optional<FrontendStory>& story,
                                                       const std::string& opponentParagon) = 0;
    virtual void PresentUnacknowledgedQuestRewards() = 0;
    virtual bool HasQuestWithNewSubQuests() const = 0;                               // the quest badge rule
};

enum class PvpServerStatus : int { online = 0, resolving = 1, deviceOffline = 100, deviceBanned = 101, gameOutOfDate = 102,
                                   downForMaintanence = 200, unknown = 201 };

// The player's PvP ranking, the server login rewards and the ad-watch control. Without one:
// the server counts as unknown and nothing is asked.
class IFrontendPvp {
public:
    virtual ~IFrontendPvp() = default;
    virtual PvpServerStatus pvpServerStatus() const = 0;
    virtual void GetMyLeagueSeasonEndRewards() = 0;    // answers "rankingMySeasonRewards"
    virtual void GetAutoClaimableCalendars() = 0;      // answers "slr_autoClaimableCalendars"
    virtual void ClaimAdRewards(const std::vector<std::string>& reasons) = 0;
    virtual std::optional<int> adWatchPvpEnergyRefills() const = 0;   // the last status when Good
    virtual bool isBanned() const = 0;                 // the cloud manager's ban report
};

// The energy manager. Without one: the profile's wallet is read as it stands.
class IFrontendEnergy {
public:
    virtual ~IFrontendEnergy() = default;
    virtual double currentEnergy() const = 0;
    virtual double maxEnergy() const = 0;
    virtual double currentPvpEnergy() const = 0;
    virtual double maxPvpEnergy() const = 0;
};

// Mail, offers and the screens of later subsystems the front end switches between.
class IFrontendMailAndOffers {
public:
    virtual ~IFrontendMailAndOffers() = default;
    virtual int unreadMailCount() const = 0;
    virtual int activeOfferCount() const = 0;
    virtual void SwitchMailAndInventoryTab(int tab) = 0;    // on the open mail-and-inventory screen
    virtual int currentMailAndInventoryTab() const = 0;
    virtual void OpenShopAtCategory(const std::optional<std::string>& category) = 0;
    virtual std::string versusScreenCurrentTab() const = 0;
};

// The card catalogue's art. Without one: nothing is freed.
class IFrontendCatalogueArt {
public:
    virtual ~IFrontendCatalogueArt() = default;
    struct UnloadFlags {
        bool cardImages = false, paragonImages = false, paragonSliders = false, paragonShards = false,
             paragonRanks = false, paragonSquares = false, avatars = false;
    };
    virtual void UnloadManagedSprites(const UnloadFlags& flags, const std::vector<std::string>& cardsToIgnore,
                                      const std::vector<std::string>& paragonsToIgnore) = 0;
    virtual void CheckForBundles() = 0;
    virtual std::string cardPackVariant() const = 0;
};

// The game's debug options. Without one (a build without the developer tools): none is added.
class IFrontendDebugOptions {
public:
    virtual ~IFrontendDebugOptions() = default;
    virtual void InitializeDebuggerOptions() = 0;   // each time the main scene starts, before its screens
    virtual void RunRequestedPresses() = 0;         // once the main scene's screens are up
};

class FrontendSeams {
public:
    static Hexling::Core::Seam<IFrontendCampaign>& campaign();
    static Hexling::Core::Seam<IFrontendPvp>& pvp();
    static Hexling::Core::Seam<const IFrontendEnergy>& energy();
    static Hexling::Core::Seam<IFrontendMailAndOffers>& mailAndOffers();
    static Hexling::Core::Seam<IFrontendCatalogueArt>& catalogueArt();
    static Hexling::Core::Seam<IFrontendDebugOptions>& debugOptions();
};

}  // namespace Zeph
