// The lifecycle of scene objects and components.
//
//   Hooks       calling behaviour hooks with exceptions contained
//   Lists       the per-frame callback lists and pending starts
//   Activation  wake-up, enable, disable, activation of subtrees, builds
//   Destruction marking, deferred and immediate destruction, freeing
//   Scenes      scene records, kept objects, unloading

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/HierarchyVersion.h"
#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/object/UpdateSwitch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

// --- Hooks -------------------------------------------------------------------

namespace {

// Whatever the hook throws ends here, so a caller's loop goes on to its next behaviour, and flags
// the caller set before the call stay set. The owner's name is put together only in the catch
// block, so a hook that returns normally costs no string work.
template <class F>
void CallHook(Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        const std::string owner = b.sceneObject() ? b.sceneObject()->name() : b.name();
        Log::Exception(std::current_exception(), std::string("[Runtime] ") + hook + " of a behaviour on \"" + owner + "\" threw");
    }
}

// Hands a pending list's items to a batch and leaves the list empty with the spare's
// storage, so the two buffers take turns instead of a new one growing at each batch.
template <class T>
std::vector<T> TakeBatch(std::vector<T>& pending, std::vector<T>& spare) {
    // With 5 items pending and a spare of capacity 8, the batch ends up with the 5 items and
    // pending is empty with room for 8. Hooks run from the batch append to pending, so they cannot
    // invalidate the loop over the batch.
    std::vector<T> batch = std::move(spare);
    batch.clear();
    batch.swap(pending);
    return batch;
}

// Gives a finished batch's storage back as the spare.
template <class T>
void ReturnBatch(std::vector<T>& batch, std::vector<T>& spare) {
    batch.clear();
    // The spare has no storage while a batch is out, unless a nested batch has already given its
    // own back. Then the larger buffer is kept and the other is freed with its vector.
    if (batch.capacity() > spare.capacity()) spare = std::move(batch);
}

constexpr std::uint8_t kListBit[4] = {1, 2, 4, 8};

} // namespace

void Lifecycle::CallFocus(Behaviour& b, bool focus) { CallHook(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focus); }); }
void Lifecycle::CallPause(Behaviour& b, bool paused) { CallHook(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); }
void Lifecycle::CallQuit(Behaviour& b) { CallHook(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); }

// --- Lists -------------------------------------------------------------------

void Lifecycle::AddToLists(State& s, Behaviour& b) {
    // An index of -1 means the behaviour is not on that list, so a repeated call adds nothing
    // twice. New entries go to the end, beyond the count that a running walk has fixed.
    for (int k = 0; k < 4; ++k) {
        if ((b.m_callbacks & kListBit[k]) == 0 || b.m_listIndex[k] >= 0) continue;
        auto& list = s.lists[k];
        b.m_listIndex[k] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&b);
    }
}

// Slots are nulled, not erased, so the stored indexes of the other behaviours stay right and a
// running walk keeps its place.
void Lifecycle::RemoveFromLists(State& s, Behaviour& b) {
    for (int k = 0; k < 4; ++k) {
        const auto index = b.m_listIndex[k];
        if (index < 0) continue;
        auto& list = s.lists[k];
        list.items[static_cast<std::size_t>(index)] = nullptr;
        ++list.holes;
        b.m_listIndex[k] = -1;
        Compact(s, static_cast<ListKind>(k));
    }
}

// Closing holes shifts entries, which would make a running walk skip some, so it waits until no
// walk of this kind is active. Of 100 slots, 24 holes give 96 < 100 and are left alone, while 25
// give 100 and are closed.
void Lifecycle::Compact(State& s, ListKind kind) {
    auto& list = s.lists[kind];
    if (s.walkDepth[kind] != 0 || list.holes == 0) return;
    // Compact only when holes are a good share, so removals stay cheap.
    if (list.holes * 4 < list.items.size()) return;
    CloseHoles(s, kind);
}

// Survivors keep their order and get their new index as they move down. From [A, null, B], B moves
// to slot 1, its index becomes 1 and the size becomes 2. Call it only when no walk of this kind is
// running.
void Lifecycle::CloseHoles(State& s, ListKind kind) {
    auto& list = s.lists[kind];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (b == nullptr) continue;
        b->m_listIndex[kind] = static_cast<std::int32_t>(out);
        list.items[out++] = b;
    }
    list.items.resize(out);
    list.holes = 0;
}

