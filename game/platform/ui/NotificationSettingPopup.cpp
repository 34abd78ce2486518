/*
 * Ties six toggles to six notification settings and keeps a blocker in step with the device's
 * permission and push token. The template fills the toggle slots, opening the popup loads each
 * stored value into its toggle, and each later change goes back through OnToggleChanged. The link
 * between a toggle and its setting is the index alone, so the slots and SETTING_KEYS must keep the
 * same order. RefreshBlocker runs on opening, on a token change and on a focus change.
 */
#include "platform/ui/NotificationSettingPopup.h"

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Application.h"
#include "engine/resources/ComponentTypes.h"
#include "platform/notifications/INotificationBridge.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Unity::Notifications::NotificationFeature;
using Hexling::Unity::Notifications::VuNotificationUtility;

const std::vector<NotificationFeature> NotificationSettingPopup::REQUESTED_FEATURES = {
    NotificationFeature::alert, NotificationFeature::notifySound, NotificationFeature::badgeIndicator,
    NotificationFeature::registerForPushNotifications};

namespace {
constexpr const char* kCategory = "Notifications";

// "toggles": up to six {"toggle", "on", "off"} paths, in the order of the settings.
Engine::FieldDescriptor TogglesField() {
    Engine::FieldDescriptor f;
    f.name = "toggles";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        // A null value is accepted and leaves the slots as they are. A longer list than six is
        // refused because the index below goes straight into the six-slot array.
        if (j.is_null()) return true;
        if (!j.is_array() || j.size() > 6) {
            error = "\"toggles\" is not a list of at most six entries";
            return false;
        }
        const Engine::Ref<Engine::Component> self(&c);
        for (std::size_t index = 0; index < j.size(); ++index) {
            const auto& entry = j[index];
            // A skipped entry still uses up its index. With a non-object at index 2, slot 2 is
            // untouched and entry 3 still belongs to "eventsNotificationEnabled".
            if (!entry.is_object()) continue;
            const auto path = [&entry](const char* key) { return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string(); };
            // The paths are copied into the step, but the context is captured by reference, so it
            // has to outlive the deferred steps.
            ctx.Defer([self, index, toggle = path("toggle"), on = path("on"), off = path("off"), &ctx](std::string&) {
                auto* owner = self.GetIncludingDestroyed();
                // A component that is gone is no loading error, so the step reports success.
                if (!owner) return true;
                auto& slot = static_cast<NotificationSettingPopup&>(*owner).toggles[index];
                // An empty path, which also stands for a missing or non-text key, leaves the
                // reference empty instead of being looked up.
                auto* toggleObject = toggle.empty() ? nullptr : ctx.Resolve(toggle);
                slot.toggle = Engine::Ref<Engine::UI::Toggle>(toggleObject ? toggleObject->GetComponent<Engine::UI::Toggle>() : nullptr);
                slot.onObject = Engine::Ref<Engine::SceneObject>(on.empty() ? nullptr : ctx.Resolve(on));
                slot.offObject = Engine::Ref<Engine::SceneObject>(off.empty() ? nullptr : ctx.Resolve(off));
                return true;
            });
        }
        return true;
    };
    // Writes an entry for each slot, even an empty one, so positions survive a round trip. Empty
    // references become empty paths, which the reader above takes as no object.
    f.write = [](const Engine::Component& c, const Engine::TemplateContext& ctx) -> nlohmann::json {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& slot : static_cast<const NotificationSettingPopup&>(c).toggles) {
            auto* toggle = slot.toggle.Get();
            out.push_back({{"toggle", toggle ? ctx.PathOf(toggle->sceneObject()) : ""},
                           {"on", slot.onObject.Get() ? ctx.PathOf(slot.onObject.Get()) : ""},
                           {"off", slot.offObject.Get() ? ctx.PathOf(slot.offObject.Get()) : ""}});
        }
        return out;
    };
    return f;
}
} // namespace

void NotificationSettingPopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    // The two back action fields belong to the base class and are listed here by hand next to the
    // popup's own.
    Engine::ComponentTypes::Register<NotificationSettingPopup>("Zeph.NotificationSettingPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Member("backAction", &VuUIEntityInstance::backAction))
        .With(TogglesField())
        .With(Reference("notAvailableObject", &NotificationSettingPopup::notAvailableObject))
        .With(Reference("openSettingsButtonRoot", &NotificationSettingPopup::openSettingsButtonRoot))
        .With(Reference("togglesCanvasGroup", &NotificationSettingPopup::togglesCanvasGroup))
        .With(Reference("closeButton", &NotificationSettingPopup::closeButton));
}

