/*
 * Small helpers that reach the player profile, the tuning values, the save system and the UI
 * manager. Each looks its service up again on every call and keeps no pointer, so a missing
 * service gives false, a default, a null handle or no action. The dialog helpers build on Spawn
 * and inherit that behaviour.
 */
#include "collection/CollectionTools.h"

#include <algorithm>

#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph::CollectionTools {

using Pemble::Core::VuStaticVariables;
using Pemble::Unity::UI::VuUIManager;

bool Unlocked(const std::string& content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

int TuningInt(const char* key) {
    auto tuning = VuStaticVariables::instance();
    return tuning ? tuning->GetInt(key) : VuStaticVariables::DEFAULT_INT;
}

bool TuningBool(const char* key) {
    auto tuning = VuStaticVariables::instance();
    return tuning && tuning->GetBool(key);
}

// An absent tuning service and an absent key both give an empty string, so callers cannot tell
// them apart.
std::string TuningString(const char* key) {
    auto tuning = VuStaticVariables::instance();
    return tuning ? tuning->GetString(key).value_or(std::string()) : std::string();
}

void SaveGame() {
    if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) save->Save();
}

bool IsSpawned(const std::string& id) {
    auto manager = VuUIManager::Get();
    return manager && manager->IsIDSpawned(id);
}

// Asks whether the id is registered, not whether it is on screen; IsSpawned answers that.
bool IsAvailable(const std::string& id) {
    auto manager = VuUIManager::Get();
    if (!manager) return false;
    const auto entities = manager->registeredEntities();
    return std::any_of(entities.begin(), entities.end(), [&](const auto& data) { return data.id == id; });
}

Pemble::Unity::UI::VuUIHandlePtr Spawn(const std::string& id, const Hexling::Core::EventParamsInfo& arguments) {
    auto manager = VuUIManager::Get();
    return manager ? manager->Spawn(id, arguments) : nullptr;
}

void Despawn(const std::string& id) {
    if (auto manager = VuUIManager::Get()) manager->DespawnID(id);
}

void ShowMainMenu() {
    auto manager = VuUIManager::Get();
    if (!manager || !manager->IsIDSpawned("ui_main_base_screen")) return;
    for (const auto& handle : manager->uiHandles()) {
        // Any live entity of the category stops the spawn, whichever id it has. Dead handles are
        // skipped before their entity is read.
        auto* entity = handle && handle->isAlive() ? handle->entity() : nullptr;
        if (entity && entity->entityData.category == "MainMenuScreen") return;
    }
    manager->Spawn("ui_main_menu_screen");
}

void ReturnToHub() {
    auto manager = VuUIManager::Get();
    // When the hub is already up, nothing is despawned either, so open popups stay.
    if (!manager || manager->IsIDSpawned("ui_deck_options_screen")) return;
    manager->DespawnCategory("MainMenuScreen");
    manager->DespawnCategory("DismissablePopup");
    manager->Spawn("ui_deck_options_screen");
}

void ShowOkay(const char* titleKey, const char* descriptionKey, const Numbers& numbers) {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("title", UiTools::Translate(titleKey, {}, numbers));
    arguments.Set("description", UiTools::Translate(descriptionKey, {}, numbers));
    Spawn("ui_simple_okay_popup", arguments);
}

// The listener and the returned Question share one answer, written when the dialog despawns. Read
// it only after that; if the spawn failed, it keeps its initial value.
Question Ask(const std::string& title, const std::string& description) {
    Question question;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("title", title);
    arguments.Set("description", description);
    question.dialog = Spawn("ui_simple_yesno_popup", arguments);
    if (question.dialog)
        question.dialog->AddOnDespawned([answer = question.answer](Pemble::Unity::UI::VuUIHandleBase& dead) {
            if (auto* yesNo = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity())) *answer = yesNo->result;
        });
    return question;
}

}  // namespace Zeph::CollectionTools
