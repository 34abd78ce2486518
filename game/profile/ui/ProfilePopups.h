#pragma once
// ProfilePopups: the UI side of the profile's save-problem popups and of its save-conflict
// question. Texts arrive as localization keys ("title", "description"); the other arguments
// fill the description's named numbers (or texts, when they are not numbers). A popup whose
// own screen is not registered falls back to the simple okay popup, the conflict question to
// the simple prompt (first option: this device's save, second: the account's). The question
// answers exactly once, also when no UI can ask it (then: this device's save). Installed for
// the run by `Install()`; main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/object/Signal.h"
#include "profile/ProfileSeams.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class ProfilePopups : public IProfilePopups, public ISaveConflictPrompt {
public:
    static constexpr const char* OKAY_POPUP = "ui_simple_okay_popup";
    static constexpr const char* PROMPT_POPUP = "ui_simple_prompt_popup";
    static constexpr const char* SAVE_CONFLICT_POPUP = "ui_save_conflict_popup";

    static void Install();   // into the profile's popup and save-conflict seams, once per process

    bool IsPopupSpawned(const std::string& prototypeID) const override;
    void Spawn(const std::string& prototypeID, const std::map<std::string, std::string>& arguments) const override;
    void Ask(Hexling::Core::Serialization::VuLoadingContext& localSaveContext,
             Hexling::Core::Serialization::VuLoadingContext& cloudSaveContext, std::function<void(int)> answer) override;

private:
    mutable std::map<std::string, std::vector<Pemble::Unity::UI::VuUIHandlePtr>> m_spawned;   // by the asked prototype id
    std::vector<Engine::Subscription> m_tokens;
};

}  // namespace Zeph
