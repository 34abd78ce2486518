#pragma once
// GameInventoryItemUseServices: what an item's use needs, from the running game: the item
// catalogue of the reward manager, the profile's inventory, the bonus manager, the backend
// session and the network, the localizer and the simple dialogs of the UI manager. The
// inventory screens hand it to InventoryItemUse. Main thread only.
#include "liveops/inventory/InventoryItemUse.h"

namespace Zeph {

class GameInventoryItemUseServices : public IInventoryItemUseServices {
public:
    std::optional<InventoryItemData> FindItem(const std::string& itemID) const override;
    std::string NameKey(const std::string& itemID) const override;
    int AmountHeld(const std::string& itemID) const override;
    bool UseOne(const std::string& itemID) override;
    bool IsBonusUsable(const Hexling::Core::VuReward& reward) const override;
    bool IsOnline() const override;
    std::string Translate(const std::string& key, const std::map<std::string, std::string>& replacements = {}) const override;
    void ShowOkay(const std::string& titleLocalizationKey, const std::string& description) override;
    void AskYesNo(const std::string& title, const std::string& description, std::function<void(bool yes)> closed) override;
    void DispatchSound(const std::string& clip) override;
};

}  // namespace Zeph
