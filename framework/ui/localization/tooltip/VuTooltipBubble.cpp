/*
 * Builds a speech bubble's object tree under a root the caller owns: root holds Box and Pointer,
 * Box holds Label, Pointer holds Tip. The VuTooltip component goes onto the root last, because it
 * is handed pointers to parts that must exist by then.
 */
#include "ui/localization/tooltip/VuTooltipBubble.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "ui/localization/tooltip/VuTooltip.h"

namespace Pemble::Unity::Tooltip {

namespace {

// Both anchors sit on the parent's centre, so sizeDelta is the full size and not a margin added to
// the parent's.
Engine::RectTransform* AddRect(Engine::SceneObject& object, Engine::Vector2 size) {
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->anchorMin = Engine::Vector2{0.5f, 0.5f};
    rect->anchorMax = Engine::Vector2{0.5f, 0.5f};
    rect->sizeDelta = size;
    return rect;
}

}  // namespace

void BuildTooltipBubble(Engine::SceneObject& root, const VuTooltipBubbleStyle& style) {
    AddRect(root, {200, 100});

    auto* box = Engine::SceneObject::Create("Box", &root);
    AddRect(*box, {200, 100});
    auto* background = box->AddComponent<Engine::UI::Image>();
    // With no sprite name the image keeps no sprite and shows as a flat area of boxColour.
    if (!style.boxSprite.empty()) {
        background->setSprite(Engine::Resources::Load<Engine::Sprite>(style.boxSprite));
        background->setType(Engine::UI::Image::Type::Sliced);
    }
    background->setColor(style.boxColour);
    // None of the three graphics is a raycast target, so the bubble does not catch taps meant for
    // what lies behind it.
    background->raycastTarget = false;
    auto* group = box->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // The padding adds 56 units to the width and 44 to the height that the fitter then gives the
    // box, replacing the 200 by 100 set above.
    group->padding = Engine::UI::RectOffset{28, 28, 22, 22};
    auto* fitter = box->AddComponent<Engine::UI::ContentSizeFitter>();
    fitter->horizontalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;

    auto* label = Engine::SceneObject::Create("Label", box);
    AddRect(*label, {0, 0});
    auto* text = label->AddComponent<Engine::UI::Text>();
    text->setFontSize(30);
    text->setColor(style.textColour);
    text->setAlignment(Engine::UI::TextAnchor::MiddleLeft);
    text->raycastTarget = false;

    // The pointer is a small square turned on its corner; its tip is the corner that points
    // away from the box.
    auto* pointer = Engine::SceneObject::Create("Pointer", &root);
    AddRect(*pointer, {34, 34});
    auto* pointerImage = pointer->AddComponent<Engine::UI::Image>();
    pointerImage->setColor(style.pointerColour);
    pointerImage->raycastTarget = false;
    auto* tip = Engine::SceneObject::Create("Tip", pointer);
    auto* tipRect = AddRect(*tip, {0, 0});
    // Moves the zero-sized tip from the square's centre to the middle of its top edge, 17 units up
    // in the pointer's own unrotated space.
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

}  // namespace Pemble::Unity::Tooltip
