/*
 * Connects the developer tools to the rest of the game through three adapters kept in one
 * function-local static. Install registers the template types once, plugs each adapter into its
 * seam and keeps the returned subscriptions; Release empties those subscriptions but leaves the
 * adapters in place. Calls then flow outward: option requests go to DebugTools, wallet requests to
 * the current profile, shop buttons to VuDebugger. AddDebugTools builds the two overlays from
 * templates, so Install has to run before it.
 */
#include "devtools/DevtoolsComposition.h"

#include "core/loader/VuBaseMonoBehaviour.h"
#include "devtools/DebugTools.h"
#include "devtools/DevtoolsTemplates.h"
#include "engine/object/Signal.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "frontend/launch/FrontendScenes.h"
#include "frontend/FrontendSeams.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "rules/reset/VuRividar.h"
#include "shop/offers/VuOfferDebugButtons.h"
#include "ui/debug/VuDebugger.h"

namespace Zeph {

namespace {

class DebugOptions final : public IFrontendDebugOptions {
public:
    void InitializeDebuggerOptions() override { DebugTools::InitializeDebuggerOptions(); }
    void RunRequestedPresses() override { DebugTools::RunRequestedPresses(); }
};

// The purchase manager's wallet is the profile's.
class ProfileWallet final : public Pemble::Unity::IDebugWalletSource {
public:
    // The profile is looked up on every call, not stored, so a profile that is replaced later is
    // picked up. The result is null while there is no profile.
    std::shared_ptr<Hexling::Core::Store::IWallet<Hexling::Core::HashedString>> SecureWallet() override {
        auto profile = PlayerInfo::GetAsIs();
        return profile ? profile->SecureWallet : nullptr;
    }
};

// The shop's developer buttons land on the panel in their category.
class PanelDebugButtons final : public Hexling::Unity::Store::IDebugButtons {
public:
    void AddGeneralButton(const std::string& category, const std::string& label, std::function<void()> action) override {
        // The panel takes its own action type, so the plain function is wrapped here; the
        // multi-select callback below is passed on as it is.
        Pemble::Unity::VuDebugger::AddGeneralButton(category, label, Pemble::Unity::VuDebugButtonAction(std::move(action)));
    }
    void AddMultiSelectButton(const std::string& category, const std::string& label, std::vector<std::string> options,
                              std::function<void(const std::string&)> callback, bool closeOnSelection) override {
        Pemble::Unity::VuDebugger::AddMultiSelectButton(category, label, std::move(options), std::move(callback), closeOnSelection);
    }
};

// The tokens are declared after the adapters: members are destroyed in reverse order, so the
// subscriptions go while the adapters they refer to still exist.
struct Installed {
    DebugOptions options;
    ProfileWallet wallet;
    PanelDebugButtons buttons;
    Engine::Subscription optionsToken, walletToken, buttonsToken;
};

// Built on the first call and kept until the program ends, so the adapters keep one address
// through repeated Install and Release calls.
Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

// Each overlay gets a canvas of its own above every other layer of the game, kept across scene
// loads; a restart of the game destroys it and the launch scene makes it anew. An overlay that
// destroyed itself as it woke (a production build) takes its canvas with it.
void AddOverlay(const char* name, const char* path, int sortingOrder) {
    auto* canvasObject = Engine::SceneObject::Create(name);
    canvasObject->AddComponent<Engine::RectTransform>();
    auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode = Engine::UI::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Engine::Vector2{FrontendScenes::kReferenceWidth, FrontendScenes::kReferenceHeight};
    scaler->matchWidthOrHeight = 0.5f;
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateScreenPlacement();
    canvasObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
    canvasObject->AddComponent<Pemble::Unity::DestroyOnRivida>();
    auto* overlay = UiTools::Instantiate(path, canvasObject, "DevtoolsComposition");
    // The null test has to come first, because destroyed() is called through the pointer. In both
    // cases the canvas made above would otherwise stay behind empty.
    if (overlay == nullptr || overlay->destroyed()) Engine::Object::Destroy(canvasObject);
}

}  // namespace

void DevtoolsComposition::Install() {
    // This flag is not reset by Release, so a later Install plugs the adapters in again without
    // registering the types twice.
    static bool typesRegistered = false;
    if (!typesRegistered) {
        DevtoolsTemplates::Register();
        typesRegistered = true;
    }
    auto& installed = TheInstalled();
    installed.optionsToken = FrontendSeams::debugOptions().Install(installed.options);
    installed.walletToken = Pemble::Unity::VuDebugger::walletSource().Install(installed.wallet);
    installed.buttonsToken = Hexling::Unity::Store::IDebugButtons::seam().Install(installed.buttons);
}

void DevtoolsComposition::Release() {
    auto& installed = TheInstalled();
    // Assigning an empty subscription gives up the one held. The adapter objects remain, ready for
    // another Install.
    installed.optionsToken = {};
    installed.walletToken = {};
    installed.buttonsToken = {};
}

void DevtoolsComposition::AddDebugTools() {
    // The sorting orders are 70 for the panel and 71 for the console, so the console lies over the
    // panel when both are open.
    AddOverlay("DebugPanelCanvas", PANEL_TEMPLATE, kPanelSortingOrder);
    AddOverlay("DebugConsoleCanvas", CONSOLE_TEMPLATE, kConsoleSortingOrder);
}

}  // namespace Zeph
