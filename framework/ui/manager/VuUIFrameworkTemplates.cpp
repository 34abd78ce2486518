/*
 * Registers the framework's component types, with the fields a template may set on them, and three
 * content blocker templates that are built in code. Fields that name other objects by path are
 * read in two steps: the reader checks the shape of the JSON at once, then defers the lookup, so
 * the named object need not exist yet when the field is read. The writers go the other way and
 * turn a linked component back into its path. The blocker templates are plain functions that
 * furnish a given root object with an image and a blocker component.
 */
#include "ui/manager/VuUIFrameworkTemplates.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/TemplateFields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/animation/UIParticleSystem.h"
#include "ui/localization/VuAutoScrollingText.h"
#include "ui/localization/VuLocalizedText.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUIEntityFields.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/widgets/VuSafeArea.h"

namespace Pemble::Unity::UI {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector2;

// Reuses a rect transform that is already there, so repeated calls on one object do not add
// another. A transform of a different kind makes the cast give null, and a rect transform is
// added.
RectTransform* Rect(SceneObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(object.transform())) return rect;
    return object.AddComponent<RectTransform>();
}

// A child placed by anchors (0..1 of the parent).
SceneObject& Child(SceneObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* object = SceneObject::Create(name, &parent);
    auto* rect = Rect(*object);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // With no size delta and no offset the child covers exactly its anchor area: {0, 0} to {1, 1}
    // is the whole parent, {0, 0} to {0.5, 1} its left half.
    rect->sizeDelta = Vector2{};
    rect->anchoredPosition = Vector2{};
    return *object;
}

Engine::UI::Image* Fill(SceneObject& object, Color color) {
    auto* image = object.AddComponent<Engine::UI::Image>();
    image->setColor(color);
    return image;
}

// A label field of a dialog: the path of the object whose text component it drives.
template <class T>
Engine::FieldDescriptor TextField(std::string name, Hexling::Unity::AnyText T::*member) {
    // Both closures capture the member pointer, so this one function serves all the dialogs' text
    // labels. They receive the component as its base type and cast it to T unchecked, so the
    // descriptor must be registered on T's own type.
    Engine::FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        // Null is a valid value meaning that the label has no text object; the member is then left
        // as it is.
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the label \"" + name + "\" is not a path";
            return false;
        }
        const auto path = j.get<std::string>();
        // The deferred step runs after this reader has returned. The path and name are therefore
        // copied and the component is held through a Ref, while ctx is captured by reference and
        // must outlive the step.
        const Engine::Ref<Engine::Component> self(&c);
        ctx.Defer([self, member, path, name, &ctx](std::string& err) {
            SceneObject* target = ctx.Resolve(path);
            // Asks for the general Graphic type, so the lookup does not itself insist on a
            // particular text class.
            auto* graphic = target != nullptr ? target->GetComponent<Engine::UI::Graphic>() : nullptr;
            if (graphic == nullptr) {
                err = "the label \"" + name + "\" names \"" + path + "\", which is not in the template or has no text";
                return false;
            }
            // The path is checked before the owner, so a wrong path is an error even if the owner
            // is gone. With a good path and no owner, the step succeeds without setting anything.
            if (auto* owner = self.GetIncludingDestroyed()) (static_cast<T&>(*owner).*member).setTextComponent(graphic);
            return true;
        });
        return true;
    };
    f.write = [member](const Engine::Component& c, const Engine::TemplateContext& ctx) -> nlohmann::json {
        // A label without a component is written as JSON null, which the reader accepts, so the
        // field can be read back.
        auto* graphic = (static_cast<const T&>(c).*member).textComponent();
        if (graphic == nullptr) return nullptr;
        return ctx.PathOf(graphic->sceneObject());
    };
    return f;
}

