// The tooltip's template and the debug option's way of showing one.
#include "frontend/mainscene/MainMenuTooltip.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "ui/localization/tooltip/VuTooltip.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

using Pemble::Unity::Tooltip::VuTooltip;

// Both anchors sit at the parent's centre, so sizeDelta is the rect's actual size and not an
// offset from the parent's. The rect is returned for callers that need other anchors.
Engine::RectTransform* AddRect(Engine::SceneObject& object, Engine::Vector2 size) {
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->anchorMin = Engine::Vector2{0.5f, 0.5f};
    rect->anchorMax = Engine::Vector2{0.5f, 0.5f};
    rect->sizeDelta = size;
    return rect;
}

// Builds the tooltip's hierarchy under the given root: a box with a label inside it, and a pointer
// with a tip. The VuTooltip component is added last because its fields are filled with the
// finished pieces.
void BuildTooltip(Engine::SceneObject& root) {
    AddRect(root, {200, 100});
    const Engine::Color paper{0.97f, 0.93f, 0.85f, 1.0f};

    auto* box = Engine::SceneObject::Create("Box", &root);
    AddRect(*box, {200, 100});
    auto* background = box->AddComponent<Engine::UI::Image>();
    background->setSprite(Engine::Resources::Load<Engine::Sprite>("panel@Art/UI/Widgets"));
    background->setType(Engine::UI::Image::Type::Sliced);
    // None of the graphics takes raycasts, so the tooltip does not block input to what lies
    // beneath it.
    background->raycastTarget = false;
    auto* group = box->AddComponent<Engine::UI::VerticalLayoutGroup>();
    group->padding = Engine::UI::RectOffset{28, 28, 22, 22};
    // Sizes the box from its content, so the 200 by 100 above is only a starting size. With the
    // padding, a label preferring 300 by 40 gives a box of 356 by 84.
    auto* fitter = box->AddComponent<Engine::UI::ContentSizeFitter>();
    fitter->horizontalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;

    auto* label = Engine::SceneObject::Create("Label", box);
    AddRect(*label, {0, 0});
    auto* text = label->AddComponent<Engine::UI::Text>();
    text->setFontSize(30);
    text->setColor(Engine::Color{0.29f, 0.2f, 0.15f, 1.0f});
    text->setAlignment(Engine::UI::TextAnchor::MiddleLeft);
    text->raycastTarget = false;

    // The pointer is a small square of the panel's colour turned on its corner; its tip is the
    // corner that points away from the box.
    auto* pointer = Engine::SceneObject::Create("Pointer", &root);
    AddRect(*pointer, {34, 34});
    auto* pointerImage = pointer->AddComponent<Engine::UI::Image>();
    pointerImage->setColor(paper);
    pointerImage->raycastTarget = false;
    auto* tip = Engine::SceneObject::Create("Tip", pointer);
    auto* tipRect = AddRect(*tip, {0, 0});
    // Replaces the centre anchors from AddRect with the middle of the pointer's top edge, 17 units
    // above the centre of the 34-unit square.
    tipRect->anchorMin = tipRect->anchorMax = Engine::Vector2{0.5f, 1.0f};

    auto* tooltip = root.AddComponent<VuTooltip>();
    tooltip->tooltipLabel.setTextComponent(text);
    tooltip->tooltipBackground = background;
    tooltip->pointerImage = pointerImage;
    tooltip->pointerTip = tip->transform();
    tooltip->sizeFitter = fitter;
    tooltip->pointerTipOffset = Engine::Vector2{34, 0};   // the pointer sits along the box's edge, not off its corner
    tooltip->maxWidth = 640.0f;
}

}  // namespace

// Has to run before ShowOver, which spawns by this same path.
void MainMenuTooltip::RegisterTemplate() { Engine::Prototypes::Register(TEMPLATE_PATH, &BuildTooltip); }

bool MainMenuTooltip::ShowOver(const std::string& tag, const std::string& text) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    const auto tags = Pemble::Unity::VuGameObjectTag::FindAllTags(tag, false);
    // Tested before anything is despawned, so a failed call leaves a tooltip that is already
    // showing in place.
    if (!manager || tags.empty()) return false;
    Pemble::Unity::Tooltip::VuTooltipEntityData kind;
    kind.id = KIND;
    kind.prefabPath = TEMPLATE_PATH;
    // When several objects carry the tag, the first one found is the anchor.
    const auto at = tags.front()->transform()->position();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Add(VuTooltip::ARG_ANCHOR, Engine::Vector2{at.x, at.y});
    arguments.Add(VuTooltip::ARG_TEXT, text);
    // Must come before the spawn; in the other order it could take the new tooltip down too.
    manager->DespawnCategory("tooltip");
    const auto handle = manager->Spawn<VuTooltip>(kind.data(), arguments);
    return static_cast<bool>(handle);
}

}  // namespace Zeph
