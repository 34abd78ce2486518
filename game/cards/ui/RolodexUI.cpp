/*
 * Keeps pairs of placeholder and holder in step: the placeholder's scrolled position is turned
 * into the holder's scale, offset and visibility, and the holders are then ordered by scale.
 * Adding, removing, scrolling and layout reconstruction all end in UpdateLayout, which also
 * re-sorts rolodexEntries, so that list is in drawing order, not insertion order. Clearing is lazy
 * and runs through the ordinary removal, one entry per step.
 */
#include "cards/ui/RolodexUI.h"

#include <algorithm>
#include <cmath>

#include "cards/ui/CardUI.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "platform/device/Haptics.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

void EntangledObject::Update() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (!rect) return;
    const auto scale = rect->localScale;
    const auto position = rect->anchoredPosition;
    // The card is looked at only when the holder has moved or been rescaled, so cardUI and
    // canLoadCardImage should be set before the Update that sees the new placement. The impossible
    // starting values of both fields let the first Update through.
    if (scale == m_lastScale && position == m_lastPosition) return;
    m_lastScale = scale;
    m_lastPosition = position;
    auto* card = cardUI.Get();
    // Loading is only ever switched on here; a card that shrinks again keeps its permission.
    if (canLoadCardImage && scale.x > 0.05f && card && !card->canLoadCardImage()) card->setCanLoadCardImage(true);
}

}  // namespace Zeph

void RolodexUI::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* group = staticLayoutGroup.Get()) {
        // The handler stays in the group's list, so it goes through a Ref that is checked on each
        // call instead of using this directly.
        const Engine::Ref<RolodexUI> self(this);
        group->onLayoutReconstructed.push_back([self] {
            if (auto* rolodex = self.Get()) rolodex->UpdateLayout();
        });
    }
    if (Pemble::Core::VuStaticVariables::exists()) {
        const float tuned = (*Pemble::Core::VuStaticVariables::instance()).GetFloat("rolodexMinCardScale");
        // A NaN leaves minimumCardScale at the value it already had.
        if (!std::isnan(tuned)) minimumCardScale = tuned;
    }
}

void RolodexUI::LateUpdate() {
    // The holders follow scrolling: when the content has moved since the last layout, place them again.
    auto* content = scrollableContent.Get();
    if (!content || rolodexEntries.empty()) return;
    if (content->anchoredPosition == m_lastScroll) return;
    UpdateLayout();
}

