/*
 * Shows two competing saves side by side and turns the player's tap into a numeric answer.
 * BeginInitialize does the work once per opening: it takes the save contexts from the spawn
 * arguments, logs the cloud one, fills both summaries through ParagonName and Summary, and wires
 * the buttons to PickOption. PickOption checks the number and closes the prompt with it as the
 * result. Texts, buttons, profile, save system and localizer may each be absent; the popup then
 * leaves that part out or uses a fallback.
 */
#include "backend/ui/SaveConflictPopup.h"

#include <locale>
#include <sstream>

#include "core/base/VuLogger.h"
#include "engine/resources/ComponentTypes.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/SaveSummary.h"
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


} // namespace

// The strings are the field names a template uses and are matched as text, so renaming one here
// also means changing the templates that use it.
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

// Builds the translation key from the ID: "fox" looks up "paragon_fox_name". A paragon without
// that key, or a missing localizer, shows the raw ID, so the player still sees something that
// tells the two saves apart.
std::string SaveConflictPopup::ParagonName(const std::optional<std::string>& paragonID) {
    if (!paragonID || paragonID->empty()) return "?";
    const std::string key = "paragon_" + *paragonID + "_name";
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer && localizer->HasKey(key) ? localizer->Translate(key) : *paragonID;
}

// Without a localizer the English fallback is built from the same values: the cloud side at level
// 12, save 340 reads "Your account", then "Level 12, save 340", then the paragon name, on three
// lines.
std::string SaveConflictPopup::Summary(Side side, int playerLevel, int saveNumber, const std::string& paragonName) {
    Pemble::Core::Localization::VuLocalizer::Replacements replacements;
    replacements["level"] = std::to_string(playerLevel);
    replacements["saveNumber"] = std::to_string(saveNumber);
    replacements["paragon"] = paragonName;
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    const char* key = side == Side::Device ? "save_conflict_device_summary" : "save_conflict_cloud_summary";
    if (localizer) return localizer->Translate(key, replacements);
    return std::string(side == Side::Device ? "This device" : "Your account") + "\nLevel " + replacements["level"] + ", save " + replacements["saveNumber"] + "\n" + paragonName;
}

void SaveConflictPopup::BeginInitialize() {
    VuUISimplePrompt::BeginInitialize();
    using Context = std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext>;
    // Both contexts are kept as shared pointers in the popup, so they stay alive while it is open.
    // A missing argument gives null, which is a valid state for either side.
    cloudSaveContext = arguments.GetParameter<Context>(ARG_CLOUD_SAVE_CONTEXT, nullptr);
    localSaveContext = arguments.GetParameter<Context>(ARG_LOCAL_SAVE_CONTEXT, nullptr);
    abortable = arguments.GetParameter(ARG_ABORTABLE, false);
    // Set before any button is wired, so a popup that closes without a pick reports a cancel and
    // not an answer left from earlier.
    result = RESULT_CANCELLED;
    LogCloudSaveDetails();

    Translate(titleText, "save_conflict_title");
    Translate(descriptionText, "save_conflict_desc");
    SaveSummary device;
    if (localSaveContext) {
        device = SaveSummary::Of(*localSaveContext);
    } else {
        // The live profile is the device's side.
        auto profile = PlayerInfo::GetAsIs();
        auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance();
        // With neither a saved context nor a live profile the device side still gets values: level
        // 1 and no paragon, which ParagonName shows as "?". The save number comes from the save
        // system and is 0 without one.
        device.playerLevel = profile ? profile->playerLevel() : 1;
        device.saveNumber = saveSystem ? saveSystem->lastSaveNumber : 0;
        if (profile && !profile->paragonInUse().empty()) device.paragonID = profile->paragonInUse();
    }
    const SaveSummary cloud = cloudSaveContext ? SaveSummary::Of(*cloudSaveContext) : SaveSummary{};
    if (auto* text = deviceSummaryText.Get()) text->setText(Summary(Side::Device, device.playerLevel, device.saveNumber, ParagonName(device.paragonID)));
    if (auto* text = cloudSummaryText.Get()) text->setText(Summary(Side::Cloud, cloud.playerLevel, cloud.saveNumber, ParagonName(cloud.paragonID)));

    // The click handlers outlive this call, so they hold an engine reference and look the popup up
    // again at each click; once it is gone the click does nothing.
    Engine::Ref<SaveConflictPopup> self(this);
    // The two arrays run in parallel, and the index is also the result handed to the caller: 0
    // local, 1 cloud, 2 abort. Reordering one of them would make a button answer for another.
    const Engine::Ref<Engine::UI::Button>* buttons[] = {&useLocalButton, &useCloudButton, &abortButton};
    const char* labels[] = {"save_conflict_use_local", "save_conflict_use_cloud", "save_conflict_abort"};
    for (int option = 0; option < 3; ++option) {
        auto* button = buttons[option]->Get();
        if (!button) continue;
        if (auto* label = button->sceneObject()->GetComponentInChildren<Engine::UI::Text>()) {
            auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
            if (localizer) label->setText(localizer->Translate(labels[option]));
        }
        // Clears earlier handlers first, so initializing the same popup again does not make one
        // tap call PickOption twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, option] {
            if (auto* popup = self.Get()) popup->PickOption(option);
        });
    }
    if (auto* abort = abortButton.Get()) abort->sceneObject()->SetActive(abortable);
}

std::string SaveConflictPopup::CloudSaveDetails() const {
    std::ostringstream text;
    // The classic locale keeps numbers free of grouping marks: 12345 is written as "12345"
    // whatever the global locale is.
    text.imbue(std::locale::classic());
    text << "Cloud Save\n";
    if (!cloudSaveContext) {
        text << "-No data\n";
        return text.str();
    }
    text << "-Save Number: " << cloudSaveContext->saveNumber() << "\n";
    text << "-Save Format: " << cloudSaveContext->saveFormatVersion() << "\n";
    text << "-Game Version: " << cloudSaveContext->gameVersion().value_or("") << "\n";
    text << "-Currencies:\n";
    // A wallet that cannot be read must not stop the popup from opening, as this text is built
    // during BeginInitialize. The exception is logged and the lines written so far are still
    // returned.
    try {
        if (const auto wallet = PlayerInfo::GetWallet(*cloudSaveContext))
            for (const auto& [currency, amount] : wallet->Entries()) text << "--" << currency.AsString() << ": " << amount << "\n";
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogException(failure);
    }
    return text.str();
}

void SaveConflictPopup::LogCloudSaveDetails() const { Hexling::Core::VuLogger::Log("Serialization", CloudSaveDetails()); }

void SaveConflictPopup::PickOption(int option) {
    // Hiding the abort button is not the only guard: option 2 is refused here too unless the popup
    // is abortable, so a caller in code cannot cancel a choice that has to be made.
    if (option < 0 || option > 2 || (option == 2 && !abortable)) return;
    CloseWithResult(option);
}

} // namespace Zeph
