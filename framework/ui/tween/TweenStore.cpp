// The shared store of the tweakers' scale tweens and its frame walk.
#include "ui/tween/TweenStore.h"

#include <algorithm>
#include <functional>

#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/scene/Transform.h"

namespace Zeph {

int TweenStore::frameWalkDepth = 0;

TweenStore& TweenStore::instance() {
    static TweenStore store;
    return store;
}

// Records killed during a walk stay in the array until CloseDead, so they are subtracted here.
std::size_t TweenStore::size() {
    auto& s = instance();
    return s.records.size() - s.deadSlots.size();
}

void TweenStore::Hook() {
    auto* runtime = Engine::Runtime::Current();
    // Hooks again when the runtime has changed or the subscription is no longer active; otherwise
    // repeated calls add no second walk per frame.
    if (runtime == nullptr || (runtime == hookedRuntime && hook.active())) return;
    hook = runtime->AddStageHook(Engine::FrameStage::Update, [] { Walk(); });
    hookedRuntime = runtime;
}

bool TweenStore::Attach(GOTweaker& owner, GOTweaker::GOTweakerMoveScale& tween) {
    auto& s = instance();
    // Refusing during a walk means records never grows while Walk holds references and slot
    // numbers into it.
    if (s.walking || tween.mStoreSlot >= 0) return false;
    s.Hook();
    ScaleRecord r;
    r.start = tween.mStartScale;
    r.end = tween.mFinalScale;
    r.duration = tween.m.mDuration;
    r.elapsed = tween.m.mCurrentTime;
    r.overage = tween.m.mOverageTime;
    r.style = tween.mMoveStyle;
    r.finished = tween.m.mFinished;
    r.paused = !owner.storedRunning();
    // Walk runs later in the same frame, so a tween made in frame 100 gets 101 and is skipped
    // until then; 0 allows stepping at once.
    r.startFrame = frameWalkDepth > 0 ? Engine::Time::frameCount() + 1 : 0;
    r.object = owner.sceneObject();
    r.handle = &tween;
    r.owner = &owner;
    tween.mStoreSlot = static_cast<std::int32_t>(s.records.size());
    s.records.push_back(r);
    ++owner.mList.stored;
    return true;
}

void TweenStore::Detach(GOTweaker::GOTweakerUpdate& tween) {
    if (tween.mStoreSlot < 0) return;
    auto& s = instance();
    const auto slot = tween.mStoreSlot;
    auto& r = s.records[static_cast<std::size_t>(slot)];
    // The clock and the owner's count must be settled before Kill, which clears both pointers.
    if (auto* handle = r.handle) {
        handle->m.mCurrentTime = r.elapsed;
        handle->m.mOverageTime = r.overage;
        handle->m.mFinished = r.finished;
    }
    if (r.owner != nullptr && r.owner->mList.stored > 0) --r.owner->mList.stored;
    s.Kill(slot);
}

void TweenStore::Forget(GOTweaker::GOTweakerUpdate& tween) {
    if (tween.mStoreSlot >= 0) instance().Kill(tween.mStoreSlot);
}

void TweenStore::Kill(std::int32_t slot) {
    auto& r = records[static_cast<std::size_t>(slot)];
    // A slot queued twice in deadSlots would make CloseDead remove a live record as well.
    if (r.dead) return;
    if (r.handle != nullptr) r.handle->mStoreSlot = -1;
    r.handle = nullptr;
    r.owner = nullptr;
    r.dead = true;
    // Walk's stepping loop tests paused, not dead, so this is what keeps a dead record from being
    // stepped.
    r.paused = true;
    if (walking) {
        deadSlots.push_back(slot);   // moved at the walk's end
        return;
    }
    deadSlots.push_back(slot);
    CloseDead();
}

void TweenStore::CloseDead() {
    if (!deadSlots.empty()) {
        // Highest first: the record moved into a freed slot is never one still to be freed.
        std::sort(deadSlots.begin(), deadSlots.end(), std::greater<>());
        // With five records and slots 1 and 4 dead, 4 is popped first, then record 3 moves into
        // slot 1 and its handle is told.
        for (const auto slot : deadSlots) {
            const auto index = static_cast<std::size_t>(slot);
            const std::size_t last = records.size() - 1;
            if (index != last) {
                records[index] = records[last];
                if (auto* handle = records[index].handle) handle->mStoreSlot = slot;
            }
            records.pop_back();
        }
        deadSlots.clear();
    }
    if (records.empty() && catchUps.empty() && !walking) {
        hook.Unsubscribe();   // a later runtime gets its own hook
        hookedRuntime = nullptr;
    }
}

bool TweenStore::Step(ScaleRecord& r, float deltaTime) {
    r.elapsed += deltaTime;
    r.overage = r.elapsed - r.duration;
    // A duration of zero counts as complete, which also avoids the division. With a duration of
    // 0.5 and 0.6 elapsed, overage is 0.1 and progress stays at 1.
    const float progress = std::clamp(r.duration > 0.0f ? r.elapsed / r.duration : 1.0f, 0.0f, 1.0f);
    const float t = GOTweaker::AdjustExtent(progress, r.style);
    r.object->transform()->localScale = r.start + (r.end - r.start) * t;
    if (r.elapsed >= r.duration) r.finished = true;
    return r.finished;
}

void TweenStore::CatchUpLater(GOTweaker& tweaker) {
    auto* runtime = Engine::Runtime::Current();
    if (runtime == nullptr || runtime->stage() != Engine::FrameStage::Update) return;
    auto& s = instance();
    s.Hook();
    s.catchUps.emplace_back(&tweaker);
}

// Catch-ups run first, so tweens they attach can be stepped in this walk. All due records are
// stepped before any final step runs, and removals close up last.
void TweenStore::Walk() {
    auto& s = instance();
    const int frame = Engine::Time::frameCount();
    while (!s.catchUps.empty()) {   // one woken by a catch-up is caught up too
        // The list is swapped out before it is iterated, because CatchUp may add to catchUps. The
        // two buffers trade places, so their capacity is reused.
        auto walk = std::move(s.catchUpWalk);
        walk.swap(s.catchUps);
        for (auto& ref : walk)
            if (auto* tweaker = ref.Get()) tweaker->CatchUp(frame);
        walk.clear();
        s.catchUpWalk = std::move(walk);
    }
    if (s.records.empty()) {
        // Even with nothing to step, this lets the hook be dropped.
        s.CloseDead();
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    s.walking = true;
    const std::size_t count = s.records.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& r = s.records[i];
        if (r.paused || r.startFrame > frame) continue;
        if (Step(r, deltaTime)) s.finishedNow.push_back(static_cast<std::int32_t>(i));
    }
    // Finished ones: the final step, then off their tweakers' lists (which may free them).
    for (const auto slot : s.finishedNow) {
        auto& r = s.records[static_cast<std::size_t>(slot)];
        // The final step of an earlier tween may have removed this one.
        if (r.dead) continue;
        // Both pointers are copied because Detach clears them in the record. ReleaseStored comes
        // last, as it may free the tween.
        auto* handle = r.handle;
        auto* owner = r.owner;
        Detach(*handle);
        handle->Final(nullptr);
        owner->ReleaseStored(handle);
    }
    s.finishedNow.clear();
    // Cleared before CloseDead, which does not unhook while a walk is marked as running.
    s.walking = false;
    s.CloseDead();
}

} // namespace Zeph
