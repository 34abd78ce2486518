/*
 * Builds the simple dialogs and content blockers in code, with one builder registered per resource
 * path. Each builder is handed a root object, lays out children by fractional anchors, then adds
 * the dialog or blocker component and stores pointers to the finished labels, buttons and images
 * in its fields. The dialog builders all start from BuildCard, which gives them the same title
 * band and body, and then add their own controls. Nothing is kept here between two builds.
 */
#include "ui/manager/VuUIFrameworkTemplates.h"

#include <string>

#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Pemble::Unity::UI {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector2;

constexpr Color kCard{0.98f, 0.95f, 0.88f, 1.0f};        // cream card
constexpr Color kHeader{0.36f, 0.22f, 0.45f, 1.0f};      // plum title band
constexpr Color kInk{0.20f, 0.14f, 0.18f, 1.0f};
constexpr Color kYes{0.35f, 0.66f, 0.36f, 1.0f};
constexpr Color kNo{0.80f, 0.33f, 0.30f, 1.0f};
constexpr Color kNeutral{0.95f, 0.62f, 0.22f, 1.0f};

// Reuses a rectangle transform the object already has and adds one only otherwise, so calling it
// twice on one root is fine: BuildPrompt does so after BuildCard.
RectTransform* Rect(SceneObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(object.transform())) return rect;
    return object.AddComponent<RectTransform>();
}

// A child placed by anchors (0..1 of the parent) with a pixel inset.
SceneObject& Child(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, float inset = 0.0f) {
    auto* object = SceneObject::Create(name, &parent);
    auto* rect = Rect(*object);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // The size is relative to the anchored area, so the inset counts once for each side: an inset
    // of 8 gives -16 on both axes. The zero position below keeps the margin even.
    rect->sizeDelta = Vector2{-2.0f * inset, -2.0f * inset};
    rect->anchoredPosition = Vector2{};
    return *object;
}

Engine::UI::Image* Fill(SceneObject& object, Color color) {
    auto* image = object.AddComponent<Engine::UI::Image>();
    image->setColor(color);
    return image;
}

Engine::UI::Text* Label(SceneObject& object, const std::string& text, int size, Color color) {
    auto* label = object.AddComponent<Engine::UI::Text>();
    label->setText(text);
    label->setFontSize(size);
    label->setColor(color);
    label->setAlignment(Engine::UI::TextAnchor::MiddleCenter);
    // The text lies over the button's image, so it must not catch the pointer in the button's
    // place.
    label->raycastTarget = false;
    return label;
}

// The coloured image fills the button's own object and the label is a child stretched over it. No
// click listener is added here; the label comes back through labelOut, which must not be null.
Engine::UI::Button* MakeButton(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Color color,
                               const std::string& text, Engine::UI::Text** labelOut) {
    auto& object = Child(parent, name, anchorMin, anchorMax, 6.0f);
    Fill(object, color);
    auto* button = object.AddComponent<Engine::UI::Button>();
    auto& labelObject = Child(object, "Label", {0, 0}, {1, 1});
    *labelOut = Label(labelObject, text, 30, Color::white());
    return button;
}

// The dialog's root: a centred card 600 x 420 with a title band and a body.
struct Card {
    SceneObject* card;
    Engine::UI::Text* title;
    Engine::UI::Text* body;
};

// The band takes the top 22 percent and the body the 48 percent beneath it: about 92 and 202 of
// the 420 pixels before insets. The part below 0.30 stays free for the caller's buttons. "Notice"
// is only the initial title.
Card BuildCard(SceneObject& root) {
    auto* rect = Rect(root);
    rect->anchorMin = Vector2{0.5f, 0.5f};
    rect->anchorMax = Vector2{0.5f, 0.5f};
    rect->sizeDelta = Vector2{600.0f, 420.0f};
    Fill(root, kCard);
    auto& header = Child(root, "Header", {0.0f, 0.78f}, {1.0f, 1.0f});
    Fill(header, kHeader);
    auto& titleObject = Child(header, "Title", {0, 0}, {1, 1}, 8.0f);
    auto& bodyObject = Child(root, "Description", {0.0f, 0.30f}, {1.0f, 0.78f}, 24.0f);
    return {&root, Label(titleObject, "Notice", 36, Color::white()), Label(bodyObject, "", 28, kInk)};
}

// Serves both the okay and the wait popup. Without a button, okayLabel and okayButton are left
// unset and the back action does nothing, so neither control closes the waiting dialog.
void BuildOkay(SceneObject& root, bool withButton) {
    auto card = BuildCard(root);
    auto* dialog = root.AddComponent<VuUISimpleOkay>();
    dialog->titleLabel.setTextComponent(card.title);
    dialog->descriptionLabel.setTextComponent(card.body);
    dialog->registerBackAction = true;
    if (withButton) {
        Engine::UI::Text* label = nullptr;
        auto* button = MakeButton(root, "Okay", {0.30f, 0.06f}, {0.70f, 0.26f}, kNeutral, "OK", &label);
        dialog->okayLabel.setTextComponent(label);
        dialog->okayButton = button;
        dialog->backAction = VuUIEntityInstance::BackAction::Despawn;
    } else {
        card.title->setText("Please wait");
        dialog->backAction = VuUIEntityInstance::BackAction::DoNothing;
    }
}

