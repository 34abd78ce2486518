/*
 * Asks the player whether to keep the save on this device or the one in the cloud. BeginInitialize
 * reads the cloud save and the abortable flag from the popup's arguments, shows level and save
 * number for both sides, and ties the buttons to indices. PickOption stores the index in `result`
 * and closes the popup; no save is changed here, the choice is only recorded.
 */
#include "backend/ui/SaveConflictPopup.h"

#include "core/base/VuLogger.h"
#include "engine/resources/ComponentTypes.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

namespace {

// The translation of `key`, or what the template shows when there is no localizer.
void Translate(const Engine::Ref<Engine::UI::Text>& text, const char* key,
               const Pemble::Core::Localization::VuLocalizer::Replacements& replacements = {}) {
    auto* target = text.Get();
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    if (target && localizer) target->setText(localizer->Translate(key, replacements));
}

// Gives the fallback when there is no cloud save and also when reading the value throws, so a
// damaged cloud save cannot keep the popup from opening.
int CloudInt(const Hexling::Core::Serialization::VuLoadingContext* context, const char* key, int fallback) {
    if (!context) return fallback;
    try {
        return context->LoadInt(key, fallback);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

void SaveConflictPopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    Engine::ComponentTypes::Register<SaveConflictPopup>("Zeph.SaveConflictPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("titleText", &SaveConflictPopup::titleText))
        .With(Reference("descriptionText", &SaveConflictPopup::descriptionText))
        .With(Reference("deviceSummaryText", &SaveConflictPopup::deviceSummaryText))
        .With(Reference("cloudSummaryText", &SaveConflictPopup::cloudSummaryText))
        .With(Reference("useLocalButton", &SaveConflictPopup::useLocalButton))
        .With(Reference("useCloudButton", &SaveConflictPopup::useCloudButton))
        .With(Reference("abortButton", &SaveConflictPopup::abortButton));
}

std::string SaveConflictPopup::Summary(Side side, int playerLevel, int saveNumber) {
    Pemble::Core::Localization::VuLocalizer::Replacements replacements;
    replacements["level"] = std::to_string(playerLevel);
    replacements["saveNumber"] = std::to_string(saveNumber);
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    const char* key = side == Side::Device ? "save_conflict_device_summary" : "save_conflict_cloud_summary";
    if (localizer) return localizer->Translate(key, replacements);
    // Untranslated text for when there is no localizer: Summary(Side::Device, 12, 340) gives "This
    // device", then on a new line "Level 12, save 340".
    return std::string(side == Side::Device ? "This device" : "Your account") + "\nLevel " + replacements["level"] + ", save " + replacements["saveNumber"];
}

void SaveConflictPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    cloudSaveContext = arguments.GetParameter<std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext>>(ARG_CLOUD_SAVE_CONTEXT, nullptr);
    abortable = arguments.GetParameter(ARG_ABORTABLE, false);
    // -1 means that nothing has been chosen yet; 0 is already a choice, the local save. Resetting
    // it here clears what an earlier showing left.
    result = -1;

    Translate(titleText, "save_conflict_title");
    Translate(descriptionText, "save_conflict_desc");
    auto profile = PlayerInfo::Get();
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
    // The defaults, level 1 and save 0, are the same as those passed to CloudInt below, so missing
    // data looks alike on both sides.
    const int deviceLevel = profile ? profile->playerLevel() : 1;
    const int deviceSave = saveSystem ? saveSystem->lastSaveNumber : 0;
    if (auto* text = deviceSummaryText.Get()) text->setText(Summary(Side::Device, deviceLevel, deviceSave));
    if (auto* text = cloudSummaryText.Get())
        text->setText(Summary(Side::Cloud, CloudInt(cloudSaveContext.get(), "playerLevel", 1), CloudInt(cloudSaveContext.get(), "saveNumber", 0)));

    Engine::Ref<SaveConflictPopup> self(this);
    // Position is meaning: 0 is local, 1 is cloud, 2 is abort. `labels` runs in parallel, and
    // PickOption treats 2 specially, so a reordering has to touch all three places.
    const Engine::Ref<Engine::UI::Button>* buttons[] = {&useLocalButton, &useCloudButton, &abortButton};
    const char* labels[] = {"save_conflict_use_local", "save_conflict_use_cloud", "save_conflict_abort"};
    for (int option = 0; option < 3; ++option) {
        auto* button = buttons[option]->Get();
        if (!button) continue;
        // The caption is a Text somewhere below the button; without one, or without a localizer,
        // the button keeps what its template shows.
        if (auto* label = button->sceneObject()->GetComponentInChildren<Engine::UI::Text>()) {
            auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
            if (localizer) label->setText(localizer->Translate(labels[option]));
        }
        button->onClick.RemoveAllListeners();
        // The index is captured by value, since the loop variable is gone by the time of a click;
        // the Ref yields null once the popup no longer exists.
        button->onClick.AddListener([self, option] {
            if (auto* popup = self.Get()) popup->PickOption(option);
        });
    }
    // Set in both directions, so an instance shown again with abortable true gets its button back.
    if (auto* abort = abortButton.Get()) abort->sceneObject()->SetActive(abortable);
}

void SaveConflictPopup::PickOption(int option) {
    // Abort is refused here as well as hidden above: with abortable false, PickOption(2) leaves
    // `result` at -1 and the popup open.
    if (option < 0 || option > 2 || (option == 2 && !abortable)) return;
    // Stored before Despawn, so the choice is already in place for whatever reacts to the closing.
    result = option;
    Despawn();
}

} // namespace Zeph