void Lifecycle::WalkList(State& s, ListKind kind) {
    auto& list = s.lists[kind];
    ++s.walkDepth[kind];
    // The count is fixed here, so behaviours listed during the walk wait for the next one. Slots
    // are read by index each time because an addition may reallocate the vector.
    const std::size_t count = list.items.size();
    const std::uint8_t bit = kListBit[kind];
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list.items[i];
        // Enable lists a behaviour before its Start has run, so entries not yet started are passed
        // over here.
        if (b == nullptr || !b->m_started || b->destroyed()) continue;
        try {
            switch (kind) {
            case kUpdateList: b->Update(); break;
            case kLateUpdateList: b->LateUpdate(); break;
            case kFixedUpdateList: b->FixedUpdate(); break;
            case kGuiList: b->OnGUI(); break;
            }
        } catch (...) {
            static const char* names[4] = {"Update", "LateUpdate", "FixedUpdate", "OnGUI"};
            // The callback may have freed its own behaviour before throwing. Freeing nulls the
            // list slot first, and slots do not move during a walk, so a slot still holding b
            // shows that its name can be read.
            if (list.items[i] == b) {
                const std::string owner = b->sceneObject() ? b->sceneObject()->name() : b->name();
                Log::Exception(std::current_exception(), std::string("[Runtime] ") + names[kind] + " of a behaviour on \"" + owner + "\" threw");
            } else {
                Log::Exception(std::current_exception(), std::string("[Runtime] ") + names[kind] + " threw");
            }
        }
        // The base callback clears its bit: the behaviour has no such callback.
        if (list.items[i] == b && (b->m_callbacks & bit) == 0) {
            // Only this list loses the behaviour; its places on the others stay. With the bit
            // cleared, AddToLists will not put it back here when it is enabled again.
            list.items[i] = nullptr;
            ++list.holes;
            b->m_listIndex[kind] = -1;
        }
    }
    // Walks of one kind can nest, so only the outermost closes the holes. It closes even a single
    // one, without the quarter share that Compact asks for.
    --s.walkDepth[kind];
    if (s.walkDepth[kind] == 0 && list.holes > 0) CloseHoles(s, kind);
}

// The bit is cleared even when the behaviour is not listed, so a later enable does not bring its
// updates back; ResumeUpdates has to set it again.
void Lifecycle::PauseUpdates(State& s, Behaviour& b) {
    b.m_callbacks &= static_cast<std::uint8_t>(~Behaviour::kUpdate);
    const auto index = b.m_listIndex[kUpdateList];
    if (index < 0) return;
    auto& list = s.lists[kUpdateList];
    list.items[static_cast<std::size_t>(index)] = nullptr;   // a walk going on passes the hole
    ++list.holes;
    b.m_listIndex[kUpdateList] = -1;
    Compact(s, kUpdateList);
}

// AddToLists skips the lists the behaviour is still on. It rejoins the update list at the end, so
// it may now update after behaviours it used to precede, and if resumed during an update walk it
// waits for the next one.
void Lifecycle::ResumeUpdates(State& s, Behaviour& b) {
    if ((b.m_callbacks & Behaviour::kUpdate) != 0) return;
    b.m_callbacks |= Behaviour::kUpdate;
    // Back on the list only while enabled and active; enabling later puts it there.
    if (b.m_enableDelivered && !b.destroyed()) AddToLists(s, b);
}

void PauseUpdates(Behaviour& behaviour) { Lifecycle::PauseUpdates(CurrentState(), behaviour); }
void ResumeUpdates(Behaviour& behaviour) { Lifecycle::ResumeUpdates(CurrentState(), behaviour); }

