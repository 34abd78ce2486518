/*
 * Evaluates a comparison between two dynamic numbers and reports changes of the result.
 * Construction builds both operands and evaluates once; later a number's change goes through
 * OnNumberChanged to RefreshState, which compares, and on to ApplyState, which alone changes the
 * satisfied flag and notifies. Dispose cuts the subscriptions and ends all evaluation.
 */
#include "rules/conditions/VuActionListener.h"

#include <stdexcept>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"

namespace Pemble::Core {

using Hexling::Core::VuLogger;

VuActionListener::VuActionListener(const VuActionListenerInit& init)
    : m_init(init), m_guid(Hexling::Core::Guid::NewGuid()), m_timeStarted(Hexling::Core::DateTime::Now()) {
    // A virtual call from a constructor runs this class's version, so an override in a derived
    // class is not reached here.
    Initialize();
}

VuActionListener::~VuActionListener() {
    if (!m_isDisposed) {
        if (!Hexling::Core::HexlingConstants::isProductionBuild.load())
            VuLogger::LogError("Object has not been disposed. This can lead to unexpected behaviour and/or memory leaks");
        Dispose();
    }
}

std::unique_ptr<VuDynamicNumber> VuActionListener::MakeNumber(std::int32_t type, const std::string& target,
                                                              const char* role) {
    auto number = VuDynamicNumber::InstantiateDynamicNumber(type);
    if (!number) {
        VuLogger::LogError("[VuActionListener] No dynamic number type is registered under the id " +
                           std::to_string(type) + " (" + role + " \"" + target + "\"); the condition never holds");
        return nullptr;
    }
    number->Initialize(target);
    // Subscribed after the number has its target, so setting the starting value cannot call back
    // while the operands are still being built. The callback holds a raw this, which is why the
    // listener owns the number.
    number->AddNumberUpdated([this] { OnNumberChanged(); });
    return number;
}

void VuActionListener::Initialize() {
    if (m_isInitialized) throw std::logic_error("VuActionListener is already initialized");
    m_currentNumber = MakeNumber(m_init.actionType, m_init.actionTarget, "current");
    m_goalNumber = MakeNumber(m_init.goalType, m_init.goalTarget, "goal");
    m_mathOperator = Hexling::Core::Math::VuMathTools::GetMathOperator(m_init.mathOperator);
    if (!m_mathOperator)
        VuLogger::LogError("[VuActionListener] Unknown comparison operator " +
                           std::to_string(static_cast<std::int32_t>(m_init.mathOperator)) + "; the condition never holds");
    // RefreshState dereferences both numbers and the operator without checking them; this flag is
    // what keeps it from doing so when one is null.
    m_isRefused = !m_currentNumber || !m_goalNumber || !m_mathOperator;
    m_isInitialized = true;
    RefreshState();
}

void VuActionListener::RefreshState() {
    if (m_isDisposed || m_isRefused) return;
    if (m_isSatisfied && m_init.isResultFixed) return;
    ApplyState((*m_mathOperator)(m_currentNumber->value(), m_goalNumber->value()));
}

void VuActionListener::ApplyState(bool satisfied) {
    if (m_isDisposed) return;
    // Only a real transition counts: false to true always passes, true to false only when the
    // result is not fixed, and a repeated result is silent.
    const bool changes = (satisfied && !m_isSatisfied) || (!satisfied && m_isSatisfied && !m_init.isResultFixed);
    if (!changes) return;
    m_isSatisfied = satisfied;
    m_onActionListenerSatisfied.Dispatch(*this, satisfied);   // Dispose ends the walk
    if (m_isDisposed) return;  // a subscriber may dispose the listener
    m_completedValue = m_currentNumber ? m_currentNumber->value() : 0.0;
    m_completedGoalValue = m_goalNumber ? m_goalNumber->value() : 0.0;
}

void VuActionListener::OnNumberChanged() {
    // While satisfied, number changes are ignored. With a goal of 10 and GreaterThanEqual, a move
    // from 9 to 10 sends "updated" and then "satisfied"; a later drop to 4 does nothing until
    // someone calls RefreshState, which then reports false unless the result is fixed.
    if (m_isDisposed || m_isSatisfied) return;
    // A subscriber may dispose the listener here; RefreshState checks for that itself.
    m_onActionListenerUpdated.Dispatch(*this, false);
    RefreshState();
}

void VuActionListener::Dispose() {
    if (m_isDisposed) return;
    Hexling::Core::VuEvents::RemoveListener(*this);
    m_onActionListenerUpdated.RemoveAll();
    m_onActionListenerSatisfied.RemoveAll();
    // The numbers are disposed but stay allocated until destruction, so Dispose can be called from
    // within a notification that one of them is sending.
    if (m_currentNumber) m_currentNumber->Dispose();
    if (m_goalNumber) m_goalNumber->Dispose();
    m_isDisposed = true;
}

double VuActionListener::progressedValue() const {
    // After disposal the copy taken by ApplyState is returned, or 0.0 if none was taken.
    if (m_isDisposed || !m_currentNumber) return m_completedValue;
    return m_currentNumber->value();
}

double VuActionListener::goalValue() const {
    if (m_isDisposed || !m_goalNumber) return m_completedGoalValue;
    return m_goalNumber->value();
}

VuActionListener::ListenerId VuActionListener::AddActionListenerUpdated(ActionListenerEvent callback) {
    return m_onActionListenerUpdated.Add(std::move(callback));
}

void VuActionListener::RemoveActionListenerUpdated(ListenerId id) { m_onActionListenerUpdated.Remove(id); }

VuActionListener::ListenerId VuActionListener::AddActionListenerSatisfied(ActionListenerEvent callback) {
    return m_onActionListenerSatisfied.Add(std::move(callback));
}

void VuActionListener::RemoveActionListenerSatisfied(ListenerId id) { m_onActionListenerSatisfied.Remove(id); }

}  // namespace Pemble::Core
