// AnimationState. Sections: mixes, entries and tracks, time and listeners,
// posing.

#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/internal/PooledShared.h"
#include "engine/platform/Log.h"

namespace Engine {

namespace {

// A mix-table key kept per thread: looking a pair of names up fills it instead of
// building two new strings each time.
std::pair<std::string, std::string>& MixKey(std::string_view from, std::string_view to) {
    // The returned reference is this thread's one scratch pair, overwritten by the next MixKey
    // call on the thread. Use it for a single lookup or insert and don't keep it; assign reuses
    // the strings' capacity.
    thread_local std::pair<std::string, std::string> key;
    key.first.assign(from);
    key.second.assign(to);
    return key;
}

} // namespace

// ---- mixes ----

void AnimationStateData::SetMix(std::string_view from, std::string_view to, float duration) {
    const auto& key = MixKey(from, to);
    // Looks up before inserting so that a repeated pair overwrites its old duration. emplace
    // copies the scratch key into the map, and a negative duration is stored as 0, which means no
    // mix.
    if (const auto it = m_mixes.find(key); it != m_mixes.end()) it->second = std::max(0.0f, duration);
    else m_mixes.emplace(key, std::max(0.0f, duration));
}

// The pair is directed: a mix set for walk to run says nothing about run to walk. A null animation
// on either side, or a pair not in the table, falls back to defaultMix.
float AnimationStateData::GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
    if (from && to && !m_mixes.empty()) {
        const auto it = m_mixes.find(MixKey(from->name, to->name));
        if (it != m_mixes.end()) return it->second;
    }
    return defaultMix;
}

float TrackEntry::AnimationTime() const {
    const float duration = animationDuration();
    // Covers the empty animation, whose duration is 0, and keeps fmod from dividing by zero.
    if (duration <= 0) return 0;
    // With a duration of 2 and a trackTime of 5, a looping entry is at 1 and a non-looping one
    // holds at 2. At exactly 4 the loop is back at 0.
    if (loop) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

// ---- entries and tracks ----

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : m_data(std::move(data)) {
    // Made with its object, before play: room for the tracks and notifications a
    // skeleton commonly uses, so starting animations later does not grow the lists.
    m_tracks.reserve(4);
    m_pending.reserve(8);
}

const SkeletonAnimationData* AnimationState::Find(std::string_view name) const {
    const auto* animation = m_data->skeletonData().FindAnimation(name);
    if (!animation) Log::Error("[AnimationState] No animation \"" + std::string(name) + "\" in \"" + m_data->skeletonData().name + "\"");
    return animation;
}

// Null for an index out of range as well as for a track with nothing on it. The pointer does not
// own the entry; the track does.
TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(m_tracks.size())) return nullptr;
    return m_tracks[static_cast<std::size_t>(track)].get();
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const SkeletonAnimationData* animation, bool loop, const TrackEntry* last) {
    auto entry = detail::MakePooledShared<TrackEntry>();
    entry->m_animation = animation;
    entry->m_track = track;
    entry->loop = loop;
    // The mix is looked up against the entry this one will follow. With no such entry it is 0, so
    // the first animation on a track shows at full strength at once.
    entry->mixDuration = last ? MixFor(last->m_animation, animation) : 0.0f;
    return entry;
}