void RolodexUI::AddObjectToRolodex(Engine::SceneObject& obj, AddedCallback callback) {
    auto* content = scrollableContent.Get();
    auto* holders = entangledContent.Get();
    if (!content || !holders || !scrollablePrefab || !entangledPrefab) return;
    auto* placeholder = scrollablePrefab->Instantiate(content->sceneObject());
    if (auto* group = staticLayoutGroup.Get()) group->Reconstruct();
    auto* holder = entangledPrefab->Instantiate(holders->sceneObject());
    if (!placeholder || !holder) return;
    // The number is the sibling index at creation. UpdateLayout reorders the holders, so the name
    // does not tell the current position.
    holder->SetName("EntangledObject" + std::to_string(holder->GetSiblingIndex()));
    obj.SetParent(holder, false);
    obj.SetSiblingIndex(0);
    auto* group = holder->AddComponent<Engine::UI::CanvasGroup>();
    RolodexEntry entry{dynamic_cast<Engine::RectTransform*>(placeholder->transform()), dynamic_cast<Engine::RectTransform*>(holder->transform()),
                       &obj, group};
    rolodexEntries.push_back(entry);
    // Place reads the placeholder's position and the widths of viewport and content, so the
    // rebuilds have to come before UpdateLayout.
    if (auto* rect = entry.scrollableObject.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (auto* view = viewport.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*view);
    UpdateLayout();
    auto* entangled = holder->GetComponent<Zeph::EntangledObject>();
    if (entangled) entangled->canLoadCardImage = true;
    // The callback runs last, when the object is already parented, placed and listed. Its holder
    // argument is null if the prefab has no EntangledObject component.
    if (callback) callback(obj, entangled);
}

void RolodexUI::Place(const RolodexEntry& entry) {
    auto* view = viewport.Get();
    auto* content = scrollableContent.Get();
    auto* placeholder = entry.scrollableObject.Get();
    auto* holder = entry.entangledObject.Get();
    if (!view || !content || !placeholder || !holder) return;
    const float W = view->rect().width;
    const float C = content->rect().width;
    const float h = W * HALF;
    // The placeholder's x within the viewport. With W 1000, C 2000, pivot 0.5, content at 0 and
    // placeholder at 1250 it is -500 + 1250 = 750, which is 250 right of the middle.
    const float position = (W - C) * content->pivot.x + (placeholder->anchoredPosition.x + content->anchoredPosition.x);
    const float offset = h - position;
    // Distance from the middle in half viewports: 0 at the middle, 1 at an edge, more beyond it.
    // The example gives 250 / 500 = 0.5. A viewport without width counts as distance 0.
    const float d = h > 0 ? std::fabs(offset) / h : 0.0f;
    const float c = std::clamp(1.0f - d * compressionExponent, 0.0f, 1.0f);
    // With the default settings the example gives c = 0.9 and a scale of 0.81; the scale reaches 0
    // at a distance of 5.
    const float s = scaleFactor * std::clamp(c * c, 0.0f, 1.0f);
    holder->localScale = {s, s, 1.0f};
    // Visibility is a switch, not a gradual fade: a scale equal to the minimum is already hidden.
    if (auto* group = entry.entangledObjectCanvasGroup.Get()) group->alpha = s > minimumCardScale ? 1.0f : 0.0f;
    const float e = 1.0f - d * separationExponent;
    const float sign = offset < 0 ? -1.0f : 1.0f;
    // The sign is kept apart because pow with a negative base and a fractional exponent yields
    // NaN. In the example e is 0.985, so the holder lands at about 750 * 0.5 to the power 0.97, or
    // +314.
    holder->anchoredPosition = {-(sign * std::pow(d * separationFactor, e * e)), 0.0f};
}

void RolodexUI::UpdateLayout() {
    // Recorded before placing, so LateUpdate does not repeat the layout for the same scroll
    // position.
    if (auto* content = scrollableContent.Get()) m_lastScroll = content->anchoredPosition;
    for (const auto& entry : rolodexEntries) Place(entry);
    static const auto byScale = [](const RolodexEntry& a, const RolodexEntry& b) {
        const float x = a.entangledObject ? a.entangledObject->localScale.x : 0.0f;
        const float y = b.entangledObject ? b.entangledObject->localScale.x : 0.0f;
        return x < y;
    };
    std::stable_sort(rolodexEntries.begin(), rolodexEntries.end(), byScale);
    // Moving each holder to the end in ascending scale leaves the largest as the last sibling, in
    // front of the others. The stable sort keeps equal scales from swapping places.
    for (const auto& entry : rolodexEntries)
        if (auto* holder = entry.entangledObject.Get()) holder->SetAsLastSibling();
    if (rolodexEntries.empty()) {
        previousFrontObject = {};
        return;
    }
    auto* front = rolodexEntries.back().entangledObject.Get();
    auto* frontObject = front ? front->sceneObject() : nullptr;
    auto* content = scrollableContent.Get();
    // A change of front while the strip is inactive is neither signalled nor recorded. The first
    // front object is recorded without a haptic tick, as there is nothing before it.
    if (frontObject != previousFrontObject.Get() && content && content->sceneObject()->activeInHierarchy()) {
        if (previousFrontObject) Zeph::Haptics::SelectionChanged();
        previousFrontObject = frontObject;
    }
}

bool RolodexUI::RemoveObjectFromRolodex(Engine::SceneObject* obj) {
    auto found = std::find_if(rolodexEntries.begin(), rolodexEntries.end(), [obj](const RolodexEntry& e) { return e.originalObject.Get() == obj; });
    if (!obj || found == rolodexEntries.end()) return false;
    // A copy, because erase invalidates the iterator while the entry's references are still
    // needed.
    const RolodexEntry entry = *found;
    rolodexEntries.erase(found);
    if (auto* holder = entry.entangledObject.Get()) {
        // Detached first, so that destroying the holder does not take the object with it. An
        // object that has meanwhile moved to another parent is left there.
        if (obj->parent() == holder->sceneObject()) obj->SetParent(nullptr, true);
        Engine::Object::Destroy(holder->sceneObject());
    }
    if (auto* placeholder = entry.scrollableObject.Get()) Engine::Object::Destroy(placeholder->sceneObject());
    if (auto* view = viewport.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*view);
    UpdateLayout();
    if (auto* group = staticLayoutGroup.Get()) group->Reconstruct();
    return true;
}

RolodexUI::ClearSequence RolodexUI::ClearRolodex() {
    ClearSequence sequence;
    // Nothing is removed yet. The sequence keeps a plain pointer to the rolodex, which must
    // outlive the walk.
    sequence.m_owner = this;
    return sequence;
}

RolodexUI::ClearSequence::iterator RolodexUI::ClearSequence::begin() {
    // Removal erases from and re-sorts the live list, so indices into it would not hold. Calling
    // begin already removes the first entry, and breaking off the walk leaves the remaining ones
    // in place.
    m_entries = m_owner ? m_owner->rolodexEntries : std::vector<RolodexEntry>{};   // the walk goes over its own copy
    iterator it;
    it.m_sequence = this;
    it.m_index = static_cast<std::ptrdiff_t>(m_entries.size()) - 1;
    it.Advance();
    return it;
}

void RolodexUI::ClearSequence::iterator::Advance() {
    m_current = nullptr;
    // Examines m_index itself before moving down, which is why the increment subtracts first.
    // Objects that are gone or already removed are skipped. Three entries give indices 2, 1, 0 and
    // then -1, which equals end().
    for (; m_index >= 0; --m_index) {
        auto* object = m_sequence->m_entries[static_cast<std::size_t>(m_index)].originalObject.Get();
        if (m_sequence->m_owner && m_sequence->m_owner->RemoveObjectFromRolodex(object)) {
            m_current = object;
            return;
        }
    }
    m_index = -1;
}

RolodexUI::ClearSequence::iterator& RolodexUI::ClearSequence::iterator::operator++() {
    --m_index;
    Advance();
    return *this;
}

std::vector<Engine::SceneObject*> RolodexUI::objectsInRolodex() const {
    // Returns the holders, not the objects given to AddObjectToRolodex, which are what
    // RemoveObjectFromRolodex looks for. The order is that of the last layout, front-most last.
    std::vector<Engine::SceneObject*> objects;
    for (const auto& entry : rolodexEntries)
        if (auto* holder = entry.entangledObject.Get()) objects.push_back(holder->sceneObject());
    return objects;
}

std::vector<Zeph::EntangledObject*> RolodexUI::entangledObjects() const {
    std::vector<Zeph::EntangledObject*> holders;
    for (const auto& entry : rolodexEntries)
        if (auto* holder = entry.entangledObject.Get())
            if (auto* entangled = holder->sceneObject()->GetComponent<Zeph::EntangledObject>()) holders.push_back(entangled);
    return holders;
}
