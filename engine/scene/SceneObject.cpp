/*
 * Builds and rearranges the object tree and runs name, active-state and message changes through
 * it. Each object in the tree is held by one unique_ptr list, its parent's m_children or its
 * scene's roots, while m_parent and m_transform are plain pointers that must be updated with the
 * lists. Create fills these lists, and SetParent and SetSiblingIndex take an entry out and put it
 * back elsewhere. Activation, scene handles and destroy marks go through Lifecycle, whose hooks
 * may free the very object being changed, so a Ref is checked afterwards wherever the object is
 * still needed.
 */
#include "engine/scene/SceneObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>

#include "engine/object/HierarchyVersion.h"
#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/scene/Transform.h"
#include "engine/object/Behaviour.h"

namespace Engine {

namespace {

// Cuts a path at slashes and drops empty parts: "a//b/" gives "a" and "b", and "" or "/" gives an
// empty list. The parts are views into the caller's text, so they must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test is <= so that start may equal the size after a trailing slash; that last round
    // finds an empty part and ends the loop.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object still exists.
    m_children.clear();
    // Cleared by hand after the children, so a child's teardown still runs while this object's
    // components exist.
    m_components.clear();
}

// The raw pointer o stays valid after the unique_ptr moves into a list, because only ownership
// moves and not the object. The transform is added directly instead of through Attach, so
// OnAttached is not run for it.
SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto& s = CurrentState();
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* o = owned.get();
    auto transform = std::make_unique<Transform>();
    transform->m_sceneObject = o;
    transform->SetName(o->name());
    o->m_transform = transform.get();
    // Room for the few components most objects get, so adding them does not regrow the list.
    o->m_components.reserve(4);
    // The transform goes in first; Attach relies on finding it at the front when it swaps in
    // another one.
    o->m_components.push_back(std::move(transform));
    if (parent != nullptr) {
        o->m_parent = parent;
        o->m_scene = parent->m_scene;
        o->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(owned));
        // An object created under an already destroyed parent is marked destroyed too, so no live
        // object hangs below a dead one.
        if (parent->destroyed()) Lifecycle::MarkSubtree(s, *o);
    } else {
        auto& scene = Lifecycle::SceneForNewRoot(s);
        o->m_scene = scene.handle;
        o->m_activeInHierarchy = true;
        scene.roots.push_back(std::move(owned));
    }
    return o;
}

// Matches the first part against active roots of loaded scenes, then goes down one part at a time.
// Among siblings of the same name the first live, active one is followed without trying the
// others, but a root where the walk fails does not end the search: the next root of that name is
// tried.
SceneObject* SceneObject::Find(std::string_view path) {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return nullptr;
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    for (auto& scene : s->scenes) {
        if (!scene->loaded) continue;
        for (auto& root : scene->roots) {
            if (root->destroyed() || !root->m_activeInHierarchy || root->name() != parts[0]) continue;
            SceneObject* o = root.get();
            for (std::size_t i = 1; i < parts.size() && o != nullptr; ++i) {
                SceneObject* next = nullptr;
                for (auto& child : o->m_children) {
                    if (!child->destroyed() && child->m_activeInHierarchy && child->name() == parts[i]) {
                        next = child.get();
                        break;
                    }
                }
                o = next;
            }
            if (o != nullptr) return o;
        }
    }
    return nullptr;
}

// Components carry their object's name; Create and Attach give it to newcomers, and this keeps
// them in step on a rename.
void SceneObject::SetName(std::string name) {
    Object::SetName(name);
    for (auto& c : m_components) c->SetName(name);
}

// Only a real change of the object's own flag goes further. On a destroyed object the flag is
// stored, but no hooks run and no layout is notified.
void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    HierarchyChangedSomewhere();
    if (destroyed()) return;
    const Ref<SceneObject> self(this);
    Lifecycle::RecomputeActive(CurrentState(), *this);
    if (self) UI::LayoutRebuilder::HierarchyChanged(*this);   // a hook may have freed it
}

Scene SceneObject::scene() const { return Scene(m_scene); }

bool SceneObject::keptAcrossSceneLoads() const {
    auto* s = CurrentStateOrNull();
    // Zero means that no kept scene exists. It must be ruled out first, since m_scene also starts
    // at 0 and would otherwise match.
    return s != nullptr && s->keptScene != 0 && m_scene == s->keptScene;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent != nullptr) o = o->m_parent;
    return o;
}

// Indexes the raw child list, so destroyed children still in the list count, as they do in
// childCount.
SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

// Follows the first live child of each name, active or not. A path without parts leaves o at this
// object, which is answered as null because an object is not its own descendant.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* o = this;
    for (auto part : SplitPath(path)) {
        const SceneObject* next = nullptr;
        for (auto& child : o->m_children) {
            if (!child->destroyed() && child->name() == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        o = next;
    }
    return o == this ? nullptr : const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    std::string out = name();
    // Ancestors are put in front one by one: "C" becomes "B/C", then "A/B/C".
    for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) out = p->name() + "/" + out;
    return out;
}

