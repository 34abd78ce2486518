#pragma once
// TweenStore: the running scale tweens of the tweakers, stepped together once a
// frame, after the behaviours' updates, by one walk over one contiguous array
// of plain records (start, end, duration, elapsed, easing, target). Each record
// belongs to one GOTweakerMoveScale (its handle, which stays in its tweaker's
// list and holds the record's index); a record moved by a removal tells its
// handle. A removal during the walk marks the record dead and is done at the
// walk's end (the last record moved into its place). A record is stepped only
// while its tweaker would update; one made inside a tween walk starts in the
// next frame, as a tween added to a list during its walk does. A finished
// record runs its tween's final step and takes the tween off its tweaker's
// list; the tween keeps its clock, so a handle held elsewhere reads it
// finished. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "ui/tween/GOTweakerKinds.h"

namespace Engine {
class Runtime;
}

namespace Zeph {

class TweenStore {
public:
    struct ScaleRecord {
        Engine::Vector3 start;
        Engine::Vector3 end;
        float duration = 0.0f;
        float elapsed = 0.0f;
        float overage = 0.0f;
        GOTweaker::MoveStyle style = GOTweaker::MoveStyle::Linear;
        bool paused = true;                 // its tweaker does not update now, or the record is dead
        bool finished = false;
        bool dead = false;
        int startFrame = 0;                 // not stepped before this frame
        Engine::SceneObject* object = nullptr;   // the tweaker's own object: outlives the record
        GOTweaker::GOTweakerMoveScale* handle = nullptr;
        GOTweaker* owner = nullptr;
    };

    // Moves the tween's clock into a new record stepped for its tweaker.
    static bool Attach(GOTweaker& owner, GOTweaker::GOTweakerMoveScale& tween);   // false: the tween steps itself
    // Gives the tween its clock back and drops its record (at the walk's end during one).
    static void Detach(GOTweaker::GOTweakerUpdate& tween);
    // Drops the tween's record only: the tween is being destroyed.
    static void Forget(GOTweaker::GOTweakerUpdate& tween);
    static ScaleRecord& At(std::int32_t slot) { return instance().records[static_cast<std::size_t>(slot)]; }
    // One step of a record: what GOTweakerMoveScale::Update does; true once finished.
    static bool Step(ScaleRecord& record, float deltaTime);
    // A tweaker put back on the update list during the update stage: if the engine's walk
    // has passed it, it updates after the walk, before the records are stepped.
    static void CatchUpLater(GOTweaker& tweaker);
    static void Walk();                     // the frame's walk (the stage hook)
    static std::size_t size();              // live records
    static int frameWalkDepth;              // > 0 while a tweaker's frame walk runs

private:
    static TweenStore& instance();
    void Kill(std::int32_t slot);
    void CloseDead();
    void Hook();

    std::vector<ScaleRecord> records;
    std::vector<std::int32_t> finishedNow;  // kept between frames
    std::vector<std::int32_t> deadSlots;
    std::vector<Engine::Ref<GOTweaker>> catchUps;
    std::vector<Engine::Ref<GOTweaker>> catchUpWalk;   // kept between frames
    bool walking = false;
    Engine::Subscription hook;
    Engine::Runtime* hookedRuntime = nullptr;
};

} // namespace Zeph