// Makes entry current and settles what becomes of the old one. It only queues notifications and
// runs no listener, so the slot reference cannot be moved by a nested call growing m_tracks.
// Callers drain afterwards.
void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (track >= static_cast<int>(m_tracks.size())) m_tracks.resize(static_cast<std::size_t>(track) + 1);
    auto& slot = m_tracks[static_cast<std::size_t>(track)];
    // A copy of the pointer, not a reference to the slot: it keeps the old entry alive once the
    // slot is overwritten below.
    if (auto current = slot) {
        Queue(Kind::Interrupt, current);
        if (current->m_mixingFrom) {    // only one mix at a time: what it still mixed from ends now
            Queue(Kind::End, current->m_mixingFrom);
            current->m_mixingFrom.reset();
        }
        // What was queued behind the replaced entry is dropped. When Update promotes a queued
        // entry, it holds that entry itself, so this reset does not destroy it; the promoted
        // entry's own m_next stays and the rest of the queue goes on.
        current->m_next.reset();
        // Whether to mix is decided here, from mixDuration as it stands now. A caller can
        // therefore still change it on a queued entry until that entry starts. With a mix, the old
        // entry's End waits until the mix is over.
        if (entry->mixDuration > 0) {
            entry->m_mixingFrom = current;
            entry->mixTime = 0;
        } else {
            Queue(Kind::End, current);
        }
    }
    slot = entry;
    entry->m_started = true;
    Queue(Kind::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    if (track < 0) return nullptr;
    const auto* data = Find(animation);
    // An unknown name leaves the track as it was, still playing what it played.
    if (!data) return nullptr;
    auto entry = NewEntry(track, data, loop, GetCurrent(track));
    SetCurrent(track, entry);
    // Listeners run before the entry is returned, unless this call came from a listener; then the
    // outer Drain tells them later.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (track < 0) return nullptr;
    auto entry = NewEntry(track, nullptr, false, GetCurrent(track));
    // Replaces the looked-up mix from NewEntry with the caller's. At 0 there is nothing to mix
    // from, and the replaced entry ends at once.
    entry->mixDuration = std::max(0.0f, mixDuration);
    SetCurrent(track, entry);
    Drain();
    return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
    // trackCount is read again on each pass because SetEmptyAnimation drains, and a listener may
    // add or clear tracks meanwhile.
    for (int i = 0; i < trackCount(); ++i)
        if (GetCurrent(i)) SetEmptyAnimation(i, mixDuration);
}

namespace {
// The last entry of a track's queue, or null for an empty track. New entries are linked behind it,
// so its m_next is null.
TrackEntry* Tail(TrackEntry* entry) {
    while (entry && entry->next()) entry = entry->next();
    return entry;
}
} // namespace

// A queued entry starts after last; a delay of 0 or less counts back from last's end by the mix.
std::shared_ptr<TrackEntry> AnimationState::Enqueue(int track, std::shared_ptr<TrackEntry> entry, TrackEntry* last, float delay) {
    // On an empty track the entry becomes current and Start is told now, even with a positive
    // delay. Update then counts the delay down, and Apply leaves the entry out until it reaches 0.
    if (!last) {
        entry->delay = std::max(0.0f, delay);
        SetCurrent(track, entry);
        Drain();
        return entry;
    }
    // With a previous duration of 2 and a mix of 0.25, a delay of 0 becomes 1.75, so the mix
    // finishes just as the old animation does; a delay of -0.5 gives 1.25. A looping animation
    // counts as one pass, and the result never drops below 0.
    if (delay <= 0) delay = std::max(0.0f, delay + last->animationDuration() - entry->mixDuration);
    entry->delay = delay;
    last->m_next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    if (track < 0) return nullptr;
    const auto* data = Find(animation);
    if (!data) return nullptr;
    // The tail, not the current entry, is what the new one will replace, so both the mix lookup
    // and the delay are measured against it.
    TrackEntry* last = Tail(GetCurrent(track));
    auto entry = NewEntry(track, data, loop, last);
    return Enqueue(track, std::move(entry), last, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (track < 0) return nullptr;
    TrackEntry* last = Tail(GetCurrent(track));
    auto entry = NewEntry(track, nullptr, false, last);
    entry->mixDuration = std::max(0.0f, mixDuration);
    return Enqueue(track, std::move(entry), last, delay);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= trackCount()) return;
    // Holds the entry through the resets below, after the track has let go of it.
    auto current = m_tracks[static_cast<std::size_t>(track)];
    if (!current) return;
    Queue(Kind::End, current);
    for (auto from = current->m_mixingFrom; from; from = from->m_mixingFrom) Queue(Kind::End, from);
    current->m_mixingFrom.reset();
    current->m_next.reset();
    // The slot is emptied before Drain so that listeners see a cleared track and can start
    // something new on it.
    m_tracks[static_cast<std::size_t>(track)].reset();
    Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < trackCount(); ++i) ClearTrack(i);
    m_tracks.clear();
}

// ---- time and listeners ----

