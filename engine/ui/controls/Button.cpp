// Buttons and toggles.

#include "engine/ui/controls/Button.h"

#include <algorithm>

#include "engine/ui/controls/Toggle.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// Registering again on every enable is harmless, because RegisterToggle ignores a toggle already
// in its list. ShowGraphic then brings the graphic into line with m_isOn.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* g = m_group.Get()) g->RegisterToggle(*this);
    ShowGraphic();
}

// The group entry is dropped here and not on disable, so a disabled toggle remains a member of its
// group.
void Toggle::OnDestroy() {
    if (auto* g = m_group.Get()) g->UnregisterToggle(*this);
    Selectable::OnDestroy();
}

// The old group is left before the new one is joined, so the toggle is not listed in both. If it
// arrives switched on, the new group's other toggles go off.
void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = m_group.Get()) old->UnregisterToggle(*this);
    m_group = group;
    if (group != nullptr) {
        group->RegisterToggle(*this);
        if (m_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    auto* g = m_group.Get();
    // With A on and B off, switching A off directly finds one active toggle and is refused.
    // Clicking B works, because B's own Set(true) skips this test and the group then switches A
    // off.
    if (!on && g != nullptr && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last toggle of a group that must keep one on stays on.
        if (!g->AnyTogglesOn() || g->ActiveToggles().size() <= 1) return;
    }
    m_isOn = on;
    // m_isOn is already stored here, and the others go off before this toggle's onValueChanged
    // runs, so its listeners see the group settled.
    if (on && g != nullptr) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const auto& t : m_toggles) {
        if (t.Get() == &toggle) return;
    }
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Handles whose toggle is gone are swept out in the same pass.
    std::erase_if(m_toggles, [&](const Ref<Selectable>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (const auto& ref : m_toggles) {
        auto* t = static_cast<Toggle*>(ref.Get());
        if (t == nullptr || t == &toggle || !t->isOn()) continue;
        const bool keep = allowSwitchOff;
        // Set reads this flag, so it is raised only around the call and then put back to the
        // caller's setting.
        allowSwitchOff = true;   // let the others go off
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
        allowSwitchOff = keep;
    }
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : m_toggles) {
        if (auto* t = static_cast<Toggle*>(ref.Get())) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : m_toggles) {
        if (auto* t = static_cast<Toggle*>(ref.Get()); t != nullptr && t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& ref : m_toggles) {
        if (auto* t = static_cast<Toggle*>(ref.Get()); t != nullptr && t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Without this, Set would refuse to switch off the last active toggle of a group that must
    // keep one on.
    allowSwitchOff = true;
    for (const auto& ref : m_toggles) {
        if (auto* t = static_cast<Toggle*>(ref.Get())) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = keep;
}

} // namespace Engine::UI
