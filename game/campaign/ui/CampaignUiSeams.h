#pragma once
// What the campaign and quest screens ask of the main scene, which sits above them: its
// battle function (the campaign battle of the campaign manager's battle setup, after the deck
// and energy checks), its navigation (the media popup, the campaign screen) and the base
// screen under every front-end screen (its secondary background and deck selection button).
//
// The main scene's owner installs the adapter (`CampaignUiSeams::mainScene().Install(adapter)`)
// and keeps the token while it lives. Fallbacks while none is installed: no battle starts
// (GoPVE answers false), the media popup, the campaign screen, the collection and the main menu open nothing, and the base
// screen is taken as absent. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "core/base/Seam.h"

namespace Engine {
class Sprite;
}

namespace Zeph {

class ICampaignMainScene {
public:
    virtual ~ICampaignMainScene() = default;
    // The campaign battle of the campaign manager's battle setup; false when it did not start.
    virtual bool GoPVE(bool isSilent) = 0;
    virtual void ViewMediaScreen() = 0;
    virtual void GoCampaignScreen(const std::optional<std::string>& mapID) = 0;
    virtual void ShowMainMenu() = 0;                     // the main menu again, unless it is open
    virtual void ViewDeckOptions() {}                    // the collection, where cards are upgraded
    // The base screen ("ui_main_base_screen"); every call does nothing while it is not spawned.
    virtual bool hasMainBaseScreen() const = 0;
    virtual void SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
    virtual void ResetBackgroundImage() = 0;
    virtual void SetDefaultImage() = 0;
    virtual void ActivateDeckSelectionButton() = 0;
    virtual void DeactivateDeckSelectionButton() = 0;
};

class CampaignUiSeams {
public:
    static Hexling::Core::Seam<ICampaignMainScene>& mainScene();
};

}  // namespace Zeph