void AnimationState::AdvanceEntry(TrackEntry& entry, const std::shared_ptr<TrackEntry>& shared, float delta) {
    const float from = entry.trackTime;
    // A negative step, as from a negative time scale, counts as 0, so an entry's time does not run
    // backwards here.
    const float to = from + std::max(0.0f, delta);
    const bool first = entry.m_previousTime < 0;
    entry.m_previousTime = from;
    entry.trackTime = to;
    const float duration = entry.animationDuration();
    if (duration <= 0) {
        // An entry without length, such as the empty animation, completes once, on its first
        // advance.
        if (first) Queue(Kind::Complete, shared);
        return;
    }
    const auto* animation = entry.m_animation;
    // Walk the passes through the animation between the two times: events in
    // [start, end) of each pass, and at a pass's end its end-time events and complete.
    float t = from;
    // Looping with a duration of 1, a step from 0.8 to 2.3 is walked as 0.8 to 1, 1 to 2 and 2 to
    // 2.3, giving two completes. The cap bounds the work when a huge step meets a tiny duration.
    for (int passes = 0; passes < 1000 && (t < to || (first && t == to && to == 0)); ++passes) {
        const float pass = std::floor(t / duration);
        // A non-looping entry has one pass. Once past its end it queues nothing more, though
        // trackTime keeps growing and still drives the queue and trackEnd.
        if (!entry.loop && pass >= 1) break;
        const float passStart = pass * duration;
        const float passEnd = passStart + duration;
        const float segmentEnd = std::min(to, passEnd);
        const float local0 = t - passStart;
        const float local1 = segmentEnd - passStart;
        const bool reachedEnd = segmentEnd >= passEnd;
        for (const auto& e : animation->events) {
            // The half-open range stops an event on a segment border from being told twice by
            // successive updates. An event exactly at the duration would never fall inside it, so
            // the second test picks that up when the pass ends.
            if ((e.time >= local0 && e.time < local1) || (reachedEnd && e.time >= duration && local0 <= e.time))
                Queue(Kind::Event, shared, e);
        }
        if (reachedEnd) Queue(Kind::Complete, shared);
        // If rounding leaves the segment no further than t, stop rather than repeat it.
        if (segmentEnd <= t) break;
        t = segmentEnd;
    }
}

void AnimationState::Update(float deltaSeconds) {
    const float delta = std::max(0.0f, deltaSeconds) * timeScale;
    for (int i = 0; i < trackCount(); ++i) {
        // A copied pointer, since the slot may be replaced or reset below while this entry is
        // still in use.
        auto current = m_tracks[static_cast<std::size_t>(i)];
        if (!current) continue;
        float d = delta * current->timeScale;
        if (current->delay > 0) {
            current->delay -= d;
            if (current->delay > 0) continue;
            // The part of the step beyond the delay is played at once: with 0.5 left and a step of
            // 0.8, the entry advances by 0.3.
            d = -current->delay;
            current->delay = 0;
        }
        if (auto from = current->m_mixingFrom) {
            // The outgoing entry's time moves without AdvanceEntry, so it keeps animating during
            // the mix but tells no events or completes.
            from->trackTime += d * from->timeScale;
            current->mixTime += d;
            if (current->mixTime >= current->mixDuration) {
                Queue(Kind::End, from);
                current->m_mixingFrom.reset();
            }
        }
        AdvanceEntry(*current, current, d);
        // Queued entries start once the current one has played for their delay.
        while (current->m_next && current->trackTime >= current->m_next->delay) {
            auto next = current->m_next;
            // Time past the start point is carried over, converted from the old entry's time scale
            // to the new one's. If the old runs at 2 and is 0.1 past the delay, a next entry at 1
            // begins 0.05 in. The floor avoids dividing by a zero time scale.
            const float overshoot = (current->trackTime - next->delay) * next->timeScale / std::max(current->timeScale, 1e-6f);
            // Cleared only after the overshoot has been computed from it. Left positive, it would
            // make Apply skip the entry and the next Update count it down again.
            next->delay = 0;
            SetCurrent(i, next);
            if (next->m_mixingFrom) {
                next->mixTime += overshoot;
                if (next->mixTime >= next->mixDuration) {
                    Queue(Kind::End, next->m_mixingFrom);
                    next->m_mixingFrom.reset();
                }
            }
            AdvanceEntry(*next, next, overshoot);
            // Carries on with the new entry, so one long step can run through several short queued
            // entries.
            current = next;
        }
        // trackEnd is infinite by default, so this applies only where a caller has set it, and an
        // entry with a successor queued stays until that one takes over.
        if (current->trackTime >= current->trackEnd && !current->m_next) {
            Queue(Kind::End, current);
            if (current->m_mixingFrom) Queue(Kind::End, current->m_mixingFrom);
            m_tracks[static_cast<std::size_t>(i)].reset();
        }
    }
    // Listeners run only after the loop over the tracks, so one that clears or adds tracks cannot
    // disturb it.
    Drain();
}

