// The UI toolkit's components as template files name them, with their
// authored fields.

#include "engine/ui/UIComponentTypes.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"

#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

// Padding as [left, right, top, bottom].
template <> struct FieldValue<UI::RectOffset> {
    // Takes exactly four ints and assigns v only once every one has been read, so a failed read
    // leaves the old padding in place. For example [8, 10, 4, 6] gives left 8, right 10, top 4,
    // bottom 6, while [8, 10, 4] is refused.
    static bool Read(const nlohmann::json& j, UI::RectOffset& v) {
        if (!j.is_array() || j.size() != 4) return false;
        int p[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!FieldValue<int>::Read(j[i], p[i])) return false;
        }
        // The braces fill the struct by position, so this order and the one in Write have to stay
        // the same for padding to survive a save and a load.
        v = {p[0], p[1], p[2], p[3]};
        return true;
    }
    static nlohmann::json Write(const UI::RectOffset& v) { return nlohmann::json::array({v.left, v.right, v.top, v.bottom}); }
};

} // namespace Engine

namespace Engine::UI {

namespace {

// Adds the fields that Image, RawImage, Text and SkeletonGraphic share through Graphic. T has to
// be named at the call because the ComponentType& argument does not carry the component's class.
template <class T>
void GraphicFields(ComponentType& t) {
    // Colour goes through setColor, so whatever the setter does besides storing the value also
    // happens on a template load; raycastTarget is bound as a bare member.
    t.With(Property<T, Color>("color", &Graphic::color, &Graphic::setColor)).With(Member("raycastTarget", &Graphic::raycastTarget));
}

// Shared by the button, toggle, slider, scrollbar, input field and dropdown, each of which adds
// its own fields after this call.
template <class T>
void SelectableFields(ComponentType& t) {
    // The property is tied to T while its accessors belong to Selectable, which works because T
    // derives from it. targetGraphic is a Reference: it points at another component instead of
    // holding a plain value.
    t.With(Property<T, bool>("interactable", &Selectable::interactable, &Selectable::SetInteractable))
        .With(Member("transition", &Selectable::transition))
        .With(Reference("targetGraphic", &Selectable::targetGraphic));
}

// The part common to rows, columns and grids. The grid calls this directly, the other two reach it
// through RowFields.
template <class T>
void GroupFields(ComponentType& t) {
    t.With(Member("padding", &LayoutGroup::padding)).With(Member("childAlignment", &LayoutGroup::childAlignment));
}

// Horizontal and vertical groups differ only in their class here: both get the two LayoutGroup
// fields and the six below, under identical names.
template <class T>
void RowFields(ComponentType& t) {
    GroupFields<T>(t);
    t.With(Member("spacing", &HorizontalOrVerticalLayoutGroup::spacing))
        .With(Member("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth))
        .With(Member("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight))
        .With(Member("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth))
        .With(Member("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight))
        .With(Member("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement));
}

// Dropdown options as a list of texts.
FieldDescriptor DropdownOptions() {
    // Written by hand because the JSON holds plain strings while the dropdown holds option
    // objects, of which only the text is read or written here.
    FieldDescriptor f;
    f.name = "options";
    // The static_cast below does no check, so this descriptor may be attached only to the Dropdown
    // type.
    f.read = [](Component& c, const nlohmann::json& j, TemplateContext&, std::string& error) {
        // Null is refused here, unlike in the group and art fields; an empty list is the way to
        // author a dropdown without options.
        if (!j.is_array()) {
            error = "the field \"options\" is not a list of texts";
            return false;
        }
        // Texts are gathered first and the dropdown is touched only after the whole list has
        // passed. With ["Low", 3] the read fails at the second item and the existing options stay
        // as they were.
        std::vector<std::string> texts;
        for (const auto& item : j) {
            if (!item.is_string()) {
                error = "the field \"options\" is not a list of texts";
                return false;
            }
            texts.push_back(item.get<std::string>());
        }
        auto& d = static_cast<Dropdown&>(c);
        // AddOptions appends, so without the clear a second read would stack the new list on top
        // of the old one. Duplicate texts are kept.
        d.ClearOptions();
        d.AddOptions(texts);
        return true;
    };
    f.write = [](const Component& c, const TemplateContext&) {
        // Starts as an explicit array, because a default json value is null: a dropdown with no
        // options then writes [], which the reader accepts.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& o : static_cast<const Dropdown&>(c).options) out.push_back(o.text);
        return out;
    };
    return f;
}

// A toggle's group by path.
FieldDescriptor ToggleGroupField() {
    // Reads in two steps: the path's form is checked at once, and the lookup is deferred, since
    // the group may belong to an object of the template that cannot be resolved yet.
    FieldDescriptor f;
    f.name = "group";
    f.read = [](Component& c, const nlohmann::json& j, TemplateContext& ctx, std::string& error) {
        // Null means no group was authored, and leaves the toggle's present group alone instead of
        // clearing it.
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the reference \"group\" is not a path";
            return false;
        }
        // Held by Ref and not by raw pointer, because the deferred step runs later and has to cope
        // with a toggle that is gone by then.
        const Ref<Toggle> toggle(static_cast<Toggle*>(&c));
        const auto path = j.get<std::string>();
        // The path is captured by value but the context by reference, so ctx must outlive every
        // step deferred on it. Errors found here go to err, the deferred step's own string, as the
        // outer error belongs to a call that has already returned.
        ctx.Defer([toggle, path, &ctx](std::string& err) {
            SceneObject* o = ctx.Resolve(path);
            // An unknown path and an object without a ToggleGroup end in the same null, and so in
            // the same message.
            auto* group = o != nullptr ? o->GetComponent<ToggleGroup>() : nullptr;
            if (group == nullptr) {
                err = "the reference \"group\" names \"" + path + "\", which is not in the template or lacks the component";
                return false;
            }
            // The path is checked before the toggle, so a bad path is reported even when the
            // toggle no longer exists; with a good path and no toggle the step succeeds and does
            // nothing.
            if (auto* t = toggle.GetIncludingDestroyed()) t->SetGroup(group);
            return true;
        });
        return true;
    };
    // The return type is spelled out because the branches return different types, a null pointer
    // and a path, from which a lambda cannot deduce one. The null written for a toggle without a
    // group is what the reader skips.
    f.write = [](const Component& c, const TemplateContext& ctx) -> nlohmann::json {
        auto* g = static_cast<const Toggle&>(c).group();
        if (g == nullptr) return nullptr;
        return ctx.PathOf(g->sceneObject());
    };
    return f;
}

// Art by resources path ("Art/UI/Widgets", "coin@Art/Icons/Currencies"), handed to `set`
// (a member function or a callable). Missing art is no fault of the template: the image
// stays empty, with a warning, as screens expect of a missing picture.
template <class T, class Asset, class Set>
FieldDescriptor ArtField(const char* name, std::string T::*path, Set set) {
    // The descriptor keeps the bare name pointer in its read function, so name must outlive it;
    // the callers here pass string literals.
    FieldDescriptor f;
    f.name = name;
    // T is the class the descriptor is registered on; the cast is unchecked, so a mismatch between
    // the two would not be noticed here.
    f.read = [name, path, set](Component& c, const nlohmann::json& j, TemplateContext& ctx, std::string& error) {
        // Null keeps both the stored path and the current art, and loads nothing.
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = std::string("the field \"") + name + "\" is not a resources path";
            return false;
        }
        auto& target = static_cast<T&>(c);
        // The path is stored before the load and whatever its outcome, so a component whose art is
        // missing still writes the authored path back.
        target.*path = j.get<std::string>();
        auto asset = Resources::Load<Asset>(target.*path);
        if (!asset) Log::Warning("[Prototypes] The art \"" + target.*path + "\" is missing (at \"" + ctx.currentPath + "\")");
        // The setter runs even when the load found nothing, so each one has to accept an empty
        // asset or test for it. std::invoke lets a member function and a lambda be called in the
        // same way. The asset is moved, so it must not be used after this line.
        std::invoke(set, target, std::move(asset));
        return true;
    };
    // Writes the path and never looks at the asset itself, so art set in code without changing the
    // path is not reflected. An empty path becomes null, which the reader leaves alone.
    f.write = [path](const Component& c, const TemplateContext&) -> nlohmann::json {
        const auto& p = static_cast<const T&>(c).*path;
        if (p.empty()) return nullptr;
        return p;
    };
    return f;
}

} // namespace

// Each block registers a class under its template name and chains its fields on the ComponentType
// that Register returns. The quoted type and field names are what templates contain, so renaming
// one breaks the templates that use it, whereas renaming the C++ member does not.
void RegisterUiComponentTypes() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a call made while this one is still running returns at
    // once too.
    done = true;

    // Member binds a data member directly, which suits fields where storing the value is enough.
    // Where a setter has to run, the entries below use Property.
    ComponentTypes::Register<Canvas>("Engine.UI.Canvas")
        .With(Member("renderMode", &Canvas::renderMode))
        .With(Member("overrideSorting", &Canvas::overrideSorting))
        .With(Member("sortingOrder", &Canvas::sortingOrder));
    ComponentTypes::Register<CanvasScaler>("Engine.UI.CanvasScaler")
        .With(Member("uiScaleMode", &CanvasScaler::uiScaleMode))
        .With(Member("scaleFactor", &CanvasScaler::scaleFactor))
        .With(Member("referenceResolution", &CanvasScaler::referenceResolution))
        .With(Member("screenMatchMode", &CanvasScaler::screenMatchMode))
        .With(Member("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));
    ComponentTypes::Register<CanvasGroup>("Engine.UI.CanvasGroup")
        .With(Member("alpha", &CanvasGroup::alpha))
        .With(Member("interactable", &CanvasGroup::interactable))
        .With(Member("blocksRaycasts", &CanvasGroup::blocksRaycasts))
        .With(Member("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

    // The returned reference is kept so that the shared field helpers can work on the same type.
    // Each such reference is used up before the next Register call; keep it that way when adding
    // types.
    auto& image = ComponentTypes::Register<Image>("Engine.UI.Image");
    GraphicFields<Image>(image);
    // ArtField pairs the path member with the setter for the loaded asset. setSprite is given
    // directly, so it also receives the empty asset when the art is missing.
    image.With(ArtField<Image, Sprite>("sprite", &Image::spritePath, &Image::setSprite))
        .With(Property<Image, Image::Type>("type", &Image::type, &Image::setType))
        .With(Property<Image, float>("fillAmount", &Image::fillAmount, &Image::setFillAmount))
        .With(Member("fillMethod", &Image::fillMethod))
        .With(Member("fillOrigin", &Image::fillOrigin))
        .With(Member("fillClockwise", &Image::fillClockwise))
        .With(Member("fillCenter", &Image::fillCenter))
        .With(Member("preserveAspect", &Image::preserveAspect));
    auto& raw = ComponentTypes::Register<RawImage>("Engine.UI.RawImage");
    GraphicFields<RawImage>(raw);
    // Same arrangement as the image's sprite, but the path is loaded as a Texture.
    raw.With(Member("uvRect", &RawImage::uvRect)).With(ArtField<RawImage, Texture>("texture", &RawImage::texturePath, &RawImage::setTexture));
    auto& text = ComponentTypes::Register<Text>("Engine.UI.Text");
    GraphicFields<Text>(text);
    // Nearly every text field goes through its setter; supportRichText at the end is the exception
    // and is bound directly.
    text.With(Property<Text, std::string>("text", &Text::text, &Text::setText))
        .With(Property<Text, int>("fontSize", &Text::fontSize, &Text::setFontSize))
        .With(Property<Text, FontStyle>("fontStyle", &Text::fontStyle, &Text::setFontStyle))
        .With(Property<Text, TextAnchor>("alignment", &Text::alignment, &Text::setAlignment))
        .With(Property<Text, HorizontalWrapMode>("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow))
        .With(Property<Text, VerticalWrapMode>("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow))
        .With(Property<Text, float>("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing))
        .With(Property<Text, bool>("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::setResizeTextForBestFit))
        .With(Property<Text, int>("resizeTextMinSize", &Text::resizeTextMinSize, &Text::setResizeTextMinSize))
        .With(Property<Text, int>("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::setResizeTextMaxSize))
        .With(Member("supportRichText", &Text::supportRichText));
    // Skeletons and animators: their data by resources path (a skeleton starts in its setup pose).
    auto& skeletonGraphic = ComponentTypes::Register<SkeletonGraphic>("Engine.SkeletonGraphic");
    GraphicFields<SkeletonGraphic>(skeletonGraphic);
    // A lambda stands in for a setter here, as Initialize is called only with real data. Its
    // second parameter is auto, so it takes whatever handle type Resources::Load returns.
    skeletonGraphic.With(ArtField<SkeletonGraphic, SkeletonData>("skeletonData", &SkeletonGraphic::skeletonDataPath, [](SkeletonGraphic& g, auto data) {
        // With missing data Initialize is skipped and the graphic stays as it was; ArtField has
        // already stored the path and logged the warning.
        if (data) g.Initialize(std::move(data));
    }))
        .With(Member("scale", &SkeletonGraphic::scale))
        .With(Member("timeScale", &SkeletonGraphic::timeScale));
    // Mirrors SkeletonGraphic without the Graphic fields, so a template cannot give this one a
    // color or raycastTarget through this registration.
    ComponentTypes::Register<SkeletonAnimation>("Engine.SkeletonAnimation")
        .With(ArtField<SkeletonAnimation, SkeletonData>("skeletonData", &SkeletonAnimation::skeletonDataPath, [](SkeletonAnimation& a, auto data) {
            if (data) a.Initialize(std::move(data));
        }))
        .With(Member("scale", &SkeletonAnimation::scale))
        .With(Member("timeScale", &SkeletonAnimation::timeScale));
    ComponentTypes::Register<Animator>("Engine.Animator")
        .With(ArtField<Animator, AnimatorController>("controller", &Animator::controllerPath, [](Animator& a, auto controller) {
            // A missing controller leaves the animator with the one it had, if any.
            if (controller) a.SetController(std::move(controller));
        }))
        .With(Member("speed", &Animator::speed));
    ComponentTypes::Register<Mask>("Engine.UI.Mask").With(Member("showMaskGraphic", &Mask::showMaskGraphic));
    // Has no fields of its own, but must be registered for templates to be able to name it.
    ComponentTypes::Register<RectMask2D>("Engine.UI.RectMask2D");

    // All eight fields use setters, so a load takes the same route as a change made from code.
    ComponentTypes::Register<LayoutElement>("Engine.UI.LayoutElement")
        .With(Property<LayoutElement, bool>("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout))
        .With(Property<LayoutElement, float>("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth))
        .With(Property<LayoutElement, float>("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight))
        .With(Property<LayoutElement, float>("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth))
        .With(Property<LayoutElement, float>("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight))
        .With(Property<LayoutElement, float>("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth))
        .With(Property<LayoutElement, float>("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight))
        .With(Property<LayoutElement, int>("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority));
    // Register's result is passed straight on, as these two types have nothing to add beyond the
    // shared fields.
    RowFields<HorizontalLayoutGroup>(ComponentTypes::Register<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup"));
    RowFields<VerticalLayoutGroup>(ComponentTypes::Register<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup"));
    auto& grid = ComponentTypes::Register<GridLayoutGroup>("Engine.UI.GridLayoutGroup");
    GroupFields<GridLayoutGroup>(grid);
    // The grid has its own spacing member, separate from the one in
    // HorizontalOrVerticalLayoutGroup, which is why it uses GroupFields and not RowFields.
    grid.With(Member("startCorner", &GridLayoutGroup::startCorner))
        .With(Member("startAxis", &GridLayoutGroup::startAxis))
        .With(Member("cellSize", &GridLayoutGroup::cellSize))
        .With(Member("spacing", &GridLayoutGroup::spacing))
        .With(Member("constraint", &GridLayoutGroup::constraint))
        .With(Member("constraintCount", &GridLayoutGroup::constraintCount));
    ComponentTypes::Register<ContentSizeFitter>("Engine.UI.ContentSizeFitter")
        .With(Member("horizontalFit", &ContentSizeFitter::horizontalFit))
        .With(Member("verticalFit", &ContentSizeFitter::verticalFit));
    ComponentTypes::Register<AspectRatioFitter>("Engine.UI.AspectRatioFitter")
        .With(Member("aspectMode", &AspectRatioFitter::aspectMode))
        .With(Member("aspectRatio", &AspectRatioFitter::aspectRatio));

    auto& button = ComponentTypes::Register<Button>("Engine.UI.Button");
    SelectableFields<Button>(button);
    auto& toggle = ComponentTypes::Register<Toggle>("Engine.UI.Toggle");
    SelectableFields<Toggle>(toggle);
    // isOn is applied through SetIsOnWithoutNotify, not the notifying route, so that loading a
    // template is not treated as a user's change. The slider, scrollbar, input field and dropdown
    // do likewise for their values.
    toggle.With(Property<Toggle, bool>("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify))
        .With(Reference("graphic", &Toggle::graphic))
        .With(ToggleGroupField());
    ComponentTypes::Register<ToggleGroup>("Engine.UI.ToggleGroup").With(Member("allowSwitchOff", &ToggleGroup::allowSwitchOff));
    auto& slider = ComponentTypes::Register<Slider>("Engine.UI.Slider");
    SelectableFields<Slider>(slider);
    // The range and wholeNumbers are listed ahead of value, which has meaning only within them;
    // keep value after them when adding fields.
    slider.With(Member("direction", &Slider::direction))
        .With(Member("minValue", &Slider::minValue))
        .With(Member("maxValue", &Slider::maxValue))
        .With(Member("wholeNumbers", &Slider::wholeNumbers))
        .With(Property<Slider, float>("value", &Slider::value, &Slider::SetValueWithoutNotify))
        .With(Reference("fillRect", &Slider::fillRect))
        .With(Reference("handleRect", &Slider::handleRect));
    auto& scrollbar = ComponentTypes::Register<Scrollbar>("Engine.UI.Scrollbar");
    SelectableFields<Scrollbar>(scrollbar);
    // size and value go through setters, while direction and numberOfSteps are plain members.
    scrollbar.With(Member("direction", &Scrollbar::direction))
        .With(Member("numberOfSteps", &Scrollbar::numberOfSteps))
        .With(Property<Scrollbar, float>("size", &Scrollbar::size, &Scrollbar::SetSize))
        .With(Property<Scrollbar, float>("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify))
        .With(Reference("handleRect", &Scrollbar::handleRect));
    // Content, viewport and both scrollbars are references to other components; the rest are plain
    // settings. ScrollRect does not get the Selectable fields.
    ComponentTypes::Register<ScrollRect>("Engine.UI.ScrollRect")
        .With(Reference("content", &ScrollRect::content))
        .With(Reference("viewport", &ScrollRect::viewport))
        .With(Member("horizontal", &ScrollRect::horizontal))
        .With(Member("vertical", &ScrollRect::vertical))
        .With(Member("movementType", &ScrollRect::movementType))
        .With(Member("elasticity", &ScrollRect::elasticity))
        .With(Member("inertia", &ScrollRect::inertia))
        .With(Member("decelerationRate", &ScrollRect::decelerationRate))
        .With(Member("scrollSensitivity", &ScrollRect::scrollSensitivity))
        .With(Reference("horizontalScrollbar", &ScrollRect::horizontalScrollbar))
        .With(Reference("verticalScrollbar", &ScrollRect::verticalScrollbar));
    auto& field = ComponentTypes::Register<InputField>("Engine.UI.InputField");
    SelectableFields<InputField>(field);
    // The text comes last, after the limit and type settings and the references to the components
    // that go with it.
    field.With(Member("characterLimit", &InputField::characterLimit))
        .With(Member("contentType", &InputField::contentType))
        .With(Member("lineType", &InputField::lineType))
        .With(Member("readOnly", &InputField::readOnly))
        .With(Reference("textComponent", &InputField::textComponent))
        .With(Reference("placeholder", &InputField::placeholder))
        .With(Property<InputField, std::string>("text", &InputField::text, &InputField::SetTextWithoutNotify));
    auto& dropdown = ComponentTypes::Register<Dropdown>("Engine.UI.Dropdown");
    SelectableFields<Dropdown>(dropdown);
    // options precedes value, so the list is there before a choice from it if fields are applied
    // in the order listed.
    dropdown.With(Reference("captionText", &Dropdown::captionText))
        .With(Member("itemHeight", &Dropdown::itemHeight))
        .With(Member("itemFontSize", &Dropdown::itemFontSize))
        .With(DropdownOptions())
        .With(Property<Dropdown, int>("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify));
}

} // namespace Engine::UI