void BuildYesNo(SceneObject& root) {
    auto card = BuildCard(root);
    auto* dialog = root.AddComponent<VuUISimpleYesNo>();
    dialog->titleLabel.setTextComponent(card.title);
    dialog->descriptionLabel.setTextComponent(card.body);
    Engine::UI::Text* yesLabel = nullptr;
    Engine::UI::Text* noLabel = nullptr;
    // The two buttons mirror each other around the centre, 0.06 to 0.46 and 0.54 to 0.94, which
    // leaves a gap of 0.08, or 48 pixels on a 600 wide card.
    dialog->noButton = MakeButton(root, "No", {0.06f, 0.06f}, {0.46f, 0.26f}, kNo, "No", &noLabel);
    dialog->yesButton = MakeButton(root, "Yes", {0.54f, 0.06f}, {0.94f, 0.26f}, kYes, "Yes", &yesLabel);
    dialog->yesLabel.setTextComponent(yesLabel);
    dialog->noLabel.setTextComponent(noLabel);
    dialog->registerBackAction = true;
    dialog->backAction = VuUIEntityInstance::BackAction::Despawn;
}

void BuildPrompt(SceneObject& root) {
    auto card = BuildCard(root);
    // Must follow BuildCard, which sets the height to 420. Band and body are anchored by
    // fractions, so they stretch with the taller card.
    Rect(root)->sizeDelta = Vector2{600.0f, 640.0f};
    auto* dialog = root.AddComponent<VuUISimplePrompt>();
    dialog->titleLabel.setTextComponent(card.title);
    dialog->descriptionLabel.setTextComponent(card.body);
    // The rows run downwards from the body's lower edge: 0.235 to 0.30, then 0.165 to 0.23, then
    // 0.095 to 0.16. Each is 0.065 high with a step of 0.07, so a fourth row would still start
    // above the card's bottom edge. Their order in options is their order on screen.
    for (int i = 0; i < 3; ++i) {
        const float top = 0.30f - 0.07f * static_cast<float>(i);
        Engine::UI::Text* label = nullptr;
        auto* button = MakeButton(root, "Option" + std::to_string(i), {0.10f, top - 0.065f}, {0.90f, top}, kNeutral, "", &label);
        dialog->options.push_back({label, button, button->sceneObject()});
    }
    Engine::UI::Text* cancelLabel = nullptr;
    // Sits inside the title band, which starts at 0.78, and is created after it so that it is
    // drawn on top.
    auto* cancel = MakeButton(root, "Cancel", {0.80f, 0.80f}, {0.98f, 0.98f}, kNo, "X", &cancelLabel);
    // The listener holds a Ref instead of the raw pointer and looks the prompt up at click time,
    // so a click after the prompt is gone does nothing.
    Engine::Ref<VuUISimplePrompt> self(dialog);
    cancel->onClick.AddListener([self] {
        if (auto* prompt = self.Get()) prompt->CloseWithResult(VuUISimplePrompt::RESULT_CANCELLED);
    });
    dialog->cancelRoot = cancel->sceneObject();
    dialog->registerBackAction = true;
    dialog->backAction = VuUIEntityInstance::BackAction::Despawn;
}

// One body for the three blocker types; TBlocker needs a shadeImage field. Full anchors with a
// zero size delta make the root cover its parent, and the image starts out fully transparent.
template <class TBlocker>
void BuildBlocker(SceneObject& root) {
    auto* rect = Rect(root);
    rect->anchorMin = Vector2{0.0f, 0.0f};
    rect->anchorMax = Vector2{1.0f, 1.0f};
    rect->sizeDelta = Vector2{};
    auto* image = Fill(root, Color::clear());
    auto* blocker = root.AddComponent<TBlocker>();
    blocker->shadeImage = image;
    // The branch is discarded at compile time for the other blockers, so they need no animeLines
    // or UVSpeed member.
    if constexpr (std::is_same_v<TBlocker, VuBlurSoftContentBlocker>) {
        auto& lines = Child(root, "AnimeLines", {0, 0}, {1, 1});
        blocker->animeLines = Fill(lines, Color{1.0f, 1.0f, 1.0f, 0.08f});
        blocker->UVSpeed = 0.5f;
    }
}

} // namespace

// The okay and wait paths share BuildOkay, so small lambdas fix its flag; the other builders
// already have the expected signature.
void VuUIFrameworkTemplates::Register() {
    Engine::Prototypes::Register(OKAY_POPUP, [](SceneObject& root) { BuildOkay(root, true); });
    Engine::Prototypes::Register(WAIT_POPUP, [](SceneObject& root) { BuildOkay(root, false); });
    Engine::Prototypes::Register(YESNO_POPUP, &BuildYesNo);
    Engine::Prototypes::Register(PROMPT_POPUP, &BuildPrompt);
    Engine::Prototypes::Register(SHADE_BLOCKER, &BuildBlocker<VuShadeContentBlocker>);
    Engine::Prototypes::Register(BLUR_BLOCKER, &BuildBlocker<VuBlurContentBlocker>);
    Engine::Prototypes::Register(BLUR_SOFT_BLOCKER, &BuildBlocker<VuBlurSoftContentBlocker>);
}

} // namespace Pemble::Unity::UI
