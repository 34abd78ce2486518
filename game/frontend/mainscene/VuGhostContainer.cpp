// The ghost container and the game's pulsing variant.
//   Events      Start, OnCreate*/OnRestore* handlers
//   Showcase    CreateShowcaseGameObject (by object, by tag), CreateShowcaseGameObjectsAll
//   Restore     RestoreShowcaseGameObject (by tag, by object), RestoreAllShowcaseGameObjects, OnDestroying
#include "frontend/mainscene/VuGhostContainer.h"

#include <vector>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/scene/RectTransform.h"
#include "engine/object/Object.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "ui/animation/UIAnimations.h"
#include "ui/widgets/VuUIExtensions.h"

namespace Pemble::Unity::UI {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;

namespace {

// Lifting and restoring both hang on one map from a widget's instance id to a record of the widget
// and its ghost. Requests come in as events or direct calls. The tag overloads resolve a tag and
// index to an object and pass it to the object overloads, which reparent it and correct its place
// on the screen. Lifting adds the record and restoring removes it, so a restore only finds a ghost
// after a successful lift. The derived container adds a pulse through the lift callback and takes
// it off in the hook that runs before a restore.
constexpr const char* kCategory = "Sequence";

// Shared by every container and filled in Start, so FindInScene sees a container only after it has
// started. The entries are references that can go empty, so readers must test them.
std::vector<Engine::Ref<VuGhostContainer>>& Containers() {
    static std::vector<Engine::Ref<VuGhostContainer>> live;
    return live;
}

Engine::RectTransform* RectOf(Engine::SceneObject* object) {
    // Gives null both for a null object and for one whose transform is not a RectTransform, so
    // callers need a single check.
    return object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
}

// Where a rectangle's pivot is on the screen. Reparenting keeps a plain transform's world
// position but not a UI element's place, which follows its anchors in its parent's rectangle.
Engine::Vector2 ScreenPivot(const Engine::RectTransform& rect) {
    // The pivot is a fraction of the rectangle: with x 100, width 200 and pivot 0.5 the result is
    // 100 + 200 * 0.5 = 200.
    const auto r = rect.worldRect();
    return Engine::Vector2{r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
}

// Moves the rectangle (through its anchored position) so its pivot lands on the screen point.
void MovePivotTo(Engine::RectTransform& rect, Engine::Vector2 target) {
    const auto now = ScreenPivot(rect);
    // anchoredPosition is in the parent's units, so the screen distance has to be divided by the
    // parent's scale. That is the world scale with the rectangle's own local scale divided out.
    // With world scale 3 and local scale 1.5 the parent's scale is 2, so a move of 100 on the
    // screen adds 50 to the anchored position.
    const auto scale = rect.worldScale();
    const float sx = rect.localScale.x != 0.0f ? scale.x / rect.localScale.x : 0.0f;
    const float sy = rect.localScale.y != 0.0f ? scale.y / rect.localScale.y : 0.0f;
    // A zero scale on either axis leaves no way to convert the distance, so the rectangle stays
    // where it is instead of getting an infinite or undefined position.
    if (sx == 0.0f || sy == 0.0f) return;
    rect.anchoredPosition = Engine::Vector2{rect.anchoredPosition.x + (target.x - now.x) / sx, rect.anchoredPosition.y + (target.y - now.y) / sy};
    Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

VuGhostContainer::ObjectCallback CallbackArg(const EventParamsInfo& args) {
    return args.GetParameter<VuGhostContainer::ObjectCallback>("callback", VuGhostContainer::ObjectCallback{});
}

}  // namespace

// Returns containers in the order they were started. An entry can still resolve while its object
// is already marked destroyed, hence the second test.
VuGhostContainer* VuGhostContainer::FindInScene() {
    for (const auto& ref : Containers())
        if (auto* container = ref.Get(); container && !container->destroyed()) return container;
    return nullptr;
}

void VuGhostContainer::Start() {
    VuBaseMonoBehaviour::Start();
    // Empty references left by earlier containers are dropped here, which keeps the static list
    // from growing with each scene.
    std::erase_if(Containers(), [](const Engine::Ref<VuGhostContainer>& ref) { return ref.Get() == nullptr; });
    Containers().emplace_back(this);
    using Hexling::Core::VuEvents;
    // The handlers go through virtual methods, so a derived container changes what an event does
    // by overriding them and needs no registration of its own.
    VuEvents::RegisterEventListener(CREATE_SHOWCASE_GAMEOBJECT, *this, [this](const EventParamsInfo& a) { OnCreateShowcaseGameObject(a); });
    VuEvents::RegisterEventListener(CREATE_SHOWCASE_GAMEOBJECTS_ALL, *this, [this](const EventParamsInfo& a) { OnCreateShowcaseGameObjectsAll(a); });
    VuEvents::RegisterEventListener(RESTORE_SHOWCASE_GAMEOBJECT, *this, [this](const EventParamsInfo& a) { OnRestoreShowcaseGameObject(a); });
    VuEvents::RegisterEventListener(RESTORE_ALL_SHOWCASE_GAMEOBJECTS, *this, [this] { RestoreAllShowcaseGameObjects(); });
}

void VuGhostContainer::OnDestroying() {
    RestoreAllShowcaseGameObjects();   // the lifted widgets are still alive here; their ghosts go
}

// ---- events ----

void VuGhostContainer::OnCreateShowcaseGameObject(const EventParamsInfo& args) {
    // An event that names only a tag lifts the first match into the container that takes no
    // touches.
    CreateShowcaseGameObject(args.GetParameter("tag", ""), args.GetParameter<int>("index", 0), args.GetParameter<bool>("interactable", false),
                             CallbackArg(args));
}

void VuGhostContainer::OnCreateShowcaseGameObjectsAll(const EventParamsInfo& args) {
    CreateShowcaseGameObjectsAll(args.GetParameter("tag", ""), args.GetParameter<bool>("interactable", false));
}

void VuGhostContainer::OnRestoreShowcaseGameObject(const EventParamsInfo& args) {
    // Without a "reparent" parameter the ghost and the record are removed but the widget keeps its
    // current parent. No callback is passed on from the event.
    RestoreShowcaseGameObject(args.GetParameter("tag", ""), args.GetParameter<int>("index", 0), args.GetParameter<bool>("reparent", false), {});
}

// ---- showcase ----

Engine::SceneObject* VuGhostContainer::GetObjectWithTag(const std::string& tag, int index) {
    if (tag.empty() || index < 0) return nullptr;
    const auto found = VuGameObjectTag::FindAllTags(tag, false);
    // The index counts from zero: with three tagged objects 2 is the last valid one and 3 gives
    // null. Together with the negative test above, this makes the cast in the return line valid.
    if (index >= static_cast<int>(found.size())) return nullptr;
    VuLogger::Debug("Using <color=purple>GameObject Tag</color> \"" + tag + "\" at index " + std::to_string(index));
    return found[static_cast<std::size_t>(index)]->gameObject();
}

Engine::SceneObject* VuGhostContainer::GhostOf(Engine::SceneObject* object) const {
    if (object == nullptr) return nullptr;
    const auto it = m_ghostLookup.find(object->instanceId());
    return it == m_ghostLookup.end() ? nullptr : it->second.ghost.Get();
}

bool VuGhostContainer::CreateShowcaseGameObject(Engine::SceneObject* object, bool interactable) {
    // Checked before anything changes, so a false result means that nothing was moved or recorded.
    // It also covers a null object, which is dereferenced further down.
    auto* rect = RectOf(object);
    if (rect == nullptr) return false;
    auto* parent = interactable ? interactableContainer.Get() : uninteractableContainer.Get();
    // A container reference that is unset or gone falls back to this component's own transform.
    if (parent == nullptr) parent = transform();
    // Must be measured before the reparenting, because afterwards the anchors refer to a different
    // parent rectangle and the old place can no longer be read from the widget.
    const auto onScreen = ScreenPivot(*rect);
    auto* ghost = VuUIExtensions::ReparentWithGhost(rect, parent);
    MovePivotTo(*rect, onScreen);   // lifted, it stays where the player saw it
    if (auto* ghostRect = RectOf(ghost)) MovePivotTo(*ghostRect, onScreen);   // and its placeholder holds that place
    // Both sides are held as references, not owned: either object can be destroyed while the
    // widget is lifted, and the restore methods test for it.
    m_ghostLookup[object->instanceId()] = Record{Engine::Ref<Engine::SceneObject>(object), Engine::Ref<Engine::SceneObject>(ghost)};
    return true;
}

void VuGhostContainer::CreateShowcaseGameObject(const std::string& tag, int index, bool interactable, const ObjectCallback& callback) {
    if (tag.empty()) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to create showcase gameobject, tag is null or empty");
        if (callback) callback(nullptr);
        return;
    }
    auto* object = GetObjectWithTag(tag, index);
    const bool lifted = object != nullptr && CreateShowcaseGameObject(object, interactable);
    if (!lifted) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to create showcase gameobject, could not find tagged object `" + tag +
                                          "` at index " + std::to_string(index));
    }
    // The callback runs on failure too, with null, so a caller that waits for it is not left
    // hanging.
    if (callback) callback(lifted ? object : nullptr);
}

void VuGhostContainer::CreateShowcaseGameObjectsAll(const std::string& tag, bool interactable) {
    if (tag.empty()) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to create showcase gameobject, tag is null or empty");
        return;
    }
    // Tagged objects without a RectTransform are skipped silently, and finding no match is not
    // logged either.
    for (auto* component : VuGameObjectTag::FindAllTags(tag, false)) {
        auto* object = component->gameObject();
        if (RectOf(object) != nullptr) CreateShowcaseGameObject(object, interactable);
    }
}

