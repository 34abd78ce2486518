/*
 * Shows the profile's popups through the UI manager and turns the player's choice between two
 * saves into one number for the caller. Spawn sorts the arguments into texts and numbers,
 * translates title and description with them, and keeps the handle under the id that was asked
 * for; IsPopupSpawned later reads those handles. Ask follows its own path: it picks a screen, then
 * answers from the callback that runs when the screen closes, or at once when nothing could be
 * opened.
 */
#include "profile/ui/ProfilePopups.h"

#include <charconv>
#include <memory>

#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "persistence/save/VuLoadingContext.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

namespace {

using Pemble::Unity::UI::VuUIManager;

bool IsRegistered(const VuUIManager& manager, const std::string& id) {
    for (const auto& entity : manager.registeredEntities())
        if (entity.id == id) return true;
    return false;
}

std::string Localize(const std::string& key, const Hexling::Core::Localization::ILocalizer::Replacements& texts,
                     const Hexling::Core::Localization::ILocalizer::Numbers& numbers) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key, texts, numbers) : key;
}

}  // namespace

void ProfilePopups::Install() {
    static ProfilePopups popups;
    // The static object lives until the program ends, so the seams can keep referring to it.
    // Tokens already held mean it is installed, and a second call changes nothing.
    if (!popups.m_tokens.empty()) return;
    popups.m_tokens.push_back(ProfileSeams::popups().Install(popups));
    popups.m_tokens.push_back(ProfileSeams::saveConflictPrompt().Install(popups));
}

bool ProfilePopups::IsPopupSpawned(const std::string& prototypeID) const {
    auto found = m_spawned.find(prototypeID);
    if (found == m_spawned.end()) return false;
    // Handles of closed popups are dropped here, at the time of asking, which is why the map is
    // mutable. Null handles go too, so what remains is on screen.
    std::erase_if(found->second, [](const auto& handle) { return !handle || !handle->isAlive(); });
    return !found->second.empty();
}

void ProfilePopups::Spawn(const std::string& prototypeID, const std::map<std::string, std::string>& arguments) const {
    auto manager = VuUIManager::Get();
    if (!manager) {
        Hexling::Core::VuLogger::LogWarningFormat("UI", "[ProfilePopups] No UI manager shows the popup \"{0}\"", prototypeID);
        return;
    }
    Hexling::Core::Localization::ILocalizer::Replacements texts;
    Hexling::Core::Localization::ILocalizer::Numbers numbers;
    for (const auto& [name, value] : arguments) {
        if (name == "title" || name == "description") continue;
        double number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must parse to count as a number: "12" becomes 12, while "12 gems" stops
        // early and stays a text. An empty value fails to parse and is a text as well.
        if (error == std::errc() && end == value.data() + value.size() && !value.empty()) numbers[name] = number;
        else texts[name] = value;
    }
    Hexling::Core::EventParamsInfo parameters;
    const auto title = arguments.find("title");
    const auto description = arguments.find("description");
    parameters.Set("title", title == arguments.end() ? std::string() : Localize(title->second, texts, numbers));
    parameters.Set("description", description == arguments.end() ? std::string() : Localize(description->second, texts, numbers));
    const std::string shown = IsRegistered(*manager, prototypeID) ? prototypeID : std::string(OKAY_POPUP);
    // Stored under the asked id, not the shown one, so a popup that fell back to the okay screen
    // still counts as spawned for its caller.
    if (auto handle = manager->Spawn(shown, parameters)) m_spawned[prototypeID].push_back(std::move(handle));
}

void ProfilePopups::Ask(Hexling::Core::Serialization::VuLoadingContext& localSaveContext,
                        Hexling::Core::Serialization::VuLoadingContext& cloudSaveContext, std::function<void(int)> answer) {
    using Pemble::Unity::UI::VuUISimplePrompt;
    auto manager = VuUIManager::Get();
    Pemble::Unity::UI::VuUIHandlePtr handle;
    if (manager && IsRegistered(*manager, SAVE_CONFLICT_POPUP)) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("abortable", false);
        // The screen gets contexts of its own, built from the databases of the caller's, so the
        // arguments hold no reference to the caller's context objects.
        arguments.Set("localSaveContext", std::make_shared<Hexling::Core::Serialization::VuLoadingContext>(localSaveContext.database()));
        arguments.Set("cloudSaveContext", std::make_shared<Hexling::Core::Serialization::VuLoadingContext>(cloudSaveContext.database()));
        handle = manager->Spawn(SAVE_CONFLICT_POPUP, arguments);
    } else if (manager) {
        const Hexling::Core::Localization::ILocalizer::Replacements noTexts;
        const Hexling::Core::Localization::ILocalizer::Numbers noNumbers;
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(VuUISimplePrompt::ARG_TITLE_TEXT, Localize("save_conflict_title", noTexts, noNumbers));
        arguments.Set(VuUISimplePrompt::ARG_DESCRIPTION_TEXT, Localize("save_conflict_desc", noTexts, noNumbers));
        arguments.Set(VuUISimplePrompt::ARG_PROMPTS_TEXT, std::vector<std::string>{Localize("save_conflict_use_local", noTexts, noNumbers),
                                                                                   Localize("save_conflict_use_cloud", noTexts, noNumbers)});
        arguments.Set(VuUISimplePrompt::ARG_CANCELLABLE, false);
        handle = manager->Spawn(PROMPT_POPUP, arguments);
    }
    // Covers a missing manager, a failed spawn and a screen that closed at once. The answer is
    // given before Ask returns, so the caller must be ready for it by then.
    if (!handle || !handle->isAlive()) {
        Hexling::Core::VuLogger::LogWarning("UI", "[ProfilePopups] No UI can ask which save to keep; keeping this device's save");
        if (answer) answer(0);
        return;
    }
    // Copies of the callback share this one flag through the pointer, so a repeated close finds it
    // set and gives no second answer.
    auto answered = std::make_shared<bool>(false);
    handle->AddOnDespawned([answer, answered](Pemble::Unity::UI::VuUIHandleBase& closed) {
        if (*answered) return;
        *answered = true;
        // The choice is read from the closing screen. One that is not a VuUISimplePrompt has no
        // result to read and counts as cancelled.
        const auto* prompt = dynamic_cast<const VuUISimplePrompt*>(closed.entity());
        if (answer) answer(prompt ? prompt->result : VuUISimplePrompt::RESULT_CANCELLED);
    });
}

}  // namespace Zeph