// The prompt's choices: [{"label": path, "button": path, "root": path}, ...].
Engine::FieldDescriptor PromptOptionsField() {
    using Option = VuUISimplePrompt::PromptOption;
    Engine::FieldDescriptor f;
    f.name = "options";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        constexpr std::size_t kMaxOptions = 16;
        // Checked before the list is sized, so an oversized one allocates nothing. Sixteen choices
        // pass and seventeen fail; an empty list passes and leaves the prompt without options.
        if (!j.is_array() || j.size() > kMaxOptions) {
            error = "the field \"options\" is not a list of at most 16 choices";
            return false;
        }
        auto& prompt = static_cast<VuUISimplePrompt&>(c);
        // Replaces earlier options with blank ones, so that each deferred step finds a slot at its
        // own index. The old options are gone even if a later entry turns out to be malformed.
        prompt.options.assign(j.size(), Option{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto& entry = j[i];
            // is_object comes first because value() throws on anything else. The null default
            // makes a missing key fail is_string, so a missing path and one of the wrong type end
            // in the same error.
            if (!entry.is_object() || !entry.value("label", nlohmann::json()).is_string() ||
                !entry.value("button", nlohmann::json()).is_string() || !entry.value("root", nlohmann::json()).is_string()) {
                error = "choice " + std::to_string(i) + " needs the paths \"label\", \"button\" and \"root\"";
                return false;
            }
            const Engine::Ref<Engine::Component> self(&c);
            const std::string label = entry["label"], button = entry["button"], root = entry["root"];
            // Captures the index and not a pointer to the option, since the vector's storage may
            // have changed by the time this runs. Strings are copied because the JSON entry need
            // not live that long.
            ctx.Defer([self, i, label, button, root, &ctx](std::string& err) {
                SceneObject* labelObject = ctx.Resolve(label);
                SceneObject* buttonObject = ctx.Resolve(button);
                SceneObject* rootObject = ctx.Resolve(root);
                // Stricter than TextField: the label object must carry a Text and the button
                // object a Button, while the root may be any object that resolves.
                auto* text = labelObject != nullptr ? labelObject->GetComponent<Engine::UI::Text>() : nullptr;
                auto* control = buttonObject != nullptr ? buttonObject->GetComponent<Engine::UI::Button>() : nullptr;
                if (text == nullptr || control == nullptr || rootObject == nullptr) {
                    err = "choice " + std::to_string(i) + " names an object that is not in the template or lacks its component";
                    return false;
                }
                if (auto* owner = self.GetIncludingDestroyed()) {
                    auto& options = static_cast<VuUISimplePrompt&>(*owner).options;
                    // The size test covers a list that has been shortened since the step was
                    // deferred. The slot is filled in one assignment, after all three objects were
                    // found, so no half-linked option is left behind.
                    if (i < options.size()) options[i] = Option{text, control, rootObject};
                }
                return true;
            });
        }
        return true;
    };
    f.write = [](const Engine::Component& c, const Engine::TemplateContext& ctx) -> nlohmann::json {
        auto list = nlohmann::json::array();
        for (const auto& option : static_cast<const VuUISimplePrompt&>(c).options) {
            const auto* label = option.label.Get();
            const auto* button = option.button.Get();
            // A missing label or button becomes an empty string and not null, so the entry keeps
            // the string type that the reader demands for these keys.
            list.push_back({{"label", label ? ctx.PathOf(label->sceneObject()) : ""},
                            {"button", button ? ctx.PathOf(button->sceneObject()) : ""},
                            {"root", ctx.PathOf(option.root.Get())}});
        }
        return list;
    };
    return f;
}

