#pragma once
// GOTweaker: the per-object tween engine. Each animated scene object carries
// one tweaker (added on demand) that advances its tweens once per frame with
// the frame's scaled time, newest first, runs each finished tween's final
// step, then commits the object's merged movement (GOMovementResolver) and
// drops the finished tweens. Tweens carry a group id so callers can stop one
// family of animation. A process-wide global list runs the tweens whose object
// may be inactive (delayed activations and actions); only scenes that call
// GlobalUpdate each frame advance it. The walks go over the lists in place:
// while one runs, a removed tween leaves an empty slot (kept alive until the
// walk ends) and an added one goes after the walked range, so a tween may add,
// remove, replace or clear tweens of its own object, its own among them; the
// slots close when the outermost walk ends. A tween that throws is dropped with
// a log line and the others go on. A steady frame allocates nothing. Main
// thread only.
//
// The scale tweens a tweaker runs on its own object are stepped by the shared
// tween store (TweenStore) instead: one walk over one contiguous array for the
// whole frame, after the behaviours' updates. Such a tween stays in its
// tweaker's list (finds, clears, finals and counts see it as before) and holds
// the index of its record; its tweaker's walk passes over it. The store steps
// a record only while its tweaker updates (started, enabled, active). A
// tweaker with nothing of its own to do in a frame (every tween stored, none
// waiting, no stop asked, no movement requested) takes itself off the
// engine's update list; adding such work puts it back, and work added during
// the update stage after the engine's walk passed is done in the same frame,
// after the walk (TweenStore runs it).
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "ui/tween/GOMovementResolver.h"

namespace Zeph {

class TweenStore;

class GOTweaker : public Engine::Behaviour {
public:
    enum class MoveStyle : std::int32_t {
        Linear = 0, Acceleration = 1, Acceleration2 = 2, Deceleration = 3, Deceleration2 = 4, AccAndDec = 5, Instant = 6,
        CurrentPos_Linear = 7, CurrentPos_AccAndDec = 8, CurrentPos_Acceleration = 9, CurrentPos_Acceleration2 = 10,
        CurrentPos_Deceleration = 11, CurrentPos_Deceleration2 = 12,
    };
    enum class RectVar : std::int32_t { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };
    enum class ColorSetterMode : std::int32_t { ColorAndAlpha = 0, AlphaOnly = 1, ColorOnly = 2 };

    static constexpr std::uint32_t SET_COLOR_FLAG_SPRITE_RENDERER = 1;
    static constexpr std::uint32_t SET_COLOR_FLAG_UI_IMAGE = 4;
    static constexpr std::uint32_t SET_COLOR_FLAG_SPINE = 8;
    static constexpr std::uint32_t SET_COLOR_FLAG_UI_TEXT = 16;
    static constexpr std::uint32_t SET_COLOR_FLAG_RAWIMAGE = 32;
    static constexpr std::uint32_t SET_COLOR_ALL = 4294967295u;

    // The base of every tween.
    class GOTweakerUpdate {
    public:
        explicit GOTweakerUpdate(int id) : ID(id) {}
        virtual ~GOTweakerUpdate() = default;
        Engine::Ref<Engine::SceneObject> GO;       // the object it acts on; unset for resolver-only kinds
        int ID;                                    // the group id
        std::int32_t mStoreSlot = -1;              // its record in the tween store while that steps it; -1 otherwise
        virtual void Start(float startTime) { (void)startTime; }
        virtual float GetOverageTime() { return 0.0f; }
        virtual void Update(float deltaTime, GOMovementResolver* movementResolver) { (void)deltaTime; (void)movementResolver; }
        virtual bool IsFinished() { return true; }
        virtual void Final(GOMovementResolver* movementResolver) { (void)movementResolver; }
        virtual const char* KindName() const { return "GOTweakerUpdate"; }
    };
    using Tween = std::shared_ptr<GOTweakerUpdate>;

    class IColorSetter;
    class GOTweakerMove;
    class GOTweakerChase;
    class GOTweakerMoveScale;
    class GOTweakerGrowScale;
    class GOTweakerAdjustRect;
    class GOTweakerSquashAndStretch;
    class GOTweakerPulseColour;
    class GOTweakerBounceColour;
    class GOTweakerLerpColour;
    class GOTweakerZRotate;
    class GOTweakerOscillate;
    class GOTweakerActivate;
    class GOTweakerDeactivate;
    class GOTweakerDestroy;
    class GOTweakerWait;
    class GOTweakerActionInSeconds;
    class GOTweakerPerformActionInSeconds;
    class GOTweakerDeleteDataInSeconds;
    class GOTweakerSequence;
    class GOTweakerParallel;
    class GOTweakerChangeLayerInSeconds;
    class GOTweakerTriggerAnimInSeconds;

    // Access.
    static GOTweaker* GetTweaker(Engine::SceneObject* object);           // added when missing; none for none
    static GOMovementResolver* GetMovementResolver(Engine::SceneObject* object);
    GOMovementResolver* movementResolver();

