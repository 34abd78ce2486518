/*
 * Decides whether a held item may be used and runs the use as a chain: check, question, second
 * check, sound, use. All access to the game goes through the services interface, so the rules here
 * hold no state between calls. The chain is split by the dialog, and its second half runs in a
 * callback that may come long after UseItem has returned.
 */
#include "liveops/inventory/InventoryItemUse.h"

#include <memory>

#include "core/base/VuLogger.h"

namespace Zeph {

InventoryItemUse::Usability InventoryItemUse::CheckIfItemUsable(const IInventoryItemUseServices& services, const std::string& itemID) {
    Usability result;
    const auto data = services.FindItem(itemID);
    // These cases return the default result, not usable and without a reason: an unknown item, an
    // item with no rewards, or none held.
    if (!data || data->rewards.empty() || services.AmountHeld(itemID) <= 0) return result;
    result.usable = true;
    // The item starts as usable and the first reward that objects ends the loop. With a Currency
    // reward followed by a Bonus whose modifier already runs, the first passes and the second sets
    // the reason. Categories not named here never object.
    for (const auto& reward : data->rewards) {
        if (!result.usable) break;
        if (reward.Category == "Bonus") {
            if (!services.IsBonusUsable(reward)) {
                result.usable = false;
                result.reason = services.Translate("inventory_item_not_usable_already_active");
            }
        } else if (reward.Category == "GachaponFragment") {
            result.usable = false;
        } else if (reward.Category == "PVPEnergyRefill") {
            if (!services.IsOnline()) {
                result.usable = false;
                result.offline = true;
            }
        }
    }
    return result;
}

void InventoryItemUse::UseItem(IInventoryItemUseServices& services, const std::string& itemID, std::function<void(bool used)> finished) {
    const auto check = CheckIfItemUsable(services, itemID);
    if (!check.usable) {
        // ShowOkay takes the title as a key, while AskYesNo below takes text already translated.
        services.ShowOkay("inventory_item_warning_title", check.reason.value_or(""));
        if (finished) finished(false);
        return;
    }
    const std::string itemName = services.Translate(services.NameKey(itemID));
    services.AskYesNo(services.Translate("inventory_item_warning_title"), services.Translate("inventory_item_warning_desc", {{"item", itemName}}),
                      [&services, itemID, finished](bool yes) {
                          if (!yes) {
                              if (finished) finished(false);
                              return;
                          }
                          // Looked up again: the stack may have been used up or changed while the dialog was open.
                          const auto again = CheckIfItemUsable(services, itemID);
                          const auto current = services.FindItem(itemID);
                          // Both lookups are needed: the check gives only a verdict, and the
                          // rewards below come from the fresh definition.
                          if (!again.usable || !current) {
                              Hexling::Core::VuLogger::LogWarning("Character", "[InventoryEntry] The item is no longer usable; nothing was used");
                              if (finished) finished(false);
                              return;
                          }
                          for (const auto& reward : current->rewards) {
                              if (reward.Category == "EnergyRefill" || (reward.Category == "Currency" && reward.Item == "Energy")) {
                                  services.DispatchSound("UI_Button_Energy");
                                  // One energy reward is enough, so an item with several still
                                  // plays the sound once.
                                  break;
                              }
                          }
                          const bool used = services.UseOne(itemID);
                          // The profile has the last word: finished reports its answer, not merely
                          // that the player said yes.
                          if (finished) finished(used);
                      });
}

}  // namespace Zeph
