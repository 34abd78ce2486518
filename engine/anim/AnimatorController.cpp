/*
 * Turns a JSON document into a controller that an Animator can run. LoadResource fetches the
 * document and passes it to FromJson, which reads the states first, then settles the default
 * state, and last checks each transition against the states it has kept. Faulty entries are
 * dropped one by one, and the result is null when no state remains.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

// The first state wins when names repeat. The pointer leads into the states vector, so adding or
// removing states can invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string controllerName) {
    const std::string tag = "[AnimatorController] \"" + controllerName + "\": ";
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array() || json["states"].empty()) {
        Log::Error(tag + "a controller needs a non-empty \"states\" list");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(controllerName);
    for (const auto& s : json["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error(tag + "skipping a state without a name");
            continue;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        // Negative durations become 0, the value Animator treats as a state that ends at once.
        state.duration = std::max(0.0f, s.value("duration", 1.0f));
        state.loop = s.value("loop", false);
        state.speed = s.value("speed", 1.0f);
        if (s.contains("events") && s["events"].is_array()) {
            for (const auto& e : s["events"]) {
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) continue;
                state.events.push_back({e.value("time", 0.0f), e["function"].get<std::string>(), e.value("string", std::string()),
                                        e.value("float", 0.0f), e.value("int", 0)});
            }
            // Animator fires events in list order, so they must be sorted by time; the stable sort
            // keeps events with equal times in document order.
            std::stable_sort(state.events.begin(), state.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        controller->states.push_back(std::move(state));
    }
    // The list in the document was not empty, but all its entries may have been skipped; front()
    // below needs at least one state.
    if (controller->states.empty()) return nullptr;
    controller->defaultState = json.value("defaultState", controller->states.front().name);
    if (!controller->FindState(controller->defaultState)) {
        Log::Error(tag + "the default state \"" + controller->defaultState + "\" does not exist; using the first state");
        controller->defaultState = controller->states.front().name;
    }
    if (json.contains("transitions") && json["transitions"].is_array()) {
        for (const auto& t : json["transitions"]) {
            AnimatorTransition transition;
            transition.from = t.is_object() ? t.value("from", std::string()) : std::string();
            transition.to = t.is_object() ? t.value("to", std::string()) : std::string();
            // "Any" is accepted as a source without a state of that name, but a target must be a
            // real state.
            const bool fromOk = transition.from == AnimatorTransition::kAnyState || controller->FindState(transition.from);
            if (!fromOk || !controller->FindState(transition.to)) {
                Log::Error(tag + "dropping the transition \"" + transition.from + "\" -> \"" + transition.to + "\": unknown state");
                continue;
            }
            transition.trigger = t.value("trigger", std::string());
            // Without a numeric exitTime the optional stays empty, and the trigger then works at
            // any point of the state.
            if (t.contains("exitTime") && t["exitTime"].is_number()) transition.exitTime = t["exitTime"].get<float>();
            // Document order is kept because Animator takes the first transition that matches.
            controller->transitions.push_back(std::move(transition));
        }
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadResource(std::string_view path) {
    auto json = Resources::LoadJson(path, {".controller.json", ".json"});
    if (!json) return nullptr;
    // The path becomes the controller's name, so the messages logged by FromJson show which
    // resource they concern.
    return FromJson(*json, std::string(path));
}

} // namespace Engine
