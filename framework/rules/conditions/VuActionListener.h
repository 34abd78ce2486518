#pragma once

// VuActionListener: one condition of the condition language: "the current number compared
// with the goal number by the operator holds". Quests and scripted sequence clips create one
// per condition record of their data and react to its "satisfied" and "updated" events.
// The listener owns its two dynamic numbers, re-evaluates whenever either changes while it is
// unsatisfied, and latches when the record says isResultFixed.
// Main thread. Traps: creation already evaluates, so a condition that holds is satisfied
// before anyone could subscribe: read isSatisfied() right after creation. A record naming an
// unregistered number type or an unknown operator is refused (logged) and never fires.
// The owner must Dispose() it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/ListenerList.h"
#include "core/events/IEventListener.h"
#include "core/json/JsonRecord.h"
#include "core/math/VuMathTools.h"
#include "core/base/DateTime.h"
#include "rules/conditions/VuDynamicNumber.h"

namespace Pemble::Core {

// The condition record of game data.
struct VuActionListenerInit {
    bool isResultFixed = false;          // once satisfied, stays satisfied
    std::int32_t actionType = 0;         // type id of the current number
    std::string actionTarget;            // target of the current number
    Hexling::Core::Math::MathOperator mathOperator = Hexling::Core::Math::MathOperator::GreaterThanEqual;
    std::int32_t goalType = 0;           // type id of the goal number
    std::string goalTarget;              // target of the goal number
};
ZEPH_JSON_RECORD(VuActionListenerInit, isResultFixed, actionType, actionTarget, mathOperator, goalType, goalTarget)

class VuActionListener : public Hexling::Core::IEventListener {
public:
    using ActionListenerEvent = std::function<void(VuActionListener& listener, bool isSatisfied)>;
    using ListenerId = Hexling::Core::ListenerId;   // names a subscriber for Remove…; not a token

    explicit VuActionListener(const VuActionListenerInit& init);  // copies, stamps, then Initialize()
    ~VuActionListener() override;  // reports a listener that was never disposed (outside production)
    VuActionListener(const VuActionListener&) = delete;
    VuActionListener& operator=(const VuActionListener&) = delete;

    virtual void Initialize();    // a second call throws std::logic_error("VuActionListener is already initialized")
    virtual void RefreshState();  // re-evaluates (not when disposed, nor when latched)
    virtual void Dispose();

    ListenerId AddActionListenerUpdated(ActionListenerEvent callback);
    void RemoveActionListenerUpdated(ListenerId id);
    ListenerId AddActionListenerSatisfied(ActionListenerEvent callback);
    void RemoveActionListenerSatisfied(ListenerId id);

    bool isSatisfied() const { return m_isSatisfied; }
    bool isDisposed() const { return m_isDisposed; }
    bool isInitialized() const { return m_isInitialized; }
    bool isRefused() const { return m_isRefused; }  // a number or the operator could not be made
    const Hexling::Core::Guid& guid() const { return m_guid; }
    const Hexling::Core::DateTime& timeStarted() const { return m_timeStarted; }
    const VuActionListenerInit& init() const { return m_init; }
    double progressedValue() const;  // the current number's value; after disposal, the value at the last change
    double goalValue() const;
    const VuDynamicNumber* currentNumber() const { return m_currentNumber.get(); }
    const VuDynamicNumber* goalNumber() const { return m_goalNumber.get(); }

private:
    using Callbacks = Hexling::Core::ListenerList<VuActionListener&, bool>;
    std::unique_ptr<VuDynamicNumber> MakeNumber(std::int32_t type, const std::string& target, const char* role);
    void ApplyState(bool satisfied);
    void OnNumberChanged();

    VuActionListenerInit m_init;
    Callbacks m_onActionListenerUpdated;
    Callbacks m_onActionListenerSatisfied;
    std::unique_ptr<VuDynamicNumber> m_currentNumber;
    std::unique_ptr<VuDynamicNumber> m_goalNumber;
    const Hexling::Core::Math::ValueComparator<double>* m_mathOperator = nullptr;
    Hexling::Core::Guid m_guid;
    Hexling::Core::DateTime m_timeStarted;
    bool m_isSatisfied = false;
    bool m_isDisposed = false;
    bool m_isInitialized = false;
    bool m_isRefused = false;
    double m_completedValue = 0.0;
    double m_completedGoalValue = 0.0;
};

}  // namespace Pemble::Core
