// Content locks, the tutorial's hold on saving, the settings tables, the battle speed, the
// named uniform randomizers, and the wallet and item inventory.
#include <algorithm>
#include <cmath>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "core/base/TextFormat.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuSaveSystem;

// ---- content locks and the tutorial hold ---------------------------------------------------

bool PlayerInfo::IsContentUnlocked(const std::string& content, bool allowUniversalUnlock) const {
    // Disabled sequences open all content, ahead of even the temporary locks, since no tutorial
    // would then run to unlock it.
    if (const auto* sequences = ProfileSeams::sequences().get(); sequences && sequences->AreSequencesDisabled()) return true;
    // A temporary lock outranks both the content's own unlock and the universal key, so it must be
    // tested before them.
    if (temporarilyDisabledContent.contains(content)) return false;
    const auto has = [this](const std::string& id) {
        return std::find(unlockedTutorialContent.begin(), unlockedTutorialContent.end(), id) != unlockedTutorialContent.end();
    };
    if (has(content)) return true;
    // The universal key counts only if the caller allows it; passing false asks whether this very
    // content was unlocked by name.
    return allowUniversalUnlock && has(UNLOCK_ALL_CONTENT_KEY);
}

// The event goes out only when the content is new to the list, so repeated calls stay silent.
void PlayerInfo::UnlockContent(const std::string& content) {
    if (std::find(unlockedTutorialContent.begin(), unlockedTutorialContent.end(), content) != unlockedTutorialContent.end()) return;
    unlockedTutorialContent.push_back(content);
    VuEvents::DispatchEvent("receivedContentLock");
}

void PlayerInfo::OnUnlockTutorialContent(const Hexling::Core::EventParamsInfo& parameters) {
    const auto content = parameters.GetParameter("content", "");
    // The duplicate test keeps the saved list from growing when the same event arrives again. This
    // path adds the content without dispatching "receivedContentLock".
    if (!content.empty() && std::find(unlockedTutorialContent.begin(), unlockedTutorialContent.end(), content) == unlockedTutorialContent.end())
        unlockedTutorialContent.push_back(content);
}

void PlayerInfo::OnTemporarilyLockContent(const Hexling::Core::EventParamsInfo& parameters) {
    const auto content = parameters.GetParameter("content", "");
    if (!content.empty()) temporarilyDisabledContent.insert(content);
}

// Lifts all temporary locks at once, whichever event set them. Content that was never unlocked
// stays locked.
void PlayerInfo::OnUnlockTemporaryContent() { temporarilyDisabledContent.clear(); }

// Holds are counted: nested tutorials each release their own, and saving resumes only when
// the last one is gone.
void PlayerInfo::OnTutorialDisableSave() {
    // Only the step from 0 to 1 takes the lock. Two nested holds count 1, 2, then 1, 0, so Lock
    // and Unlock each run once.
    if (++m_tutorialSaveHolds == 1 && VuSaveSystem::exists()) VuSaveSystem::instance()->saveLock().Lock(tutorialLock);
}

void PlayerInfo::OnTutorialEnableSave() {
    // A release without a hold is ignored. Counting below zero would make the next hold step to 0
    // instead of 1, and saving would not be locked.
    if (m_tutorialSaveHolds == 0) return;
    if (--m_tutorialSaveHolds == 0 && VuSaveSystem::exists()) VuSaveSystem::instance()->saveLock().Unlock(tutorialLock);
}

// ---- settings and battle speed -------------------------------------------------------------

bool PlayerInfo::LocalSetting(const char* key) const {
    const auto& table = settingsController.localSettings;
    // A setting counts as on when its table is absent, and true is also the default handed to the
    // lookup.
    return table ? table->GetBool(HashedString(key), true) : true;
}

// Reads the cloud table of the profile that Get returns, not the local settings. With no profile
// or no table the notification counts as enabled.
bool PlayerInfo::GetPlayerPrefNotificationSetting(const std::string& key) {
    const auto profile = PlayerInfo::Get();
    if (!profile || !profile->settingsController.cloudSettings) return true;
    return profile->settingsController.cloudSettings->GetBool(HashedString(key), true);
}

float PlayerInfo::preferredCombatTimeScale() {
    // The speed list is read from tuning once and then kept. Absent tuning or an absent list is
    // kept as an empty list, which plays at normal speed.
    if (!combatTimeScales) {
        const auto tuning = Pemble::Core::VuStaticVariables::instance();
        combatTimeScales = tuning ? tuning->GetList<float>("gameplaySpeeds").value_or(std::vector<float>{}) : std::vector<float>{};
    }
    if (combatTimeScales->empty()) return 1.0f;
    const auto size = static_cast<int>(combatTimeScales->size());
    // The index comes from the save unchecked, so it is wrapped into the list here. The added size
    // handles negatives, whose remainder in C++ is negative: with 3 speeds, -1 gives -1 + 3 = 2,
    // and 7 gives (1 + 3) % 3 = 1.
    return (*combatTimeScales)[static_cast<std::size_t>(((combatTimeScaleIndex % size) + size) % size)];
}

