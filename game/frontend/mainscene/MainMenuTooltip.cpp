// The tooltip's template and the debug option's way of showing one.
#include "frontend/mainscene/MainMenuTooltip.h"

#include "engine/resources/Prototype.h"
#include "engine/scene/SceneObject.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "ui/localization/tooltip/VuTooltip.h"
#include "ui/localization/tooltip/VuTooltipBubble.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

using Pemble::Unity::Tooltip::VuTooltip;

void BuildTooltip(Engine::SceneObject& root) {
    Pemble::Unity::Tooltip::VuTooltipBubbleStyle style;
    style.boxSprite = "panel@Art/UI/Widgets";
    style.pointerColour = Engine::Color{0.97f, 0.93f, 0.85f, 1.0f};   // the panel's paper
    style.textColour = Engine::Color{0.29f, 0.2f, 0.15f, 1.0f};
    Pemble::Unity::Tooltip::BuildTooltipBubble(root, style);
}

}  // namespace

void MainMenuTooltip::RegisterTemplate() { Engine::Prototypes::Register(TEMPLATE_PATH, &BuildTooltip); }

bool MainMenuTooltip::ShowOver(const std::string& tag, const std::string& text) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    const auto tags = Pemble::Unity::VuGameObjectTag::FindAllTags(tag, false);
    if (!manager || tags.empty()) return false;
    Pemble::Unity::Tooltip::VuTooltipEntityData kind;
    kind.id = KIND;
    kind.prefabPath = TEMPLATE_PATH;
    const auto at = tags.front()->transform()->position();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Add(VuTooltip::ARG_ANCHOR, Engine::Vector2{at.x, at.y});
    arguments.Add(VuTooltip::ARG_TEXT, text);
    manager->DespawnCategory("tooltip");
    const auto handle = manager->Spawn<VuTooltip>(kind.data(), arguments);
    return static_cast<bool>(handle);
}

}  // namespace Zeph
