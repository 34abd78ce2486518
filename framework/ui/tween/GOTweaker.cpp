// The tween engine.
//   Access and lists          GetTweaker, Add, AddGlobal, StartLater
//   Frame updates             Update (per object), GlobalUpdate
//   Clearing                  ClearAll, ClearAllWithID, StopAll, ForgetAbout, DestroyGO
//   Delays and data           SetActiveInSeconds, PerformActionInSeconds, the data store
//   Easing and diagnostics    AdjustExtent, FullGOName, transform hierarchy texts
#include "ui/tween/GOTweaker.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <typeinfo>

#include "engine/frame/Time.h"
#include "engine/object/UpdateSwitch.h"
#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/TweenStore.h"

namespace Zeph {

using Engine::SceneObject;

// --- access and lists ----------------------------------------------------------------

GOTweaker::TweenList& GOTweaker::mGlobalTweaks() {
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialized.
    static TweenList list;
    return list;
}

namespace {

// Marks a tweaker's frame walk: a scale tween stored during it starts in the next frame.
struct FrameWalkScope {
    // A counter rather than a flag, so that when one walk runs inside another, leaving the inner
    // one does not end the outer.
    FrameWalkScope() { ++TweenStore::frameWalkDepth; }
    ~FrameWalkScope() { --TweenStore::frameWalkDepth; }
    FrameWalkScope(const FrameWalkScope&) = delete;
    FrameWalkScope& operator=(const FrameWalkScope&) = delete;
};

} // namespace

// During a walk the slot is emptied but not erased, so the indices held by the running loops still
// point at the same tweens. Parking the tween also lets one that removes itself finish its own
// Update. Outside a walk it is erased, and possibly freed, right here. An index past the end or an
// empty slot is ignored.
void GOTweaker::TweenList::Remove(std::size_t index) {
    if (index >= items.size() || !items[index]) return;
    TweenStore::Detach(*items[index]);   // off the list is off the store
    if (walkDepth == 0) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    removed.push_back(std::move(items[index]));   // the slot is empty now; the tween lives on until the walk ends
    ++holes;
}

// Within a walk, Remove leaves the vector's size unchanged, so the loop reaches every slot and
// leaves them all empty for EndWalk to compact.
void GOTweaker::TweenList::RemoveAll() {
    if (walkDepth == 0) {
        if (stored > 0)
            for (auto& tween : items)
                if (tween) TweenStore::Detach(*tween);
        items.clear();
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) Remove(i);
}

// Only the outermost walk cleans up. With three slots of which the middle one was emptied, the
// list shrinks to two here, after which the parked tweens are released.
void GOTweaker::TweenList::EndWalk() {
    if (--walkDepth > 0) return;
    if (holes > 0) {
        std::erase_if(items, [](const Tween& t) { return !t; });
        holes = 0;
    }
    if (removed.empty()) return;
    // Freed last: a tween's destructor may reach this list again.
    auto parked = std::move(removed);
    // The tweens die while held in a local vector, so a destructor that parks another tween
    // appends to a separate list and not to the one being cleared. The emptied vector is handed
    // back afterwards to reuse its capacity, unless something new was parked meanwhile.
    parked.clear();
    if (removed.empty()) removed = std::move(parked);
}

// Creates the component when it is absent, so the static helpers that go through here, even
// GetData, can leave a tweaker on the object.
GOTweaker* GOTweaker::GetTweaker(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* tweaker = object->GetComponent<GOTweaker>()) return tweaker;
    return object->AddComponent<GOTweaker>();
}

GOMovementResolver* GOTweaker::GetMovementResolver(SceneObject* object) {
    auto* tweaker = GetTweaker(object);
    return tweaker ? tweaker->movementResolver() : nullptr;
}

// Created on first demand and linked back to this tweaker, which lets a movement request from
// outside end a pause in its updates.
GOMovementResolver* GOTweaker::movementResolver() {
    if (!mMovementResolver) {
        mMovementResolver = std::make_unique<GOMovementResolver>(sceneObject());
        mMovementResolver->WakeOnRequest(this);
    }
    return mMovementResolver.get();
}

