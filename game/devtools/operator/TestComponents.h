#pragma once
// Components developers place on objects of test scenes and screens to watch or drive one
// system; operator tools only, none is used by the game's own code: the rewarded-video tester,
// the tracker that logs every move of an object, the logger of activation changes and the
// layout test that scrolls a child into view. Main thread only.
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/text/AnyText.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/widgets/VuUIExtensions.h"

namespace Zeph {

class IronSourceTester : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Hexling::Unity::AnyText sdkStatusLabel;
    Hexling::Unity::AnyText adStatusLabel;

    void ShowAd();                                   // logs "Ad result: True" or "False"

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine WaitForService();
};

class DebugTransformTracker : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Vector3 mPrevPos;
    bool mTrackLocal = false;

    // The tracker already on the object, else a new one that starts from its current position.
    static DebugTransformTracker* StartTracking(Engine::SceneObject& object, bool trackLocal);
    static std::string FullPath(const Engine::SceneObject& object);   // "\root\child\..."

protected:
    void Update() override;

private:
    Engine::Vector3 Position() const;
    Engine::SceneObject* m_parent = nullptr;
    bool m_started = false;
};

class SetActiveLogger : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::string extraName = "noset";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Report(const char* event) const;
};

class TestLayout : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::ScrollRect> horizontalScrollRect;
    Pemble::Unity::UI::HorizontalJustification horizontalJustification = Pemble::Unity::UI::HorizontalJustification::left;
    Engine::Ref<Engine::UI::ScrollRect> verticalScrollRect;
    Pemble::Unity::UI::VerticalJustification verticalJustification = Pemble::Unity::UI::VerticalJustification::top;

    void ApplyHorizontalJustification(int index);
    void ApplyVerticalJustification(int index);
};

}  // namespace Zeph