    // Lists.
    void Add(Tween tween);                                                // appends; activates the object
    static void AddGlobal(Tween tween);
    static GOTweaker* StartLater(Engine::SceneObject* object, float duration, Tween tween);
    GOTweaker* StartLater(float duration, Tween tween);                   // the same tween again replaces the first

    // Clearing.
    static GOTweaker* ClearAllTweaks(Engine::SceneObject* object, bool runFinals);
    static GOTweaker* ClearAllTweaksWithID(Engine::SceneObject* object, int withID, bool runFinals);
    void ClearAll(bool runFinals);                                        // finals oldest first; waiting ones get none
    void ClearAllWithID(int withID, bool runFinals);                      // finals newest first, waiting ones too
    template <class T> void ClearTypeWithID(int id);                      // exact kind and id; no finals
    void StopAll(bool runFinals);                                         // clears at the next frame update
    static void StopAll(Engine::SceneObject* object, bool runFinals);
    static void ForgetAbout(Engine::SceneObject* object, bool runFinals); // global tweens of the object
    static void DestroyGO(Engine::Ref<Engine::SceneObject>& object);
    static void DestroyGOArray(std::vector<Engine::Ref<Engine::SceneObject>>& objects);

    // Delays, activation, actions, data.
    static GOTweaker* DestroyInSeconds(Engine::SceneObject* object, float seconds);
    static void SetActiveInSeconds(Engine::SceneObject* object, float seconds, bool active, int id);
    static void PerformActionInSeconds(Engine::SceneObject* object, float seconds, int id,
                                       std::function<void(Engine::SceneObject*)> action);
    static GOTweaker* SetData(Engine::SceneObject* object, int tweakID, std::any data);
    GOTweaker* SetData(int tweakID, std::any data);
    static GOTweaker* GetData(Engine::SceneObject* object, int tweakID, std::any& data);
    std::any GetData(int tweakID) const;
    static GOTweaker* DeleteData(Engine::SceneObject* object, int tweakID);
    GOTweaker* DeleteData(int tweakID);
    static GOTweaker* DeleteDataInSeconds(Engine::SceneObject* object, float duration, int tweakID);
    static void SetPos(Engine::SceneObject* object, Engine::Vector3 position, bool local, int id, bool finalPosition);

    // Skeleton animations of the object (the first skeleton animation under it).
    static void TriggerAnim(Engine::SceneObject* object, const std::string& animStr, bool loop, const std::string& followupAnim,
                            std::function<void()> endOfAnimFunc, float blendTime);
    static void SetAnimSpeed(Engine::SceneObject* object, float playbackScale);

    // Factories of the tween kinds; the static forms take the object first.
    static GOTweaker* Move(GOMovementResolver* gmr, Engine::SceneObject* object, Engine::Vector3 start, Engine::Vector3 end,
                           float duration, bool clear, bool local, MoveStyle style, const std::string& moveName, int id);
    static GOTweaker* MoveScale(Engine::SceneObject* object, Engine::Vector3 initial, Engine::Vector3 final, float duration,
                                MoveStyle style, int id);
    static GOTweaker* GrowScale(Engine::SceneObject* object, Engine::Vector3 initial, Engine::Vector3 final, float jumpAmount, int id);
    static GOTweaker* AdjustRect(Engine::SceneObject* object, float initialVal, float finalVal, RectVar var, float duration,
                                 MoveStyle style, int id);
    static GOTweaker* SquashAndStretch(Engine::SceneObject* object, Engine::Vector3 normal, float startSAS, float endSAS,
                                       float duration, MoveStyle style, int id);
    static GOTweaker* PulseColour(Engine::SceneObject* object, float duration, Engine::Color colour, ColorSetterMode mode,
                                  std::uint32_t flags, int id);
    static GOTweaker* LerpColour(Engine::SceneObject* object, float duration, Engine::Color col1, Engine::Color col2,
                                 ColorSetterMode mode, std::uint32_t flags, int id);
    static GOTweaker* ZRotate(Engine::SceneObject* object, float duration, float startAngle, float endAngle, bool clearOthers, int id);
    static GOTweaker* Oscillate(Engine::SceneObject* object, float duration, float startExtent, float numRotations,
                                Engine::Vector3 startPos, Engine::Vector3 offset, bool clearOthers, int id);
    static GOTweaker* ChangeLayerInSeconds(Engine::SceneObject* object, float duration, const std::string& layerName, int orderOffset, int id);
    static GOTweaker* TriggerAnimInSeconds(Engine::SceneObject* object, float duration, const std::string& animName, bool loop,
                                           const std::string& followUpAnim, std::function<void()> endOfAnimFunc, float blendTime,
                                           bool waitForAnimToFinish, int id);
    static GOTweaker* Sequence(Engine::SceneObject* object, int id, std::vector<Tween> tweens);
    static GOTweaker* Parallel(Engine::SceneObject* object, int finishedWhenNRemain, int id, std::vector<Tween> tweens);

