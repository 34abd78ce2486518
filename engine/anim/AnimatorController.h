#pragma once
// AnimatorController: the states of an animator and the ways between them,
// read from a JSON asset:
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "duration": 1.0, "loop": true,
//                "events": [{"time": 0.5, "function": "OnFootstep", "string": "left", "float": 0, "int": 0}]}],
//    "transitions": [{"from": "Idle", "to": "Attack", "trigger": "attack"},
//                    {"from": "Attack", "to": "Idle"},                       // at the end of Attack
//                    {"from": "Any", "to": "Hit", "trigger": "hit"}]}
// A transition with a trigger fires as soon as the trigger is set (once
// "exitTime", a fraction of the state's duration, has passed when given);
// one without a trigger fires when the state ends. "Any" matches every state.
// States with a zero duration end at once. Unknown names in transitions are
// dropped with an error; a document without states gives null.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;    // sorted by time
};

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any";
    std::string from;
    std::string to;
    std::string trigger;                   // empty: at the end of the state
    std::optional<float> exitTime;         // fraction of the state's duration
};

class AnimatorController {
public:
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view name) const;
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string name = {});
    static std::shared_ptr<AnimatorController> LoadResource(std::string_view path);   // .controller.json or .json
};

} // namespace Engine
