/*
 * Checks how the game's own manager answers a failed login or a save conflict when there is no
 * screen to ask the player on. The fixture sets the retry counts and records the resolution
 * events. The tests call the prompt routines directly and compare the callback's answer with the
 * recorded event or the expected result.
 */
#include "tests/backend/LoginFixture.h"

#include "backend/ui/PlayFabCloudManager.h"
#include "rules/tuning/VuStaticVariables.h"

namespace {

using namespace LoginTesting;
using Resolution = Manager::LoginFailedResolution;

class GameLoginPrompts : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        auto tuning = Pemble::Core::VuStaticVariables::Create();
        // The tuning has to be in place before a prompt runs. The table is shared, so TearDown
        // dumps it to keep these counts out of other tests.
        tuning->AddPair("loginFailedSilentRetry", "2");
        tuning->AddPair("loginFailedSimpleRetry", "1");
        resolutions.emplace(std::vector<std::string>{"loginFailedResolved"});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: recorder, tuning, then the base fixture.
        resolutions.reset();
        Pemble::Core::VuStaticVariables::Dump();
        LoginTest::TearDown();
    }
    std::vector<int> resolved() const {   // each "loginFailedResolved" resolution, in order
        std::vector<int> out;
        // An event without the parameter shows up as -1 and fails the comparison, instead of
        // passing for a resolution.
        for (const auto& p : resolutions->Of("loginFailedResolved")) out.push_back(p.GetParameter("resolution", -1));
        return out;
    }
    std::optional<TestSupport::EventRecorder> resolutions;
};

TEST_F(GameLoginPrompts, SilentCyclesGoOfflineAndTheFirstLoudOnesRetryWithoutAWord) {
    struct Case {
        bool silent;
        int cycle;
        Resolution answer;
    };
    // The two loud retries match loginFailedSilentRetry at 2: cycles 1 and 2 retry, cycle 3 goes
    // past them. A silent login gets no retry even on its first cycle.
    const Case cases[] = {
        {true, 1, Resolution::continueOffline},
        {false, 1, Resolution::retryLastLoggedIn},
        {false, 2, Resolution::retryLastLoggedIn},
        {false, 3, Resolution::continueOffline},   // the question needs a screen; without one the game goes on offline
    };
    PlayFabCloudManager manager;
    for (const auto& c : cases) {
        std::optional<Resolution> answer;
        Manager::LoginFailedResolutionRequest request;
        request.isLoginSilent = c.silent;
        request.loginCycles = c.cycle;
        request.callback = [&](Resolution r) { answer = r; };
        // Emptied for each case, so the one-element comparison also proves that a prompt sends its
        // event exactly once.
        resolutions->Clear();
        ASSERT_TRUE(Run(manager.PromptLoginFailed(request)));
        EXPECT_EQ(answer, c.answer) << c.silent << " " << c.cycle;
        EXPECT_EQ(resolved(), std::vector<int>{static_cast<int>(c.answer)});
    }
}

TEST_F(GameLoginPrompts, TheReportListsEveryAttemptInOrder) {
    auto source = Hexling::Unity::PlayFab::VuAuthenticationSource::CreateByTypeName("VuGoogleAuthenticationSource");
    source->name = "Google";
    Manager::LoginFailedResolutionRequest request;
    // A report line is the source's name, the result and the ID in brackets. A missing ID leaves
    // the brackets empty, and a null source is written as "?".
    request.loginEvents = {{source, std::nullopt, Manager::LoginEventResult::failed},
                           {source, std::string("ABC"), Manager::LoginEventResult::successButWrongID},
                           {nullptr, std::nullopt, Manager::LoginEventResult::failed}};
    EXPECT_EQ(PlayFabCloudManager::BuildLoginCycleReport(request), "Google: failed ()\nGoogle: successButWrongID (ABC)\n?: failed ()\n");
}

TEST_F(GameLoginPrompts, AConflictWithAnEmptyCloudSaveKeepsTheDeviceProgressWithoutAsking) {
    // The scripted manager logs in first and is then dumped, so that the game's manager can be
    // adopted in its place and load with the same settings.
    auto& scripted = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(scripted));
    Manager::Dump();
    auto game = std::make_shared<PlayFabCloudManager>();
    Manager::Adopt(game);
    game->setSettings(Hexling::Unity::PlayFab::VuPlayFabSettings::FromJson(Settings({CustomSource()})));
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(Run(game->LoadModule(context)));
    std::optional<Manager::CloudConflictResult> result;
    // Nothing in this test uploads a save, so the cloud side is empty. The answer must arrive
    // although no screen could have given it.
    ASSERT_TRUE(Run(game->PromptCloudConflict(true, [&](Manager::CloudConflictResult r, int) { result = r; })));
    EXPECT_EQ(result, Manager::CloudConflictResult::useLocal);
    Manager::Dump();
}

} // namespace
