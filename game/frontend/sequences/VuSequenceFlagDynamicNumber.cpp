/*
 * Turns a sequence flag into the number 1 or 0 for use in conditions. RegisterNumberType supplies
 * the factory; Initialize then splits the target, reads the flag from the sequence manager and
 * subscribes to both of its flag events. From then on each matching event repeats the lookup in
 * Refresh, which publishes the result through SetValue.
 */
#include "frontend/sequences/VuSequenceFlagDynamicNumber.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "frontend/sequences/VuSequenceManager.h"

namespace Pemble::Unity::Experimental {

using Hexling::Core::HashedString;

void VuSequenceFlagDynamicNumber::RegisterNumberType() {
    Pemble::Core::VuDynamicNumber::RegisterNumberType(SEQUENCE_FLAG_NUMBER_TYPE, "Pemble.Unity.Experimental.VuSequenceFlagDynamicNumber",
                                                      [] { return std::make_unique<VuSequenceFlagDynamicNumber>(); });
}

void VuSequenceFlagDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    const auto at = target.find('@');
    if (at == std::string::npos) {
        Hexling::Core::VuLogger::LogError(VuSequenceManager::LOG_CATEGORY, "Expecting 2 substrings for target but received 1");
        // Without '@' the whole target is the flag and the controller ID stays empty.
        m_flag = target;
        m_controllerID.clear();
    } else {
        // The first '@' splits: "a@b@c" gives flag "a" and controller "b@c".
        m_flag = target.substr(0, at);
        m_controllerID = target.substr(at + 1);
    }
    auto* manager = VuSequenceManager::Get();
    const bool set = manager && (manager->GetControllerNonPersistentFlagValue(HashedString(m_controllerID), HashedString(m_flag)) ||
                                 manager->GetControllerPersistentFlagValue(HashedString(m_controllerID), HashedString(m_flag)));
    // This is the starting value, not a change, so nobody is notified.
    SetValueWithoutNotification(set ? 1.0 : 0.0);
    auto onChange = [this](const Hexling::Core::EventParamsInfo& args) {
        // The events cover every controller and carry no value, hence the filter and the fresh
        // lookup.
        if (args.GetParameter("flag", "") == m_flag && args.GetParameter("controllerID", "") == m_controllerID) Refresh();
    };
    Hexling::Core::VuEvents::RegisterEventListener(VuSequenceManager::EVENT_NONPERSISTENT_FLAG_CHANGED, *this, onChange);
    Hexling::Core::VuEvents::RegisterEventListener(VuSequenceManager::EVENT_PERSISTENT_FLAG_CHANGED, *this, onChange);
}

void VuSequenceFlagDynamicNumber::Refresh() {
    auto* manager = VuSequenceManager::Get();
    const bool set = manager && (manager->GetControllerNonPersistentFlagValue(HashedString(m_controllerID), HashedString(m_flag)) ||
                                 manager->GetControllerPersistentFlagValue(HashedString(m_controllerID), HashedString(m_flag)));
    SetValue(set ? 1.0 : 0.0);
}

}  // namespace Pemble::Unity::Experimental
