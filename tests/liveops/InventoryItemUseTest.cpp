/*
 * Drives the item-use rules through a fake of the game's services that keeps everything in plain
 * containers. Give stocks an item, the test calls CheckIfItemUsable or UseItem, and Answer closes
 * the yes/no dialog that UseItem left waiting. What happened is then read from the recorded lists
 * of used items, sounds and okay texts. Since the dialog is held until the test answers, stock and
 * connection can change between question and answer.
 */
#include <gtest/gtest.h>

#include "liveops/inventory/InventoryItemUse.h"

namespace {

using Hexling::Core::VuReward;
using Zeph::InventoryItemData;
using Zeph::InventoryItemUse;

class FakeServices : public Zeph::IInventoryItemUseServices {
public:
    std::map<std::string, InventoryItemData> catalogue;
    std::map<std::string, int> held;
    bool bonusRunning = false;
    bool online = true;
    std::vector<std::string> okays, sounds, used;
    // The waiting dialog's callback. There is one slot, so a second question replaces an
    // unanswered first one.
    std::function<void(bool)> pendingDialog;

    std::optional<InventoryItemData> FindItem(const std::string& id) const override {
        auto it = catalogue.find(id);
        return it == catalogue.end() ? std::nullopt : std::optional<InventoryItemData>(it->second);
    }
    // The count check keeps at(), which throws for a missing key, from being reached for an item
    // that was never stocked.
    int AmountHeld(const std::string& id) const override { return held.count(id) ? held.at(id) : 0; }
    // Records the id only after taking one from stock, so the length of used equals the number of
    // items consumed.
    bool UseOne(const std::string& id) override {
        if (AmountHeld(id) <= 0) return false;
        --held[id];
        used.push_back(id);
        return true;
    }
    bool IsBonusUsable(const VuReward&) const override { return !bonusRunning; }
    bool IsOnline() const override { return online; }
    // Keeps the key visible so tests can compare keys instead of wording: key "k" with a=1 and b=2
    // gives "<k>a=1b=2".
    std::string Translate(const std::string& key, const std::map<std::string, std::string>& replacements) const override {
        std::string text = "<" + key + ">";
        for (const auto& [name, value] : replacements) text += name + "=" + value;
        return text;
    }
    std::string NameKey(const std::string& id) const override { return id + "_name"; }
    void ShowOkay(const std::string&, const std::string& description) override { okays.push_back(description); }
    void AskYesNo(const std::string&, const std::string&, std::function<void(bool)> closed) override { pendingDialog = std::move(closed); }
    void DispatchSound(const std::string& clip) override { sounds.push_back(clip); }

    // Sets the held amount and doesn't add to it: giving 1 to a player who holds 2 leaves 1.
    void Give(const std::string& id, std::vector<VuReward> rewards, int amount = 1) {
        InventoryItemData data;
        data.inventoryItemID = id;
        data.rewards = std::move(rewards);
        catalogue[id] = data;
        held[id] = amount;
    }
    void Answer(bool yes) {
        // The slot is emptied before the callback runs, so a dialog opened from inside the
        // callback is kept, and a second Answer without a new question fails.
        auto dialog = std::exchange(pendingDialog, nullptr);
        ASSERT_TRUE(dialog);
        dialog(yes);
    }
};

// The three outcomes differ: a running bonus gives a reason, a PVP refill without connection gives
// the offline flag instead, and a fragment is refused with neither.
TEST(InventoryItemUse, UsabilityRulesByRewardKind) {
    struct Case {
        const char* category;
        bool bonusRunning, online;
        bool usable;
        bool hasReason;
        bool offline;
    } cases[] = {
        {"EnergyRefill", false, true, true, false, false},  {"Bonus", false, true, true, false, false},
        {"Bonus", true, true, false, true, false},           {"PVPEnergyRefill", false, false, false, false, true},
        {"PVPEnergyRefill", false, true, true, false, false}, {"GachaponFragment", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        FakeServices services;
        services.bonusRunning = c.bonusRunning;
        services.online = c.online;
        services.Give("item", {{c.category, "x", "1"}});
        const auto result = InventoryItemUse::CheckIfItemUsable(services, "item");
        EXPECT_EQ(result.usable, c.usable) << c.category;
        EXPECT_EQ(result.reason.has_value(), c.hasReason) << c.category;
        EXPECT_EQ(result.offline, c.offline) << c.category;
    }
    FakeServices none;
    // Known but with none held, which must be refused just like an id the catalogue lacks.
    none.Give("empty", {{"EnergyRefill", "Energy", "1"}}, 0);
    EXPECT_FALSE(InventoryItemUse::CheckIfItemUsable(none, "empty").usable);
    EXPECT_FALSE(InventoryItemUse::CheckIfItemUsable(none, "unknown").usable);
}

TEST(InventoryItemUse, AnItemThatCannotBeUsedSaysWhyAndUsesNothing) {
    FakeServices services;
    services.bonusRunning = true;
    services.Give("bonus", {{"Bonus", "doubleGold", "1"}});
    InventoryItemUse::UseItem(services, "bonus");
    EXPECT_EQ(services.okays, (std::vector<std::string>{"<inventory_item_not_usable_already_active>"}));
    EXPECT_FALSE(services.pendingDialog);
    EXPECT_TRUE(services.used.empty());
}

TEST(InventoryItemUse, TheUseWaitsForYesAndPlaysTheEnergySoundOnce) {
    FakeServices services;
    // Both rewards concern energy, yet one use must play one sound. Two are held, so the refused
    // first attempt can't be what limits the uses.
    services.Give("refill", {{"EnergyRefill", "Energy", "1"}, {"Currency", "Energy", "5"}}, 2);
    std::vector<bool> results;
    InventoryItemUse::UseItem(services, "refill", [&](bool used) { results.push_back(used); });
    services.Answer(false);
    InventoryItemUse::UseItem(services, "refill", [&](bool used) { results.push_back(used); });
    services.Answer(true);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(services.used, (std::vector<std::string>{"refill"}));
    EXPECT_EQ(services.sounds, (std::vector<std::string>{"UI_Button_Energy"}));
}

TEST(InventoryItemUse, TheItemIsLookedUpAgainWhenTheDialogCloses) {
    FakeServices services;
    services.Give("refill", {{"EnergyRefill", "Energy", "1"}});
    // Starts as true so that a callback that never comes fails the check below.
    bool result = true;
    InventoryItemUse::UseItem(services, "refill", [&](bool used) { result = used; });
    services.held["refill"] = 0;   // used up elsewhere while the dialog was open
    services.Answer(true);
    EXPECT_FALSE(result);
    EXPECT_TRUE(services.used.empty());
    EXPECT_TRUE(services.sounds.empty());

    services.Give("pvp", {{"PVPEnergyRefill", "PVPEnergy", "1"}});
    InventoryItemUse::UseItem(services, "pvp", [&](bool used) { result = used; });
    services.online = false;   // the connection dropped meanwhile
    services.Answer(true);
    EXPECT_FALSE(result);
}

}  // namespace