// Loads the stored values first, then starts listening, asks for permission where needed, and sets
// the blocker. The listeners hold a Ref and look the popup up again on each call, so one that
// outlives the popup does nothing.
void NotificationSettingPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto profile = PlayerInfo::Get()) profile->hasSeenNotificationReminder = true;
    const Engine::Ref<NotificationSettingPopup> self(this);
    for (std::size_t index = 0; index < toggles.size(); ++index) {
        const bool isOn = PlayerInfo::GetPlayerPrefNotificationSetting(SETTING_KEYS[index]);
        if (auto* toggle = toggles[index].toggle.Get()) {
            // The old listeners go before SetIsOn and the new one comes after it, so showing the
            // stored value does not write it back as if the player had changed it.
            toggle->onValueChanged.RemoveAllListeners();
            toggle->SetIsOn(isOn);
            toggle->onValueChanged.AddListener([self, index](bool value) {
                if (auto* popup = self.Get()) popup->OnToggleChanged(index, value);
            });
        }
        // Called directly because no listener was attached during SetIsOn. It also covers a slot
        // that has on and off objects but no toggle.
        ShowState(toggles[index], isOn);
    }
    if (auto* close = closeButton.Get()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->Despawn();
        });
    }
    if (VuNotificationUtility::isPlatformSupported() && !VuNotificationUtility::doesHavePermissions()) {
        VuNotificationUtility::bridge()->RequestDeviceFeature(REQUESTED_FEATURES, &NotificationSettingPopup::OnPushRegistrationAnswered);
    }
    RefreshBlocker();
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [self] {
        if (auto* popup = self.Get()) popup->RefreshBlocker();
    });
}

// Static, so an answer that arrives after the popup has closed touches no instance. It only logs;
// the blocker follows from the token event or a focus change.
void NotificationSettingPopup::OnPushRegistrationAnswered(bool successful, const std::optional<std::string>& error) {
    if (successful) Hexling::Core::VuLogger::Log(kCategory, "[NotificationSettingPopup] Successfully registered for push notification");
    else Hexling::Core::VuLogger::LogError(kCategory, "[NotificationSettingPopup] Failed to register for push notifications. Reason: " + error.value_or(""));
}

void NotificationSettingPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (auto* group = togglesCanvasGroup.Get()) group->alpha = 1.0f;
}

void NotificationSettingPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // Listening stops before the popup sends its own event. OnDestroy removes the listener as
    // well, for a popup destroyed without passing through here.
    Hexling::Core::VuEvents::RemoveListener(*this);
    Hexling::Core::VuEvents::DispatchEvent(EVENT_NOTIFICATION_SETTINGS_CHANGED);
}

// Runs on losing focus as well as on gaining it. The check matters on return, as the player may
// have changed the permission in the device's settings.
void NotificationSettingPopup::OnApplicationFocus(bool) { RefreshBlocker(); }

void NotificationSettingPopup::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuUIEntityInstance::OnDestroy();
}

void NotificationSettingPopup::OnToggleChanged(std::size_t index, bool isOn) {
    // The display changes even when there is no profile or cloud table; in that case the value is
    // simply not stored.
    if (index >= toggles.size()) return;
    ShowState(toggles[index], isOn);
    auto profile = PlayerInfo::Get();
    if (profile && profile->settingsController.cloudSettings)
        profile->settingsController.cloudSettings->SetBool(Hexling::Core::HashedString(SETTING_KEYS[index]), isOn);
}

// Permission alone is not enough: with permission granted and a token of "" the result is still
// blocked, the same as with no token.
bool NotificationSettingPopup::IsBlocked() {
    if (!VuNotificationUtility::doesHavePermissions()) return true;
    const auto token = VuNotificationUtility::bridge()->lastKnownPushToken();
    return !token || token->empty();
}

void NotificationSettingPopup::RefreshBlocker() {
    // Asked once so both objects agree. When blocked on a platform other than the iPhone, the
    // not-available object shows and the settings button stays hidden.
    const bool blocked = IsBlocked();
    if (auto* object = notAvailableObject.Get()) object->SetActive(blocked);
    if (auto* object = openSettingsButtonRoot.Get())
        object->SetActive(blocked && Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer);
}

void NotificationSettingPopup::ShowState(const ToggleEntry& entry, bool isOn) {
    if (auto* on = entry.onObject.Get()) on->SetActive(isOn);
    if (auto* off = entry.offObject.Get()) off->SetActive(!isOn);
}

} // namespace Zeph