// Credits-style texts; the start position is captured when they start, not authored.
template <class T>
void RegisterScrollingText(const char* name) {
    using Engine::Member;
    using Engine::Reference;
    // The member pointers belong to VuAutoScrollingText, so T has to be that class or one derived
    // from it. This lets two registered names share one set of fields.
    Engine::ComponentTypes::Register<T>(name)
        .With(Member("upwards", &VuAutoScrollingText::upwards))
        .With(Member("speed", &VuAutoScrollingText::speed))
        .With(Reference("limit", &VuAutoScrollingText::limit))
        .With(Member("offset", &VuAutoScrollingText::offset))
        .With(Reference("scrollRect", &VuAutoScrollingText::scrollRect))
        .With(Member("repeatPosition", &VuAutoScrollingText::repeatPosition));
}

void RegisterDialogTypes() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    // Without a template argument EntityFields uses the members of VuUIEntityInstance, which the
    // dialogs share. The registered names are strings apart from the C++ class names, so renaming
    // a class does not rename its type for the templates.
    EntityFields(ComponentTypes::Register<VuUISimpleOkay>("Pemble.Unity.UI.VuUISimpleOkay"))
        .With(TextField("titleLabel", &VuUISimpleOkay::titleLabel))
        .With(TextField("descriptionLabel", &VuUISimpleOkay::descriptionLabel))
        .With(TextField("okayLabel", &VuUISimpleOkay::okayLabel))
        .With(Reference("okayButton", &VuUISimpleOkay::okayButton));
    EntityFields(ComponentTypes::Register<VuUISimpleYesNo>("Pemble.Unity.UI.VuUISimpleYesNo"))
        .With(TextField("titleLabel", &VuUISimpleYesNo::titleLabel))
        .With(TextField("descriptionLabel", &VuUISimpleYesNo::descriptionLabel))
        .With(TextField("yesLabel", &VuUISimpleYesNo::yesLabel))
        .With(TextField("noLabel", &VuUISimpleYesNo::noLabel))
        .With(Reference("yesButton", &VuUISimpleYesNo::yesButton))
        .With(Reference("noButton", &VuUISimpleYesNo::noButton))
        .With(Member("defaultResult", &VuUISimpleYesNo::defaultResult));
    // The choices need a descriptor of their own because each one ties three objects together,
    // while TextField and Reference each link a single one.
    EntityFields(ComponentTypes::Register<VuUISimplePrompt>("Pemble.Unity.UI.VuUISimplePrompt"))
        .With(TextField("titleLabel", &VuUISimplePrompt::titleLabel))
        .With(TextField("descriptionLabel", &VuUISimplePrompt::descriptionLabel))
        .With(Reference("cancelRoot", &VuUISimplePrompt::cancelRoot))
        .With(PromptOptionsField());
    // Template labels translate themselves and follow a change of language.
    ComponentTypes::Register<LocalizeTextDecorator>("Pemble.Unity.UI.LocalizeTextDecorator")
        .With(Member("localizationKey", &LocalizeTextDecorator::localizationKey));
    RegisterScrollingText<VuAutoScrollingText>("Pemble.Unity.UI.VuAutoScrollingText");
    RegisterScrollingText<AutoScrollingText>("AutoScrollingText");
    // Screens keep clear of the device's cut-outs; "edge" is the number of the ScreenEdge flags.
    namespace Safe = Hexling::Unity::UI;
    ComponentTypes::Register<Safe::VuSafeAreaCalculator>("Hexling.Unity.UI.VuSafeAreaCalculator")
        .With(Member("widestAspectRatio", &Safe::VuSafeAreaCalculator::widestAspectRatio))
        .With(Member("tallestAspectRatio", &Safe::VuSafeAreaCalculator::tallestAspectRatio));
    ComponentTypes::Register<Safe::VuSafeAreaAnchors>("Hexling.Unity.UI.VuSafeAreaAnchors")
        .With(Member("edge", &Safe::VuSafeAreaAnchors::edge))
        .With(Member("fillAnchors", &Safe::VuSafeAreaAnchors::fillAnchors));
    ComponentTypes::Register<Safe::VuSafeAreaOffset>("Hexling.Unity.UI.VuSafeAreaOffset").With(Member("edge", &Safe::VuSafeAreaOffset::edge));
    ComponentTypes::Register<Safe::VuSafeAreaSize>("Hexling.Unity.UI.VuSafeAreaSize").With(Member("edge", &Safe::VuSafeAreaSize::edge));
    // The earned-currency particles: the system, its pool and the particle on the pool's template.
    EntityFields(ComponentTypes::Register<Zeph::UIParticleSystem>("Zeph.UIParticleSystem"))
        .With(Member("particleMinAnimationDuration", &Zeph::UIParticleSystem::particleMinAnimationDuration))
        .With(Member("particleMaxAnimationDuration", &Zeph::UIParticleSystem::particleMaxAnimationDuration))
        .With(Member("particleMinSineAmplitude", &Zeph::UIParticleSystem::particleMinSineAmplitude))
        .With(Member("particleMaxSineAmplitude", &Zeph::UIParticleSystem::particleMaxSineAmplitude))
        .With(Member("particleMinSineStrides", &Zeph::UIParticleSystem::particleMinSineStrides))
        .With(Member("particleMaxSineStrides", &Zeph::UIParticleSystem::particleMaxSineStrides))
        .With(Member("allowReverseSineWave", &Zeph::UIParticleSystem::allowReverseSineWave));
    ComponentTypes::Register<Zeph::UIParticle>("Zeph.UIParticle").With(Reference("image", &Zeph::UIParticle::image));
    ComponentTypes::Register<Zeph::UIParticlePool>("Zeph.UIParticlePool")
        .With(Engine::PrototypeField("prefab", &Zeph::UIParticlePool::prefab))
        .With(Reference("container", &Zeph::UIParticlePool::container))
        .With(Member("preloadPoolCount", &Zeph::UIParticlePool::preloadPoolCount));
}