GOTweaker::~GOTweaker() {
    for (auto& tween : mList.items)
        if (tween) TweenStore::Detach(*tween);   // a handle held elsewhere keeps its clock
    for (auto& tween : mList.removed)
        if (tween) TweenStore::Detach(*tween);
}

void GOTweaker::Start() {
    movementResolver();
    mStarted = true;
    SetStoredRunning();
}

void GOTweaker::OnEnable() {
    mEnabledNow = true;
    SetStoredRunning();
}

void GOTweaker::OnDisable() {
    mEnabledNow = false;
    SetStoredRunning();
}

void GOTweaker::OnDestroying() {
    mEnabledNow = false;   // a destroyed object's tweens stop at once, as its update does
    SetStoredRunning();
}

// Stored tweens are stepped by the shared store and not by this component's Update, so disabling
// the component would not halt them by itself. Their paused flag has to be rewritten whenever the
// started or enabled state changes.
void GOTweaker::SetStoredRunning() {
    if (mList.stored == 0) return;
    const bool paused = !storedRunning();
    for (const auto& tween : mList.items)
        if (tween && tween->mStoreSlot >= 0) TweenStore::At(tween->mStoreSlot).paused = paused;
}

void GOTweaker::ReleaseStored(const GOTweakerUpdate* tween) {
    for (std::size_t i = mList.items.size(); i-- > 0;) {
        if (mList.items[i].get() == tween) {
            mList.Remove(i);
            return;
        }
    }
}

// Adding a tween also activates the object straight away. Code that needs the object to stay
// inactive until later must use the global list, as SetActiveInSeconds does.
void GOTweaker::Add(Tween tween) {
    movementResolver();
    // The scale tweens of the tweaker's own object go to the shared store (exact kind only).
    if (tween && tween->mStoreSlot < 0) {
        auto& kind = *tween;   // named first: clang warns on a call inside typeid
        // The exact type is compared because a class derived from the scale tween may have its own
        // Update, which the store would bypass. A scale tween aimed at a different object stays in
        // the ordinary walk too.
        if (typeid(kind) == typeid(GOTweakerMoveScale) && kind.GO.GetIncludingDestroyed() == sceneObject())
            TweenStore::Attach(*this, static_cast<GOTweakerMoveScale&>(kind));
    }
    // Read before the move below, which leaves `tween` empty. A stored tween needs no wake-up
    // because the store steps it without this component's Update.
    const bool stored = tween && tween->mStoreSlot >= 0;
    mList.items.push_back(std::move(tween));
    if (!stored) WakeUpdates();
    sceneObject()->SetActive(true);
}

void GOTweaker::AddGlobal(Tween tween) { mGlobalTweaks().items.push_back(std::move(tween)); }

GOTweaker* GOTweaker::StartLater(SceneObject* object, float duration, Tween tween) {
    auto* tweaker = GetTweaker(object);
    return tweaker ? tweaker->StartLater(duration, std::move(tween)) : nullptr;
}

// The tween's address is the key. Passing the same tween again while it waits restarts its timer
// but keeps its place in mLaterOrder, which decides who starts first when several fall due in one
// frame.
GOTweaker* GOTweaker::StartLater(float duration, Tween tween) {
    WakeUpdates();
    sceneObject()->SetActive(true);
    const auto* key = tween.get();
    if (!mLaterTweaks.contains(key)) mLaterOrder.push_back(key);
    mLaterTweaks[key] = std::move(tween);
    mLaterTimers[key] = duration;
    return this;
}

// --- frame updates -------------------------------------------------------------------------

bool GOTweaker::RunGuarded(GOTweakerUpdate& tween, float deltaTime, GOMovementResolver* resolver, bool& finished) {
    // Final runs in the same call that sees the tween finish. A standard exception from any of the
    // three calls is logged and returned as false, on which the walks drop the tween, so one
    // failing tween does not stop the others.
    try {
        tween.Update(deltaTime, resolver);
        finished = tween.IsFinished();
        if (finished) tween.Final(resolver);
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Deleting GOTweaker ") + tween.KindName() + " as it caused exception " + error.what());
        return false;
    }
}

