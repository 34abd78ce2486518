#pragma once
// InventoryItemUse: what using one of the player's consumable items does, apart from how
// the inventory entry looks: the usability rules, the warning when an item cannot be used,
// the confirmation and the use itself.
//
// The confirmation remembers only the item's id; when the dialog closes with yes the item
// is looked up again and checked again, so a stack used up or changed meanwhile is never
// used through a stale instance. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "persistence/economy/VuReward.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

// What the use needs of the game; the inbox's adapter fills it from the profile, the
// bonus manager, the backend client and the UI manager.
class IInventoryItemUseServices {
public:
    virtual ~IInventoryItemUseServices() = default;
    virtual std::optional<InventoryItemData> FindItem(const std::string& itemID) const = 0;   // the definition
    virtual std::string NameKey(const std::string& itemID) const = 0;                        // the key of its shown name
    virtual int AmountHeld(const std::string& itemID) const = 0;                             // 0 when none is held
    virtual bool UseOne(const std::string& itemID) = 0;                                      // the profile's use
    virtual bool IsBonusUsable(const Hexling::Core::VuReward& reward) const = 0;             // no bonus of that modifier runs
    virtual bool IsOnline() const = 0;                                                       // logged in and reachable
    virtual std::string Translate(const std::string& key, const std::map<std::string, std::string>& replacements = {}) const = 0;
    virtual void ShowOkay(const std::string& titleLocalizationKey, const std::string& description) = 0;
    // Asks; `closed` runs once when the dialog is gone, with whether the answer was yes.
    virtual void AskYesNo(const std::string& title, const std::string& description, std::function<void(bool yes)> closed) = 0;
    virtual void DispatchSound(const std::string& clip) = 0;                                 // "eventPlayOneShot"
};

class InventoryItemUse {
public:
    struct Usability {
        bool usable = false;
        std::optional<std::string> reason;   // shown when not usable
        bool offline = false;                // a PvP refill while offline: show the offline sign
    };

    static Usability CheckIfItemUsable(const IInventoryItemUseServices& services, const std::string& itemID);
    // The whole use of one unit; `finished` (may be empty) answers whether a unit was used.
    static void UseItem(IInventoryItemUseServices& services, const std::string& itemID, std::function<void(bool used)> finished = {});
};

}  // namespace Zeph
