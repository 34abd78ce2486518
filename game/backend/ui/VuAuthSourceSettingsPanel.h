#pragma once
// VuAuthSourceSettingsPanel: a settings row for one sign-in identity (Google, Google Play games,
// Facebook, Game Center, a custom id; the sources of the login settings, by name). It shows
// whether the identity is in use (linked to the logged-in account, or merely signed in) and a tap
// connects it (the login module then links it) or unlinks and signs it out. A second form stands
// for a set of identities: active while none of them is linked, a tap unlinks every linked one.
// The panel never calls the backend itself; it asks the sources.
//   - A source that cannot be signed out (the device's own id) shows no control on its row.
//   - A connect that never answers ends the attempt after `connectTimeoutSeconds` (the wait
//     popup closes; a late answer changes nothing).
//   - Unlinking asks first, and is refused when no other sign-in would be left linked to the
//     account (it could not be reached again).
// UI2_AuthSourcePanel fills the feedback through the UI manager: the wait popup while an attempt
// runs, okay popups for a failed unlink and a banned account. Main thread only.
#include <memory>
#include <string>
#include <vector>

// The backend client first: the namespace of the sources would hide the backend library's own.
#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuAuthenticationSource.h"
#include "core/events/IEventListener.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"
#include "profile/ui/SettingsPanels.h"
#include "ui/manager/VuUIHandle.h"

namespace Hexling::Unity::PlayFab {

class VuAuthSourceSettingsPanel : public Hexling::Unity::Settings::VuSettingsUIPanel, public Hexling::Core::IEventListener {
public:
    using Source = std::shared_ptr<VuAuthenticationSource>;
    enum class Mode : std::int32_t { connectOnly = 0, connectAndLink = 1 };
    static constexpr const char* CUSTOM_ID_SOURCE_TYPE = "Hexling.Unity.PlayFab.VuCustomIDAuthenticationSource";

    Engine::Ref<Engine::SceneObject> onRoot, offRoot;       // optional
    Engine::Ref<Engine::SceneObject> controlRoot;           // optional: the row's control, hidden for a source that cannot sign out
    Engine::Ref<Engine::UI::Button> button;                 // the tap
    Mode statusMode = Mode::connectAndLink;
    Mode clickMode = Mode::connectAndLink;
    std::string authenticationSourceName;                   // the single source, by name
    std::vector<std::string> sourcesToDisconnectNames;      // the multi-source form, when no single source is set
    float connectTimeoutSeconds = 40.0f;                    // real time

    Source authenticationSource;                            // resolved from the login settings (tests may set it)
    std::vector<Source> sourcesToDisconnect;

    void Initialize(std::shared_ptr<Hexling::Unity::Settings::VuSettingsController> controller) override;
    void Refresh() override;
    void SetActiveState(bool isActive);
    void ClickAuthenticationSource();
    void ConnectAuthenticationSource(const Source& source, std::function<void()> then);
    void DisconnectAuthenticationSource(const Source& source, std::function<void()> then);
    static void ForgetAuthenticationSourceIfLastUsed(const Source& source);
    static bool CanSignOut(const VuAuthenticationSource& source);

    virtual void OnAuthUnlinkFailed() {}
    virtual void OnAuthUnlinkFailedUserBanned() {}
    virtual void OnStartLinkAttempt() {}
    virtual void OnFinishedLinkAttempt() {}
    // Asks whether to unlink; `answer` runs once. The base class answers yes at once.
    virtual void ConfirmUnlink(const Source& source, std::function<void(bool yes)> answer);
    virtual void OnUnlinkRefusedLastSource() {}

    bool isActive() const { return m_active; }
    bool isAttemptRunning() const { return m_attemptRunning; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckIfActive();
    void ClickConnectAndLinkMode();
    void ClickConnnectOnlyMode();
    void FinishAttempt();
    // Whether another source of the login settings stays linked once `leaving` is unlinked;
    // `answer` runs once.
    void AnotherSignInStaysLinked(const std::vector<Source>& leaving, std::function<void(bool)> answer);
    void UnlinkAfterChecks(std::vector<Source> linked);
    void ResolveSources();

    bool m_active = false;
    bool m_attemptRunning = false;
    std::uint64_t m_attempt = 0;
    Engine::Subscription m_click;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class UI2_AuthSourcePanel : public VuAuthSourceSettingsPanel {
public:
    std::string waitPopupID = "ui_simple_wait_popup";
    std::string okayPopupID = "ui_simple_okay_popup";
    std::string yesNoPopupID = "ui_simple_yesno_popup";
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;

    void OnAuthUnlinkFailed() override;
    void OnAuthUnlinkFailedUserBanned() override;
    void OnStartLinkAttempt() override;
    void OnFinishedLinkAttempt() override;
    void ConfirmUnlink(const Source& source, std::function<void(bool yes)> answer) override;
    void OnUnlinkRefusedLastSource() override;
};

void RegisterAuthSourcePanelTypes();

}  // namespace Hexling::Unity::PlayFab
