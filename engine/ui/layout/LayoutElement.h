/*
 * A component whose stored numbers are its layout answers: the getters return the fields directly,
 * and nothing is computed in the layout passes. Writes go through setters, which mark a rebuild on
 * a real change. It is also an ILayoutIgnorer, so one component can either state sizes or take its
 * object out of the group's arrangement.
 */
#pragma once
// Overrides the sizes a rect transform reports to its layout group; -1
// leaves a size to the other elements (texts, images, groups).

#include "engine/ui/UIRoles.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine::UI {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    std::uint32_t uiRoles() const override { return Role::LayoutElement | Role::LayoutIgnorer; }
    void* uiInterface(std::uint32_t role) override {
        // The two interfaces are separate base subobjects at different addresses, so each role
        // needs its own cast before the pointer becomes void*.
        if (role == Role::LayoutElement) return static_cast<ILayoutElement*>(this);
        return role == Role::LayoutIgnorer ? static_cast<ILayoutIgnorer*>(this) : nullptr;
    }
    bool ignoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float minWidth() const override { return m_minWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredWidth() const override { return m_preferredWidth; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    void SetMinWidth(float v) { Set(m_minWidth, v); }
    void SetMinHeight(float v) { Set(m_minHeight, v); }
    void SetPreferredWidth(float v) { Set(m_preferredWidth, v); }
    void SetPreferredHeight(float v) { Set(m_preferredHeight, v); }
    void SetFlexibleWidth(float v) { Set(m_flexibleWidth, v); }
    void SetFlexibleHeight(float v) { Set(m_flexibleHeight, v); }
    void SetLayoutPriority(int v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Change the size fields through this, since a direct write would leave the layout unmarked.
    void Set(float& field, float value);
    void SetDirty();
    bool m_ignoreLayout = false;
    // Every size starts at -1, so a freshly added element overrides nothing until a setter is
    // called.
    float m_minWidth = -1, m_minHeight = -1, m_preferredWidth = -1, m_preferredHeight = -1, m_flexibleWidth = -1, m_flexibleHeight = -1;
    int m_layoutPriority = 1;
};

} // namespace Engine::UI