namespace {

// Kept per thread for the listener lists being told. A listener may tell another
// state's listeners: each telling appends its own run after the runs it is nested in
// and cuts it away when it returns.
template <class Listener>
std::vector<std::shared_ptr<Listener>>& TellingScratch() {
    thread_local std::vector<std::shared_ptr<Listener>> scratch;
    return scratch;
}

// Trims the list back to begin when it goes out of scope, also when a listener throws. It keeps an
// index rather than an iterator because growth may move the storage.
template <class T>
struct CutBack {
    std::vector<T>& list;
    std::size_t begin;
    ~CutBack() { list.erase(list.begin() + static_cast<std::ptrdiff_t>(begin), list.end()); }
};

} // namespace

template <class Listener, class... Args>
void AnimationState::Tell(const std::vector<Listed<Listener>>& list, Args&... args) {
    if (list.empty()) return;
    // Over the list as it is now: listeners added or removed meanwhile count from the next notification.
    auto& scratch = TellingScratch<Listener>();
    const CutBack<std::shared_ptr<Listener>> run{scratch, scratch.size()};
    for (const auto& listed : list) scratch.push_back(listed.listener);
    // Fixed before the first call: nested runs are appended beyond this point and are gone again
    // when the call returns.
    const std::size_t end = scratch.size();
    for (std::size_t i = run.begin; i < end; ++i) {
        // The run holds the listener alive; a nested telling may move the run's storage, not the listener.
        Listener* listener = scratch[i].get();
        // Calling an empty std::function would throw, so empty listeners are passed over.
        if (listener && *listener) (*listener)(args...);
    }
}

std::uint64_t AnimationState::AddEventListener(TrackEventListener listener) {
    // Both listener lists draw from this one counter, so an id belongs to one list only, and
    // removing it from the other does nothing.
    const auto id = m_nextListenerId++;
    m_eventListeners.push_back({id, std::make_shared<TrackEventListener>(std::move(listener))});
    return id;
}

void AnimationState::RemoveEventListener(std::uint64_t id) {
    std::erase_if(m_eventListeners, [id](const auto& listed) { return listed.id == id; });
}

void AnimationState::RemoveAllEventListeners() { m_eventListeners.clear(); }

std::uint64_t AnimationState::AddCompleteListener(TrackEntryListener listener) {
    const auto id = m_nextListenerId++;
    m_completeListeners.push_back({id, std::make_shared<TrackEntryListener>(std::move(listener))});
    return id;
}

void AnimationState::RemoveCompleteListener(std::uint64_t id) {
    std::erase_if(m_completeListeners, [id](const auto& listed) { return listed.id == id; });
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
    const auto& key = MixKey(from, to);
    if (const auto it = m_mixes.find(key); it != m_mixes.end()) it->second = std::max(0.0f, duration);
    else m_mixes.emplace(key, std::max(0.0f, duration));
}

float AnimationState::MixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
    // This state's own table wins; a pair missing from it is looked up in the shared data, which
    // ends at defaultMix.
    if (from && to && !m_mixes.empty()) {
        const auto it = m_mixes.find(MixKey(from->name, to->name));
        if (it != m_mixes.end()) return it->second;
    }
    return m_data->GetMix(from, to);
}

void AnimationState::Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent event) {
    if (kind == Kind::End) {
        // An entry can reach its end by several paths, such as a finished mix, a replacement or a
        // clear. The flag makes sure End is told once.
        if (entry->m_ended) return;
        entry->m_ended = true;
    }
    m_pending.push_back({kind, entry, std::move(event)});
}