void Lifecycle::RunPendingStarts(State& s) {
    // Behaviours enabled by a Start hook start in this same stage.
    while (!s.pendingStarts.empty()) {
        auto batch = TakeBatch(s.pendingStarts, s.spareStarts);
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (b == nullptr) continue;
            // Cleared before the checks below, so a behaviour that was disabled before its turn
            // can be queued again by its next Enable.
            b->m_startQueued = false;
            if (b->m_started || !b->isActiveAndEnabled()) continue;
            // Set before the hook, so a Start that disables and enables its own behaviour does not
            // queue a second Start.
            b->m_started = true;
            CallHook(*b, "Start", [&] { b->Start(); });
        }
        ReturnBatch(batch, s.spareStarts);
    }
}

// Live behaviours are gathered first and visited afterwards, since a visit may change the tree or
// the scenes. An inactive object prunes its whole subtree. Children are pushed in reverse so that
// the stack yields the first child first.
void Lifecycle::ForEachLiveBehaviour(State& s, const std::function<void(Behaviour&)>& visit) {
    std::vector<Ref<Behaviour>> all;
    for (auto& scene : s.scenes) {
        if (!scene->loaded) continue;
        std::vector<SceneObject*> stack;
        for (auto& root : scene->roots) stack.push_back(root.get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            for (auto& c : o->components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->m_awoken && b->isActiveAndEnabled()) all.emplace_back(b);
            }
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
    }
    for (auto& ref : all) {
        // Checked again here because an earlier visit may have freed, disabled or deactivated this
        // one.
        if (Behaviour* b = ref.Get(); b && b->isActiveAndEnabled()) visit(*b);
    }
}

// --- Activation --------------------------------------------------------------

void Lifecycle::OnAttached(State& s, Component& component) {
    // On an inactive object nothing is called yet; the wake-up comes when SetActiveInHierarchy
    // later turns the object active.
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b == nullptr) return;
    if (component.sceneObject()->activeInHierarchy()) BecameActive(s, *b);
}

// Any hook may free the object it runs on (DestroyImmediate), so after each
// hook the code checks through a slot reference before touching it again.

void Lifecycle::BecameActive(State& s, Behaviour& b) {
    if (b.destroyed()) return;
    if (!b.m_awoken) {
        // During a build the wake-up is put off until EndConstruction, so Awake sees the finished
        // tree. The same behaviour may be queued more than once; the m_awoken test there drops the
        // repeats.
        if (s.constructionDepth > 0) {
            s.deferredWake.emplace_back(&b);
            return;
        }
        // Set before the hook, so an Awake that switches its object off and on does not run a
        // second time.
        b.m_awoken = true;
        const SlotRef self = SlotRef::Of(b);
        CallHook(b, "Awake", [&] { b.Awake(); });
        if (self.Resolve() == nullptr || b.destroyed() || !b.sceneObject()->activeInHierarchy()) return;
    }
    // Awake may itself have led to Enable, for instance by toggling m_enabled. The delivered flag
    // keeps OnEnable from being called again for the same enabling.
    if (b.m_enabled && !b.m_enableDelivered) Enable(s, b);
}

void Lifecycle::Enable(State& s, Behaviour& b) {
    // The flag goes up before the hook so that a Disable from inside OnEnable finds something to
    // undo. It lowers the flag again, and the check after the hook then keeps the behaviour off
    // the lists.
    b.m_enableDelivered = true;
    const SlotRef self = SlotRef::Of(b);
    CallHook(b, "OnEnable", [&] { b.OnEnable(); });
    if (self.Resolve() == nullptr || b.destroyed() || !b.m_enableDelivered) return;
    AddToLists(s, b);
    // Start is queued, not called, and runs in RunPendingStarts. The two flags allow one queued
    // entry at a time and none once Start has run, however often the behaviour is enabled.
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        s.pendingStarts.emplace_back(&b);
    }
}

// OnDisable is called only to match an OnEnable that was delivered. The behaviour leaves the lists
// before the hook, so they hold no pointer to it if OnDisable frees it. A Start still queued is
// dropped later, when RunPendingStarts sees the behaviour is not enabled.
void Lifecycle::Disable(State& s, Behaviour& b) {
    if (!b.m_enableDelivered) return;
    b.m_enableDelivered = false;
    RemoveFromLists(s, b);
    CallHook(b, "OnDisable", [&] { b.OnDisable(); });
}

