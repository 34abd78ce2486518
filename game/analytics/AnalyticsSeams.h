#pragma once

#include <optional>
#include <string>

#include "core/base/Seam.h"

namespace Zeph {

// What analytics reads of the front end, the sequences and the energy
// service, which sit above it or beside it. Installed by those folders; while
// none is installed the analytics manager answers the documented fallbacks.
// Where the current battle is fought, as the campaign's battle description knows it.
struct BattlePlace {
    std::string mapID, storyID, campaignID;
    std::optional<std::string> missionID;
    bool isChallenge = false;
    bool isReplay = false;
    bool isEventActive = false;
};

class IAnalyticsGame {
public:
    virtual ~IAnalyticsGame() = default;
    virtual bool IsMainSceneOpenWithoutDistractions() const = 0;          // deferred actions wait for this
    virtual bool IsSequenceInOrReadyForForeground() const = 0;            // a scripted sequence holds the screen
    virtual bool SequenceExists() const = 0;                              // the sequence manager is loaded
    virtual bool GetControllerPersistentFlagValue(const std::string& sequenceID, const std::string& flag) const = 0;
    virtual double CurrentEnergy() const = 0;
    virtual double CurrentPVPEnergy() const = 0;
    virtual std::optional<std::string> CurrentLanguageISO() const = 0;    // none without a localizer
    virtual bool IsCurrentBattlePvp() const = 0;
    virtual BattlePlace CurrentBattlePlace() const = 0;                   // empty texts when unknown
    // A queued popup opened in the main menu since the last battle ended.
    virtual bool DidPlayerHaveDistractionsAfterCombat() const { return false; }
};

struct AnalyticsSeams {
    static Hexling::Core::Seam<const IAnalyticsGame>& game();
};

} // namespace Zeph
