#pragma once
// The debug console's action panel ("builtin.panel.actions", "Actions"): the donated actions
// as rows in titled categories, a "Favourite" category first with a copy of every favourited
// row, a text filter that hides categories with nothing left to show, and a prompt that
// offers one action per option of a multi-choice action. A row shows its controller and
// follows its changes while both live. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "devtools/DebugBindings.h"
#include "devtools/console/VuDebugView.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/debug/VuDebug.h"

namespace Hexling::Unity::Debugging {

class DebugActionView : public VuDebugView {
public:
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Button> button;
    std::shared_ptr<ActionViewController> controller;

    void Bind(std::shared_ptr<ActionViewController> shown);       // shows it and follows its changes
    void Refresh();
    void PerformAction();                                         // raises the controller's action

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription m_controllerSubscription;
    Engine::Subscription m_buttonSubscription;
};

class VuDebugButtonPanel : public VuDebugPanel, public IDebugActionPanel {
public:
    static constexpr const char* ID = "builtin.panel.actions";
    static constexpr const char* CATEGORY_FAVOURITE = "Favourite";

    Engine::Ref<Engine::SceneObject> categoryContainer;
    std::string categoryViewPrefab;                               // DebugCategoryView template
    std::string actionViewPrefab;                                 // DebugActionView template
    Engine::Ref<Engine::UI::InputField> filterInputField;
    Engine::Ref<DebugCategoryView> multiActionPromptCategory;
    Engine::Ref<Engine::UI::InputField> multiActionInputField;
    Engine::Ref<Engine::Animator> animator;                       // flag "IsOpen": the prompt
    Engine::Ref<Engine::UI::Image> multiActionBackgroundImage;
    Engine::Ref<Engine::UI::LayoutElement> multiActionLayoutElement;
    Engine::Ref<Engine::UI::ScrollRect> multiActionScrollRect;
    int multiActionFilterMinimum = 5;
    std::vector<Pemble::Unity::DebugBinding> bindings;

    // ---- VuDebugPanel ----
    Hexling::Core::HashedString id() const override { return Hexling::Core::HashedString(ID); }
    std::string title() const override { return "Actions"; }

    // ---- IDebugActionPanel ----
    std::shared_ptr<ActionViewController> FindAction(const std::string& categoryID, const std::string& actionID) const override;
    void AddAction(const std::string& categoryID, const std::string& actionID, std::shared_ptr<ActionViewController> controller) override;
    bool RemoveAction(const std::string& categoryID, const std::string& actionID) override;
    void ShowActionPrompt(const std::string& title, const ActionViewControllerSequence& actions) override;

    void SortAndFilter();
    bool isActionPromptOpen() const;
    void setIsActionPromptOpen(bool open);
    std::vector<DebugCategoryView*> categories() const;           // the live ones, in order

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    DebugCategoryView* FindCategory(const std::string& categoryID) const;
    DebugCategoryView* FindOrCreateCategory(const std::string& categoryID);
    DebugActionView* CreateActionView(const std::string& actionID, std::shared_ptr<ActionViewController> controller, Engine::SceneObject* parent);

    std::vector<Engine::Ref<DebugCategoryView>> m_categories;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Hexling::Unity::Debugging
