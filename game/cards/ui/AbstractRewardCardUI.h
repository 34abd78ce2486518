#pragma once
// AbstractRewardCardUI: the base of every card-shaped widget that can stand for a reward (the
// card widget, and the currency, deck-slot, fragment, item, paragon and shard cards of the
// reward screens). It carries the draggable content, the reward shown, the one attached card
// pointer behaviour, the six press callbacks that behaviour calls, greying out, and the reset
// the widget pools run when they take a widget back. The widget's object must have a child.
// Main thread only.

#include <typeinfo>

#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/ICardClickHandler.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class AbstractRewardCardUI : public Hexling::Unity::VuBaseMonoBehaviour, public IRewardCardUI {
public:
    static constexpr float POOLED_WIDTH = 361.2517f;    // the rectangle a pooled widget returns to
    static constexpr float POOLED_HEIGHT = 500.0f;

    Engine::Ref<Engine::RectTransform> m_draggableContent;   // set in the template ("draggableContent")

    // IRewardCardUI / ICardClickHandler.
    const Hexling::Core::VuReward& rewardInitializedWith() const override { return m_rewardInitializedWith; }
    ::CardPointerBehaviour* pointerBehaviour() const override { return m_pointerBehaviour.Get(); }
    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;   // stores it, calls back
    void RemovePointerBehaviour() final;                  // disables the attached behaviour; it stays attached
    void SetSaturation(bool isSaturated) override;        // greys out (false) or restores every active graphic
    void RemoveAllPressEvents() override;                 // empties the six press callbacks
    Engine::RectTransform* draggableContent() const override { return m_draggableContent.Get(); }
    PressCallback& onShortClick() override { return m_onShortClick; }
    PressCallback& onLongClick() override { return m_onLongClick; }
    PressCallback& onHoldStart() override { return m_onHoldStart; }
    PressCallback& onHoldEnd() override { return m_onHoldEnd; }
    PressCallback& onHardPress() override { return m_onHardPress; }
    DragEndCallback& onDragEnd() override { return m_onDragEnd; }

    // Attaches a pointer behaviour of kind T (replacing one of another kind, keeping one of
    // the same kind with its state) and enables it.
    template <class T>
    T* SetPointerBehaviour();

    virtual void OnEnterPool();                           // the reset of a widget going back to its pool

protected:
    Hexling::Core::VuReward m_rewardInitializedWith;
    Engine::Ref<::CardPointerBehaviour> m_pointerBehaviour;
    PressCallback m_onShortClick, m_onLongClick, m_onHoldStart, m_onHoldEnd, m_onHardPress;
    DragEndCallback m_onDragEnd;
};

template <class T>
T* AbstractRewardCardUI::SetPointerBehaviour() {
    auto* attached = m_pointerBehaviour.Get();
    if (attached && typeid(*attached) != typeid(T)) {
        Engine::Object::Destroy(attached);
        m_pointerBehaviour = {};
        attached = nullptr;
    }
    if (!attached) {
        auto* object = sceneObject();
        if (!object) return nullptr;
        attached = object->AddComponent<T>();
        m_pointerBehaviour = attached;
    }
    attached->Enable(true);
    return static_cast<T*>(attached);
}

}  // namespace Zeph