void AnimationState::Drain() {
    // A listener that calls back into the state arrives here again and returns at once. What it
    // queued is appended to m_pending, and the outer walk reaches it because the size is read anew
    // on each pass.
    if (m_draining) return;
    m_draining = true;
    // Listeners may queue more: walk by index, copying each item out first.
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        // Taken out by value because a listener may grow m_pending and move its storage. The copy
        // also keeps the entry alive while its listeners run.
        Pending p = std::move(m_pending[i]);   // told once; the list is cleared after the walk
        TrackEntry& e = *p.entry;
        switch (p.kind) {
        case Kind::Start: if (Start) Start(e); if (e.Start) e.Start(e); break;
        case Kind::Interrupt: if (Interrupt) Interrupt(e); if (e.Interrupt) e.Interrupt(e); break;
        case Kind::End: if (End) End(e); if (e.End) e.End(e); break;
        case Kind::Complete:
            if (Complete) Complete(e);
            Tell(m_completeListeners, e);
            if (e.Complete) e.Complete(e);
            break;
        case Kind::Event:
            if (Event) Event(e, p.event);
            Tell(m_eventListeners, e, p.event);
            if (e.Event) e.Event(e, p.event);
            break;
        }
    }
    m_pending.clear();
    m_draining = false;
}

// ---- posing ----

