#pragma once
// Small helpers the collection screens share: content locks, tuning values, the save of the
// game and spawning through the UI manager. Each does nothing (and says so in its result)
// while its service is absent. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/localization/ILocalizer.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"

#include "core/events/EventParamsInfo.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/Transform.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph::CollectionTools {

bool Unlocked(const std::string& content);                         // the profile's lock, "*" allowed
int TuningInt(const char* key);                                    // the table's sentinel when missing
bool TuningBool(const char* key);
std::string TuningString(const char* key);                         // empty when missing
void SaveGame();                                                   // one save of the game now
bool IsSpawned(const std::string& id);
bool IsAvailable(const std::string& id);                           // registered with the UI manager
Pemble::Unity::UI::VuUIHandlePtr Spawn(const std::string& id, const Hexling::Core::EventParamsInfo& arguments = {});
void Despawn(const std::string& id);                               // the oldest live one of the id
void ShowMainMenu();
using Numbers = Hexling::Core::Localization::ILocalizer::Numbers;
void ShowOkay(const char* titleKey, const char* descriptionKey, const Numbers& numbers = {});   // one-button dialog

// A yes/no question: `open()` while the dialog stands, then `answer` (false for no or a closed dialog).
struct Question {
    Pemble::Unity::UI::VuUIHandlePtr dialog;
    std::shared_ptr<bool> answer = std::make_shared<bool>(false);
    bool open() const { return dialog && dialog->isAlive(); }
};
Question Ask(const std::string& title, const std::string& description);   // texts already translated

// Binds a button's click to an operation of its screen for as long as the subscription lives;
// a click after the screen has gone does nothing. No button: nothing is bound.
template <class T>
void Bind(std::vector<Engine::Subscription>& subscriptions, const Engine::Ref<Engine::UI::Button>& button, T& owner, void (T::*operation)()) {
    auto* b = button.Get();
    if (b == nullptr) return;
    const Engine::Ref<T> self(&owner);
    subscriptions.push_back(b->onClick.Connect([self, operation] {
        if (auto* target = self.Get()) (target->*operation)();
    }));
}                                               // the menu again, unless another of its screens is open

// A copy of the template under the parent, keeping its local placement, with its component C;
// none, and nothing left behind, when the template or the parent is missing or lacks C.
template <class C>
C* Instantiate(const std::shared_ptr<Engine::Prototype>& prefab, Engine::Transform* parent) {
    auto* object = prefab && parent ? prefab->Instantiate(parent->sceneObject()) : nullptr;
    auto* component = object ? object->template GetComponent<C>() : nullptr;
    if (component == nullptr) {
        if (object) Engine::Object::Destroy(object);
        return nullptr;
    }
    object->SetParent(parent->sceneObject(), false);
    return component;
}

void ReturnToHub();                                                // the collection hub again when it is not open

}  // namespace Zeph::CollectionTools
