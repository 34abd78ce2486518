#pragma once
// The debug panel's widgets, each a component on a copy of its template: a button, a grid of
// currency buttons, a category (a titled group of buttons), a label (an info label's title and
// editable value, or one console line), a currency slider and a save-snapshot entry. The
// panel makes them and keeps them in its lists; they are destroyed with their objects.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "persistence/save/VuSaveSnapshot.h"
#include "ui/debug/VuDebugger.h"

namespace Pemble::Unity {

class VuDebugButton : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using VuDebugButtonAction = Pemble::Unity::VuDebugButtonAction;
    using VuDebugButtonActionReplaceText = Pemble::Unity::VuDebugButtonActionReplaceText;
    using VuDebugMultiSelectButtonCallback = Pemble::Unity::VuDebugMultiSelectButtonCallback;

    std::string initialTitle;                          // the key by which buttons are found
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Button> button;

    void Initialize(const std::string& title, VuDebugButtonAction action);
    void Initialize(const std::string& title, VuDebugButtonActionReplaceText action);
    void SetLabel(const std::string& text);
    std::string shownText() const;

private:
    void Retitle(const std::string& title);
};

class VuDebugButtonGrid : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct ButtonInit {
        std::optional<std::string> buttonLabel;        // none: the grid's name
        std::function<void()> buttonAction;
    };
    Engine::Ref<Engine::SceneObject> container;        // none: the grid itself
    std::string buttonPrefab;                          // the button template
    std::string gridName;

    void Initialize(const std::string& name, const std::vector<ButtonInit>& buttons, std::function<void()> afterPress);
    std::vector<Engine::UI::Button*> buttons() const;
};

class VuDebugCategoryEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::SceneObject> container;        // receives the category's buttons
    int priorityIndex = 0;
    std::string title;

    void SetTitle(const std::string& text);
};

class VuDebugLabel : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::InputField> inputField;

    void SetTitle(const std::string& text);
    std::string value() const;                         // the field's text (the developer may edit it)
};

class VuDebugSlider : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Button> button;            // give
    Engine::Ref<Engine::UI::Slider> slider;
    std::string currencyName;

    void Initialize(const std::string& currency, float minimum, float maximum);
    void Give();                                       // one reward of the slider's value through the reward manager

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

class VuDebugSnapshotEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::InputField> nameInputField;
    Engine::Ref<Engine::UI::Button> saveButton;
    Engine::Ref<Engine::UI::Button> loadButton;
    std::shared_ptr<Hexling::Core::Serialization::VuSaveSnapshotInfo> Snapshot;

    void Initialize(std::shared_ptr<Hexling::Core::Serialization::VuSaveSnapshotInfo> snapshot,
                    Hexling::Core::Serialization::IDebugSaveUtility* utility);
    void Save();                                       // overwrites the snapshot with the current save
    void Load();                                       // makes the snapshot the save (the utility quits the game)

private:
    Hexling::Core::Serialization::IDebugSaveUtility* m_utility = nullptr;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Pemble::Unity
