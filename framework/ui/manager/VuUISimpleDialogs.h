#pragma once
// The three ready-made dialogs. They read their texts from the spawn arguments
// and leave the answer in `result`, which the caller reads in the handle's
// onDespawned (the entity is still readable then):
//   VuUISimpleOkay    one button; texts or localization keys
//   VuUISimpleYesNo   two choices; `result` starts at `defaultResult`, so the back key answers that
//   VuUISimplePrompt  a list of choices; `result` is the chosen option's index, -1 when cancelled
// Labels are AnyText wrappers; an empty one is skipped. Main thread only.
#include <string>
#include <vector>

#include "core/text/AnyText.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::UI {

class VuUISimpleOkay : public VuUIEntityInstance {
public:
    static constexpr const char* ARG_TITLE_TEXT = "title";
    static constexpr const char* ARG_DESCRIPTION_TEXT = "description";
    static constexpr const char* ARG_OKAY_TEXT = "okay";
    static constexpr const char* ARG_TITLE_LOCALIZATION_KEY = "titleLocalizationKey";
    static constexpr const char* ARG_DESCRIPTION_LOCALIZATION_KEY = "descriptionLocalizationKey";
    static constexpr const char* ARG_OKAY_LOCALIZATION_KEY = "okayLocalizationKey";

    Hexling::Unity::AnyText titleLabel;
    Hexling::Unity::AnyText descriptionLabel;
    Hexling::Unity::AnyText okayLabel;
    Engine::Ref<Engine::UI::Button> okayButton;     // closes the dialog

    void BeginInitialize() override;
    void OnBecomeVisible() override;
    void Refresh();                              // the texts again (each time it is shown)
};

class VuUISimpleYesNo : public VuUIEntityInstance {
public:
    static constexpr const char* ARG_TITLE_TEXT = "title";
    static constexpr const char* ARG_DESCRIPTION_TEXT = "description";
    static constexpr const char* ARG_YES_TEXT = "yes";
    static constexpr const char* ARG_NO_TEXT = "no";

    Hexling::Unity::AnyText titleLabel;
    Hexling::Unity::AnyText descriptionLabel;
    Hexling::Unity::AnyText yesLabel;
    Hexling::Unity::AnyText noLabel;
    Engine::Ref<Engine::UI::Button> yesButton;      // result true, closes
    Engine::Ref<Engine::UI::Button> noButton;       // result false, closes
    bool defaultResult = false;                  // authored: the answer of the back key
    bool result = false;

    void BeginInitialize() override;
    void Answer(bool answer);                    // what the yes and no controls do
};

class VuUISimplePrompt : public VuUIEntityInstance {
public:
    static constexpr int RESULT_CANCELLED = -1;
    static constexpr const char* ARG_TITLE_TEXT = "title";
    static constexpr const char* ARG_DESCRIPTION_TEXT = "description";
    static constexpr const char* ARG_PROMPTS_TEXT = "prompts";
    static constexpr const char* ARG_CANCELLABLE = "cancellable";

    struct PromptOption {
        Engine::Ref<Engine::UI::Text> label;
        Engine::Ref<Engine::UI::Button> button;
        Engine::Ref<Engine::SceneObject> root;
    };

    Hexling::Unity::AnyText titleLabel;
    Hexling::Unity::AnyText descriptionLabel;
    Engine::Ref<Engine::SceneObject> cancelRoot;
    std::vector<PromptOption> options;
    int result = RESULT_CANCELLED;

    void BeginInitialize() override;
    void CloseWithResult(int chosen);            // sets result and closes
};

} // namespace Pemble::Unity::UI
