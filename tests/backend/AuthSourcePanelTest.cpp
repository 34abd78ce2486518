// The settings' sign-in rows on the in-process backend: a Google row links the identity and
// unlinks it after asking, a row never unlinks the last sign-in of the account, the device's
// own id shows no control, and a connect that never answers ends its attempt.
#include "tests/backend/LoginFixture.h"

#include "backend/ui/VuAuthSourceSettingsPanel.h"

namespace {

using namespace LoginTesting;
using Hexling::Unity::PlayFab::VuAuthSourceSettingsPanel;
using Identity::SimulatedOutcome;
using Hexling::Unity::IPFAuthenticationClient;
using Hexling::Unity::PF_LinkAccountCallback;
using Hexling::Unity::PF_LoginAccountCallback;
using Hexling::Unity::PF_UnlinkAccountCallback;
using Hexling::Unity::PFAccountAuthenticationInfo;

// A row that answers its question from the test and counts what it showed.
class RecordingPanel : public VuAuthSourceSettingsPanel {
public:
    bool answerYes = true;
    int asked = 0, refused = 0, started = 0, finished = 0, failed = 0;
    void ConfirmUnlink(const Source&, std::function<void(bool)> answer) override {
        ++asked;
        answer(answerYes);
    }
    void OnUnlinkRefusedLastSource() override { ++refused; }
    void OnStartLinkAttempt() override { ++started; }
    void OnFinishedLinkAttempt() override { ++finished; }
    void OnAuthUnlinkFailed() override { ++failed; }
};

// A sign-in whose link state the test sets and whose connect never answers.
class SilentSource : public Hexling::Unity::PlayFab::VuAuthenticationSource {
public:
    explicit SilentSource(bool linked = false) : m_linked(linked) { name = "Silent"; }
    std::string_view typeName() const override { return "Tests.SilentSource"; }
    bool isPlatformSupported() const override { return true; }
    bool isConnected() const override { return m_linked; }
    void IsLinkedToAccount(bool, Client, StatusRequestCallback callback) override { callback(true, m_linked); }
    void Connect(ProcessRequestCallback) override { ++connects; }
    void Disconnect() override {}
    int connects = 0;

protected:
    bool IsLinked(const PFAccountAuthenticationInfo&) const override { return false; }
    Engine::Routine LinkCall(IPFAuthenticationClient&, bool, PF_LinkAccountCallback) override { co_return; }
    Engine::Routine UnlinkCall(IPFAuthenticationClient&, PF_UnlinkAccountCallback) override { co_return; }
    Engine::Routine LoginCall(IPFAuthenticationClient&, PF_LoginAccountCallback) override { co_return; }

private:
    bool m_linked;
};

class AuthSourcePanel : public LoginTest {
protected:
    RecordingPanel* Row(const std::string& source, std::vector<std::string> unlinkAll = {}) {
        auto* object = Engine::SceneObject::Create("Row " + source);
        auto* control = Engine::SceneObject::Create("Control");
        control->transform()->SetParent(object->transform());
        auto* panel = object->AddComponent<RecordingPanel>();
        panel->authenticationSourceName = source;
        panel->sourcesToDisconnectNames = std::move(unlinkAll);
        panel->controlRoot = control;
        panel->Initialize(nullptr);
        return panel;
    }
    // Whether the backend holds the identity on the signed-in account (not the sign-in's cache).
    bool Linked(const std::string& name) {
        std::shared_ptr<Hexling::Unity::PlayFab::VuAuthenticationSource> source;
        for (const auto& s : Manager::Get()->settings()->authenticationSources)
            if (s && s->name == name) source = s;
        EXPECT_NE(source, nullptr) << name;
        if (!source) return false;
        std::optional<bool> linked;
        source->IsLinkedToAccount(false, Hexling::Unity::VuPlayFabClient::last(), [&](bool ok, bool is) { linked = ok && is; });
        EXPECT_TRUE(WaitFor([&] { return linked.has_value(); }));
        return linked.value_or(false);
    }
    bool Settled(RecordingPanel& panel) { return WaitFor([&] { return !panel.isAttemptRunning(); }); }
};

TEST_F(AuthSourcePanel, AGoogleRowLinksAndUnlinksAfterAskingButNeverUnlinksTheLastSignIn) {
    auto& manager = NewManager(Settings({CustomSource(), GoogleSource()}));
    Google(SimulatedOutcome::SignedIn, "whiskers@example.com");
    ASSERT_TRUE(Load(manager));
    auto* google = Row("Google");
    RunFor(0.5f);
    EXPECT_FALSE(google->isActive()) << "not linked yet";

    google->ClickAuthenticationSource();
    ASSERT_TRUE(WaitFor([&] { return Has("PlayFabAuthenticationSourceLinked"); })) << "the login module links the connected identity";
    ASSERT_TRUE(Settled(*google));
    ASSERT_TRUE(WaitFor([&] { return google->isActive(); })) << "the row shows the link";
    EXPECT_TRUE(Linked("Google"));
    EXPECT_EQ(google->asked, 0) << "linking asks nothing";

    // The backend shows no other sign-in on the account (it keeps the device's id hidden), so
    // the unlink is refused before anything is asked.
    google->ClickAuthenticationSource();
    ASSERT_TRUE(Settled(*google));
    EXPECT_EQ(google->refused, 1);
    EXPECT_EQ(google->asked, 0);
    EXPECT_TRUE(Linked("Google")) << "the last way back stays";

    // With another sign-in linked: a no keeps the link, a yes unlinks it on the backend.
    manager.settings()->authenticationSources.push_back(std::make_shared<SilentSource>(true));
    google->answerYes = false;
    google->ClickAuthenticationSource();
    ASSERT_TRUE(Settled(*google));
    EXPECT_EQ(google->asked, 1);
    EXPECT_TRUE(Linked("Google")) << "a no keeps the link";

    google->answerYes = true;
    google->ClickAuthenticationSource();
    ASSERT_TRUE(Settled(*google));
    EXPECT_EQ(google->asked, 2);
    EXPECT_FALSE(Linked("Google")) << "unlinked on the backend";
    ASSERT_TRUE(WaitFor([&] { return !google->isActive(); }));
    EXPECT_EQ(google->failed, 0);
    EXPECT_EQ(google->refused, 1);
    EXPECT_EQ(google->started, google->finished) << "every wait popup closed";
    EXPECT_TRUE(WaitFor([&] { return manager.isLoggedIn(); })) << "still signed in, or back on the device's id";
}

TEST_F(AuthSourcePanel, TheDevicesOwnIdHasNoControlAndASilentConnectEndsItsAttempt) {
    auto& manager = NewManager(Settings({CustomSource(), GoogleSource()}));
    Google(SimulatedOutcome::SignedIn);
    ASSERT_TRUE(Load(manager));
    auto* device = Row("CustomID");
    EXPECT_FALSE(device->controlRoot->activeSelf()) << "the device's id cannot be signed out";
    auto* google = Row("Google");
    EXPECT_TRUE(google->controlRoot->activeSelf());

    auto* object = Engine::SceneObject::Create("Row silent");
    auto* silent = object->AddComponent<RecordingPanel>();
    auto source = std::make_shared<SilentSource>();
    silent->authenticationSource = source;
    silent->connectTimeoutSeconds = 0.5f;
    silent->Initialize(nullptr);
    silent->ClickAuthenticationSource();
    EXPECT_EQ(source->connects, 1);
    EXPECT_TRUE(silent->isAttemptRunning());
    EXPECT_EQ(silent->started, 1);
    silent->ClickAuthenticationSource();
    EXPECT_EQ(source->connects, 1) << "one attempt at a time";
    ASSERT_TRUE(WaitFor([&] { return !silent->isAttemptRunning(); }, 3.0)) << "the time-out ends the attempt";
    EXPECT_EQ(silent->finished, 1) << "the wait closes once";
}

}  // namespace
