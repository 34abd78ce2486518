#pragma once
// The small screens and components around the main menu: the story screen, the beta notice,
// the full-screen image popup, the lock that greys a control while a tutorial sequence holds the
// foreground, and the desktop-store components that do nothing on this platform. Main thread.
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Selectable.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class NarrativeScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    void OpenCatabase();                     // the cat encyclopaedia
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
