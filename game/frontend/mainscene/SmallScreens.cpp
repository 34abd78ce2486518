/*
 * Holds the behaviour of a few small front-end screens and one control lock. The screens hook into
 * the UI entity life cycle, calling the base step first: they wire buttons or apply arguments on
 * initialize, and restore the menu or record an acknowledgement on terminate. The lock instead
 * polls the sequence manager every frame.
 */
#include "frontend/mainscene/SmallScreens.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/RaiseStat.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

void NarrativeScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* button = catabaseButton.Get()) {
        // The click handler holds a Ref instead of this, so a click that arrives after the screen
        // is gone finds null and does nothing.
        const Engine::Ref<NarrativeScreen> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* screen = self.Get()) screen->OpenCatabase();
        }));
        // The button is hidden when its popup is not registered, so it never leads nowhere.
        if (button->sceneObject()) button->sceneObject()->SetActive(MainScene::IsScreenAvailable("ui_catabase_popup"));
    }
}

void NarrativeScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    // The menu again, unless the player went on to another screen in its place.
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    // With the base screen gone the main scene is no longer showing, so no menu is spawned.
    if (!manager || !MainScene::IsOpen("ui_main_base_screen")) return;
    for (const auto& other : manager->uiHandles()) {
        auto* entity = other && other->isAlive() ? other->entity() : nullptr;
        // This screen is skipped because its own handle may still be listed while it closes; any
        // other live screen of the category already fills the menu's place.
        if (entity && entity != this && entity->entityData.category == "MainMenuScreen") return;
    }
    MainScene::SpawnScreen("ui_main_menu_screen");
}

void NarrativeScreen::OpenCatabase() {
    // The check keeps repeated clicks from stacking copies.
    if (!MainScene::IsOpen("ui_catabase_popup")) MainScene::SpawnScreen("ui_catabase_popup");
}

// Closing the popup is what counts as acknowledging it, however it was closed.
void BetaPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    Pemble::Core::RaiseStat(STAT_BETA_POPUP_ACKNOWLEDGED);
    if (auto profile = PlayerInfo::Get()) profile->hasSeenBetaWarning = true;
}

void SimpleImagePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto* target = image.Get();
    if (target == nullptr) return;
    // Without a sprite argument the image keeps what it already shows.
    if (auto sprite = arguments.GetParameter<std::shared_ptr<Engine::Sprite>>(ARG_SPRITE, nullptr)) target->setSprite(sprite);
}

void ForegroundSequenceLock::Update() {
    auto* manager = Pemble::Unity::Experimental::VuSequenceManager::Get();
    const bool held = manager != nullptr && manager->foregroundController() != nullptr;
    if (auto* graphic = grayscaleGraphic.Get()) {
        // The current shader is compared first, so a material is created only when the lock
        // begins, not on every held frame, and release clears only a grayscale one.
        const bool grey = graphic->material && graphic->material->shader == Engine::Material::kGrayscaleShader;
        if (held && !grey) graphic->material = Engine::Material::Create(Engine::Material::kGrayscaleShader);
        if (!held && grey) graphic->material = nullptr;
    }
    if (auto* control = selectable.Get()) control->SetInteractable(!held);
}

}  // namespace Zeph
