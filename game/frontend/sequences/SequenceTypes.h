#pragma once
// The records and the controller contract of scripted sequences: the state a controller asks
// the sequence manager for, one sequence's record of "StaticData/Sequences", the clip records
// inside a simple sequence's body, and ISequenceController.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "rules/conditions/VuActionListener.h"

namespace Pemble::Unity::Experimental {

enum class SequenceState : std::int32_t { Invalid = 0, Inactive = 1, Background = 2, Foreground = 3, Expired = 4, Completed = 5 };
const char* ToString(SequenceState state);

struct SequenceControllerInit {
    std::string id;
    std::string typeName;
    std::int32_t priority = 0;
    std::string body;   // the controller's own data as JSON text

    int CompareTo(const SequenceControllerInit& other) const { return priority < other.priority ? -1 : (priority > other.priority ? 1 : 0); }
};
ZEPH_JSON_RECORD(SequenceControllerInit, id, typeName, priority, body)

// Declared outside the clip's record so that it is complete (and default-constructible) where
// the record's optional members need it; reached as SimpleSequenceClipInit::ActionListenerInitList.
namespace SimpleSequenceClipInitTypes {
enum class ListenerInitTime : std::int32_t { Immediately = 0, WhenPrimary = 1, WhenStarted = 2 };
struct ActionListenerInitList {
    ListenerInitTime initTime = ListenerInitTime::Immediately;
    std::optional<std::vector<Pemble::Core::VuActionListenerInit>> actionListenerInits;
};
ZEPH_JSON_RECORD(ActionListenerInitList, initTime, actionListenerInits)
} // namespace SimpleSequenceClipInitTypes

struct SimpleSequenceClipInit {
    using ListenerInitTime = SimpleSequenceClipInitTypes::ListenerInitTime;
    using ActionListenerInitList = SimpleSequenceClipInitTypes::ActionListenerInitList;

    std::string id;
    std::string typeName;
    bool saveSequence = false;
    std::optional<ActionListenerInitList> requirementInits;
    std::optional<ActionListenerInitList> exclusionInits;
    std::optional<ActionListenerInitList> alternateFinishConditionInits;
    std::vector<std::string> eventsOnStart;
    std::vector<std::string> eventsOnCompleted;
    std::map<std::string, std::string> metadata;

    SimpleSequenceClipInit Clone() const;          // a deep copy named "<id> (clone)"
    static SimpleSequenceClipInit empty();
};
ZEPH_JSON_RECORD(SimpleSequenceClipInit, id, typeName, saveSequence, requirementInits, exclusionInits,
                 alternateFinishConditionInits, eventsOnStart, eventsOnCompleted, metadata)

struct SimpleSequenceControllerData {
    std::vector<SimpleSequenceClipInit> clipInits;
};
ZEPH_JSON_RECORD(SimpleSequenceControllerData, clipInits)

// One scripted sequence as the manager sees it. Assigning the preferred state always raises
// onStateChanged, also with an unchanged value.
class ISequenceController {
public:
    using StateHandler = std::function<void(SequenceState)>;
    virtual ~ISequenceController() = default;

    virtual SequenceState preferredState() const = 0;
    virtual SequenceControllerInit& init() = 0;
    virtual std::string viewerTitle() const = 0;
    virtual std::string viewerSubtitle() const = 0;
    virtual std::string viewerDescription() const = 0;
    virtual bool canRestartSequence() const = 0;
    virtual void AddStateChanged(StateHandler handler) = 0;     // the manager's state handler
    virtual void ClearStateChanged() = 0;
    virtual void Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void SlowUpdate() = 0;
    virtual void OnEnterBackground() = 0;
    virtual void OnExitBackground() = 0;
    virtual void OnEnterForeground() = 0;
    virtual void OnExitForeground() = 0;
    virtual void Restart() = 0;
};

}  // namespace Pemble::Unity::Experimental