// Each instance is an ordinary function without captured state, so Register can take it by
// address. The type argument selects the blocker component; the root's layout and image are the
// same for all three.
template <class TBlocker>
void BuildBlocker(SceneObject& root) {
    auto* rect = Rect(root);
    // Anchors from 0 to 1 with no size delta stretch the root over its whole parent, whatever the
    // screen size.
    rect->anchorMin = Vector2{0.0f, 0.0f};
    rect->anchorMax = Vector2{1.0f, 1.0f};
    rect->sizeDelta = Vector2{};
    // Starts clear, so nothing is drawn before the first fade step sets a colour.
    auto* image = Fill(root, Color::clear());
    auto* blocker = root.AddComponent<TBlocker>();
    // Fading depends on this link: without a shade image, Rebuild does not restart the timer and
    // Update does not call ApplyFade.
    blocker->shadeImage = image;
    // The other two blockers have no animeLines or UVSpeed. if constexpr discards this block for
    // them, where a plain if would not compile.
    if constexpr (std::is_same_v<TBlocker, VuBlurSoftContentBlocker>) {
        auto& lines = Child(root, "AnimeLines", {0, 0}, {1, 1});
        blocker->animeLines = Fill(lines, Color{1.0f, 1.0f, 1.0f, 0.08f});
        // Replaces the default of 0, at which the lines would stand still. At 60 frames a second
        // this moves the offset by about 0.0083 a frame.
        blocker->UVSpeed = 0.5f;
    }
}

} // namespace

void VuUIFrameworkTemplates::Register() {
    RegisterDialogTypes();
    // Passes only the builder's address; this code creates no blocker object itself. The type
    // argument has to match the name, since it alone decides which blocker component the template
    // carries.
    Engine::Prototypes::Register(SHADE_BLOCKER, &BuildBlocker<VuShadeContentBlocker>);
    Engine::Prototypes::Register(BLUR_BLOCKER, &BuildBlocker<VuBlurContentBlocker>);
    Engine::Prototypes::Register(BLUR_SOFT_BLOCKER, &BuildBlocker<VuBlurSoftContentBlocker>);
}

} // namespace Pemble::Unity::UI
