/*
 * Tells the engine's component registry which type and field names the developer tools' templates
 * may use. Each registration ties a type name to a C++ class, then chains With calls that pair a
 * field name with a member pointer. One helper builds the descriptor for lists of paths, another
 * adds the field that the console's views share. Register runs the panel's group first and the
 * console's second. The strings are the contract with the template files, so a C++ member can be
 * renamed freely only while its string stays the same.
 */
#include "devtools/DevtoolsTemplates.h"

#include <nlohmann/json.hpp>

#include "devtools/console/DebugPallet.h"
#include "devtools/console/VuDebugButtonPanel.h"
#include "devtools/console/VuDebugGUI.h"
#include "devtools/console/VuDebugWalletPanel.h"
#include "devtools/panel/VuDebuggerPanel.h"
#include "engine/resources/ComponentTypes.h"
#include "rewards/ui/UiFields.h"

namespace Zeph {

namespace {

using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;
namespace P = Pemble::Unity;
namespace D = Hexling::Unity::Debugging;

// ["UI/Debug/DebugSplashPanel", ...]: template paths, in order.
template <class T>
Engine::FieldDescriptor PathList(std::string name, std::vector<std::string> T::*member) {
    // Builds the descriptor by hand: a name, a reader from JSON into the member, and a writer back
    // to JSON. T is deduced from the member pointer, so callers don't name it.
    Engine::FieldDescriptor f;
    f.name = name;
    // The name and the member pointer are captured by value because the descriptor outlives this
    // call; capturing the parameters by reference would leave them dangling. The template context
    // goes unused, since the entries are stored as plain strings.
    f.read = [name, member](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        // A list of exactly kMaxListEntries is accepted and one more is refused. This test comes
        // before the member is touched, so a refusal here leaves the old list as it was.
        if (!j.is_array() || j.size() > UiFields::kMaxListEntries) {
            error = "the field \"" + name + "\" is not a list of paths";
            return false;
        }
        // The cast is unchecked. It holds only because the descriptor is added to the registration
        // of the same T, so the component handed in is of that class.
        auto& list = static_cast<T&>(c).*member;
        // Reading replaces the list instead of adding to it, so defaults set by the class don't
        // survive, and an empty array gives an empty list.
        list.clear();
        for (const auto& entry : j) {
            // Entries are checked as they are copied, so a failure keeps those before it: for
            // ["a", 3] the list holds "a" when false is returned. An empty string counts as a path
            // here.
            if (!entry.is_string()) {
                error = "the field \"" + name + "\" holds something that is not a path";
                return false;
            }
            list.push_back(entry.get<std::string>());
        }
        return true;
    };
    // Produces an array of strings in list order, the same shape the reader takes, so a written
    // list within the size limit can be read back.
    f.write = [member](const Engine::Component& c, const Engine::TemplateContext&) { return nlohmann::json(static_cast<const T&>(c).*member); };
    return f;
}

// Covers the panel itself and the small widgets built for it. Fields for containers, labels and
// buttons are registered with Reference, while prefab fields go through Member like the plain
// settings; a new field should follow the same split.
void RegisterPanel() {
    // The registered name is VuDebugger although the class is VuDebuggerPanel. Templates find the
    // type by this string, so it must not be changed to match the class.
    ComponentTypes::Register<P::VuDebuggerPanel>("Pemble.Unity.VuDebugger")
        .With(Reference("rootAnimator", &P::VuDebuggerPanel::rootAnimator))
        .With(Member("infoLabelPrefab", &P::VuDebuggerPanel::infoLabelPrefab))
        .With(Reference("infoLabelContainer", &P::VuDebuggerPanel::infoLabelContainer))
        .With(Member("widescreenWidth", &P::VuDebuggerPanel::widescreenWidth))
        .With(Reference("debuggerRoot", &P::VuDebuggerPanel::debuggerRoot))
        .With(Member("defaultCategory", &P::VuDebuggerPanel::defaultCategory))
        .With(Reference("categoryAnimator", &P::VuDebuggerPanel::categoryAnimator))
        .With(Reference("currentCategoryLabel", &P::VuDebuggerPanel::currentCategoryLabel))
        .With(UiFields::ReferenceList("categoryPanels", &P::VuDebuggerPanel::categoryPanels))
        .With(UiFields::ReferenceList("categoryStaticLayoutGroups", &P::VuDebuggerPanel::categoryStaticLayoutGroups))
        .With(Reference("infoRoot", &P::VuDebuggerPanel::infoRoot))
        .With(Reference("infoLabel", &P::VuDebuggerPanel::infoLabel))
        .With(Member("buttonCategoryPrefab", &P::VuDebuggerPanel::buttonCategoryPrefab))
        .With(Reference("buttonCategoryContainer", &P::VuDebuggerPanel::buttonCategoryContainer))
        .With(Member("buttonPrefab", &P::VuDebuggerPanel::buttonPrefab))
        .With(Member("multiSelectButtonPrefab", &P::VuDebuggerPanel::multiSelectButtonPrefab))
        .With(Reference("multiSelectButtonContainer", &P::VuDebuggerPanel::multiSelectButtonContainer))
        .With(Member("sliderPrefab", &P::VuDebuggerPanel::sliderPrefab))
        .With(Reference("sliderContainer", &P::VuDebuggerPanel::sliderContainer))
        .With(Member("shopButtonGridPrefab", &P::VuDebuggerPanel::shopButtonGridPrefab))
        .With(Reference("shopButtonGridContainer", &P::VuDebuggerPanel::shopButtonGridContainer))
        .With(Member("consolePrefab", &P::VuDebuggerPanel::consolePrefab))
        .With(Reference("consoleContainer", &P::VuDebuggerPanel::consoleContainer))
        .With(Member("snapshotEntryPrefab", &P::VuDebuggerPanel::snapshotEntryPrefab))
        .With(Reference("snapshotEntryContainer", &P::VuDebuggerPanel::snapshotEntryContainer))
        .With(Reference("newSnapshotNameInputField", &P::VuDebuggerPanel::newSnapshotNameInputField))
        .With(Member("disableGesturesOnInput", &P::VuDebuggerPanel::disableGesturesOnInput))
        .With(Member("logInfos", &P::VuDebuggerPanel::logInfos))
        .With(Member("logWarnings", &P::VuDebuggerPanel::logWarnings))
        .With(Member("logErrors", &P::VuDebuggerPanel::logErrors))
        .With(Member("logExceptions", &P::VuDebuggerPanel::logExceptions))
        .With(Member("logAssertions", &P::VuDebuggerPanel::logAssertions))
        .With(Member("maximumConsoleEntries", &P::VuDebuggerPanel::maximumConsoleEntries))
        .With(P::DebugBindingsField(&P::VuDebuggerPanel::bindings));
    // The widgets are registered as types of their own, so each can sit in a separate template
    // with its own fields.
    ComponentTypes::Register<P::VuDebugButton>("Pemble.Unity.VuDebugButton")
        .With(Reference("label", &P::VuDebugButton::label))
        .With(Reference("button", &P::VuDebugButton::button));
    // The grid has a buttonPrefab of its own, separate from the panel's field of the same name;
    // field names need to be unique only within one type.
    ComponentTypes::Register<P::VuDebugButtonGrid>("Pemble.Unity.VuDebugButtonGrid")
        .With(Reference("container", &P::VuDebugButtonGrid::container))
        .With(Member("buttonPrefab", &P::VuDebugButtonGrid::buttonPrefab));
    ComponentTypes::Register<P::VuDebugCategoryEntry>("Pemble.Unity.VuDebugCategoryEntry")
        .With(Reference("titleLabel", &P::VuDebugCategoryEntry::titleLabel))
        .With(Reference("container", &P::VuDebugCategoryEntry::container));
    ComponentTypes::Register<P::VuDebugLabel>("Pemble.Unity.VuDebugLabel")
        .With(Reference("label", &P::VuDebugLabel::label))
        .With(Reference("inputField", &P::VuDebugLabel::inputField));
    // Besides the slider itself this widget has a button, so a template for it has two controls to
    // fill in.
    ComponentTypes::Register<P::VuDebugSlider>("Pemble.Unity.VuDebugSlider")
        .With(Reference("label", &P::VuDebugSlider::label))
        .With(Reference("button", &P::VuDebugSlider::button))
        .With(Reference("slider", &P::VuDebugSlider::slider));
    ComponentTypes::Register<P::VuDebugSnapshotEntry>("Pemble.Unity.VuDebugSnapshotEntry")
        .With(Reference("nameInputField", &P::VuDebugSnapshotEntry::nameInputField))
        .With(Reference("saveButton", &P::VuDebugSnapshotEntry::saveButton))
        .With(Reference("loadButton", &P::VuDebugSnapshotEntry::loadButton));
}

// Adds the field shared by the three view types and returns the type, so the caller can go on
// chaining its own fields. T can't be deduced from the argument, so it is named explicitly and
// must be the same class that is being registered in that call.
template <class T>
Engine::ComponentType& ViewFields(Engine::ComponentType& type) {
    return type.With(Reference("isFavouritedToggle", &T::isFavouritedToggle));
}

// Covers the console, its panels, the views inside them and the colour types. These names carry
// the Hexling.Unity.Debugging prefix, which keeps them apart from the panel's Pemble.Unity names.
void RegisterConsole() {
    // builtinPanels is the one field here that uses PathList, so its size limit and its check for
    // strings apply when this type is read.
    ComponentTypes::Register<D::VuDebugGUI>("Hexling.Unity.Debugging.VuDebugGUI")
        .With(Reference("usableDebugTransform", &D::VuDebugGUI::usableDebugTransform))
        .With(Member("widestAspectRatio", &D::VuDebugGUI::widestAspectRatio))
        .With(Member("headerDropdownPrefab", &D::VuDebugGUI::headerDropdownPrefab))
        .With(Reference("headerDropdownContainer", &D::VuDebugGUI::headerDropdownContainer))
        .With(Reference("activePanelLabel", &D::VuDebugGUI::activePanelLabel))
        .With(Reference("dropdownAnimator", &D::VuDebugGUI::dropdownAnimator))
        .With(Reference("panelParent", &D::VuDebugGUI::panelParent))
        .With(PathList("builtinPanels", &D::VuDebugGUI::builtinPanels))
        .With(Member("useFourFingerTap", &D::VuDebugGUI::useFourFingerTap))
        .With(Member("keyboardCode", &D::VuDebugGUI::keyboardCode))
        .With(P::DebugBindingsField(&D::VuDebugGUI::bindings));
    ComponentTypes::Register<D::VuDebugPanelDropdownItem>("Hexling.Unity.Debugging.VuDebugPanelDropdownItem")
        .With(Reference("label", &D::VuDebugPanelDropdownItem::label))
        .With(Reference("button", &D::VuDebugPanelDropdownItem::button))
        .With(Reference("favouriteToggle", &D::VuDebugPanelDropdownItem::favouriteToggle));
    // The splash panel exposes nothing but its bindings. DebugBindingsField is given only the
    // member pointer, so the field's name in the template is decided there and not in this file.
    ComponentTypes::Register<D::VuDebugSplashPanel>("Hexling.Unity.Debugging.VuDebugSplashPanel")
        .With(P::DebugBindingsField(&D::VuDebugSplashPanel::bindings));
    // Register runs first and its result is passed through ViewFields, so the favourite toggle is
    // added before the view's own fields.
    ViewFields<D::DebugCategoryView>(ComponentTypes::Register<D::DebugCategoryView>("Hexling.Unity.Debugging.DebugCategoryView"))
        .With(Reference("titleLabel", &D::DebugCategoryView::titleLabel))
        .With(Reference("container", &D::DebugCategoryView::container));
    ViewFields<D::DebugActionView>(ComponentTypes::Register<D::DebugActionView>("Hexling.Unity.Debugging.DebugActionView"))
        .With(Reference("titleText", &D::DebugActionView::titleText))
        .With(Reference("button", &D::DebugActionView::button));
    ViewFields<D::DebugCurrencyView>(ComponentTypes::Register<D::DebugCurrencyView>("Hexling.Unity.Debugging.DebugCurrencyView"))
        .With(Reference("titleLabel", &D::DebugCurrencyView::titleLabel))
        .With(Reference("valueLabel", &D::DebugCurrencyView::valueLabel))
        .With(Reference("customValueInput", &D::DebugCurrencyView::customValueInput))
        .With(P::DebugBindingsField(&D::DebugCurrencyView::bindings));
    // The multiAction fields serve a prompt inside the same panel, so they belong to this type and
    // not to one of their own. Of them only multiActionFilterMinimum is a plain value; the others
    // refer to objects.
    ComponentTypes::Register<D::VuDebugButtonPanel>("Hexling.Unity.Debugging.VuDebugButtonPanel")
        .With(Reference("categoryContainer", &D::VuDebugButtonPanel::categoryContainer))
        .With(Member("categoryViewPrefab", &D::VuDebugButtonPanel::categoryViewPrefab))
        .With(Member("actionViewPrefab", &D::VuDebugButtonPanel::actionViewPrefab))
        .With(Reference("filterInputField", &D::VuDebugButtonPanel::filterInputField))
        .With(Reference("multiActionPromptCategory", &D::VuDebugButtonPanel::multiActionPromptCategory))
        .With(Reference("multiActionInputField", &D::VuDebugButtonPanel::multiActionInputField))
        .With(Reference("animator", &D::VuDebugButtonPanel::animator))
        .With(Reference("multiActionBackgroundImage", &D::VuDebugButtonPanel::multiActionBackgroundImage))
        .With(Reference("multiActionLayoutElement", &D::VuDebugButtonPanel::multiActionLayoutElement))
        .With(Reference("multiActionScrollRect", &D::VuDebugButtonPanel::multiActionScrollRect))
        .With(Member("multiActionFilterMinimum", &D::VuDebugButtonPanel::multiActionFilterMinimum))
        .With(P::DebugBindingsField(&D::VuDebugButtonPanel::bindings));
    // detailsPanelCurrencyView is a reference to a view already in the template, whereas
    // categoryCurrencyPrefab is a prefab setting, hence Reference for one and Member for the
    // other.
    ComponentTypes::Register<D::VuDebugWalletPanel>("Hexling.Unity.Debugging.VuDebugWalletPanel")
        .With(Reference("categoryContainer", &D::VuDebugWalletPanel::categoryContainer))
        .With(Member("categoryCurrencyPrefab", &D::VuDebugWalletPanel::categoryCurrencyPrefab))
        .With(Member("updateFrequency", &D::VuDebugWalletPanel::updateFrequency))
        .With(Reference("detailsPanelCurrencyView", &D::VuDebugWalletPanel::detailsPanelCurrencyView))
        .With(Reference("animator", &D::VuDebugWalletPanel::animator))
        .With(Reference("detailsPanelBackgroundImage", &D::VuDebugWalletPanel::detailsPanelBackgroundImage))
        .With(P::DebugBindingsField(&D::VuDebugWalletPanel::bindings));
    // These four fields are the colours that GetPalletColor chooses between. A fifth entry would
    // need a field here as well as a case in both of the pallet's switches before a template could
    // set it.
    ComponentTypes::Register<D::DebugPallet>("Hexling.Unity.Debugging.DebugPallet")
        .With(Member("panels", &D::DebugPallet::panels))
        .With(Member("accents", &D::DebugPallet::accents))
        .With(Member("background", &D::DebugPallet::background))
        .With(Member("text", &D::DebugPallet::text));
    // The decorator stores which pallet entry it wants, not a colour, so changing the pallet is
    // enough to recolour it.
    ComponentTypes::Register<D::DebugColorDecorator>("Hexling.Unity.Debugging.DebugColorDecorator")
        .With(Member("palletColor", &D::DebugColorDecorator::palletColor));
}

}  // namespace

// There is no guard against a second call here; DevtoolsComposition::Install keeps the flag that
// makes it run once.
void DevtoolsTemplates::Register() {
    RegisterPanel();
    RegisterConsole();
}

}  // namespace Zeph
