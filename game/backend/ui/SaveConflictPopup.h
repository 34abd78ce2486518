#pragma once
// Zeph::SaveConflictPopup: asks which progress to keep when two saves compete: the
// account just signed in to already has a cloud save, or the save system found a
// cloud copy it cannot decide on alone. It shows the device's progress beside the
// account's (player level, save number and paragon in use of each; the device's
// from the argument "localSaveContext" when given, else from the live profile)
// and offers to keep the device's, take the account's, or, when the spawn argument
// "abortable" says so, to cancel. It is a prompt: `result` is the option picked
// (0 keep the device's, 1 take the account's, 2 cancel) and stays -1 when the
// popup was closed without a choice. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Hexling::Core::Serialization {
class VuLoadingContext;
}

namespace Zeph {

class SaveConflictPopup : public Pemble::Unity::UI::VuUISimplePrompt {
public:
    static constexpr const char* ARG_CLOUD_SAVE_CONTEXT = "cloudSaveContext";
    static constexpr const char* ARG_LOCAL_SAVE_CONTEXT = "localSaveContext";
    static constexpr const char* ARG_ABORTABLE = "abortable";

    static void RegisterComponentType();             // makes "Zeph.SaveConflictPopup" known to the template reader

    // Authored on the template.
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Text> deviceSummaryText;
    Engine::Ref<Engine::UI::Text> cloudSummaryText;
    Engine::Ref<Engine::UI::Button> useLocalButton;
    Engine::Ref<Engine::UI::Button> useCloudButton;
    Engine::Ref<Engine::UI::Button> abortButton;

    std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext> cloudSaveContext;
    std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext> localSaveContext;   // none: the live profile
    bool abortable = false;

    void BeginInitialize() override;                 // reads the arguments, fills the texts, wires the buttons
    void PickOption(int option);                     // 0, 1, or 2 when abortable: answers and closes
    std::string CloudSaveDetails() const;            // save number, format, game version and wallet of the cloud save
    void LogCloudSaveDetails() const;

    enum class Side { Device, Cloud };
    // One side's heading with its player level, save number and paragon name, translated.
    static std::string Summary(Side side, int playerLevel, int saveNumber, const std::string& paragonName);
    static std::string ParagonName(const std::optional<std::string>& paragonID);   // "?" when none
};

} // namespace Zeph
