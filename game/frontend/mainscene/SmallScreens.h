#pragma once
// The small screens and components around the main menu: the story screen, the beta notice,
// the full-screen image popup, the lock that greys a control while a tutorial sequence holds the
// foreground, and the desktop-store components that do nothing on this platform. Main thread.
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include <vector>

#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Selectable.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

// The story screen: in the menu's place, with the way into the cat catalogue; the menu comes
// back when it closes.
class NarrativeScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    Engine::Ref<Engine::UI::Button> catabaseButton;   // authored with the template: OpenCatabase
    void BeginInitialize() override;
    void LateTerminate() override;
    void OpenCatabase();                     // the cat encyclopaedia

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

class BetaPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* STAT_BETA_POPUP_ACKNOWLEDGED = "betaPopupAcknowledged";
    void LateTerminate() override;
};

class SimpleImagePopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_SPRITE = "sprite";
    Engine::Ref<Engine::UI::Image> image;
    void BeginInitialize() override;
};

class ForegroundSequenceLock final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Graphic> grayscaleGraphic;
    Engine::Ref<Engine::UI::Selectable> selectable;
    void Update() override;
};

class SteamInterface final : public Hexling::Unity::VuBaseMonoBehaviour {};
class DisableElementSteam final : public Hexling::Unity::VuBaseMonoBehaviour {};

}  // namespace Zeph