// ---- restore ----

void VuGhostContainer::RestoreShowcaseGameObject(const std::string& tag, int index, bool reparent, const ObjectCallback& callback) {
    if (tag.empty()) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to restore showcase gameobject, tag is null or empty");
        return;
    }
    auto* object = GetObjectWithTag(tag, index);
    if (object == nullptr) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to restore showcase gameobject, could not find tagged object `" + tag +
                                          "` at index " + std::to_string(index));
        return;
    }
    RestoreShowcaseGameObject(object, reparent, callback);
}

void VuGhostContainer::RestoreShowcaseGameObject(Engine::SceneObject* object, bool reparent, const ObjectCallback& callback) {
    if (object == nullptr) {
        if (callback) callback(nullptr);
        return;
    }
    // The hook runs before the ghost lookup, so it also reaches an object that turns out to have
    // no ghost.
    OnBeforeRestoreGameObject(object);
    const auto it = m_ghostLookup.find(object->instanceId());
    if (it == m_ghostLookup.end()) {
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to restore showcase gameobject, object `" + object->name() + "` does not have a ghost");
        if (callback) callback(object);
        return;
    }
    auto* ghost = it->second.ghost.Get();
    auto* ghostRect = RectOf(ghost);
    auto* rect = RectOf(object);
    if (ghostRect != nullptr && rect != nullptr) {
        if (reparent) {
            // Parent, sibling index and anchors are all read from the ghost, so it must still
            // exist here. The position comes last, since changing the parent or the anchors moves
            // the rectangle. The widget lands where the ghost stands now, even if the layout has
            // moved since the lift.
            rect->SetParent(ghostRect->parent(), true);
            rect->SetSiblingIndex(ghostRect->GetSiblingIndex());
            rect->anchorMin = ghostRect->anchorMin;
            rect->anchorMax = ghostRect->anchorMax;
            MovePivotTo(*rect, ScreenPivot(*ghostRect));
        }
        Engine::Object::Destroy(ghost);
    } else {
        // The old place is gone: the widget stays on screen under the container's owner.
        if (rect != nullptr && gameObject() != nullptr && gameObject()->transform()->parent() != nullptr) {
            const auto onScreen = ScreenPivot(*rect);
            rect->SetParent(gameObject()->transform()->parent(), true);
            MovePivotTo(*rect, onScreen);
        }
        VuLogger::LogError(kCategory, "[VuGhostContainer] Unable to restore showcase gameobject because it's ghost doesn't exist anymore. "
                                      "Moved it beside the container");
    }
    // The record goes before the callback runs, so a callback that lifts the same object again
    // keeps its new record.
    m_ghostLookup.erase(it);
    if (callback) callback(object);
}