void PlayerInfo::AdvanceCombatTimeScale() {
    // Called for its side effect: it fills combatTimeScales, which the next line dereferences.
    preferredCombatTimeScale();
    if (combatTimeScales->empty()) return;
    // Steps to the next speed and wraps after the last: with 3 speeds, index 2 goes to 0.
    combatTimeScaleIndex = (combatTimeScaleIndex + 1) % static_cast<int>(combatTimeScales->size());
}

// One randomizer exists per name, and the caller gets a reference to the stored one, so its
// progress carries over between calls.
UniformRandomizer& PlayerInfo::GetUniformRandomizer(const std::string& name) {
    if (auto found = m_uniformRandomizers.find(name); found != m_uniformRandomizers.end()) return found->second;
    const auto& primes = primesForUniformRandomizers();
    // The prime is drawn at random only when a name is first used. Loading restores the prime with
    // the last number, so a saved name does not draw a new one.
    const int index = Hexling::Core::Math::VuRandomizer::Range(0, static_cast<int>(primes.size()));
    return m_uniformRandomizers.emplace(name, UniformRandomizer(primes[static_cast<std::size_t>(index)])).first->second;
}

// ---- item inventory ------------------------------------------------------------------------

namespace {

int TuningInt(const char* key) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    // Absent tuning and a key that cannot be read both give 0.
    return tuning && tuning->TryGetInt(key, value, 0) ? value : 0;
}

std::optional<InventoryItemData> FindItemDefinition(const std::string& id) {
    const auto* catalogue = ProfileSeams::itemCatalogue().get();
    // An absent catalogue looks the same to callers as an unknown id, so new items cannot be added
    // without one.
    return catalogue ? catalogue->FindItem(id) : std::nullopt;
}

void LogUnknownItem(const std::string& id) {
    VuLogger::LogErrorFormat("Store", "Unable to find inventory item with id \"{0}\"", id);
}

}  // namespace

void PlayerInfo::AddInventoryItem(const std::string& id, int amount, const std::string& reason) {
    if (amount < 0) {
        VuLogger::LogErrorFormat("Store", "[PlayerInfo] Refused to add a negative amount ({0}) of the inventory item \"{1}\"", amount, id);
        return;
    }
    auto found = std::find_if(itemInventory.begin(), itemInventory.end(), [&id](const auto& item) { return item.id == id; });
    if (found != itemInventory.end()) {
        // A stack that is already held grows without a catalogue lookup; only a new stack needs a
        // definition.
        found->amount += amount;
    } else if (const auto definition = FindItemDefinition(id)) {
        // A new stack is stored under the definition's own inventoryItemID, and under the
        // requested id only when the definition has none.
        itemInventory.push_back(InventoryItemInstance{amount, definition->inventoryItemID.empty() ? id : definition->inventoryItemID});
    } else {
        LogUnknownItem(id);
        return;  // nothing was added, so nothing is announced
    }
    VuEvents::DispatchEventWithNamedParameters(EVENT_INVENTORY_ITEM_ADDED, std::string(PARAM_ITEM_ID), id, std::string(PARAM_QUANTITY),
                                               amount, std::string(PARAM_REASON), reason);
}

// Replaces the amount instead of adding to it, and dispatches no event.
void PlayerInfo::SetInventoryAmount(const std::string& id, int amount) {
    auto found = std::find_if(itemInventory.begin(), itemInventory.end(), [&id](const auto& item) { return item.id == id; });
    if (found != itemInventory.end()) {
        found->amount = amount;
    } else if (FindItemDefinition(id)) {
        itemInventory.push_back(InventoryItemInstance{amount, id});
        // The earlier iterator was the end position, and push_back may move the storage, so it is
        // set again for the erase below.
        found = itemInventory.end() - 1;
    } else {
        LogUnknownItem(id);
        return;
    }
    // A stack set to zero is removed rather than kept empty, including one just created above.
    if (amount == 0) itemInventory.erase(found);
}