// Moves the owning pointer from the old list to the new one. The order matters: the world position
// is read under the old parent, the links change, the position is restored under the new parent,
// and only then do the active-state hooks run, so they see the finished placement.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Walking up from the new parent also catches parent == this. Without this check the subtree
    // would own itself and be cut off from its scene.
    for (SceneObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            Log::Error("[SceneObject] Cannot parent \"" + name() + "\" under its own descendant \"" + parent->name() + "\"");
            return;
        }
    }
    auto& s = CurrentState();
    const Vector3 world = m_transform->position();
    // Looked up before m_parent changes, while the object still sits in its old list.
    auto& from = Lifecycle::OwnerList(s, *this);
    auto it = std::find_if(from.begin(), from.end(), [&](const std::unique_ptr<SceneObject>& p) { return p.get() == this; });
    if (it == from.end()) return;
    // From here until one of the push_back calls, this local is the sole owner of the object.
    auto owned = std::move(*it);
    from.erase(it);
    m_parent = parent;
    HierarchyChangedSomewhere();
    if (parent != nullptr) {
        Lifecycle::SetSceneRecursive(*this, parent->m_scene);
        parent->m_children.push_back(std::move(owned));
    } else {
        // A new root stays in its current scene while that is loaded; otherwise it goes to the
        // scene that new roots get.
        auto* scene = Lifecycle::FindScene(s, m_scene);
        if (scene == nullptr || !scene->loaded) scene = &Lifecycle::SceneForNewRoot(s);
        Lifecycle::SetSceneRecursive(*this, scene->handle);
        scene->roots.push_back(std::move(owned));
    }
    if (worldPositionStays) m_transform->SetPosition(world);
    // Moving a live object under a destroyed parent marks its whole subtree destroyed, and the
    // active-state and layout updates below are skipped.
    if (parent != nullptr && parent->destroyed() && !destroyed()) {
        Lifecycle::MarkSubtree(s, *this);
        return;
    }
    const Ref<SceneObject> self(this);
    Lifecycle::RecomputeActive(s, *this);
    if (self) UI::LayoutRebuilder::HierarchyChanged(*this);   // a hook may have freed it
}

// Answers 0 also when there is no runtime state or the object is not found in its list, so 0 alone
// does not prove it is the first sibling.
int SceneObject::GetSiblingIndex() const {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return 0;
    auto& list = Lifecycle::OwnerList(*s, const_cast<SceneObject&>(*this));
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = Lifecycle::OwnerList(CurrentState(), *this);
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<SceneObject>& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto owned = std::move(*it);
    list.erase(it);
    // Clamped after the removal, so index is the final place. With three siblings, an index of 9
    // is clamped to 2, the end of the remaining two; a negative index goes to the front.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), std::move(owned));
    HierarchyChangedSomewhere();
    UI::LayoutRebuilder::HierarchyChanged(*this);
}

// Takes ownership of the component and links it before any hook can run. A Transform takes the
// first branch and returns early, without OnAttached; other components are appended and then
// announced. The result can be null, which AddComponent passes on to its caller.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    auto& s = CurrentState();
    Component* c = component.get();
    HierarchyChangedSomewhere();
    c->m_sceneObject = this;
    c->SetName(name());
    if (auto* t = dynamic_cast<Transform*>(c)) {
        // A new transform (a RectTransform) replaces the plain one, keeping its placement.
        Transform* old = m_transform;
        if (old != nullptr) {
            t->localPosition = old->localPosition;
            t->localScale = old->localScale;
            t->localRotationZ = old->localRotationZ;
        }
        // Switched before the old transform is destroyed, so transform() does not point at a dead
        // one.
        m_transform = t;
        if (!m_components.empty() && m_components.front().get() == old) {
            // The old transform is moved out first, so the front slot already holds its
            // replacement when the old destructor runs, and the other components keep their
            // indices.
            auto doomed = std::move(m_components.front());
            m_components.front() = std::move(component);
            doomed.reset();
        } else {
            m_components.insert(m_components.begin(), std::move(component));
        }
        UI::LayoutRebuilder::HierarchyChanged(*this);
        return c;
    }
    m_components.push_back(std::move(component));
    if (destroyed()) {
        // A component added to a destroyed object is marked at once and gets no attach hooks.
        c->MarkDestroyed();
        return c;
    }
    const Ref<Component> ref(c);
    Lifecycle::OnAttached(s, *c);
    return ref.GetIncludingDestroyed();   // null when a hook of its own freed it
}

} // namespace Engine

namespace Engine {

namespace {
// Counts receivers that return true, here and below: two on this object and one on a child give 3.
// The active check is made on children only, so the starting object is offered the message even
// when inactive.
int OfferMessage(const SceneObject& object, std::string_view message) {
    int acted = 0;
    // Over a copy: a receiver may add or remove components while it acts.
    std::vector<Component*> components;
    for (const auto& c : object.components()) components.push_back(c.get());
    for (auto* component : components) {
        if (component->destroyed()) continue;
        // Only a Behaviour has an enabled flag to check; a receiver of another component type gets
        // the message regardless.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->enabled()) continue;
        if (auto* receiver = dynamic_cast<IMessageReceiver*>(component); receiver && receiver->ReceiveMessage(message)) ++acted;
    }
    // Collected after this object's components have acted, so children they added are offered the
    // message too.
    std::vector<SceneObject*> children;
    for (const auto& child : object.children()) children.push_back(child.get());
    for (auto* child : children)
        if (!child->destroyed() && child->activeInHierarchy()) acted += OfferMessage(*child, message);
    return acted;
}
} // namespace

int SceneObject::BroadcastMessage(std::string_view message, SendMessageOptions options) {
    // A destroyed object counts as having no receivers, so with RequireReceiver it logs the error
    // as well.
    const int acted = destroyed() ? 0 : OfferMessage(*this, message);
    if (acted == 0 && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + std::string(message) + " has no receiver!");
    return acted;
}

} // namespace Engine