    // Colours.
    static std::vector<std::shared_ptr<IColorSetter>> GetColorCache(Engine::SceneObject* object, ColorSetterMode mode, std::uint32_t flags);
    static void SetColor(const std::vector<std::shared_ptr<IColorSetter>>& setters, Engine::Color colour);
    static void SetColor(Engine::SceneObject* object, Engine::Color colour, bool leaveAlpha, std::uint32_t flags);
    static Engine::Color FindCol(Engine::SceneObject* object, std::uint32_t flags);

    // Lookups, easing, the global list and diagnostics.
    template <class T> T* Find() const;
    template <class T> static T* Find(Engine::SceneObject* object);
    static float AdjustExtent(float extent, MoveStyle moveStyle);
    static void GlobalUpdate(float deltaTime);
    static int globalTweenCount();
    static void ResetGlobalList();                                        // a fresh run (tests, soft reset)
    int activeTweenCount() const { return static_cast<int>(mList.size()); }
    int waitingTweenCount() const { return static_cast<int>(mLaterTweaks.size()); }
    static std::string FullGOName(Engine::Transform* transform);
    static std::string CreateTransformHierarchyString(Engine::Transform* transform);
    static std::string LogTransformHierarchy(Engine::Transform* transform);

    ~GOTweaker() override;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroying() override;

private:
    friend class TweenStore;
    friend class GOMovementResolver;
    // A walk over one of the lists. While any walk of a list runs its entries keep their
    // places: a removal empties the slot and parks the tween until the outermost walk ends.
    struct TweenList {
        std::vector<Tween> items;      // oldest first; empty slots only while walked
        std::vector<Tween> removed;    // parked while walked
        std::size_t holes = 0;
        std::size_t stored = 0;        // entries stepped by the tween store
        int walkDepth = 0;
        void Remove(std::size_t index);
        void RemoveAll();
        void BeginWalk() { ++walkDepth; }
        void EndWalk();
        std::size_t size() const { return items.size() - holes; }
    };
    struct WalkScope {
        explicit WalkScope(TweenList& list) : list(list) { list.BeginWalk(); }
        ~WalkScope() { list.EndWalk(); }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        TweenList& list;
    };

    static bool RunGuarded(GOTweakerUpdate& tween, float deltaTime, GOMovementResolver* resolver, bool& finished);
    void SetStoredRunning();                                   // the store's records follow this tweaker's state
    bool storedRunning() const { return mStarted && mEnabledNow; }
    void ReleaseStored(const GOTweakerUpdate* tween);          // a stored tween finished: off the list
    void UpdateOwnWork();                                      // the frame's walk of what the store does not step
    void WakeUpdates();                                        // there is work for Update again
    void CatchUp(int frame);                                   // Update now unless it ran in this frame
    bool idleForUpdates() const;

    TweenList mList;                                           // the running tweens
    std::map<const GOTweakerUpdate*, Tween> mLaterTweaks;      // keyed by identity
    std::map<const GOTweakerUpdate*, float> mLaterTimers;
    std::vector<const GOTweakerUpdate*> mLaterOrder;           // scheduling order of the waiting tweens
    std::unique_ptr<GOMovementResolver> mMovementResolver;
    bool mClearAllAlreadyRunning = false;
    bool mShouldStop = false;
    bool mRunFinals = true;
    bool mStarted = false;
    bool mEnabledNow = false;
    bool mUpdatesPaused = false;
    int mLastUpdateFrame = -1;
    std::map<int, std::any> mDataStore;
    // Storage kept for the waiting tweens' walk, so a steady frame allocates nothing; taken
    // out while the walk runs, so a walk inside it makes its own.
    std::vector<const GOTweakerUpdate*> mLaterSnapshot;
    static TweenList& mGlobalTweaks();
};

// Removes the global tweens of its object when the object is destroyed.
class GOTweakerForgetAboutMe : public Engine::Behaviour {
protected:
    void OnDestroy() override;
};

template <class T>
void GOTweaker::ClearTypeWithID(int id) {
    for (auto i = static_cast<std::ptrdiff_t>(mList.items.size()) - 1; i >= 0; --i) {
        const auto& tween = mList.items[static_cast<std::size_t>(i)];
        if (!tween) continue;
        const auto& kind = *tween;   // named first: clang warns on a call inside typeid
        if (typeid(kind) == typeid(T) && tween->ID == id) mList.Remove(static_cast<std::size_t>(i));
    }
}

template <class T>
T* GOTweaker::Find() const {
    for (const auto& tween : mList.items)
        if (auto* t = dynamic_cast<T*>(tween.get())) return t;   // an empty slot casts to none
    for (const auto* key : mLaterOrder) {
        auto it = mLaterTweaks.find(key);
        if (it == mLaterTweaks.end()) continue;
        if (auto* t = dynamic_cast<T*>(it->second.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GOTweaker::Find(Engine::SceneObject* object) {
    auto* tweaker = object ? object->GetComponent<GOTweaker>() : nullptr;
    return tweaker ? tweaker->Find<T>() : nullptr;
}

} // namespace Zeph
