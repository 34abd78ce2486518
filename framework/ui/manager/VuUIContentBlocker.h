#pragma once
// VuUIContentBlocker: a full-screen overlay that popups ask for by address
// ("ui://Fullscreen/Popups/Shade.blocker"). The UI manager builds each blocker
// on first use inside its layer; after every change of its entities the
// blocker moves directly behind the newest of them that is initialising or
// visible, dims what is behind and stops touches from reaching it, or hides
// when none is left. The concrete blockers fade in and out; a blocker that has
// just hidden keeps blocking touches until its fade-out ends. Main thread only.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/Graphic.h"
#include "ui/manager/VuUIResource.h"

namespace Pemble::Unity::UI {

class VuUIEntityInstance;

class VuUIContentBlocker : public VuUIResource {
public:
    static constexpr const char* EXTENSION = "blocker";

    std::string extension() const override { return EXTENSION; }

    virtual void Initialize();                                        // places it in its parent layer
    virtual void AddUIEntity(VuUIEntityInstance* entity, bool rebuild);
    virtual void RemoveUIEntity(VuUIEntityInstance* entity, bool rebuild);
    virtual void Rebuild();                                           // moves behind the top entity or hides
    virtual void InvokeBackAction();                                  // a tap on the blocked area: the back key
    VuUIEntityInstance* FindTopVisibleEntity() const;                 // newest live Initializing or Visible entity
    std::vector<VuUIEntityInstance*> entities() const;                // live users, in the order they were added

protected:
    void OnDestroy() override;
    std::vector<VuWeakLink<VuUIEntityInstance>> m_entities;
};

// The fading blockers' shared part. The blur looks come from shaders; the
// blocker only sets their parameters, kept here for the renderer to apply.
class VuFadingContentBlocker : public VuUIContentBlocker {
public:
    Engine::Color activeColor{0.0f, 0.0f, 0.0f, 0.3f};
    Engine::Color inactiveColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fadeDuration = 0.5f;
    float elapsedFadeTime = std::numeric_limits<float>::max();     // no fade running
    Engine::Ref<Engine::UI::Graphic> shadeImage;

    std::map<std::string, float> materialFloats;                     // "_Size", "_Radius"
    std::map<std::string, Engine::Color> materialColors;         // "_MultiplyColor"

    void Rebuild() override;
    void InvokeBackAction() override;                                // only once the fade is over

protected:
    void Update() override;
    virtual void ApplyFade(float t, bool fadingIn) = 0;              // t from 0 to 1
    virtual void OnFadeRestart(bool becameVisible) { (void)becameVisible; }
    virtual void AfterFadeStep() {}
    virtual const char* animatingWarning() const = 0;
    static Engine::Color Blend(const Engine::Color& a, const Engine::Color& b, float t);
};

class VuShadeContentBlocker : public VuFadingContentBlocker {
public:
    const std::string& id() const override {
        static const std::string kId = "Shade";
        return kId;
    }
protected:
    void ApplyFade(float t, bool fadingIn) override;
    void OnFadeRestart(bool becameVisible) override;
    const char* animatingWarning() const override {
        return "[VuShadeContentBlocker] Can't invoke back action listener while animating";
    }
};

class VuBlurContentBlocker : public VuFadingContentBlocker {
public:
    const std::string& id() const override {
        static const std::string kId = "Blur";
        return kId;
    }
protected:
    void ApplyFade(float t, bool fadingIn) override;
    const char* animatingWarning() const override {
        return "[VuBlurContentBlocker] Can't invoke back action listener while animating";
    }
};

class VuBlurSoftContentBlocker : public VuFadingContentBlocker {
public:
    Engine::Ref<Engine::UI::Graphic> animeLines;    // the scrolling line overlay
    float currentUVPos = 0.0f;
    float UVSpeed = 0.0f;
    Engine::Rect animeLinesUV{0.0f, 0.0f, 1.0f, 1.0f};   // the overlay's UV rectangle

    const std::string& id() const override {
        static const std::string kId = "BlurSoft";
        return kId;
    }
protected:
    void ApplyFade(float t, bool fadingIn) override;
    void AfterFadeStep() override;
    const char* animatingWarning() const override {
        return "[VuBlurSoftContentBlocker] Can't invoke back action listener while animating";
    }
};

} // namespace Pemble::Unity::UI
