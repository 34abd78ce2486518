#pragma once
// A toggle: a click flips isOn (a group may refuse switching its last one
// off); its graphic (the check mark) shows only while on. A toggle group keeps
// at most one of its toggles on.

#include <vector>

#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    std::uint32_t uiRoles() const override { return 0; }   // plays no layout or drawing role
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);   // the others go off
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> toggles() const;

private:
    std::vector<Ref<Selectable>> m_toggles;   // toggles only
};


class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);                                 // notifies onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    Ref<Graphic> graphic;                                  // shown while on
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool m_isOn = false;
    Ref<ToggleGroup> m_group;
};

} // namespace Engine::UI
