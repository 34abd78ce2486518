#pragma once
// GOMovementResolver: merges the movement requests that several tweens make
// of one object in a frame and applies them once, after the tweens ran: one
// position (the first ordinary request, or the last final one) plus the sum of
// the offsets plus the sum of the rotation increments. A second ordinary
// position request in a frame is refused and logged. A position is applied in
// the space it was requested in. Main thread only.
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

class GOTweaker;

class GOMovementResolver {
public:
    explicit GOMovementResolver(Engine::SceneObject* go);

    Engine::SceneObject* GO() const { return mGO.Get(); }
    void Reset();                                                        // drops the frame's requests
    void Clear() { Reset(); }
    void SetLocalPos(Engine::Vector3 position, int id, bool finalPosition);
    void SetWorldPos(Engine::Vector3 position, int id, bool finalPosition);
    void SetPos(Engine::Vector3 position, bool local, int id, bool finalPosition);
    void Init(Engine::Vector3 start, bool local, int id);               // places the object at once
    void AddOffset(Engine::Vector3 offset);                              // local space, sums up
    void AddEulerRot(Engine::Vector3 rotation);                          // degrees, sums up
    Engine::Vector3 GetEulerRot() const;                                 // the object's world rotation
    void CommitMovement();                                               // applies the frame's requests
    bool pending() const { return mUpdateTransform || mUpdateRotation; }
    void WakeOnRequest(GOTweaker* tweaker) { mTweaker = tweaker; }      // a request wakes the tweaker's update

private:
    bool Accept(bool finalPosition, int id, bool worldRequest);

    Engine::Ref<Engine::SceneObject> mGO;
    Engine::Vector3 mOffset;
    Engine::Vector3 mEulerOffset;
    Engine::Vector3 mPos;
    Engine::Vector3 mLastLocalPos;
    bool mLocalPositionSet = false;
    bool mWorldPositionSet = false;
    bool mUpdateTransform = false;
    bool mUpdateRotation = false;
    int mLastID = -1;
    GOTweaker* mTweaker = nullptr;
};

} // namespace Zeph
