/*
 * Turns the lifecycle hooks a behaviour receives into text entries, so a test can compare the
 * order of calls across several objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace EngineTests {

// A behaviour that writes "<label>:<hook>" into a shared journal for every hook.
class Recorder : public Engine::Behaviour {
public:
    // Not owned: the vector must outlive this component. While it is null, hooks leave no entry,
    // so those that run before Configure are lost.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void Configure(std::vector<std::string>& j, std::string l) {
        journal = &j;
        label = std::move(l);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        // Without a label the object's name is used, so an object called A gives "A:Start".
        if (journal) journal->push_back((label.empty() ? sceneObject()->name() : label) + ":" + hook);
    }
};

} // namespace EngineTests