// Spends one unit, grants the rewards of its definition, saves, then announces what is left.
// Returns false, with no unit spent, when none is held.
bool PlayerInfo::UseInventoryItem(const std::string& id) {
    // Searches afresh on each call instead of keeping an iterator, because the calls made in
    // between could change the inventory.
    auto held = [this, &id] { return std::find_if(itemInventory.begin(), itemInventory.end(), [&id](const auto& item) { return item.id == id; }); };
    if (held() == itemInventory.end() || held()->amount <= 0) return false;
    const auto definition = FindItemDefinition(id);
    // A PvP refill is spent on the server too. It is told while this unit is still held, so
    // the refill count that goes with it includes the unit; its energy counts as pending
    // until the server answers, and a refill the server does not spend comes back.
    if (definition) {
        const auto client = Hexling::Unity::VuPlayFabClient::last();
        // Without a logged-in client this stays null and the loop below does nothing.
        auto* energy = client && client->isLoggedIn() ? ProfileSeams::pvpEnergy().get() : nullptr;
        for (const auto& listed : definition->rewards) {
            if (!energy || listed.Category != "PVPEnergyRefill") continue;
            energy->AddPendingPVPEnergy(TuningInt("pvp_refill_amount"));
            energy->UsePVPRefill();
        }
    }
    auto found = held();
    // The stack is checked again after the energy calls, so a unit that has gone meanwhile is
    // neither spent twice nor rewarded.
    if (found == itemInventory.end() || found->amount <= 0) return false;
    --found->amount;
    // The count is copied before the erase, which invalidates the iterator; the event at the end
    // still needs it.
    const int left = found->amount;
    if (left < 1) itemInventory.erase(found);
    if (definition) {
        for (const auto& listed : definition->rewards) {
            // The reason is attached to a clone, so the definition's own reward stays unmarked.
            auto reward = listed.Clone();
            reward.SetMetaData("reason", "InventoryItem");
            AwardReward(reward);
        }
    }
    // Saving comes after both the spending and the rewards, so one save covers the whole exchange.
    if (VuSaveSystem::exists()) VuSaveSystem::instance()->Save();
    VuEvents::DispatchEventWithNamedParameters(EVENT_INVENTORY_ITEM_CONSUMED, std::string(PARAM_ITEM_ID), id, std::string(PARAM_QUANTITY), left);
    return true;
}

// Grants nothing: it only refreshes a debug label showing current and needed experience.
// Production builds return at once.
void PlayerInfo::AwardExperience() {
    if (Hexling::Core::HexlingConstants::isProductionBuild) return;
    auto* labels = ProfileSeams::debugLabels().get();
    if (!labels) return;
    const auto* campaign = ProfileSeams::campaign().get();
    // Without a campaign the needed amount is shown as 0.
    const double needed = campaign ? campaign->ExperienceNeededForLevel(m_playerLevel) : 0.0;
    labels->SetLabel("Experience", Hexling::Core::Format("{0}/{1}", Experience(), needed));
}

double PlayerInfo::PVPEnergy() const {
    const auto* energy = ProfileSeams::pvpEnergy().get();
    return energy ? energy->currentPVPEnergy() : 0.0;
}

void PlayerInfo::OnPurchaseCompleted(const Hexling::Core::EventParamsInfo& parameters) {
    using Hexling::Core::Store::VuPurchaseItem;
    using Hexling::Core::Store::VuPurchaseResult;
    const auto* first = parameters.Get(0);
    const auto* second = parameters.Get(1);
    const VuPurchaseItem* item = nullptr;
    if (first) {
        // The event may carry the item as a pointer to a mutable or to a const item. These are
        // different types, so each is asked for separately.
        if (const auto* shared = first->As<std::shared_ptr<VuPurchaseItem>>()) item = shared->get();
        else if (const auto* sharedConst = first->As<std::shared_ptr<const VuPurchaseItem>>()) item = sharedConst->get();
    }
    VuPurchaseResult result;
    if (second) {
        if (const auto* given = second->As<VuPurchaseResult>()) result = *given;
    }
    // Only successful purchases with a real-money cost count; a paragon bought with game currency
    // is not recorded.
    if (!item || !result.isSuccessful() || !item->UnmodifiedCost || item->UnmodifiedCost->kind() != Hexling::Core::Store::Cost::Kind::IAP) return;
    if (!item->Rewards) return;
    for (const auto& reward : *item->Rewards) {
        if (reward.Category != "Paragon") continue;
        paragonsObtainedFromIAP.insert(reward.Item);
        VuLogger::LogFormat("Store", "[PlayerInfo] The paragon \"{0}\" has been obtained from an IAP", reward.Item);
    }
}

void PlayerInfo::AwardReward(const Hexling::Core::VuReward& reward) {
    // The reward manager handles every category when present. Without it only currency can be
    // granted, straight to the wallet; anything else is logged and not given.
    if (auto* rewards = ProfileSeams::rewards().get()) {
        rewards->Award(reward);
        return;
    }
    const double amount = reward.Quantity();
    // NaN, infinite and negative quantities are kept away from the wallet and end in the warning
    // below.
    if (reward.Category == "Currency" && std::isfinite(amount) && amount >= 0) {
        SecureWallet->ImposeAddPositiveCurrency(HashedString(reward.Item), amount);
        return;
    }
    VuLogger::LogWarningFormat("Store", "[PlayerInfo] No reward manager grants the reward \"{0}\" \"{1}\"", reward.Category, reward.Item);
}

// Takes a reward category, not an item id, and adds up the units of the items whose definition
// grants that category.
int PlayerInfo::GetQuantityOfInventoryItem(const std::string& category) const {
    int total = 0;
    for (const auto& item : itemInventory) {
        const auto definition = FindItemDefinition(item.id);
        if (!definition) continue;
        // A stack counts once however many of its rewards match: 3 units of an item with two
        // matching rewards add 3, not 6.
        const bool matches = std::any_of(definition->rewards.begin(), definition->rewards.end(),
                                         [&category](const auto& reward) { return reward.Category == category; });
        if (matches) total += item.amount;
    }
    return total;
}

}  // namespace Zeph