void Lifecycle::SetBehaviourEnabled(State& s, Behaviour& b, bool enabled) {
    if (b.m_enabled == enabled) return;
    b.m_enabled = enabled;
    // On an inactive object only the flag and this notice take effect; BecameActive reads
    // m_enabled when the object is activated.
    HierarchyChangedSomewhere();
    if (b.destroyed() || b.sceneObject() == nullptr) return;
    if (enabled) {
        if (b.sceneObject()->activeInHierarchy()) BecameActive(s, b);
    } else {
        Disable(s, b);
    }
}

void Lifecycle::SetActiveInHierarchy(State& s, SceneObject& o, bool active) {
    // An unchanged state ends the recursion, so a subtree that was already inactive under this
    // object gets no hooks.
    if (o.m_activeInHierarchy == active) return;
    o.m_activeInHierarchy = active;
    const SlotRef self = SlotRef::Of(o);
    if (!active) {
        // Routines stop when their object goes inactive.
        for (auto& c : o.components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) s.routines.StopAllOf(*b);
        }
    }
    // Over the components and children as they are now: hooks may add, remove or move them.
    {
        // The scratch vector is shared with nested calls, which append behind this run and may
        // reallocate it. Hence the loop uses indexes, and the end is taken before any hook runs.
        const ScratchRun<Ref<Component>> run(s.componentScratch);
        for (const auto& c : o.components()) s.componentScratch.emplace_back(c.get());
        const std::size_t end = s.componentScratch.size();
        for (std::size_t i = run.begin(); i < end; ++i) {
            auto* b = dynamic_cast<Behaviour*>(s.componentScratch[i].Get());
            if (b == nullptr) continue;
            if (active) {
                // An earlier hook may have switched the object off again. The nested call has then
                // delivered the disables, and the remaining behaviours must not wake.
                if (o.m_activeInHierarchy) BecameActive(s, *b);
            } else {
                Disable(s, *b);
            }
            if (self.Resolve() == nullptr) return;
        }
    }
    const ScratchRun<Ref<SceneObject>> run(s.childScratch);
    for (const auto& c : o.children()) s.childScratch.emplace_back(c.get());
    const std::size_t end = s.childScratch.size();
    for (std::size_t i = run.begin(); i < end; ++i) {
        if (self.Resolve() == nullptr) return;
        // Takes the object's present state, not the argument, since a hook may have changed it. A
        // child whose own m_activeSelf is false gets false even when its parent turns active.
        if (SceneObject* child = s.childScratch[i].Get()) SetActiveInHierarchy(s, *child, o.m_activeInHierarchy && child->m_activeSelf);
    }
}

void Lifecycle::RecomputeActive(State& s, SceneObject& o) {
    // A root has no parent to hold it back, so its own m_activeSelf decides alone.
    const bool parentActive = o.m_parent == nullptr || o.m_parent->m_activeInHierarchy;
    SetActiveInHierarchy(s, o, parentActive && o.m_activeSelf);
}

void Lifecycle::BeginConstruction(State& s) {
    ++s.constructionDepth;
}

void Lifecycle::EndConstruction(State& s) {
    // Builds can nest, and only the end of the outermost wakes anything: going from 2 to 1 returns
    // here, going from 1 to 0 goes on.
    if (--s.constructionDepth > 0) return;
    // Wake in creation order; behaviours added by these hooks wake at once.
    while (!s.deferredWake.empty()) {
        auto batch = TakeBatch(s.deferredWake, s.spareWake);
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            if (b == nullptr || b->m_awoken || b->sceneObject() == nullptr || !b->sceneObject()->activeInHierarchy()) continue;
            BecameActive(s, *b);
        }
        ReturnBatch(batch, s.spareWake);
    }
}

// --- Destruction -------------------------------------------------------------

void Lifecycle::MarkSubtree(State& s, SceneObject& o) {
    // The mark takes effect at once even when freeing is deferred: walks, wake-ups and enabling
    // pass over marked behaviours from now on.
    o.MarkDestroyed();
    for (auto& c : o.components()) {
        if (c->destroyed()) continue;
        c->MarkDestroyed();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) s.routines.StopAllOf(*b);
    }
    for (auto& child : o.children()) {
        if (!child->destroyed()) MarkSubtree(s, *child);
    }
}

