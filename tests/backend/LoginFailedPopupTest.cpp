/*
 * Clicks each button of the login-failed popup in turn and checks which resolution it hands back.
 * A pass spawns the popup with a request among its arguments, lets the stage run, clicks one
 * button and runs the stage again before looking at the handle. Three answers despawn the popup
 * and are read from its despawn callback. The support-mail answer leaves it alive and must have
 * put the attachment on disk.
 */
#include "tests/ui/UiTestSupport.h"

#include "backend/ui/LoginFailedComplexPopup.h"
#include "backend/ui/PlayFabCloudManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"

namespace {

using Hexling::Core::EventParamsInfo;
using Manager = Hexling::Unity::PlayFab::VuPlayFabCloudManager;
using Resolution = Manager::LoginFailedResolution;
using Zeph::LoginFailedComplexPopup;

class LoginFailedPopup : public UiTests::UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        LoginFailedComplexPopup::RegisterComponentType();
        manager->InitializeWithSettings();
    }
};

TEST_F(LoginFailedPopup, EachButtonPicksItsOptionAndOnlyTheSupportMailKeepsThePopupOpen) {
    struct Case {
        int button;
        Resolution resolution;
        bool staysOpen;
    };
    const Case cases[] = {
        {0, Resolution::continueOffline, false},
        {1, Resolution::retryLastLoggedIn, false},
        {2, Resolution::retryAny, false},
        {3, Resolution::panicAndStop, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Manager::LoginFailedResolutionRequest request;
        request.loginCycles = 4;
        EventParamsInfo args;
        args.Set(LoginFailedComplexPopup::ARG_RESOLUTION_REQUEST, LoginFailedComplexPopup::Share(request));
        auto handle = manager->Spawn<LoginFailedComplexPopup>(PlayFabCloudManager::LOGIN_FAILED_COMPLEX_POPUP, args);
        auto* popup = handle->entity();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->resolutionRequest, nullptr);
        EXPECT_EQ(popup->resolutionRequest->loginCycles, 4);
        std::optional<Resolution> closedWith;
        // The resolution is copied while the handle despawns, so the popup is not read after it
        // has closed. If it never closes, closedWith stays empty and matches no case.
        handle->AddOnDespawned([&](Pemble::Unity::UI::VuUIHandleBase& h) {
            if (auto* closed = dynamic_cast<LoginFailedComplexPopup*>(h.entity())) closedWith = closed->resolution;
        });
        RunFor(0.3f);
        // The order here must match Case::button: index 3 is the support-mail button, which is
        // expected to give panicAndStop.
        const Engine::Ref<Engine::UI::Button>* buttons[] = {&popup->continueOfflineButton, &popup->retryLastLoggedInButton, &popup->retryAnyButton,
                                                            &popup->supportMailButton};
        auto* button = buttons[c.button]->Get();
        ASSERT_NE(button, nullptr) << "the template wires all four buttons";
        button->onClick.Invoke();
        RunFor(0.3f);
        EXPECT_EQ(handle->isAlive(), c.staysOpen);
        if (!c.staysOpen) {
            EXPECT_EQ(closedWith, c.resolution);
        } else {
            EXPECT_EQ(popup->resolution, c.resolution);
            EXPECT_TRUE(std::filesystem::exists(Engine::Application::persistentDataPath() / LoginFailedComplexPopup::ATTACHMENT_FILE));
            // The mail button did not end this popup, so the test despawns it and runs the stage
            // to let that finish.
            manager->DespawnHandle(handle);
            RunFor(0.3f);
        }
    }
}

} // namespace
