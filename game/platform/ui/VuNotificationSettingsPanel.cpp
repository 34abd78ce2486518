#include "platform/ui/VuNotificationSettingsPanel.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"
#include "platform/notifications/INotificationBridge.h"

namespace Hexling::Unity::Settings {

using Hexling::Unity::Notifications::VuNotificationUtility;

namespace {
bool Unavailable() { return !VuNotificationUtility::isPlatformSupported() && !Engine::Application::isEditor(); }
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void VuNotificationSettingsPanel::Initialize(Zeph::PlayerInfo::SettingsController* controller) {
    m_controller = controller;
    if (Unavailable()) {
        sceneObject()->SetActive(false);
        return;
    }
    Hexling::Core::VuEvents::RemoveListener(*this);
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [this] { Refresh(); });
    Refresh();
}

void VuNotificationSettingsPanel::Refresh() {
    if (Unavailable()) return;
    Show(disabledObject, !VuNotificationUtility::doesHavePermissions());
    Show(requestButton, !hasRequestedNotificationPermissions());
}

bool VuNotificationSettingsPanel::hasRequestedNotificationPermissions() const {
    if (!m_controller || !m_controller->localSettings) return false;
    return m_controller->localSettings->GetBool(HAS_REQUESTED_NOTIFICATION_KEY, false);
}

void VuNotificationSettingsPanel::setHasRequestedNotificationPermissions(bool requested) {
    if (m_controller && m_controller->localSettings) m_controller->localSettings->SetBool(HAS_REQUESTED_NOTIFICATION_KEY, requested);
}

void VuNotificationSettingsPanel::RequestPermissions() {
    auto* bridge = VuNotificationUtility::bridge();
    if (!VuNotificationUtility::isPlatformSupported() || !bridge) return;
    Engine::Ref<VuNotificationSettingsPanel> self(this);
    bridge->RequestDeviceFeature(featuresToRequest, [self](bool successful, const std::optional<std::string>& error) {
        if (auto* panel = self.Get()) panel->OnNotificationFeaturesRequested(successful, error);
    });
    setHasRequestedNotificationPermissions(true);
    Refresh();
}

void VuNotificationSettingsPanel::OnNotificationFeaturesRequested(bool successful, const std::optional<std::string>& error) {
    if (!successful && error && !error->empty()) Hexling::Core::VuLogger::LogError("Notifications", *error);
    Refresh();
}

void VuNotificationSettingsPanel::OnApplicationFocus(bool hasFocus) {
    VuBaseMonoBehaviour::OnApplicationFocus(hasFocus);
    Refresh();
}

} // namespace Hexling::Unity::Settings
