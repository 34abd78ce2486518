#pragma once

// VuDynamicNumber: the operand of the condition language. A number that holds one double, may
// change it over time, and tells its subscribers when it changes. Game data names a number by
// an integer type id and a target text; InstantiateDynamicNumber turns the id into a fresh
// number, which its owner initialises once with the target and disposes when done.
// The base class is itself type 0: the target read as an invariant decimal number.
//
// The registry of types is explicit: the rule services register ids 0 to 4 here (id 4 is the
// event-parameter number only until the sequence subsystem registers its sequence-flag number
// under 4, which then wins); other subsystems register theirs (5, 10 to 15) when they start.
// Main thread. Trap: an id nobody registered gives no number (null); callers must handle it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/ListenerList.h"
#include "core/events/IEventListener.h"

namespace Pemble::Core {

class VuDynamicNumber : public Hexling::Core::IEventListener {
public:
    enum class BaseNumberTypes : std::int32_t { MutableNumber = 0, Stat = 1, Time = 2, Event = 3 };
    using Factory = std::function<std::unique_ptr<VuDynamicNumber>()>;
    using ListenerId = Hexling::Core::ListenerId;   // names a subscriber for RemoveNumberUpdated; not a token

    VuDynamicNumber() = default;
    ~VuDynamicNumber() override;
    VuDynamicNumber(const VuDynamicNumber&) = delete;
    VuDynamicNumber& operator=(const VuDynamicNumber&) = delete;

    // A new, uninitialised number of the type registered under the id; null when none is.
    static std::unique_ptr<VuDynamicNumber> InstantiateDynamicNumber(std::int32_t numberTypeIdentifier);
    // Registers (or replaces) the type of an id. `replacesBuiltIn` false registers a default
    // that never replaces a type another subsystem registered under the same id.
    static void RegisterNumberType(std::int32_t numberTypeIdentifier, std::string fullTypeName, Factory factory,
                                   bool replacesBuiltIn = true);
    static std::string RegisteredTypeName(std::int32_t numberTypeIdentifier);  // "" when unregistered

    virtual std::int32_t numberType() const { return 0; }
    virtual double value() const { return m_value; }
    // Stores and notifies every subscriber in subscription order; nothing when equal.
    virtual void SetValue(double newValue);
    virtual void Initialize(const std::string& target);  // once, right after creation
    virtual void Dispose();                              // stops all updates and notifications

    ListenerId AddNumberUpdated(std::function<void()> callback);
    void RemoveNumberUpdated(ListenerId id);
    const Hexling::Core::Guid& GUID() const { return m_guid; }
    const std::string& target() const { return m_target; }
    bool isDisposed() const { return m_isDisposed; }

protected:
    void SetValueWithoutNotification(double newValue) { m_value = newValue; }

private:
    double m_value = 0.0;
    Hexling::Core::ListenerList<> m_numberUpdated;
    Hexling::Core::Guid m_guid;
    std::string m_target;
    bool m_isDisposed = false;
};

}  // namespace Pemble::Core