// Lists an object's own behaviours before those of its children. Behaviours that never woke are
// left out, so they get no OnDestroying.
void Lifecycle::CollectDestroying(SceneObject& o, std::vector<SlotRef>& out) {
    if (o.destroyed()) return;
    for (auto& c : o.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b != nullptr && b->m_awoken && !b->destroyed() && !b->m_destroyingDelivered) out.push_back(SlotRef::Of(*b));
    }
    for (auto& child : o.children()) CollectDestroying(*child, out);
}

void Lifecycle::NotifyDestroying(const std::vector<SlotRef>& behaviours, std::size_t begin, std::size_t end) {
    // Each is told once; a hook may move objects out of the subtree, destroy them or destroy
    // its own object again (that call finds it already told).
    for (std::size_t i = begin; i < end; ++i) {
        // The vector passed in is the shared scratch, which a hook's own Destroy call may grow, so
        // the entry is read afresh by index on each round.
        auto* b = static_cast<Behaviour*>(behaviours[i].Resolve());
        if (b == nullptr || b->destroyed() || b->m_destroyingDelivered) continue;
        b->m_destroyingDelivered = true;
        CallHook(*b, "OnDestroying", [&] { b->OnDestroying(); });
    }
}

void Lifecycle::Destroy(State& s, Object& object, bool immediate) {
    if (auto* o = dynamic_cast<SceneObject*>(&object)) {
        if (!o->destroyed()) {
            // OnDestroying runs before anything is marked, so hooks still find the object
            // undestroyed. An object already marked skips both steps but can still be freed at
            // once; a repeated deferred request is harmless, as its slot no longer resolves once
            // the object is freed.
            const SlotRef self = SlotRef::Of(*o);
            const ScratchRun<SlotRef> told(s.slotScratch);
            CollectDestroying(*o, s.slotScratch);
            const std::size_t end = s.slotScratch.size();
            if (end > told.begin()) NotifyDestroying(s.slotScratch, told.begin(), end);
            if (self.Resolve() == nullptr) return;   // a hook freed it at once
        }
        if (!o->destroyed()) MarkSubtree(s, *o);
        if (immediate) DestroyObjectNow(s, *o);
        else s.pendingDestroy.push_back(SlotRef::Of(*o));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) != nullptr && c->sceneObject() && c->sceneObject()->transform() == c) {
            Log::Error("[Runtime] A transform cannot be destroyed on its own; destroy its scene object \"" + c->sceneObject()->name() + "\"");
            return;
        }
        if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !c->destroyed() && b->m_awoken && !b->m_destroyingDelivered) {
            const SlotRef self = SlotRef::Of(*c);
            const ScratchRun<SlotRef> told(s.slotScratch);
            s.slotScratch.push_back(self);
            NotifyDestroying(s.slotScratch, told.begin(), told.begin() + 1);
            if (self.Resolve() == nullptr) return;
        }
        if (!c->destroyed()) {
            c->MarkDestroyed();
            if (auto* b = dynamic_cast<Behaviour*>(c)) s.routines.StopAllOf(*b);
        }
        if (immediate) DestroyComponentNow(s, *c);
        else s.pendingDestroy.push_back(SlotRef::Of(*c));
    }
}