// Updates may pause when no stop is requested, no delayed tween is waiting, no movement is
// uncommitted and every listed tween is stepped by the store. With three tweens of which two are
// stored, the third still needs Update.
bool GOTweaker::idleForUpdates() const {
    return !mShouldStop && mLaterTimers.empty() && mList.stored == mList.size() && (!mMovementResolver || !mMovementResolver->pending());
}

void GOTweaker::WakeUpdates() {
    if (!mUpdatesPaused) return;
    // The flag has to drop first, because CatchUp returns early while it is set.
    mUpdatesPaused = false;
    Engine::ResumeUpdates(*this);
    TweenStore::CatchUpLater(*this);
}

// Runs the update that a tweaker missed by being paused when its turn came. Comparing frame
// numbers prevents a second run in the same frame, which would apply deltaTime twice.
void GOTweaker::CatchUp(int frame) {
    if (mUpdatesPaused || mLastUpdateFrame == frame || !mStarted || !isActiveAndEnabled()) return;
    try {
        Update();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("GOTweaker update threw: ") + error.what());
    }
}

void GOTweaker::Update() {
    // Recorded before the work starts, so a CatchUp for this frame that arrives during it does
    // nothing.
    mLastUpdateFrame = Engine::Time::frameCount();
    UpdateOwnWork();
    if (idleForUpdates()) {   // the store steps the rest; back on the list when work comes
        mUpdatesPaused = true;
        Engine::PauseUpdates(*this);
    }
}

