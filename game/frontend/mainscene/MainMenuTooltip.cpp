// The tooltip's template and the debug option's way of showing one.
#include "frontend/mainscene/MainMenuTooltip.h"

#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendText.h"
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

bool MainMenuTooltip::ShowOver(const std::string& tag, const std::string& localizationKey) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    const auto tags = Pemble::Unity::VuGameObjectTag::FindAllTags(tag, false);
    if (!manager || tags.empty()) return false;
    Pemble::Unity::Tooltip::VuTooltipEntityData kind;
    kind.id = KIND;
    kind.prefabPath = TEMPLATE_PATH;
    // The pointer lands on the middle of the object's top edge, so the box stands above the
    // object and leaves its label readable.
    Engine::Vector2 anchor;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(tags.front()->transform())) {
        const auto onScreen = rect->worldRect();
        anchor = Engine::Vector2{onScreen.x + onScreen.width / 2, onScreen.y + onScreen.height};
    } else {
        const auto at = tags.front()->transform()->position();
        anchor = Engine::Vector2{at.x, at.y};
    }
    Hexling::Core::EventParamsInfo arguments;
    arguments.Add(VuTooltip::ARG_ANCHOR, anchor);
    arguments.Add(VuTooltip::ARG_OVERRIDE_ORIENTATION, true);   // the pointer on the box's bottom edge: the box above
    arguments.Add(VuTooltip::ARG_ORIENTATION, static_cast<int>(Pemble::Unity::Tooltip::PointerPosition::BottomLeft));
    arguments.Add(VuTooltip::ARG_TEXT, FrontendText::Localize(localizationKey));
    manager->DespawnCategory("tooltip");
    const auto handle = manager->Spawn<VuTooltip>(kind.data(), arguments);
    return static_cast<bool>(handle);
}

}  // namespace Zeph
