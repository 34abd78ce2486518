#pragma once
// AnimationState: plays skeleton animations on tracks. Each track has a
// current entry and a queue; a queued entry starts when the entry before it
// has played for the queued entry's delay (a delay of 0 or less, given to
// AddAnimation, counts from the end of the previous animation minus the mix).
// A new entry mixes from the one it replaces over its mix duration (from the
// AnimationStateData, or set on the entry); the empty animation mixes a track
// back to the setup pose. Time scale multiplies the state's and each entry's.
//
// Listeners (on the state, for every entry, then on the entry itself): start
// when an entry becomes current, interrupt when another replaces it, complete
// each time it reaches the end of its animation (every loop), end when it
// stops being applied (after its mix out, or at once when cleared), event for
// each keyed event passed, in time order. Listeners run after the state has
// changed, in the order things happened, and may call back into the state
// (what they start is reported after the events already queued).
// Main thread; entries are shared so callers may keep them.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace Engine {

class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}
    float defaultMix = 0.0f;
    void SetMix(std::string_view from, std::string_view to, float duration);
    float GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;   // null: the empty animation
    const SkeletonData& skeletonData() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& sharedSkeletonData() const { return m_data; }

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::map<std::pair<std::string, std::string>, float> m_mixes;
};

class TrackEntry;
using TrackEntryListener = std::function<void(TrackEntry&)>;
using TrackEventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;

class TrackEntry {
public:
    const SkeletonAnimationData* animation() const { return m_animation; }   // null: the empty animation
    std::string animationName() const { return m_animation ? m_animation->name : std::string("<empty>"); }
    float animationDuration() const { return m_animation ? m_animation->duration : 0.0f; }
    int trackIndex() const { return m_track; }
    bool loop = false;
    float delay = 0;                            // seconds before it starts, counted on the previous entry's time
    float trackTime = 0;                        // seconds played
    float trackEnd = std::numeric_limits<float>::infinity();   // cleared from its track once trackTime passes this
    float timeScale = 1;
    float mixDuration = 0;
    float mixTime = 0;
    float alpha = 1;
    float AnimationTime() const;                // position inside the animation (looped or held at the end)
    bool IsComplete() const { return trackTime >= animationDuration(); }
    TrackEntry* mixingFrom() const { return m_mixingFrom.get(); }
    TrackEntry* next() const { return m_next.get(); }

    TrackEntryListener Start, Interrupt, End, Complete;
    TrackEventListener Event;

private:
    friend class AnimationState;
    const SkeletonAnimationData* m_animation = nullptr;
    int m_track = 0;
    std::shared_ptr<TrackEntry> m_mixingFrom;
    std::shared_ptr<TrackEntry> m_next;
    float m_previousTime = -1;                  // trackTime before this update; -1 before the first
    bool m_started = false;
    bool m_ended = false;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);

    // Returns the entry, or null (with an error) for an unknown animation name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animation, bool loop, float delay);
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
    void SetEmptyAnimations(float mixDuration);
    void ClearTrack(int track);                 // end for the current entry and what it mixes from; the queue is dropped
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(m_tracks.size()); }

    void Update(float deltaSeconds);            // advance every track (time scaled), then tell the listeners
    void Apply(Skeleton& skeleton) const;       // pose the skeleton from the setup pose and the tracks
    float timeScale = 1.0f;
    const AnimationStateData& data() const { return *m_data; }

    TrackEntryListener Start, Interrupt, End, Complete;
    TrackEventListener Event;

    // Listener lists beside those single slots, told after them: each listener stays until it
    // is removed by the id it was given. One added or removed while listeners are being told
    // takes effect from the next notification.
    std::uint64_t AddEventListener(TrackEventListener listener);
    void RemoveEventListener(std::uint64_t id);
    void RemoveAllEventListeners();
    std::size_t eventListenerCount() const { return m_eventListeners.size(); }
    std::uint64_t AddCompleteListener(TrackEntryListener listener);
    void RemoveCompleteListener(std::uint64_t id);

    // This state's blend time from one animation to another, over the data's mix table.
    void SetMix(std::string_view from, std::string_view to, float duration);

private:
    template <class Listener>
    struct Listed {
        std::uint64_t id;
        std::shared_ptr<Listener> listener;                   // null once removed
    };
    template <class Listener, class... Args>
    static void Tell(const std::vector<Listed<Listener>>& list, Args&... args);
    float MixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;

    enum class Kind { Start, Interrupt, End, Complete, Event };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent event;
    };
    std::shared_ptr<TrackEntry> NewEntry(int track, const SkeletonAnimationData* animation, bool loop, const TrackEntry* last);
    std::shared_ptr<TrackEntry> Enqueue(int track, std::shared_ptr<TrackEntry> entry, TrackEntry* last, float delay);   // after last, or current when the track is empty
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void AdvanceEntry(TrackEntry& entry, const std::shared_ptr<TrackEntry>& shared, float delta);
    void Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent event = {});
    void Drain();
    const SkeletonAnimationData* Find(std::string_view name) const;

    std::shared_ptr<const AnimationStateData> m_data;
    std::vector<std::shared_ptr<TrackEntry>> m_tracks;
    std::vector<Pending> m_pending;
    bool m_draining = false;
    std::vector<Listed<TrackEventListener>> m_eventListeners;
    std::vector<Listed<TrackEntryListener>> m_completeListeners;
    std::uint64_t m_nextListenerId = 1;
    std::map<std::pair<std::string, std::string>, float> m_mixes;
};

} // namespace Engine