void Lifecycle::RunDestroyHooks(State& s, SceneObject& o) {
    // Children first (snapshot, since hooks may change the tree).
    const SlotRef self = SlotRef::Of(o);
    // The scratch holds the children first and the components behind them. Starting at 10 with 2
    // children and 3 components, they take 10 to 11 and 12 to 14. This needs each nested run to
    // shrink the vector back before the components are added.
    const ScratchRun<SlotRef> run(s.slotScratch);
    for (auto& c : o.children()) s.slotScratch.push_back(SlotRef::Of(*c));
    const std::size_t childrenEnd = s.slotScratch.size();
    for (std::size_t i = run.begin(); i < childrenEnd; ++i) {
        if (auto* child = static_cast<SceneObject*>(s.slotScratch[i].Resolve())) RunDestroyHooks(s, *child);
    }
    if (self.Resolve() == nullptr) return;
    for (auto& c : o.components()) s.slotScratch.push_back(SlotRef::Of(*c));
    const std::size_t componentsEnd = s.slotScratch.size();
    // All behaviours of the object are disabled before the first OnDestroy, so no OnDestroy runs
    // while a sibling is still enabled.
    for (std::size_t i = childrenEnd; i < componentsEnd; ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(s.slotScratch[i].Resolve())) Disable(s, *b);
    }
    for (std::size_t i = childrenEnd; i < componentsEnd; ++i) {
        auto* b = dynamic_cast<Behaviour*>(s.slotScratch[i].Resolve());
        if (b == nullptr || !b->m_awoken) continue;
        b->m_awoken = false; // OnDestroy runs once
        CallHook(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
}

// The callback lists hold raw pointers, so the whole subtree must be off them before it is freed.
// This also catches behaviours that a destroy hook created and enabled under it.
void Lifecycle::Unlist(State& s, SceneObject& o) {
    for (auto& c : o.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            RemoveFromLists(s, *b);
            s.routines.StopAllOf(*b);
        }
    }
    for (auto& child : o.children()) Unlist(s, *child);
}

void Lifecycle::DestroyObjectNow(State& s, SceneObject& o) {
    const SlotRef self = SlotRef::Of(o);
    RunDestroyHooks(s, o);
    auto* alive = static_cast<SceneObject*>(self.Resolve());
    if (alive == nullptr) return; // a hook already freed it
    // Objects a hook created under it die with it.
    MarkSubtree(s, *alive);
    Unlist(s, *alive);
    // Looked up after the hooks, since one of them may have moved the object to another parent.
    auto& owner = OwnerList(s, *alive);
    auto it = std::find_if(owner.begin(), owner.end(), [&](const std::unique_ptr<SceneObject>& p) { return p.get() == alive; });
    if (it != owner.end()) {
        // Taken out of the owner's vector before it is deleted, so the destructors run while that
        // vector no longer contains it.
        auto doomed = std::move(*it);
        owner.erase(it);
        doomed.reset();
    }
}

