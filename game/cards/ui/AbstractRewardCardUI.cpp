#include "cards/ui/AbstractRewardCardUI.h"

#include "engine/ui/Graphic.h"
#include "ui/tween/GOTweaker.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

void AbstractRewardCardUI::InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = reward;
    if (callback) callback(*this);
}

void AbstractRewardCardUI::RemovePointerBehaviour() {
    if (auto* behaviour = m_pointerBehaviour.Get()) behaviour->Enable(false);
}

namespace {

// The graphics of the object's active part, walked in place: a card widget is saturated at every
// binding, and a list of its graphics made each time cost a dozen allocations and more.
void SaturateTree(const Engine::SceneObject& object, bool isSaturated) {
    if (object.destroyed()) return;
    if (object.activeInHierarchy()) {
        for (const auto& component : object.components()) {
            if (component->destroyed()) continue;
            auto* graphic = dynamic_cast<Engine::UI::Graphic*>(component.get());
            // In colour, a graphic without a material of its own is already as it should be.
            if (graphic == nullptr || (isSaturated && !graphic->material)) continue;
            Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, isSaturated, true);
        }
    }
    for (const auto& child : object.children()) SaturateTree(*child, isSaturated);
}

}  // namespace

void AbstractRewardCardUI::SetSaturation(bool isSaturated) {
    if (auto* object = sceneObject()) SaturateTree(*object, isSaturated);
}

void AbstractRewardCardUI::RemoveAllPressEvents() {
    m_onShortClick.Clear();
    m_onLongClick.Clear();
    m_onHoldStart.Clear();
    m_onHoldEnd.Clear();
    m_onHardPress.Clear();
    m_onDragEnd.Clear();
}

void AbstractRewardCardUI::OnEnterPool() {
    auto* object = sceneObject();
    if (!object) return;
    GOTweaker::StopAll(object, true);
    if (auto* content = m_draggableContent.Get()) {
        content->localScale = Engine::Vector3::one();
        GOTweaker::StopAll(content->sceneObject(), true);
    }
    if (auto* first = object->GetChild(0)) GOTweaker::StopAll(first, true);
    RemovePointerBehaviour();
    RemoveAllPressEvents();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform())) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {POOLED_WIDTH, POOLED_HEIGHT};
    }
    if (auto* content = m_draggableContent.Get()) {
        content->pivot = {0.5f, 0.5f};
        content->anchoredPosition = {0, 0};
    }
}

}  // namespace Zeph
