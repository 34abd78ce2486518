#pragma once

#include "backend/login/VuPlayFabCloudManager.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "persistence/save/VuSaveSystem.h"
#include "platform/VuGoogleSignInAPI.h"
#include "services/identity/SimulatedIdentityProvider.h"
#include "tests/backend/BackendFixture.h"
#include "tests/support/EventRecorder.h"

namespace LoginTesting {

using Hexling::Unity::PlayFab::VuPlayFabCloudManager;
using Manager = VuPlayFabCloudManager;

// A login module whose prompts answer from a script and remember what they were asked.
class ScriptedManager : public VuPlayFabCloudManager {
public:
    std::vector<LoginFailedResolution> loginAnswers;            // one per failed cycle; continueOffline when used up
    std::vector<LoginFailedResolutionRequest> loginRequests;
    std::optional<CloudConflictResult> conflictAnswer;          // none: the prompt never answers
    int conflictPrompts = 0;

    Engine::Routine PromptLoginFailed(LoginFailedResolutionRequest request) override {
        auto callback = request.callback;
        loginRequests.push_back(std::move(request));
        const auto answer = loginRequests.size() <= loginAnswers.size() ? loginAnswers[loginRequests.size() - 1] : LoginFailedResolution::continueOffline;
        if (callback) callback(answer);
        co_return;
    }
    Engine::Routine PromptCloudConflict(bool, OnCloudConflictPromptCallback callback) override {
        ++conflictPrompts;
        if (conflictAnswer && callback) callback(*conflictAnswer, 7);
        co_return;
    }
};

// The local backend, a loader object for the module's routines, the simulated
// identity providers, and a fresh login module per test.
class LoginTest : public BackendTesting::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        Identity::IdentitySimulationSettings::current() = {};
        recorded.emplace(std::vector<std::string>{"PlayFabIDChanged", "PlayFabReconnectedAccount", "PlayFabAuthenticationSourceLinked",
                                                  "PlayFabUnableToLinkOrLogin", "PlayFabLoginSourceFailedWrongID", "criticalErrorOccured",
                                                  "PlayFabLoginFailedAccountBanned", "PlayFabResolvedCloudSave"});
    }
    void TearDown() override {
        Hexling::Unity::VuGoogleSignInAPI::Dump();
        Manager::Dump();
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        Hexling::Core::VuSingletonUtility::FlushReleased();   // the wrappers' connections close before the server stops
        recorded.reset();
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        BackendTest::TearDown();
    }

    static nlohmann::json CustomSource(bool fallThrough = true) {
        return {{"type", "Hexling.Unity.PlayFab.VuCustomIDAuthenticationSource"}, {"name", "CustomID"}, {"allowAccountCreation", true},
                {"allowCloudSaves", true}, {"allowInDevelopmentBuilds", true}, {"allowFallThroughIfFailed", fallThrough}, {"relinkToNewAccounts", true}};
    }
    static nlohmann::json GoogleSource(bool fallThrough = true) {
        return {{"type", "Hexling.Unity.PlayFab.VuGoogleAuthenticationSource"}, {"name", "Google"}, {"allowAccountCreation", true},
                {"allowCloudSaves", true}, {"allowInDevelopmentBuilds", true}, {"allowFallThroughIfFailed", fallThrough}, {"canAbortFromCloudConflict", true},
                {"connectTimeoutSeconds", 2.0}};
    }
    static nlohmann::json Settings(nlohmann::json sources, bool preventIDChange = false) {
        return {{"titleID", "ZEPH"}, {"reconnectDelay", 1.0}, {"downloadCatalogueOnStart", false}, {"preventIDChangeOnLogin", preventIDChange},
                {"authenticationSources", std::move(sources)}};
    }

    ScriptedManager& NewManager(const nlohmann::json& settings) {
        Manager::Dump();
        auto created = std::make_shared<ScriptedManager>();
        Manager::Adopt(created);
        created->setSettings(Hexling::Unity::PlayFab::VuPlayFabSettings::FromJson(settings));
        m_manager = created;
        return *created;
    }
    // The module's load, as the loader runs it; false when it did not end.
    bool Load(ScriptedManager& manager) {
        Hexling::Core::LoadModuleContext context;
        const bool ended = Run(manager.LoadModule(context), 30.0);
        return ended && context.isSuccessful;
    }
    bool RunLogin(ScriptedManager& manager, bool silent) { return Run(manager.PlatformSpecificLogin(silent), 30.0); }

    // The Google sign-in wrapper, signed in (or not) as the simulated provider says.
    Hexling::Unity::VuGoogleSignInAPI& Google(Identity::SimulatedOutcome outcome, const std::string& identity = "whiskers@example.com") {
        Identity::IdentitySimulationSettings::current().google = {outcome, identity, "Whiskers", 1.0f};
        if (!Hexling::Unity::VuGoogleSignInAPI::Exists()) Unplaced<Hexling::Unity::VuGoogleSignInAPI>();
        return *Hexling::Unity::VuGoogleSignInAPI::Get();
    }
    // A wrapper on an inactive object: the test runs its load, the loader never does.
    template <class Wrapper>
    static Wrapper* Unplaced() {
        auto* host = Engine::SceneObject::Create("Unplaced wrapper");
        host->SetActive(false);
        return Wrapper::GetOrConstruct(host);
    }
    bool GoogleSignIn() {
        auto& google = *Hexling::Unity::VuGoogleSignInAPI::Get();
        bool answered = false;
        google.SignIn(Hexling::Unity::VuGoogleSignInAPI::SignInCallback([&](const auto&) { answered = true; }));
        return WaitFor([&] { return answered; });
    }
    // A new device: its own preferences (and so its own device id), the same backend.
    void NewDevice() {
        Hexling::Unity::VuGoogleSignInAPI::Dump();
        Manager::Dump();
        Engine::PlayerPrefs::DeleteAll();
        recorded->Clear();
    }
    // The recorded events in order, each named with the one parameter the tests tell apart.
    std::vector<std::string> events() const {
        std::vector<std::string> entries;
        for (const auto& [name, p] : recorded->events()) {
            std::string entry = name;
            if (name == "PlayFabReconnectedAccount") entry += p.GetParameter(0, false) ? " true" : " false";
            if (name == "criticalErrorOccured") entry += " " + p.GetParameter("errorKind", "");
            if (name == "PlayFabResolvedCloudSave") entry += " " + std::to_string(p.GetParameter(0, -1));
            entries.push_back(entry);
        }
        return entries;
    }
    bool Has(const std::string& event) const {
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }

    std::optional<TestSupport::EventRecorder> recorded;   // from SetUp to TearDown

private:
    std::shared_ptr<ScriptedManager> m_manager;
};

} // namespace LoginTesting