void Lifecycle::DestroyComponentNow(State& s, Component& c) {
    const SlotRef self = SlotRef::Of(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        Disable(s, *b);
        if (self.Resolve() == nullptr) return;
        if (b->m_awoken) {
            b->m_awoken = false;
            CallHook(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    // Resolved again because OnDestroy may have freed the component; b and c must not be touched
    // until this is known.
    auto* alive = static_cast<Component*>(self.Resolve());
    if (alive == nullptr || alive->sceneObject() == nullptr) return;
    if (auto* b = dynamic_cast<Behaviour*>(alive)) {
        RemoveFromLists(s, *b);
        s.routines.StopAllOf(*b);
    }
    auto& list = alive->sceneObject()->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == alive; });
    if (it != list.end()) {
        auto doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
}

void Lifecycle::ProcessPendingDestroy(State& s) {
    // Hooks may ask for more destruction, which lands in the pending list; the loop repeats until
    // none is left, so those objects go in the same call.
    while (!s.pendingDestroy.empty()) {
        auto batch = TakeBatch(s.pendingDestroy, s.spareDestroy);
        for (const auto& ref : batch) {
            Object* object = ref.Resolve();
            if (object == nullptr) continue; // already freed with its parent or at once
            if (auto* o = dynamic_cast<SceneObject*>(object)) {
                // An ancestor that is also going handles this subtree.
                bool ancestorGoing = false;
                // If a parent and its child are both queued, the child is skipped whichever comes
                // first, and its hooks run before the parent's in RunDestroyHooks.
                for (SceneObject* p = o->m_parent; p != nullptr; p = p->m_parent) {
                    if (p->destroyed()) { ancestorGoing = true; break; }
                }
                if (ancestorGoing) continue;
                DestroyObjectNow(s, *o);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                if (c->sceneObject() && c->sceneObject()->destroyed()) continue;
                DestroyComponentNow(s, *c);
            }
        }
        ReturnBatch(batch, s.spareDestroy);
    }
    // Comes last because a scene unloaded with deferred destruction keeps its roots until the loop
    // above has freed them.
    PurgeUnloadedScenes(s);
}

// --- Scenes ------------------------------------------------------------------

SceneData* Lifecycle::FindScene(State& s, int handle) {
    for (auto& scene : s.scenes) {
        if (scene->handle == handle) return scene.get();
    }
    return nullptr;
}

SceneData& Lifecycle::CreateScene(State& s, std::string name) {
    auto scene = std::make_unique<SceneData>();
    scene->handle = s.nextSceneHandle++;
    scene->name = std::move(name);
    scene->loaded = true;
    s.scenes.push_back(std::move(scene));
    // The reference stays good when more scenes are added, since the vector holds pointers to the
    // records; it ends when the scene is purged.
    return *s.scenes.back();
}

SceneData& Lifecycle::SceneForNewRoot(State& s) {
    if (s.buildTarget != 0) {
        if (auto* scene = FindScene(s, s.buildTarget)) return *scene;
    }
    // An unloaded scene can remain in the list until it is purged, so finding the active scene is
    // not enough; it must still be loaded to take new roots.
    if (auto* scene = FindScene(s, s.activeScene); scene && scene->loaded) return *scene;
    auto& scene = CreateScene(s, "Untitled");
    s.activeScene = scene.handle;
    return scene;
}

void Lifecycle::SetSceneRecursive(SceneObject& o, int scene) {
    o.m_scene = scene;
    for (auto& child : o.children()) SetSceneRecursive(*child, scene);
}

// Gives the vector whose unique_ptr owns the object. The shared empty one stands for no owner:
// callers search it, find nothing and free or move nothing, and must not add to it.
std::vector<std::unique_ptr<SceneObject>>& Lifecycle::OwnerList(State& s, SceneObject& o) {
    if (o.m_parent != nullptr) return o.m_parent->m_children;
    if (auto* scene = FindScene(s, o.m_scene)) return scene->roots;
    static std::vector<std::unique_ptr<SceneObject>> none;
    return none;
}

void Lifecycle::KeepAcrossLoads(State& s, Object& object) {
    SceneObject* o = dynamic_cast<SceneObject*>(&object);
    if (o == nullptr) {
        if (auto* c = dynamic_cast<Component*>(&object)) o = c->sceneObject();
    }
    if (o == nullptr) return;
    // Scene roots own whole trees, so asking to keep a child or a component moves everything under
    // its root.
    o = o->root();
    if (s.keptScene == 0) {
        auto& kept = CreateScene(s, "DontDestroyOnLoad");
        s.keptScene = kept.handle;
    }
    if (o->m_scene == s.keptScene) return;
    auto& from = OwnerList(s, *o);
    auto it = std::find_if(from.begin(), from.end(), [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
    if (it == from.end()) return;
    // Only ownership moves; the object keeps its address and no hooks run.
    auto owned = std::move(*it);
    from.erase(it);
    auto* kept = FindScene(s, s.keptScene);
    SetSceneRecursive(*owned, s.keptScene);
    kept->roots.push_back(std::move(owned));
}

void Lifecycle::UnloadScene(State& s, SceneData& scene, bool immediate) {
    if (!scene.loaded) return;
    // Cleared first, so a hook that unloads the same scene again returns at once and new roots no
    // longer go to it as the active scene.
    scene.loaded = false;
    std::vector<SlotRef> roots;
    // Immediate destruction erases from scene.roots, so the loop runs over a copy of slot
    // references, which also reveal roots that a hook has already freed.
    for (auto& root : scene.roots) roots.push_back(SlotRef::Of(*root));
    for (auto& ref : roots) {
        if (auto* o = static_cast<SceneObject*>(ref.Resolve())) Destroy(s, *o, immediate);
    }
}

void Lifecycle::PurgeUnloadedScenes(State& s) {
    // A record with roots left must stay: it owns them, so erasing it would delete the objects
    // without their destroy hooks, and OwnerList needs it to find them.
    s.scenes.erase(std::remove_if(s.scenes.begin(), s.scenes.end(),
                                  [](const std::unique_ptr<SceneData>& scene) { return !scene->loaded && scene->roots.empty(); }),
                   s.scenes.end());
}

} // namespace Engine
