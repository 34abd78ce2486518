/*
 * Fills a tutorial dialogue with a paragon's portrait, a picture loaded by path, or both. Each
 * Refresh runs the base refresh, then SetupParagon, then shows or hides the tap prompt. Both
 * pictures share one canvas group: a successful load makes it opaque and hiding makes it
 * transparent, so a step that loads nothing after a hide stays without a picture.
 */
#include "frontend/sequences/TutorialDialoguePopup.h"

#include "cards/CharacterManager.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

std::shared_ptr<Engine::Sprite> TutorialDialoguePopup::LoadParagonPortrait(const std::string& paragonID) {
    if (paragonID.empty()) return nullptr;
    auto catalogue = CharacterManager::Get();
    if (!catalogue || !catalogue->GetParagonData(paragonID)) return nullptr;
    return Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(paragonID + "_full@Art/Portraits/Paragons");
}

void TutorialDialoguePopup::Refresh() {
    VuBaseTutorialPopup::Refresh();
    SetupParagon();
    if (auto* prompt = tapToContinuePrompt.Get()) prompt->SetActive(isTapAnywhereToDismiss);
}

void TutorialDialoguePopup::SetupParagon() {
    if (auto* image = paragonImage.Get()) {
        // An empty or unknown ID keeps the old sprite and leaves the group's alpha as it was.
        if (auto portrait = LoadParagonPortrait(arguments.GetParameter(ARG_PARAGON_ID, ""))) {
            image->setSprite(portrait);
            if (auto* group = imageCanvasGroup.Get()) group->alpha = 1.0f;
        }
    }
    if (auto* image = regularImage.Get()) {
        const std::string path = arguments.GetParameter(ARG_IMAGE_PATH, "");
        auto sprite = path.empty() ? nullptr : Hexling::Core::VuAssetLoader::LoadAsset<Engine::Sprite>(path);
        if (!sprite) {
            // Switches off just the regular picture; a portrait set above stays visible.
            image->sceneObject()->SetActive(false);
            return;
        }
        image->setSprite(sprite);
        image->sceneObject()->SetActive(true);
        image->SetNativeSize();
        if (auto* group = imageCanvasGroup.Get()) group->alpha = 1.0f;
    }
}

void TutorialDialoguePopup::OnBecomeHidden() {
    VuBaseTutorialPopup::OnBecomeHidden();
    if (auto* group = imageCanvasGroup.Get()) group->alpha = 0.0f;
}

}  // namespace Zeph
