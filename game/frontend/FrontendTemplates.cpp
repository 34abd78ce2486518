// What the front end's template files may name: its screens and components with their fields,
// and the condition numbers it adds.
#include "frontend/FrontendTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "frontend/launch/MainLoadingScreen.h"
#include "frontend/launch/Splashscreen.h"
#include "frontend/mainscene/DistractionsBlocker.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "frontend/mainscene/MainMenuLoadedWithoutDistractionsDynamicNumber.h"
#include "frontend/mainscene/MainMenuScreen.h"
#include "frontend/mainscene/MainMenuTooltip.h"
#include "frontend/mainscene/SmallScreens.h"
#include "frontend/mainscene/VuGameObjectTag.h"
#include "frontend/sequences/TutorialDialoguePopup.h"
#include "frontend/sequences/TutorialPopupKinds.h"
#include "frontend/sequences/VuSequenceFlagDynamicNumber.h"
#include "ui/manager/VuUIEntityFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::FieldDescriptor;
using Engine::Member;
using Engine::Reference;

using Engine::SpriteField;

// Buttons bound to a screen's actions by name: [{"button": path, "action": "OpenShop"}, ...].
template <class T>
FieldDescriptor BindingsField() {
    // T must have a member `bindings`, a resizable sequence whose elements hold an `action` text
    // and a `button`. The descriptor is filled by hand because reading needs two passes: the
    // list's shape and texts now, the buttons in a deferred step.
    FieldDescriptor f;
    f.name = "bindings";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        constexpr std::size_t kMaxBindings = 64;
        // The array test comes first, so a value of another kind is refused whatever its size. An
        // empty list passes and clears the bindings; 64 entries pass and 65 fail. The message
        // below spells the limit out, so it changes together with the constant.
        if (!j.is_array() || j.size() > kMaxBindings) {
            error = "the field \"bindings\" is not a list of at most 64 buttons";
            return false;
        }
        // The cast is unchecked: the field may be added only to the type registered as T, or the
        // read writes through the wrong class.
        auto& screen = static_cast<T&>(c);
        // All slots are made before the loop, replacing what was there, since the deferred steps
        // write to them by index. A later entry that fails leaves the earlier actions in place
        // with no button set.
        screen.bindings.assign(j.size(), {});
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto& entry = j[i];
            // is_object() has to come first, because value() throws on anything that is not an
            // object. A missing key yields a null, which is not a string, so absent and wrongly
            // typed texts end in the same error.
            if (!entry.is_object() || !entry.value("button", nlohmann::json()).is_string() || !entry.value("action", nlohmann::json()).is_string()) {
                error = "binding " + std::to_string(i) + " needs the texts \"button\" and \"action\"";
                return false;
            }
            // Any text is taken as an action here; it is not compared with a list of known names.
            screen.bindings[i].action = entry["action"].template get<std::string>();
            const std::string path = entry["button"].template get<std::string>();
            // The deferred step holds a Ref and not the reference `c`, so that it can find out
            // whether the screen is still there when it runs.
            const Engine::Ref<Engine::Component> self(&c);
            // The index and path are copied because this loop's locals are gone when the step
            // runs. `ctx` is captured by reference, so it must outlive the steps deferred on it,
            // and `bindings` must not shrink before they have run.
            ctx.Defer([self, i, path, &ctx](std::string& err) {
                auto* object = ctx.Resolve(path);
                auto* button = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
                // A path that finds no object and an object without a Button give the same error.
                // For the third entry with the path "Bar/Shop" it reads: binding 2 names
                // "Bar/Shop", since entries count from 0. It goes to the step's own `err`, not to
                // the `error` of the read.
                if (button == nullptr) {
                    err = "binding " + std::to_string(i) + " names \"" + path + "\", which is not a button of the template";
                    return false;
                }
                // When the screen is gone nothing is stored and the step still succeeds. The
                // button was checked before this, so a bad path is reported even then.
                if (auto* owner = self.GetIncludingDestroyed()) static_cast<T&>(*owner).bindings[i].button = button;
                return true;
            });
        }
        // Success here covers only the list's shape and texts; a wrong button path shows up later,
        // when the deferred step fails.
        return true;
    };
    // Gives an empty list whatever the screen holds, so the bindings cannot be recovered from
    // written output. The read above takes such a list as no bindings.
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nlohmann::json::array(); };
    return f;
}

using Pemble::Unity::UI::EntityFields;

// Adds the fields the four tutorial popup kinds share, after those of EntityFields, and returns
// the type so that the caller can chain its own. T cannot be deduced from the argument: callers
// name the class both here and in Register, and the two must agree. A field added here needs a
// member of that name in all four classes.
template <class T>
ComponentType& TutorialFields(ComponentType& type) {
    return EntityFields<T>(type)
        .With(Reference("windowTransform", &T::windowTransform))
        .With(Reference("backgroundImage", &T::backgroundImage))
        .With(Member("activeBackgroundColor", &T::activeBackgroundColor))
        .With(Reference("titleLabel", &T::titleLabel))
        .With(Reference("descriptionLabel", &T::descriptionLabel))
        .With(Reference("dismissContainer", &T::dismissContainer))
        .With(Reference("pointerTransform", &T::pointerTransform));
}

}  // namespace

