/*
 * Shows whether the device allows notifications and lets the player ask for that permission.
 * Initialize hides the panel where it does not apply and otherwise listens for token changes.
 * Refresh draws from two facts: the permission the platform reports, and a flag in the
 * controller's local settings that a request was made. A press runs RequestPermissions, which sets
 * that flag; the bridge's answer, a token change and a focus change all lead back to Refresh.
 */
#include "platform/ui/VuNotificationSettingsPanel.h"

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "platform/notifications/INotificationBridge.h"

using Hexling::Unity::Notifications::VuNotificationUtility;

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The editor shows the panel even without notification support; a press then ends at the first
// check in RequestPermissions.
bool VuNotificationSettingsPanel::isShownHere() { return VuNotificationUtility::isPlatformSupported() || CurrentPlatform() == "Editor"; }

void VuNotificationSettingsPanel::Awake() {
    VuSettingsUIPanel::Awake();
    if (auto* b = requestButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* panel = static_cast<VuNotificationSettingsPanel*>(self.Get())) panel->RequestPermissions();
        });
    }
}

void VuNotificationSettingsPanel::OnDestroy() {
    m_click = {};
    // The registered callback holds a raw this, so it must not outlive the panel.
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuSettingsUIPanel::OnDestroy();
}

void VuNotificationSettingsPanel::Initialize(std::shared_ptr<Hexling::Unity::Settings::VuSettingsController> controller) {
    VuSettingsUIPanel::Initialize(std::move(controller));
    if (!isShownHere()) {
        if (auto* object = gameObject()) object->SetActive(false);
        return;
    }
    Hexling::Core::VuEvents::RemoveListener(*this);   // one registration however often the screen opens
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [this] { Refresh(); });
}

void VuNotificationSettingsPanel::Refresh() {
    VuSettingsUIPanel::Refresh();
    if (!isShownHere()) return;
    SetActive(disabledObject, !VuNotificationUtility::doesHavePermissions());
    if (auto* b = requestButton.Get()) b->sceneObject()->SetActive(!hasRequestedNotificationPermissions());
}

// Without a controller or table this reads as not requested, so the button stays on offer.
bool VuNotificationSettingsPanel::hasRequestedNotificationPermissions() const {
    auto table = settingsController ? settingsController->localSettings : nullptr;
    return table && table->GetBool(Hexling::Core::HashedString(HAS_REQUESTED_NOTIFICATION_KEY), false);
}

void VuNotificationSettingsPanel::setHasRequestedNotificationPermissions(bool requested) {
    if (auto table = settingsController ? settingsController->localSettings : nullptr)
        table->SetBool(Hexling::Core::HashedString(HAS_REQUESTED_NOTIFICATION_KEY), requested);
}

void VuNotificationSettingsPanel::RequestPermissions() {
    auto* bridge = VuNotificationUtility::bridge();
    if (!VuNotificationUtility::isPlatformSupported() || bridge == nullptr) return;
    const Engine::Ref<Engine::Component> self(this);
    // The answer may come after the panel is gone; the Ref is then null and the answer is dropped.
    bridge->RequestDeviceFeature(featuresToRequest, [self](bool successful, const std::optional<std::string>& error) {
        if (auto* panel = static_cast<VuNotificationSettingsPanel*>(self.Get())) panel->OnNotificationFeaturesRequested(successful, error);
    });
    // Set without waiting for the answer, and before Refresh, which reads it to hide the button. A
    // refusal therefore does not bring the button back.
    setHasRequestedNotificationPermissions(true);
    Refresh();
}

void VuNotificationSettingsPanel::OnNotificationFeaturesRequested(bool successful, const std::optional<std::string>& error) {
    if (!successful && error && !error->empty()) Hexling::Core::VuLogger::LogError("Notifications", *error);
    Refresh();
}

// Runs on gaining and losing focus alike, as the player may have changed the permission in the
// system settings meanwhile.
void VuNotificationSettingsPanel::OnApplicationFocus(bool) { Refresh(); }
