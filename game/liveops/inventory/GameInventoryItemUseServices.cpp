/*
 * Answers the questions and carries out the effects that InventoryItemUse asks for, by forwarding
 * each to a manager of the running game. The class keeps no state: each call fetches its manager
 * or profile again, so an answer holds only for that moment. A manager, profile or client that is
 * absent becomes a plain negative answer, such as no amount, not usable or not online. Dialogs go
 * through the UI manager, and the answer to a question comes back later through a callback.
 */
#include "liveops/inventory/GameInventoryItemUseServices.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTools.h"
#include "core/localization/ILocalizer.h"
#include "engine/platform/Application.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/bonuses/ModifierManager.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

using Pemble::Unity::UI::VuUIManager;

std::optional<InventoryItemData> GameInventoryItemUseServices::FindItem(const std::string& itemID) const {
    // The definition is copied out of the manager's pointer, so the caller's value does not depend
    // on that pointer staying valid.
    if (const auto* data = RewardManager::GetOrConstruct()->GetInventoryItemData(itemID)) return *data;
    return std::nullopt;
}

std::string GameInventoryItemUseServices::NameKey(const std::string& itemID) const {
    const auto* display = RewardManager::GetOrConstruct()->GetInventoryItemDisplay(itemID);
    // An item without display data, or with an empty name there, is named by its own id, so the
    // caller has a key to translate in either case.
    return display && !display->nameOfBundle.empty() ? display->nameOfBundle : itemID;
}

int GameInventoryItemUseServices::AmountHeld(const std::string& itemID) const {
    auto profile = PlayerInfo::Get();
    if (!profile) return 0;
    const auto& items = profile->inventory();
    // The first entry with this id decides. Amounts are not summed over several entries.
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == itemID; });
    return it == items.end() ? 0 : it->amount;
}

bool GameInventoryItemUseServices::UseOne(const std::string& itemID) {
    auto profile = PlayerInfo::Get();
    return profile && profile->UseInventoryItem(itemID);
}

bool GameInventoryItemUseServices::IsBonusUsable(const Hexling::Core::VuReward& reward) const {
    auto* bonuses = ModifierManager::Get();
    if (!bonuses) return false;
    // Bonuses are looked up by hashed id. An id the manager has no data for counts as not usable,
    // as does a missing manager.
    auto data = bonuses->GetBonusData(Hexling::Core::HashedString(reward.Item));
    if (!data) return false;
    // The comparison is by modifier, not by bonus id: if bonuses A and B share a modifier, a
    // running A blocks B as well. Empty entries and entries without a definition block nothing.
    for (const auto& active : bonuses->activeBonuses())
        if (const auto* running = active ? active->definition() : nullptr; running && running->modifierID == data->modifierID) return false;
    return true;
}

bool GameInventoryItemUseServices::IsOnline() const {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    // All three must hold: a client exists, it is logged in, and the network is reachable. A
    // network without a login still counts as offline.
    return client && client->isLoggedIn() && Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

std::string GameInventoryItemUseServices::Translate(const std::string& key, const std::map<std::string, std::string>& replacements) const {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    // Without a localizer the key itself is returned, so the caller still has text to show.
    if (!localizer) return key;
    if (replacements.empty()) return localizer->Translate(key);
    Hexling::Core::Localization::ILocalizer::Replacements values(replacements.begin(), replacements.end());
    return localizer->Translate(key, values);
}

void GameInventoryItemUseServices::ShowOkay(const std::string& titleLocalizationKey, const std::string& description) {
    if (!VuUIManager::Exists()) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Add("titleLocalizationKey", titleLocalizationKey);
    arguments.Add("description", description);
    VuUIManager::Get()->Spawn("ui_simple_okay_popup", arguments);
}

void GameInventoryItemUseServices::AskYesNo(const std::string& title, const std::string& description, std::function<void(bool yes)> closed) {
    // The lambda is called on the spot to build the arguments, so its reference captures do not
    // outlive this statement.
    auto handle = VuUIManager::Exists() ? VuUIManager::Get()->Spawn<Pemble::Unity::UI::VuUISimpleYesNo>(
                                              "ui_simple_yesno_popup", [&] {
                                                  Hexling::Core::EventParamsInfo arguments;
                                                  arguments.Add("title", title);
                                                  arguments.Add("description", description);
                                                  return arguments;
                                              }())
                                        : nullptr;
    // A dialog that did not open counts as a no. In this case closed runs before AskYesNo returns,
    // so callers must be ready for an immediate answer.
    if (!handle || !handle->isAlive()) {
        if (closed) closed(false);
        return;
    }
    // The flag is shared because the handler outlives this call, and copies of the handler must
    // see the same flag. It limits closed to one run even if the despawn is reported twice.
    auto answered = std::make_shared<bool>(false);
    handle->AddOnDespawned([closed, answered](Pemble::Unity::UI::VuUIHandleBase& despawned) {
        if (*answered) return;
        *answered = true;
        const auto* dialog = dynamic_cast<const Pemble::Unity::UI::VuUISimpleYesNo*>(despawned.entity());
        // The answer is read from the dialog as it despawns. An entity that is not a yes/no dialog
        // gives no.
        if (closed) closed(dialog && dialog->result);
    });
}

void GameInventoryItemUseServices::DispatchSound(const std::string& clip) { Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", clip); }

}  // namespace Zeph