void VuGhostContainer::RestoreAllShowcaseGameObjects() {
    // The map is emptied before the loop, so hooks and anything they call see no showcased
    // widgets, and a nested restore cannot disturb the iteration.
    auto records = std::move(m_ghostLookup);
    m_ghostLookup.clear();
    for (auto& [id, record] : records) {
        auto* object = record.object.Get();
        auto* ghost = record.ghost.Get();
        if (object != nullptr && ghost != nullptr) {
            OnBeforeRestoreGameObject(object);
            auto* rect = RectOf(object);
            // Unlike the single restore, this keeps the widget's own current screen position, not
            // the ghost's. The measurement follows the hook, so it reflects whatever the hook
            // changed.
            const auto onScreen = rect ? ScreenPivot(*rect) : Engine::Vector2{};
            object->transform()->SetParent(ghost->transform()->parent(), true);
            object->transform()->SetSiblingIndex(ghost->transform()->GetSiblingIndex());
            if (rect != nullptr) MovePivotTo(*rect, onScreen);
            Engine::Object::Destroy(ghost);
        } else if (ghost != nullptr) {
            // The widget itself was destroyed while lifted, so its placeholder has nothing left to
            // hold a place for.
            Engine::Object::Destroy(ghost);
        }
    }
}

}  // namespace Pemble::Unity::UI

namespace Zeph {

void GhostContainer::OnCreateShowcaseGameObject(const Hexling::Core::EventParamsInfo& args) {
    auto callback = args.GetParameter<ObjectCallback>("callback", ObjectCallback{});
    if (args.GetParameter<bool>("animate", false)) {
        // The caller's callback is copied into the lambda before the variable is overwritten, and
        // it runs before the pulse is added. A failed lift passes null through both, which the
        // animation ignores.
        callback = [first = callback](Engine::SceneObject* object) {
            if (first) first(object);
            AnimateShowcasedGameObject(object);
        };
    }
    CreateShowcaseGameObject(args.GetParameter("tag", ""), args.GetParameter<int>("index", 0), args.GetParameter<bool>("interactable", false), callback);
}

void GhostContainer::AnimateShowcasedGameObject(Engine::SceneObject* object) {
    if (object == nullptr) return;
    auto* pulse = object->AddComponent<Pemble::Unity::UI::ScalePulser>();
    pulse->scaleTime = 1.0f;
    pulse->scaleMinMagnitude = 1.0f;
    pulse->scaleMaxMagnitude = 1.1f;
}

void GhostContainer::OnBeforeRestoreGameObject(Engine::SceneObject* object) {
    if (object == nullptr) return;
    // Both restore paths call this before they read or change the widget's place, so the pulser is
    // detached before any measuring. A widget lifted without "animate" usually has no pulser and
    // is left alone.
    if (auto* pulse = object->GetComponent<Pemble::Unity::UI::ScalePulser>()) pulse->Detach();
}

}  // namespace Zeph
