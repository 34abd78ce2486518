/*
 * Fills copies of the panel's templates and ties their controls to callbacks. Each Initialize
 * stores what the widget stands for, writes its text and then connects the controls; pressing one
 * runs the callback or, for sliders and snapshots, a method of the widget that hands a reward to
 * the reward manager or a snapshot to the save utility. Handlers that touch their own widget hold
 * a Ref and ask it again on each call, because the widget may be gone by then.
 */
#include "devtools/panel/VuDebugWidgets.h"

#include <cmath>

#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "persistence/economy/VuRewardManager.h"
#include "rewards/ui/UiTools.h"

namespace Pemble::Unity {

namespace UT = Zeph::UiTools;
using Hexling::Core::VuLogger;

// ---- VuDebugButton ----

void VuDebugButton::Retitle(const std::string& title) {
    initialTitle = title;
    SetLabel(title);
    // Old listeners go before Initialize adds its own, so a button set up again runs one action,
    // not two.
    if (auto* b = button.Get()) b->onClick.RemoveAllListeners();
}

void VuDebugButton::Initialize(const std::string& title, VuDebugButtonAction action) {
    Retitle(title);
    if (auto* b = button.Get()) b->onClick.AddListener([action = std::move(action)] {
            if (action) action();
        });
}

void VuDebugButton::Initialize(const std::string& title, VuDebugButtonActionReplaceText action) {
    Retitle(title);
    const Engine::Ref<VuDebugButton> self(this);
    if (auto* b = button.Get()) b->onClick.AddListener([self, action = std::move(action)] {
            if (!action) return;
            const auto text = action();
            // Asked only after the action has run, since the action may have removed this button.
            // No text leaves the label as it was.
            auto* me = self.Get();
            if (!text || me == nullptr) return;
            me->SetLabel(*text);
            VuLogger::Log("Debug", "[VuDebugButton] " + me->initialTitle + ": " + *text);
        });
}

void VuDebugButton::SetLabel(const std::string& text) { UT::SetText(label, text); }

std::string VuDebugButton::shownText() const { return label ? label->text() : std::string(); }

// ---- VuDebugButtonGrid ----

void VuDebugButtonGrid::Initialize(const std::string& name, const std::vector<ButtonInit>& records, std::function<void()> afterPress) {
    gridName = name;
    if (buttonPrefab.empty()) return;
    Engine::SceneObject* parent = container ? container.Get() : sceneObject();
    for (const auto& record : records) {
        auto* object = UT::Instantiate(buttonPrefab, parent, "VuDebugButtonGrid");
        if (object == nullptr) continue;
        object->SetActive(true);
        if (auto* text = object->GetComponentInChildren<Engine::UI::Text>(Engine::FindInactive::Include)) text->setText(record.buttonLabel.value_or(gridName));
        auto* button = object->GetComponent<Engine::UI::Button>();
        // A record without an action still gives a visible button; it has no listener, and
        // afterPress is not attached either.
        if (button == nullptr || !record.buttonAction) continue;
        button->onClick.AddListener(record.buttonAction);
        // Added second so that it follows the record's action and can show its result.
        if (afterPress) button->onClick.AddListener(afterPress);
    }
}

std::vector<Engine::UI::Button*> VuDebugButtonGrid::buttons() const {
    const Engine::SceneObject* parent = container ? container.Get() : sceneObject();
    std::vector<Engine::UI::Button*> found;
    if (parent == nullptr) return found;
    // Only direct children count, and one already destroyed can still be in the list.
    for (const auto& child : parent->children())
        if (auto* button = child->GetComponent<Engine::UI::Button>(); button && !child->destroyed()) found.push_back(button);
    return found;
}

// ---- VuDebugCategoryEntry, VuDebugLabel ----

void VuDebugCategoryEntry::SetTitle(const std::string& text) {
    title = text;
    UT::SetText(titleLabel, text);
}

void VuDebugLabel::SetTitle(const std::string& text) { UT::SetText(label, text); }

std::string VuDebugLabel::value() const { return inputField ? inputField->text() : std::string(); }

// ---- VuDebugSlider ----

void VuDebugSlider::Initialize(const std::string& currency, float minimum, float maximum) {
    currencyName = currency;
    UT::SetText(label, currency);
    m_subscriptions.clear();
    if (auto* s = slider.Get()) {
        s->minValue = minimum;
        s->maxValue = maximum;
        const Engine::Ref<VuDebugSlider> self(this);
        m_subscriptions.push_back(s->onValueChanged.Connect([self](float value) {
            if (auto* me = self.Get()) UT::SetText(me->label, me->currencyName + "\n" + Hexling::Core::Format("{0:0}", static_cast<double>(value)));
        }));
        // Needs both limits, and the connected handler so that the label can follow: a range of
        // 100 to 500 starts at 300.
        s->SetNormalizedValue(0.5f);
    }
    if (auto* b = button.Get()) {
        const Engine::Ref<VuDebugSlider> self(this);
        m_subscriptions.push_back(b->onClick.Connect([self] {
            if (auto* me = self.Get()) me->Give();
        }));
    }
}

void VuDebugSlider::Give() {
    auto manager = Hexling::Core::VuRewardManager::instance();
    if (!manager) {
        VuLogger::LogError("[VuDebugSlider] Unable to give currency because no VuRewardManager has been initialized");
        return;
    }
    Hexling::Core::VuReward reward("Currency", currencyName, "0");
    // Without a slider the quantity is 0 and the reward is still awarded. The value goes in
    // unrounded, while the label shows whole units.
    reward.SetQuantity(slider ? static_cast<double>(slider->value()) : 0.0);
    reward.SetMetaData("reason", "Debugger");
    manager->Award(reward);
}

// ---- VuDebugSnapshotEntry ----

void VuDebugSnapshotEntry::Initialize(std::shared_ptr<Hexling::Core::Serialization::VuSaveSnapshotInfo> snapshot,
                                      Hexling::Core::Serialization::IDebugSaveUtility* utility) {
    Snapshot = std::move(snapshot);
    // Not owned: the utility must outlive this entry, which the panel ensures by passing its
    // static one.
    m_utility = utility;
    if (auto* field = nameInputField.Get(); field && Snapshot) field->SetTextWithoutNotify(Snapshot->humanReadableName());
    m_subscriptions.clear();
    const Engine::Ref<VuDebugSnapshotEntry> self(this);
    if (auto* b = saveButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
            if (auto* me = self.Get()) me->Save();
        }));
    if (auto* b = loadButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
            if (auto* me = self.Get()) me->Load();
        }));
}

void VuDebugSnapshotEntry::Save() {
    // Both are needed; before Initialize has supplied them a call does nothing.
    if (m_utility && Snapshot) m_utility->SaveSnapshot(Snapshot);
}

void VuDebugSnapshotEntry::Load() {
    if (m_utility && Snapshot) m_utility->LoadSnapshot(Snapshot->id());
}

}  // namespace Pemble::Unity
