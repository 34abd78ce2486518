/*
 * Keeps a list of weak links to the entities that use a blocker and works out from it whether the
 * blocker shows and where it sits among its siblings. Rebuild is the centre: it writes m_state and
 * the canvas group, and the fading subclass compares m_state before and after to see whether a
 * fade must start. Update then advances elapsedFadeTime and passes the progress to ApplyFade,
 * which the concrete blockers turn into a colour or shader parameters. The same timer decides when
 * a hidden blocker lets touches through again and when a tap may run the back action.
 */
#include "ui/manager/VuUIContentBlocker.h"

#include "engine/render/Material.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUILayer.h"

namespace Pemble::Unity::UI {

using Hexling::Core::VuLogger;

// --- base --------------------------------------------------------------------

void VuUIContentBlocker::Initialize() {
    m_state = UIResourceState::Initializing;
    RecalculateURI();
    if (auto* layer = parentLayer()) {
        sceneObject()->SetParent(layer->sceneObject(), false);
    } else {
        VuLogger::LogError("UI", "[VuUIContentBlocker] Initialize: parentLayer is null");
    }
    transform()->localPosition = Engine::Vector3{};
}

void VuUIContentBlocker::AddUIEntity(VuUIEntityInstance* entity, bool rebuild) {
    // Duplicates are not filtered: an entity added twice holds two links, and RemoveUIEntity takes
    // away one per call, so adds and removals have to pair up.
    m_entities.emplace_back(entity);
    if (rebuild) Rebuild();
}

void VuUIContentBlocker::RemoveUIEntity(VuUIEntityInstance* entity, bool rebuild) {
    // Matches through GetIncludingDestroyed so that the link of an entity already being destroyed
    // can still be found. An unknown entity erases nothing, but a requested rebuild still runs.
    auto it = std::find_if(m_entities.begin(), m_entities.end(),
                           [&](const auto& ref) { return ref.GetIncludingDestroyed() == entity; });
    if (it != m_entities.end()) m_entities.erase(it);
    if (rebuild) Rebuild();
}

std::vector<VuUIEntityInstance*> VuUIContentBlocker::entities() const {
    std::vector<VuUIEntityInstance*> out;
    for (const auto& ref : m_entities)
        if (auto* e = ref.Get()) out.push_back(e);
    return out;
}

VuUIEntityInstance* VuUIContentBlocker::FindTopVisibleEntity() const {
    // New entities are appended, so walking backwards meets the newest first. With A Visible, B
    // Visible and C Hidden added in that order, C is passed over and B is returned.
    for (auto it = m_entities.rbegin(); it != m_entities.rend(); ++it) {
        auto* entity = it->Get();
        if (!entity) continue;
        const auto s = entity->state();
        if (s == UIResourceState::Initializing || s == UIResourceState::Visible) return entity;
    }
    return nullptr;
}

void VuUIContentBlocker::Rebuild() {
    auto* group = canvasGroup();
    auto* top = FindTopVisibleEntity();
    if (!top) {
        if (group) {
            group->alpha = 0.0f;
            group->blocksRaycasts = false;
        }
        m_state = UIResourceState::Hidden;
        return;
    }
    if (group) {
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
    }
    m_state = UIResourceState::Visible;
    auto* self = sceneObject();
    const auto world = transform()->position();
    // Detaching first takes the blocker out of the sibling order, so the index read next is
    // already the right slot. With blocker 0, A 1, B 2 and B on top, detaching leaves A 0, B 1,
    // and inserting at 1 gives A, blocker, B. An index read before detaching would be 2 and put
    // the blocker in front of B.
    self->SetParent(nullptr, true);
    auto* topObject = top->sceneObject();
    const int index = topObject->GetSiblingIndex();
    self->SetParent(topObject->parent(), true);
    self->SetSiblingIndex(index);
    transform()->SetPosition(world);
}

void VuUIContentBlocker::InvokeBackAction() {
    auto* listener = VuBackActionListener::Get();
    if (listener && VuBackActionListener::IsBackActionPossible()) listener->ForceBackAction();
}

void VuUIContentBlocker::OnDestroy() {
    m_entities.clear();
    VuUIResource::OnDestroy();
}

// --- fading blockers -----------------------------------------------------------

Engine::Color VuFadingContentBlocker::Blend(const Engine::Color& a, const Engine::Color& b, float t) {
    // Mixes all four channels linearly and does not clamp t, which Update has already limited to
    // 0..1. From alpha 0 to 0.3, t = 0.5 gives 0.15.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void VuFadingContentBlocker::Rebuild() {
    // Read before the base call, which overwrites m_state. If a second popup opens over a visible
    // blocker, the state stays Visible, so the blocker only moves and no fade restarts.
    const auto before = m_state;
    VuUIContentBlocker::Rebuild();
    if (m_state == before) return;
    if (auto* group = canvasGroup()) {
        // Stays drawn and blocking while it fades out.
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
    }
    if (shadeImage && (m_state == UIResourceState::Visible || m_state == UIResourceState::Hidden)) {
        elapsedFadeTime = 0.0f;
        OnFadeRestart(m_state == UIResourceState::Visible);
    }
}

void VuFadingContentBlocker::Update() {
    if (elapsedFadeTime < fadeDuration && shadeImage) {
        elapsedFadeTime += Engine::Time::deltaTime();
        // With fadeDuration 0.5 and frames of 0.1 s, t runs 0.2, 0.4 and on to 1. The clamp keeps
        // an overshoot such as 0.6 s at 1, so the fade ends exactly on its final colour.
        const float t = fadeDuration > 0.0f ? std::clamp(elapsedFadeTime / fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (m_state == UIResourceState::Visible) ApplyFade(t, true);
        if (m_state == UIResourceState::Hidden) ApplyFade(t, false);
    }
    // Tested after the step above, so the frame that completes a fade-out applies t = 1 and then
    // clears the group.
    if (elapsedFadeTime >= fadeDuration && m_state == UIResourceState::Hidden) {
        if (auto* group = canvasGroup()) {
            group->alpha = 0.0f;
            group->blocksRaycasts = false;
        }
    }
    AfterFadeStep();
}

void VuFadingContentBlocker::InvokeBackAction() {
    // The empty() test must come before back(), which is undefined on an empty vector. The last
    // link itself has to be live and Visible; an entity that is still initialising refuses the
    // tap.
    const bool allowed = elapsedFadeTime >= fadeDuration && m_state == UIResourceState::Visible && !m_entities.empty() &&
                         m_entities.back().Get() != nullptr && m_entities.back()->state() == UIResourceState::Visible;
    if (!allowed) {
        VuLogger::LogWarning("UI", animatingWarning());
        return;
    }
    VuUIContentBlocker::InvokeBackAction();
}

void VuShadeContentBlocker::OnFadeRestart(bool becameVisible) {
    // Sets the colour the new fade starts from, because the first ApplyFade comes only with the
    // next Update.
    if (auto* image = shadeImage.Get()) image->setColor(becameVisible ? inactiveColor : activeColor);
}

void VuShadeContentBlocker::ApplyFade(float t, bool fadingIn) {
    if (auto* image = shadeImage.Get())
        image->setColor(fadingIn ? Blend(inactiveColor, activeColor, t) : Blend(activeColor, inactiveColor, t));
}

namespace {
// Writes the blocker's blur parameters into its image's own blur material (made on first use, so
// no other graphic sharing a material is blurred with it).
void ApplyBlurMaterial(Engine::UI::Graphic* image, const std::map<std::string, float>& floats,
                       const std::map<std::string, Engine::Color>& colors) {
    if (!image) return;
    if (!image->material || image->material->shader != Engine::Material::kBlurShader)
        image->material = Engine::Material::Create(Engine::Material::kBlurShader);
    for (const auto& [name, value] : floats) image->material->SetFloat(name, value);
    for (const auto& [name, value] : colors) image->material->SetColor(name, value);
    image->SetVerticesDirty();
}
} // namespace

void VuBlurContentBlocker::ApplyFade(float t, bool fadingIn) {
    // The size grows from 0 to 6.5 while fading in and shrinks back to 0 while fading out; at t =
    // 0.5 it is 3.25 both ways.
    materialFloats["_Size"] = fadingIn ? 6.5f * t : 6.5f * (1.0f - t);
    materialColors["_MultiplyColor"] = fadingIn ? Blend(inactiveColor, activeColor, t) : Blend(activeColor, inactiveColor, t);
    ApplyBlurMaterial(shadeImage.Get(), materialFloats, materialColors);
}

void VuBlurSoftContentBlocker::ApplyFade(float t, bool fadingIn) {
    // At t = 0.25 the radius is 1.5 when fading in and 4.5 when fading out.
    materialFloats["_Radius"] = fadingIn ? 6.0f * t : 6.0f * (1.0f - t);
    materialColors["_MultiplyColor"] = fadingIn ? Blend(inactiveColor, activeColor, t) : Blend(activeColor, inactiveColor, t);
    ApplyBlurMaterial(shadeImage.Get(), materialFloats, materialColors);
}

void VuBlurSoftContentBlocker::AfterFadeStep() {
    // Scrolls on every Update, fade or not. At a UVSpeed of 0.5 the offset passes 5 after about
    // ten seconds and starts again at 0, which keeps it from growing without limit.
    currentUVPos += Engine::Time::deltaTime() * UVSpeed;
    if (currentUVPos > 5.0f) currentUVPos = 0.0f;
    animeLinesUV = Engine::Rect{currentUVPos, 0.0f, 1.0f, 1.0f};
    if (auto* lines = animeLines.Get()) lines->SetVerticesDirty();
}

} // namespace Pemble::Unity::UI
