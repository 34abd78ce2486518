/*
 * Keeps the table from type id to factory and implements the basic number that holds one double.
 * InstantiateDynamicNumber only constructs; the owner then calls Initialize with the target and
 * subscribes. SetValue stores and notifies, and Dispose drops the subscribers.
 */
#include "rules/conditions/VuDynamicNumber.h"

#include <map>

#include "core/events/VuEvents.h"
#include "rules/conditions/VuEventDynamicNumber.h"
#include "rules/conditions/VuStatDynamicNumber.h"
#include "rules/conditions/VuTimeDynamicNumber.h"
#include "rules/tuning/VuInvariantNumber.h"

namespace Pemble::Core {

namespace {

struct Registration {
    std::string typeName;
    VuDynamicNumber::Factory factory;
    // True marks a default that a later registration may replace.
    bool builtIn = false;
};

template <class T>
VuDynamicNumber::Factory FactoryOf() {
    return [] { return std::make_unique<T>(); };
}

// Filled once with the rule services' own types, in the order of their ids.
std::map<std::int32_t, Registration>& Registry() {
    // Built on first use, so a registration made during static initialisation elsewhere already
    // finds the defaults in place.
    static std::map<std::int32_t, Registration> registry = [] {
        std::map<std::int32_t, Registration> r;
        r[0] = {"Pemble.Core.VuDynamicNumber", FactoryOf<VuDynamicNumber>(), true};
        r[1] = {"Pemble.Core.VuStatDynamicNumber", FactoryOf<VuStatDynamicNumber>(), true};
        r[2] = {"Pemble.Unity.VuTimeDynamicNumber", FactoryOf<Pemble::Unity::VuTimeDynamicNumber>(), true};
        r[3] = {"Pemble.Core.VuEventDynamicNumber", FactoryOf<VuEventDynamicNumber>(), true};
        // Until the sequence subsystem registers its sequence-flag number under 4.
        r[VuEventParamDynamicNumber::NUMBER_TYPE] = {"Pemble.Core.VuEventParamDynamicNumber",
                                                     FactoryOf<VuEventParamDynamicNumber>(), true};
        return r;
    }();
    return registry;
}

}  // namespace

void VuDynamicNumber::RegisterNumberType(std::int32_t id, std::string fullTypeName, Factory factory, bool replacesBuiltIn) {
    auto& registry = Registry();
    const auto it = registry.find(id);
    // A default gives way to an entry that is not built in. If id 4 was registered with
    // replacesBuiltIn true, its entry has builtIn false, and a later call with replacesBuiltIn
    // false returns here. Between two calls with true, the last one wins.
    if (!replacesBuiltIn && it != registry.end() && !it->second.builtIn) return;
    registry[id] = {std::move(fullTypeName), std::move(factory), !replacesBuiltIn};
}

std::string VuDynamicNumber::RegisteredTypeName(std::int32_t id) {
    const auto it = Registry().find(id);
    return it == Registry().end() || !it->second.factory ? std::string() : it->second.typeName;
}

std::unique_ptr<VuDynamicNumber> VuDynamicNumber::InstantiateDynamicNumber(std::int32_t id) {
    const auto it = Registry().find(id);
    // An entry with an empty factory counts as unregistered, as it does in RegisteredTypeName;
    // calling it would throw.
    if (it == Registry().end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

// Repeats the removal done in Dispose, so a number destroyed without being disposed leaves no
// event registration behind.
VuDynamicNumber::~VuDynamicNumber() { Hexling::Core::VuEvents::RemoveListener(*this); }

void VuDynamicNumber::SetValue(double newValue) {
    if (newValue == m_value) return;
    // Stored before the dispatch because subscribers read value() in their callbacks, as
    // VuActionListener does when it compares.
    m_value = newValue;
    m_numberUpdated.Dispatch();   // subscribers may unsubscribe or dispose the number meanwhile
}

void VuDynamicNumber::Initialize(const std::string& target) {
    m_target = target;
    m_guid = Hexling::Core::Guid::NewGuid();
    // Writes the field directly, so no subscriber is notified. A target of "12.5" gives 12.5, and
    // text that does not parse gives 0.0.
    m_value = VuInvariantNumber::ParseDecimal(target).value_or(0.0);
}

void VuDynamicNumber::Dispose() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    m_numberUpdated.RemoveAll();
    m_isDisposed = true;
}

VuDynamicNumber::ListenerId VuDynamicNumber::AddNumberUpdated(std::function<void()> callback) {
    return m_numberUpdated.Add(std::move(callback));
}

void VuDynamicNumber::RemoveNumberUpdated(ListenerId id) { m_numberUpdated.Remove(id); }

}  // namespace Pemble::Core
