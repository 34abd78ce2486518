#pragma once
// The contract between a card-shaped widget and the card pointer behaviour on its object:
// the rectangle that moves while the card is dragged and the press callbacks the behaviour
// calls for each gesture. What a gesture means is up to the screen that filled the callbacks.
// Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"

namespace Hexling::Core {
class VuReward;
}

namespace Zeph {

// A callback that holds any number of functions, called in the order they were added.
// Assigning a function replaces them all; Clear empties it. A function that throws is
// the caller's to catch (the pointer behaviours log and go on).
template <class... Args>
class Multicast {
public:
    using Function = std::function<void(Args...)>;
    Multicast& operator+=(Function f) {
        if (f) m_functions.push_back(std::move(f));
        return *this;
    }
    Multicast& operator=(Function f) {
        m_functions.clear();
        return *this += std::move(f);
    }
    void Clear() { m_functions.clear(); }
    bool empty() const { return m_functions.empty(); }
    explicit operator bool() const { return !empty(); }
    std::size_t size() const { return m_functions.size(); }
    void operator()(Args... args) const {
        const auto functions = m_functions;   // a callback may change the list
        for (const auto& f : functions) f(args...);
    }

private:
    std::vector<Function> m_functions;
};

using PressCallback = Multicast<>;
using DragEndCallback = Multicast<Engine::Vector2>;

}  // namespace Zeph

class CardPointerBehaviour;

class IRewardCardUI;

class ICardClickHandler {
public:
    using PressCallback = Zeph::PressCallback;
    using DragEndCallback = Zeph::DragEndCallback;

    virtual ~ICardClickHandler() = default;
    virtual Engine::RectTransform* draggableContent() const = 0;   // moves during a drag; may be none
    virtual PressCallback& onShortClick() = 0;                      // a tap
    virtual PressCallback& onLongClick() = 0;                       // released after a hold
    virtual PressCallback& onHoldStart() = 0;
    virtual PressCallback& onHoldEnd() = 0;
    virtual PressCallback& onHardPress() = 0;
    virtual DragEndCallback& onDragEnd() = 0;                       // offset as fractions of the screen
};

using RewardCardCallback = std::function<void(IRewardCardUI&)>;

// A widget that can stand for a reward on the reward screens and in the pools.
class IRewardCardUI : public ICardClickHandler {
public:
    virtual const Hexling::Core::VuReward& rewardInitializedWith() const = 0;
    virtual CardPointerBehaviour* pointerBehaviour() const = 0;
    virtual void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) = 0;
    virtual void RemovePointerBehaviour() = 0;
    virtual void SetSaturation(bool isSaturated) = 0;
    virtual void RemoveAllPressEvents() = 0;
};
