/*
 * Requests are gathered here as flags, one position and running sums, and the transform is written
 * in CommitMovement, which then clears the gathered state for the next round. Both position
 * setters ask Accept first, so competing tweens cannot silently overwrite one another. Every
 * request begins by waking the linked tweaker, because a paused one would not come round to commit
 * it. Init takes the same path but commits immediately.
 */
#include "ui/tween/GOMovementResolver.h"

#include "ui/tween/GOTweaker.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Zeph {

using Tools = Pemble::Unity::VuRectTransformTools;   // UI elements move where they are drawn

GOMovementResolver::GOMovementResolver(Engine::SceneObject* go) : mGO(go) { Reset(); }

void GOMovementResolver::Reset() {
    mOffset = Engine::Vector3{};
    mEulerOffset = Engine::Vector3{};
    mLocalPositionSet = false;
    mWorldPositionSet = false;
    mUpdateTransform = false;
    mUpdateRotation = false;
    // Remembers where the object stands now, as the base for a round that brings offsets but no
    // position.
    if (auto* go = GO()) mLastLocalPos = Tools::GetLocalPosition(go->transform());
    mLastID = -1;
}

// If id 3 sets an ordinary position and id 5 then asks for another, the second is logged and
// refused, so mPos and mLastID stay with 3. Had 5 passed finalPosition, it would have replaced the
// first silently.
bool GOMovementResolver::Accept(bool finalPosition, int id, bool worldRequest) {
    if (finalPosition || (!mLocalPositionSet && !mWorldPositionSet)) return true;
    const std::string message = "More than one tweaker is setting the position on " + (GO() ? GO()->name() : std::string()) +
                                "\nlast id=" + std::to_string(mLastID) + " and new id=" + std::to_string(id);
    if (worldRequest) {
        Engine::Log::Error(message);
    } else {
        Engine::Log::Warning(message);
    }
    return false;
}

void GOMovementResolver::SetLocalPos(Engine::Vector3 position, int id, bool finalPosition) {
    if (mTweaker) mTweaker->WakeUpdates();
    if (!Accept(finalPosition, id, false)) return;
    mPos = position;
    // The position carries its own space: a final local request replaces an earlier world one.
    mLocalPositionSet = true;
    mWorldPositionSet = false;
    mUpdateTransform = true;
    mLastID = id;
}

void GOMovementResolver::SetWorldPos(Engine::Vector3 position, int id, bool finalPosition) {
    if (mTweaker) mTweaker->WakeUpdates();
    if (!Accept(finalPosition, id, true)) return;
    mPos = position;
    // A world position must never be written as a local one.
    mWorldPositionSet = true;
    mLocalPositionSet = false;
    mUpdateTransform = true;
    mLastID = id;
}

void GOMovementResolver::SetPos(Engine::Vector3 position, bool local, int id, bool finalPosition) {
    if (local) {
        SetLocalPos(position, id, finalPosition);
    } else {
        SetWorldPos(position, id, finalPosition);
    }
}

void GOMovementResolver::Init(Engine::Vector3 start, bool local, int id) {
    SetPos(start, local, id, false);
    CommitMovement();
}

void GOMovementResolver::AddOffset(Engine::Vector3 offset) {
    if (mTweaker) mTweaker->WakeUpdates();
    mOffset = mOffset + offset;
    mUpdateTransform = true;
}

void GOMovementResolver::AddEulerRot(Engine::Vector3 rotation) {
    if (mTweaker) mTweaker->WakeUpdates();
    mEulerOffset = mEulerOffset + rotation;
    mUpdateRotation = true;
}

// Adds up the local Z angles along the parent chain: 30 under a parent at 45 gives 75. The sum is
// not wrapped at 360.
Engine::Vector3 GOMovementResolver::GetEulerRot() const {
    float z = 0.0f;
    for (auto* t = GO() ? GO()->transform() : nullptr; t != nullptr; t = t->parent()) z += t->localRotationZ;
    return Engine::Vector3{0.0f, 0.0f, z};
}

void GOMovementResolver::CommitMovement() {
    if (!mUpdateTransform && !mUpdateRotation) return;   // no request this frame: the object stays where it is
    auto* go = GO();
    if (!go) return;
    auto* transform = go->transform();
    if (mUpdateTransform) {
        if (mLocalPositionSet) {
            Tools::SetLocalPosition(transform, mPos + mOffset);
        } else if (mWorldPositionSet) {
            // The world position goes in without the offset and is read back as a local one, since
            // mOffset is in local space and cannot be added to mPos here.
            transform->SetPosition(mPos);
            Tools::SetLocalPosition(transform, Tools::GetLocalPosition(transform) + mOffset);
        } else {
            // Offsets alone: a remembered x of 10 with offsets 2 and 3 ends at 15.
            Tools::SetLocalPosition(transform, mLastLocalPos + mOffset);
        }
    }
    if (mUpdateRotation) transform->localRotationZ += mEulerOffset.z;
    Reset();
}

} // namespace Zeph
