#pragma once
// TutorialDialoguePopup: the tutorial's dialogue box with a speaking character: a paragon's
// portrait ("paragon") or any picture ("imageID") beside the text, and a prompt to tap when a
// tap anywhere continues. Hiding fades the pictures out, so a later step without a picture
// shows none. Main thread.
#include "engine/ui/Canvas.h"
#include "frontend/sequences/VuBaseTutorialPopup.h"

namespace Zeph {

class TutorialDialoguePopup : public Pemble::Unity::Experimental::VuBaseTutorialPopup {
public:
    static constexpr const char* ARG_PARAGON_ID = "paragon";
    static constexpr const char* ARG_IMAGE_PATH = "imageID";

    Engine::Ref<Engine::UI::Image> paragonImage;
    Engine::Ref<Engine::UI::Image> regularImage;
    Engine::Ref<Engine::UI::CanvasGroup> imageCanvasGroup;
    Engine::Ref<Engine::SceneObject> tapToContinuePrompt;

    void Refresh() override;
    void OnBecomeHidden() override;
    virtual void SetupParagon();

    static std::shared_ptr<Engine::Sprite> LoadParagonPortrait(const std::string& paragonID);   // none for an unknown paragon
};

}  // namespace Zeph