void GOTweaker::UpdateOwnWork() {
    // A requested stop uses up the whole frame: no delayed tween starts and nothing is stepped
    // until the next update.
    if (mShouldStop) {
        ClearAll(mRunFinals);
        mShouldStop = false;
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    if (!mLaterTimers.empty()) {
        auto order = std::move(mLaterSnapshot);
        // Iterates over a copy, because Add activates the object and callbacks may change the
        // delayed tweens. The lookup below skips keys that have gone since. The buffer is kept in
        // mLaterSnapshot between frames to avoid reallocating it.
        order.assign(mLaterOrder.begin(), mLaterOrder.end());
        for (const auto* key : order) {
            auto timer = mLaterTimers.find(key);
            if (timer == mLaterTimers.end()) continue;
            const float left = timer->second - deltaTime;
            // The timer must fall below zero, not just reach it. With 0.5 seconds and frames of
            // 0.25, it reads 0.25, then 0, then -0.25, so the tween starts in the third frame.
            // Unless it goes to the store, it also gets its first step in that frame's walk below.
            if (left < 0.0f) {
                // This copy keeps the tween alive once the maps let go of it. The entries are
                // erased before Add, so the tween is no longer waiting when activation callbacks
                // run.
                auto tween = mLaterTweaks[key];
                mLaterTimers.erase(key);
                mLaterTweaks.erase(key);
                std::erase(mLaterOrder, key);
                Add(std::move(tween));
            } else {
                timer->second = left;
            }
        }
        order.clear();
        mLaterSnapshot = std::move(order);
    }
    if (mList.items.empty()) return;
    auto* resolver = movementResolver();
    // No walk is needed, but movement requested from outside the tweens must still be applied.
    if (mList.stored == mList.size()) {   // the store steps every one of them
        resolver->CommitMovement();
        return;
    }
    // Newest first over the tweens listed when the walk began; a tween may add, remove or
    // clear tweens of this object (itself too) while it runs: see TweenList. A finished
    // tween leaves the list at once, so nothing later in the frame runs its final again.
    {
        WalkScope walk(mList);
        FrameWalkScope frameWalk;
        // The start index is fixed here, so a tween appended by a running one lies beyond it and
        // waits for the next frame.
        for (std::size_t i = mList.items.size(); i-- > 0;) {
            GOTweakerUpdate* tween = mList.items[i].get();
            if (!tween || tween->mStoreSlot >= 0) continue;
            bool finished = false;
            if (!RunGuarded(*tween, deltaTime, resolver, finished) || finished) {
                // The tween may have removed itself while running. Its slot is then empty and must
                // not be removed again.
                if (mList.items[i].get() == tween) mList.Remove(i);
            }
        }
        // Committed after the whole walk, so that requests from all tweens of this frame merge
        // into one write to the transform.
        resolver->CommitMovement();
    }
}

void GOTweaker::GlobalUpdate(float deltaTime) {
    auto& list = mGlobalTweaks();
    if (list.items.empty()) return;
    WalkScope walk(list);
    FrameWalkScope frameWalk;
    for (std::size_t i = list.items.size(); i-- > 0;) {
        GOTweakerUpdate* tween = list.items[i].get();
        if (!tween) continue;
        // A tween whose object is gone has nothing left to act on (an inactive object's
        // destruction may never reach its forget-about-me component).
        const bool orphaned = tween->GO.generation() != 0 && tween->GO.GetIncludingDestroyed() == nullptr;
        bool finished = false;
        // Global tweens get a null resolver, so their Update and Final must cope without one.
        if (orphaned || !RunGuarded(*tween, deltaTime, nullptr, finished) || finished) {
            if (list.items[i].get() == tween) list.Remove(i);
        }
    }
}

int GOTweaker::globalTweenCount() { return static_cast<int>(mGlobalTweaks().size()); }

void GOTweaker::ResetGlobalList() { mGlobalTweaks().RemoveAll(); }

// --- clearing ----------------------------------------------------------------------------------

GOTweaker* GOTweaker::ClearAllTweaks(SceneObject* object, bool runFinals) {
    auto* tweaker = GetTweaker(object);
    if (tweaker) tweaker->ClearAll(runFinals);
    return tweaker;
}

GOTweaker* GOTweaker::ClearAllTweaksWithID(SceneObject* object, int withID, bool runFinals) {
    auto* tweaker = GetTweaker(object);
    if (tweaker) tweaker->ClearAllWithID(withID, runFinals);
    return tweaker;
}

void GOTweaker::ClearAll(bool runFinals) {
    // A final step may call back into clearing. The flag, shared with ClearAllWithID, turns such a
    // nested call into a no-op, so finals are not run twice.
    if (mClearAllAlreadyRunning) return;
    mClearAllAlreadyRunning = true;
    if (runFinals) {
        WalkScope walk(mList);   // a final step may remove tweens; one it adds gets its final too
        // Runs oldest first and reads the size anew on each pass, which is how a tween added by a
        // final is reached. A final that keeps adding tweens would therefore keep this loop going.
        for (std::size_t i = 0; i < mList.items.size(); ++i) {
            GOTweakerUpdate* tween = mList.items[i].get();
            if (!tween) continue;
            try {
                tween->Final(movementResolver());
            } catch (const std::exception& error) {
                Engine::Log::Error(std::string("Deleting GOTweaker ") + tween->KindName() + " as it caused exception " + error.what());
            }
        }
        mList.RemoveAll();
    } else {
        mList.RemoveAll();
    }
    mLaterTweaks.clear();
    mLaterTimers.clear();
    mLaterOrder.clear();
    if (mMovementResolver) mMovementResolver->Reset();
    mClearAllAlreadyRunning = false;
}

// Covers both running and delayed tweens with this ID. Unlike the frame walk, it also matches
// tweens held in the store, and Remove detaches those.
void GOTweaker::ClearAllWithID(int withID, bool runFinals) {
    if (mClearAllAlreadyRunning) return;
    mClearAllAlreadyRunning = true;
    {
        WalkScope walk(mList);   // newest first over the tweens listed now; a final may change the list
        for (std::size_t i = mList.items.size(); i-- > 0;) {
            GOTweakerUpdate* tween = mList.items[i].get();
            if (!tween || tween->ID != withID) continue;
            if (runFinals) tween->Final(movementResolver());
            if (mList.items[i].get() == tween) mList.Remove(i);
        }
    }
    // Copied because the loop erases from mLaterOrder and a final may alter it as well; the lookup
    // below skips keys that have disappeared.
    const auto order = mLaterOrder;
    for (const auto* key : order) {
        auto tween = mLaterTweaks.find(key);
        if (tween == mLaterTweaks.end() || tween->second->ID != withID) continue;
        // Holds the tween past its removal from the maps, so Final runs on a live object that is
        // no longer listed as waiting.
        auto held = tween->second;
        mLaterTweaks.erase(key);
        mLaterTimers.erase(key);
        std::erase(mLaterOrder, key);
        if (runFinals) held->Final(movementResolver());
    }
    if (mMovementResolver) mMovementResolver->Reset();
    mClearAllAlreadyRunning = false;
}

// Just records the request; the clearing happens in the next Update. A paused tweaker has to be
// woken, or the request would sit unnoticed.
void GOTweaker::StopAll(bool runFinals) {
    mShouldStop = true;
    mRunFinals = runFinals;
    WakeUpdates();
}

// Looks the component up without creating one. The object's own tweens stop at its next update,
// whereas its global ones are dropped now and without finals, whatever runFinals says.
void GOTweaker::StopAll(SceneObject* object, bool runFinals) {
    if (!object) return;
    if (auto* tweaker = object->GetComponent<GOTweaker>()) tweaker->StopAll(runFinals);
    ForgetAbout(object, false);
}

void GOTweaker::ForgetAbout(SceneObject* object, bool runFinals) {
    auto& list = mGlobalTweaks();
    if (list.items.empty()) return;
    WalkScope walk(list);   // a final may change the list
    for (std::size_t i = list.items.size(); i-- > 0;) {
        GOTweakerUpdate* tween = list.items[i].get();
        // Compares against the object even if it is already destroyed, since this is also called
        // from GOTweakerForgetAboutMe::OnDestroy.
        if (!tween || tween->GO.GetIncludingDestroyed() != object) continue;
        if (runFinals) tween->Final(nullptr);
        if (list.items[i].get() == tween) list.Remove(i);
    }
}

// Global tweens are dropped before the destruction so that none acts on the dying object. The
// caller's reference ends up empty even when the object was already gone.
void GOTweaker::DestroyGO(Engine::Ref<SceneObject>& object) {
    if (auto* go = object.Get()) {
        ForgetAbout(go, false);
        Engine::Object::Destroy(go);
    }
    object.Reset();
}

void GOTweaker::DestroyGOArray(std::vector<Engine::Ref<SceneObject>>& objects) {
    for (auto& object : objects) DestroyGO(object);
    objects.clear();
}

void GOTweakerForgetAboutMe::OnDestroy() { GOTweaker::ForgetAbout(sceneObject(), false); }

// --- delays and data ----------------------------------------------------------------------------

GOTweaker* GOTweaker::DestroyInSeconds(SceneObject* object, float seconds) {
    auto* tweaker = GetTweaker(object);
    if (tweaker) tweaker->Add(std::make_shared<GOTweakerDestroy>(object, seconds, 0));
    return tweaker;
}

void GOTweaker::SetActiveInSeconds(SceneObject* object, float seconds, bool active, int id) {
    if (!object) return;
    // Zero takes effect within this call and ignores the id, so there is nothing to cancel
    // afterwards.
    if (seconds == 0.0f) {
        object->SetActive(active);
        return;
    }
    // Activation cannot wait on the object's own tweaker: an inactive object gets no updates, and
    // Add would activate it at once. It goes to the global list instead, and the helper component
    // clears it if the object is destroyed first. Deactivation starts from an active object, so
    // its own tweaker serves.
    if (active) {
        if (!object->GetComponent<GOTweakerForgetAboutMe>()) object->AddComponent<GOTweakerForgetAboutMe>();
        AddGlobal(std::make_shared<GOTweakerActivate>(object, seconds, id));
    } else {
        GetTweaker(object)->Add(std::make_shared<GOTweakerDeactivate>(object, seconds, id));
    }
}

// Runs from the global list, so the countdown continues while the object is inactive.
void GOTweaker::PerformActionInSeconds(SceneObject* object, float seconds, int id, std::function<void(SceneObject*)> action) {
    AddGlobal(std::make_shared<GOTweakerPerformActionInSeconds>(object, seconds, id, std::move(action)));
}

GOTweaker* GOTweaker::SetData(SceneObject* object, int tweakID, std::any data) {
    auto* tweaker = GetTweaker(object);
    return tweaker ? tweaker->SetData(tweakID, std::move(data)) : nullptr;
}

GOTweaker* GOTweaker::SetData(int tweakID, std::any data) {
    mDataStore[tweakID] = std::move(data);
    return this;
}

// `data` is overwritten in every case: a null object or an unknown tweakID leaves it empty, so
// callers should test has_value before casting.
GOTweaker* GOTweaker::GetData(SceneObject* object, int tweakID, std::any& data) {
    auto* tweaker = GetTweaker(object);
    data = tweaker ? tweaker->GetData(tweakID) : std::any();
    return tweaker;
}

std::any GOTweaker::GetData(int tweakID) const {
    auto it = mDataStore.find(tweakID);
    return it == mDataStore.end() ? std::any() : it->second;
}

GOTweaker* GOTweaker::DeleteData(SceneObject* object, int tweakID) {
    auto* tweaker = GetTweaker(object);
    return tweaker ? tweaker->DeleteData(tweakID) : nullptr;
}

GOTweaker* GOTweaker::DeleteData(int tweakID) {
    mDataStore.erase(tweakID);
    return this;
}

// The deletion is an ordinary tween of the object, so clearing its tweens beforehand cancels it
// and the data stays.
GOTweaker* GOTweaker::DeleteDataInSeconds(SceneObject* object, float duration, int tweakID) {
    auto* tweaker = GetTweaker(object);
    if (tweaker) tweaker->Add(std::make_shared<GOTweakerDeleteDataInSeconds>(object, duration, tweakID));
    return tweaker;
}

// Files a request with the resolver; the object moves when that is next committed, and the request
// may be refused if another position is already set.
void GOTweaker::SetPos(SceneObject* object, Engine::Vector3 position, bool local, int id, bool finalPosition) {
    if (auto* resolver = GetMovementResolver(object)) resolver->SetPos(position, local, id, finalPosition);
}

// --- easing and diagnostics ----------------------------------------------------------------------

float GOTweaker::AdjustExtent(float t, MoveStyle moveStyle) {
    constexpr float pi = 3.1415927f;
    const float quarter = (t * pi) * 0.5f;
    switch (moveStyle) {
    case MoveStyle::Linear: return t;
    case MoveStyle::Acceleration: return 1.0f - std::cos(quarter);
    case MoveStyle::Acceleration2: {
        const float a = 1.0f - std::cos(quarter);
        return a * a;
    }
    case MoveStyle::Deceleration: return std::sin(quarter);
    case MoveStyle::Deceleration2: {
        const float a = 1.0f - std::sin(quarter);
        return 1.0f - a * a;
    }
    case MoveStyle::AccAndDec: return (std::cos(t * pi) + 1.0f) * -0.5f + 1.0f;
    case MoveStyle::Instant: return 1.0f;
    default:
        Engine::Log::Error("MoveStyle " + std::to_string(static_cast<int>(moveStyle)) + " is unknown");
        return t;
    }
}

// Recurses to the root first, so names read from the top down: a Button in Panel under Root gives
// \Root\Panel\Button.
std::string GOTweaker::FullGOName(Engine::Transform* transform) {
    if (!transform) return {};
    const std::string own = "\\" + transform->sceneObject()->name();
    return transform->parent() ? FullGOName(transform->parent()) + own : own;
}

std::string GOTweaker::CreateTransformHierarchyString(Engine::Transform* transform) {
    std::ostringstream text;
    // Climbs from the given transform to the root, the reverse of FullGOName, writing the local
    // (L) and world (W) position at every level.
    for (auto* t = transform; t != nullptr; t = t->parent()) {
        const auto l = t->localPosition;
        const auto w = t->position();
        text << t->sceneObject()->name() << " is at L(" << l.x << ", " << l.y << ", " << l.z << "), W(" << w.x << ", " << w.y
             << ", " << w.z << "), child of...\n";
    }
    std::string out = text.str();
    const std::size_t tail = std::string(", child of...").size();
    if (out.size() >= tail) out.resize(out.size() - tail);
    return out;
}

std::string GOTweaker::LogTransformHierarchy(Engine::Transform* transform) {
    auto text = CreateTransformHierarchyString(transform);
    Engine::Log::Info(text);
    return text;
}

} // namespace Zeph