// The quoted strings are the names template files use, while the member pointers are checked by
// the compiler. Changing a string therefore still builds but no longer matches files written with
// the old one, so unusual spellings and missing namespace prefixes have to stay as they are.
void FrontendTemplates::Register() {
    RegisterNumberTypes();
    // Evaluated from the inside out: Register creates the type, EntityFields adds the shared
    // entity fields, then each With adds one field of this screen.
    EntityFields<MainBaseScreen>(ComponentTypes::Register<MainBaseScreen>("Zeph.MainBaseScreen"))
        .With(Reference("background", &MainBaseScreen::background))
        .With(Reference("backgroundCanvasGroup", &MainBaseScreen::backgroundCanvasGroup))
        .With(Member("backgroundEaseScaler", &MainBaseScreen::backgroundEaseScaler))
        .With(Reference("topBarCanvasGroup", &MainBaseScreen::topBarCanvasGroup))
        .With(Reference("deckSelectButton", &MainBaseScreen::deckSelectButton))
        .With(Reference("questNotification", &MainBaseScreen::questNotification))
        .With(Reference("referNotification", &MainBaseScreen::referNotification))
        .With(Reference("pvpNotification", &MainBaseScreen::pvpNotification))
        .With(Reference("eventNotification", &MainBaseScreen::eventNotification))
        .With(Reference("mailNotification", &MainBaseScreen::mailNotification))
        .With(Reference("energyText", &MainBaseScreen::energyText))
        .With(Reference("pvpEnergyText", &MainBaseScreen::pvpEnergyText))
        .With(Reference("playerNameText", &MainBaseScreen::playerNameText))
        .With(Reference("softCurrencyText", &MainBaseScreen::softCurrencyText))
        .With(Reference("hardCurrencyText", &MainBaseScreen::hardCurrencyText))
        .With(Reference("energyFillImage", &MainBaseScreen::energyFillImage))
        .With(Reference("pvpFillImage", &MainBaseScreen::pvpFillImage))
        .With(Reference("energyWallet", &MainBaseScreen::energyWallet))
        .With(Reference("pvpEnergyWallet", &MainBaseScreen::pvpEnergyWallet))
        .With(Reference("upgradeCurrencyWallet", &MainBaseScreen::upgradeCurrencyWallet))
        .With(Reference("pvpCurrencyWallet", &MainBaseScreen::pvpCurrencyWallet))
        .With(Reference("inventoryIcon", &MainBaseScreen::inventoryIcon))
        .With(SpriteField("mailSprite", &MainBaseScreen::mailSprite))
        .With(SpriteField("inventorySprite", &MainBaseScreen::inventorySprite))
        .With(SpriteField("calendarSprite", &MainBaseScreen::calendarSprite))
        .With(SpriteField("tabActiveSprite", &MainBaseScreen::tabActiveSprite))
        .With(SpriteField("tabInactiveSprite", &MainBaseScreen::tabInactiveSprite))
        .With(BindingsField<MainBaseScreen>());
    // The second user of BindingsField. The template argument must be this same class, because the
    // reader casts the component to it.
    EntityFields<MainMenuScreen>(ComponentTypes::Register<MainMenuScreen>("Zeph.MainMenuScreen"))
        .With(Reference("pvpShowcase", &MainMenuScreen::pvpShowcase))
        .With(BindingsField<MainMenuScreen>());
    // Registered without EntityFields, so a template can set just the four fields listed here.
    ComponentTypes::Register<Splashscreen>("Zeph.Splashscreen")
        .With(Reference("splashcreenImage", &Splashscreen::splashcreenImage))
        .With(Reference("loadingFillImage", &Splashscreen::loadingFillImage))
        .With(Reference("tooltipContainer", &Splashscreen::tooltipContainer))
        .With(Reference("logoContainer", &Splashscreen::logoContainer));
    // Takes the seven shared tutorial fields and adds four of its own.
    TutorialFields<TutorialDialoguePopup>(ComponentTypes::Register<TutorialDialoguePopup>("Zeph.TutorialDialoguePopup"))
        .With(Reference("paragonImage", &TutorialDialoguePopup::paragonImage))
        .With(Reference("regularImage", &TutorialDialoguePopup::regularImage))
        .With(Reference("imageCanvasGroup", &TutorialDialoguePopup::imageCanvasGroup))
        .With(Reference("tapToContinuePrompt", &TutorialDialoguePopup::tapToContinuePrompt));
    // The first four names repeat those of the dialogue popup, because each type is given its own
    // list. Renaming one of them for all popups means changing this list, the one above and the
    // one below.
    TutorialFields<TutorialHeadquartersPopup>(ComponentTypes::Register<TutorialHeadquartersPopup>("TutorialHeadquartersPopup"))
        .With(Reference("paragonImage", &TutorialHeadquartersPopup::paragonImage))
        .With(Reference("regularImage", &TutorialHeadquartersPopup::regularImage))
        .With(Reference("imageCanvasGroup", &TutorialHeadquartersPopup::imageCanvasGroup))
        .With(Reference("tapToContinuePrompt", &TutorialHeadquartersPopup::tapToContinuePrompt))
        .With(Reference("portalStatic", &TutorialHeadquartersPopup::portalStatic))
        .With(Member("portalStaticDuraiton", &TutorialHeadquartersPopup::portalStaticDuraiton))
        .With(Member("randomPortalDelay", &TutorialHeadquartersPopup::randomPortalDelay))
        .With(Member("animateDialogueText", &TutorialHeadquartersPopup::animateDialogueText))
        .With(Member("dialogueHiddenDuration", &TutorialHeadquartersPopup::dialogueHiddenDuration))
        .With(Member("revealedCharactersPerFrame", &TutorialHeadquartersPopup::revealedCharactersPerFrame));
    TutorialFields<TutorialMultiCatPopup>(ComponentTypes::Register<TutorialMultiCatPopup>("TutorialMultiCatPopup"))
        .With(Reference("paragonImage", &TutorialMultiCatPopup::paragonImage))
        .With(Reference("regularImage", &TutorialMultiCatPopup::regularImage))
        .With(Reference("imageCanvasGroup", &TutorialMultiCatPopup::imageCanvasGroup))
        .With(Reference("tapToContinuePrompt", &TutorialMultiCatPopup::tapToContinuePrompt))
        .With(Reference("paragonContainer", &TutorialMultiCatPopup::paragonContainer));
    using Pemble::Unity::Experimental::VuDragIndicatorOverlay;
    using Pemble::Unity::Experimental::VuImageTutorialPopup;
    // Has the shared tutorial fields plus one image, and none of the paragon or prompt fields of
    // the other three popups.
    TutorialFields<VuImageTutorialPopup>(ComponentTypes::Register<VuImageTutorialPopup>("Pemble.Unity.Experimental.VuImageTutorialPopup"))
        .With(Reference("image", &VuImageTutorialPopup::image));
    // Goes through EntityFields and not TutorialFields, so the window, label and pointer names are
    // not added to the overlay here.
    EntityFields<VuDragIndicatorOverlay>(ComponentTypes::Register<VuDragIndicatorOverlay>("Pemble.Unity.Experimental.VuDragIndicatorOverlay"))
        .With(Reference("finger", &VuDragIndicatorOverlay::finger));
    ComponentTypes::Register<Pemble::Unity::Experimental::VuPointerClickProxy>("Pemble.Unity.Experimental.VuPointerClickProxy")
        .With(Reference("proxyObject", &Pemble::Unity::Experimental::VuPointerClickProxy::proxyObject))
        .With(Member("method", &Pemble::Unity::Experimental::VuPointerClickProxy::method));
    EntityFields<NarrativeScreen>(ComponentTypes::Register<NarrativeScreen>("Zeph.NarrativeScreen"))
        .With(Reference("catabaseButton", &NarrativeScreen::catabaseButton));
    // Nothing is chained, so this popup gets just what EntityFields adds.
    EntityFields<BetaPopup>(ComponentTypes::Register<BetaPopup>("Zeph.BetaPopup"));
    EntityFields<SimpleImagePopup>(ComponentTypes::Register<SimpleImagePopup>("SimpleImagePopup")).With(Reference("image", &SimpleImagePopup::image));
    EntityFields<MainLoadingScreen>(ComponentTypes::Register<MainLoadingScreen>("MainLoadingScreen"));
    ComponentTypes::Register<ForegroundSequenceLock>("Zeph.ForegroundSequenceLock")
        .With(Reference("grayscaleGraphic", &ForegroundSequenceLock::grayscaleGraphic))
        .With(Reference("selectable", &ForegroundSequenceLock::selectable));
    // The one field in this function whose template name differs from its member: files say "tag"
    // and the value lands in m_tag.
    ComponentTypes::Register<Pemble::Unity::VuGameObjectTag>("Pemble.Unity.VuGameObjectTag").With(Member("tag", &Pemble::Unity::VuGameObjectTag::m_tag));
    ComponentTypes::Register<DistractionsBlocker>("Zeph.DistractionsBlocker").With(Reference("canvasGroup", &DistractionsBlocker::canvasGroup));
    // The tooltip registers through its own function, so a change to its fields belongs in its
    // class and not in this list.
    MainMenuTooltip::RegisterTemplate();
}

// Register calls this itself, so its callers need no separate call. Each number type registers
// through its own class, and a further front-end condition number would be added here.
void FrontendTemplates::RegisterNumberTypes() {
    Pemble::Unity::Experimental::VuSequenceFlagDynamicNumber::RegisterNumberType();
    MainMenuLoadedWithoutDistractionsDynamicNumber::RegisterNumberType();
}

}  // namespace Zeph
