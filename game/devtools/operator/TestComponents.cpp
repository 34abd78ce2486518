/*
 * Four independent components that report through the log or a label. The ad tester waits for its
 * service in a coroutine while Update refreshes availability each frame. The transform tracker
 * keeps the last seen parent and position and compares them once per frame, so several moves
 * within one frame appear as one line. The activation logger reports from the lifecycle callbacks,
 * and the layout test forwards its settings to the scroll helper.
 */
#include "devtools/operator/TestComponents.h"

#include <cstdio>

#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "platform/VuIronSourceAPI.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

// Rounds for display only: (1, 2.5, 0) gives "(1.00, 2.50, 0.00)", so two positions that differ by
// less than the second decimal can print alike.
std::string Text(const Engine::Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
    return buffer;
}

}  // namespace

// ---- IronSourceTester ----

void IronSourceTester::Start() {
    VuBaseMonoBehaviour::Start();
    StartCoroutine(WaitForService());
}

Engine::Routine IronSourceTester::WaitForService() {
    // The service may appear or become ready at some later frame, so it is looked up afresh on
    // each pass instead of once.
    while (true) {
        auto ads = VuIronSourceAPI::Exists() ? VuIronSourceAPI::Get() : nullptr;
        if (ads && ads->isRewardedVideoServiceReady()) break;
        co_yield nullptr;
    }
    sdkStatusLabel.setText("SDK Status: Ready");
}

void IronSourceTester::Update() {
    if (!VuIronSourceAPI::Exists()) return;
    auto ads = VuIronSourceAPI::Get();
    if (ads) adStatusLabel.setText(ads->isRewardedVideoAvailable() ? "Ad Status: Ready" : "Ad Status: Not Ready");
}

void IronSourceTester::ShowAd() {
    auto ads = VuIronSourceAPI::Exists() ? VuIronSourceAPI::Get() : nullptr;
    if (!ads) return;
    // The callback captures nothing, so it does not depend on this component when the result
    // arrives.
    ads->ShowRewardedVideo([](bool successful) { VuLogger::Log(std::string("Ad result: ") + (successful ? "True" : "False")); }, "", "");
}

// ---- DebugTransformTracker ----

DebugTransformTracker* DebugTransformTracker::StartTracking(Engine::SceneObject& object, bool trackLocal) {
    // An existing tracker is returned as it is: trackLocal is ignored then, and a world tracker
    // stays a world tracker.
    if (auto* existing = object.GetComponent<DebugTransformTracker>()) return existing;
    auto* tracker = object.AddComponent<DebugTransformTracker>();
    tracker->mTrackLocal = trackLocal;
    // Position() reads mTrackLocal, so the mode has to be set before this baseline is taken.
    tracker->mPrevPos = tracker->Position();
    tracker->m_parent = object.parent();
    tracker->m_started = true;
    return tracker;
}

std::string DebugTransformTracker::FullPath(const Engine::SceneObject& object) {
    const std::string own = "\\" + object.name();
    return object.parent() ? FullPath(*object.parent()) + own : own;
}

Engine::Vector3 DebugTransformTracker::Position() const {
    const auto* transform = sceneObject() ? sceneObject()->transform() : nullptr;
    if (transform == nullptr) return {};
    return mTrackLocal ? transform->localPosition : transform->position();
}

void DebugTransformTracker::Update() {
    auto* object = sceneObject();
    if (object == nullptr) return;
    // A tracker that did not come from StartTracking takes its baseline on its first Update and
    // logs nothing that frame.
    if (!m_started) {
        mPrevPos = Position();
        m_parent = object->parent();
        m_started = true;
        return;
    }
    const int frame = Engine::Time::frameCount();
    if (object->parent() != m_parent) {
        // The logged position is the world one even when local positions are tracked.
        m_parent = object->parent();
        VuLogger::Log("<b>TRANS PARENT CHANGE</b> " + FullPath(*object) + "'s pos=" + Text(object->transform()->position()) +
                      ", frame=" + std::to_string(frame));
    }
    const auto now = Position();
    if (!(now == mPrevPos)) {
        VuLogger::Log("<b>POS CHANGE</b> " + FullPath(*object) + "'s pos=" + Text(mPrevPos) + "->" + Text(now) + ", frame=" + std::to_string(frame));
        mPrevPos = now;
    }
}

// ---- SetActiveLogger ----

void SetActiveLogger::Report(const char* event) const {
    const auto* object = sceneObject();
    if (object == nullptr) return;
    char id[16];
    // The slot index is printed in hexadecimal: slot 255 of "Door" with the default extra name
    // logs as "Door_noset_FF".
    std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(object->slotIndex()));
    VuLogger::Log(std::string("<b>") + event + "</b> " + object->name() + "_" + extraName + "_" + id + " on frame " +
                  std::to_string(Engine::Time::frameCount()));
}

void SetActiveLogger::OnEnable() {
    VuBaseMonoBehaviour::OnEnable();
    Report("OnEnable");
}

void SetActiveLogger::OnDisable() {
    // Reported before the base class handles the event, the reverse of OnEnable.
    Report("OnDisable");
    VuBaseMonoBehaviour::OnDisable();
}

void SetActiveLogger::OnDestroy() {
    Report("OnDestroy");
    VuBaseMonoBehaviour::OnDestroy();
}

// ---- TestLayout ----

void TestLayout::ApplyHorizontalJustification(int index) {
    Pemble::Unity::UI::VuUIExtensions::MoveChildIntoView(horizontalScrollRect.Get(), index, horizontalJustification);
}

void TestLayout::ApplyVerticalJustification(int index) {
    Pemble::Unity::UI::VuUIExtensions::MoveChildIntoView(verticalScrollRect.Get(), index, verticalJustification);
}

}  // namespace Zeph
