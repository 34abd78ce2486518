#include "frontend/mainscene/SmallScreens.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

void NarrativeScreen::OpenCatabase() { MainScene::SpawnScreen("ui_catabase_popup"); }

void BetaPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    Pemble::Core::RaiseStat(STAT_BETA_POPUP_ACKNOWLEDGED);
    if (auto profile = PlayerInfo::Get()) profile->hasSeenBetaWarning = true;
}

void SimpleImagePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto* target = image.Get();
    if (target == nullptr) return;
    if (auto sprite = arguments.GetParameter<std::shared_ptr<Engine::Sprite>>(ARG_SPRITE, nullptr)) target->setSprite(sprite);
}

void ForegroundSequenceLock::Update() {
    auto* manager = Pemble::Unity::Experimental::VuSequenceManager::Get();
    const bool held = manager != nullptr && manager->foregroundController() != nullptr;
    if (auto* graphic = grayscaleGraphic.Get()) {
        const bool grey = graphic->material && graphic->material->shader == Engine::Material::kGrayscaleShader;
        if (held && !grey) graphic->material = Engine::Material::Create(Engine::Material::kGrayscaleShader);
        if (!held && grey) graphic->material = nullptr;
    }
    if (auto* control = selectable.Get()) control->SetInteractable(!held);
}

}  // namespace Zeph