namespace {

template <class V, class Lerp>
V Sample(const std::vector<Key<V>>& keys, float time, Lerp lerp) {
    // Needs at least one key; callers test for empty first. Outside the keys the first or last
    // value holds, which also leaves the search below a key on both sides.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. With keys 10 at 1 and 20 at 3, a time of 1.5 gives a
    // quarter of the way, 12.5. Where keys share a time, the last of them is the left key, so the
    // value steps.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    const auto& b = *right;
    const auto& a = *(right - 1);
    const float span = b.time - a.time;
    return lerp(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Color Mix(const Color& a, const Color& b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

// Blends the entry over the pose already in the skeleton: alpha 1 replaces the keyed channels,
// less leaves part of what earlier entries put there. Channels without keys are not touched.
void ApplyEntry(const TrackEntry& entry, float alpha, Skeleton& skeleton) {
    if (alpha <= 0) return;
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    const auto* animation = entry.animation();
    if (!animation) {    // the empty animation: back towards the setup pose
        for (auto& bone : bones) {
            bone.x = Mix(bone.x, bone.data->x, alpha);
            bone.y = Mix(bone.y, bone.data->y, alpha);
            bone.rotation = Mix(bone.rotation, bone.data->rotation, alpha);
            bone.scaleX = Mix(bone.scaleX, bone.data->scaleX, alpha);
            bone.scaleY = Mix(bone.scaleY, bone.data->scaleY, alpha);
        }
        for (auto& slot : slots) slot.color = Mix(slot.color, slot.data->color, alpha);
        return;
    }
    const float t = entry.AnimationTime();
    for (const auto& timeline : animation->bones) {
        // Timeline indices go straight into the skeleton's lists, so the skeleton must have the
        // bones and slots the animation was made for.
        Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
        if (!timeline.rotate.empty())
            bone.rotation = Mix(bone.rotation, bone.data->rotation + Sample(timeline.rotate, t, [](float a, float b, float k) { return Mix(a, b, k); }), alpha);
        if (!timeline.translate.empty()) {
            const Vector2 v = Sample(timeline.translate, t, [](Vector2 a, Vector2 b, float k) { return Mix(a, b, k); });
            // Translate and rotate keys are offsets from the setup pose, while scale keys multiply
            // it. With a setup x of 5, a key of 10, a current x of 7 and alpha 0.5, the target is
            // 15 and the result 11.
            bone.x = Mix(bone.x, bone.data->x + v.x, alpha);
            bone.y = Mix(bone.y, bone.data->y + v.y, alpha);
        }
        if (!timeline.scale.empty()) {
            const Vector2 v = Sample(timeline.scale, t, [](Vector2 a, Vector2 b, float k) { return Mix(a, b, k); });
            bone.scaleX = Mix(bone.scaleX, bone.data->scaleX * v.x, alpha);
            bone.scaleY = Mix(bone.scaleY, bone.data->scaleY * v.y, alpha);
        }
    }
    for (const auto& timeline : animation->slots) {
        Slot& slot = slots[static_cast<std::size_t>(timeline.slot)];
        if (!timeline.color.empty())
            slot.color = Mix(slot.color, Sample(timeline.color, t, [](const Color& a, const Color& b, float k) { return Mix(a, b, k); }), alpha);
        // An attachment cannot be blended, so it switches whole once alpha reaches a half. The
        // test against the first key's time also guarantees that right - 1 exists below.
        if (!timeline.attachment.empty() && alpha >= 0.5f && t >= timeline.attachment.front().time) {
            const auto right = std::upper_bound(timeline.attachment.begin(), timeline.attachment.end(), t,
                                                [](float time, const auto& k) { return time < k.time; });
            slot.attachmentName = (right - 1)->value;
            skeleton.ResolveAttachment(slot);
        }
    }
}

// What the outgoing entry posed and the incoming one does not key fades back
// to the setup pose over the mix, so nothing is left where the old animation put it.
void MixOutUnkeyed(const TrackEntry& entry, float mix, Skeleton& skeleton) {
    const auto* animation = entry.animation();
    if (!animation) return;    // the empty animation mixes everything itself
    struct Keyed { bool rotate = false, translate = false, scale = false; };
    std::vector<Keyed> keyedBone(skeleton.bones().size());
    std::vector<bool> keyedSlot(skeleton.slots().size(), false);
    for (const auto& t : animation->bones) {
        auto& k = keyedBone[static_cast<std::size_t>(t.bone)];
        // Or-ed together because several timelines may name the same bone.
        k.rotate = k.rotate || !t.rotate.empty();
        k.translate = k.translate || !t.translate.empty();
        k.scale = k.scale || !t.scale.empty();
    }
    for (const auto& t : animation->slots)
        if (!t.color.empty()) keyedSlot[static_cast<std::size_t>(t.slot)] = true;
    for (std::size_t i = 0; i < keyedBone.size(); ++i) {
        Bone& bone = skeleton.bones()[i];
        if (!keyedBone[i].translate) {
            // With x at 10 from the outgoing entry, a setup x of 0 and a mix of 0.25, x becomes
            // 7.5. Nothing builds up over frames, as Apply starts again from the setup pose.
            bone.x = Mix(bone.x, bone.data->x, mix);
            bone.y = Mix(bone.y, bone.data->y, mix);
        }
        if (!keyedBone[i].rotate) bone.rotation = Mix(bone.rotation, bone.data->rotation, mix);
        if (!keyedBone[i].scale) {
            bone.scaleX = Mix(bone.scaleX, bone.data->scaleX, mix);
            bone.scaleY = Mix(bone.scaleY, bone.data->scaleY, mix);
        }
    }
    for (std::size_t i = 0; i < keyedSlot.size(); ++i) {
        if (!keyedSlot[i]) skeleton.slots()[i].color = Mix(skeleton.slots()[i].color, skeleton.slots()[i].data->color, mix);
    }
}

} // namespace

void AnimationState::Apply(Skeleton& skeleton) const {
    // Starting afresh makes the result depend only on the tracks' present state, not on earlier
    // calls. Tracks are then laid over each other in index order, later ones on top.
    skeleton.SetToSetupPose();
    for (const auto& entry : m_tracks) {
        if (!entry || entry->delay > 0) continue;
        float mix = 1.0f;
        if (const auto* from = entry->mixingFrom()) {
            // The outgoing entry goes first, at its own alpha without fading; the incoming one is
            // blended over it. At a mixTime of 0.1 out of 0.4 the new animation has a weight of
            // 0.25, times its alpha.
            ApplyEntry(*from, from->alpha, skeleton);
            // mixDuration is public and may be set to 0 during a mix; that counts as finished
            // instead of dividing by zero.
            mix = entry->mixDuration > 0 ? std::min(1.0f, entry->mixTime / entry->mixDuration) : 1.0f;
            MixOutUnkeyed(*entry, mix, skeleton);
        }
        ApplyEntry(*entry, mix * entry->alpha, skeleton);
    }
    // Once, after the last track, when the local bone values are final.
    skeleton.UpdateWorldTransform();
}

} // namespace Engine
