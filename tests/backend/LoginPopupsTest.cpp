// The save-conflict popup and the login-failed popup on the real templates:
// their buttons and texts, the support mail with its log attachment, and a
// headless picture of each (kept under ZEPH_TEST_PICTURES when it is set).
#include "tests/ui/UiTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend/ui/LoginFailedComplexPopup.h"
#include "backend/ui/PlayFabCloudManager.h"
#include "backend/ui/SaveConflictPopup.h"
#include "backend/ui/SupportMailComposer.h"
#include "core/base/VuLogger.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "platform/log/VuLogToFile.h"
#include "profile/ui/ProfilePopups.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIActions.h"

namespace {

using Hexling::Core::EventParamsInfo;
using Manager = Hexling::Unity::PlayFab::VuPlayFabCloudManager;
using Zeph::LoginFailedComplexPopup;
using Zeph::SaveConflictPopup;

class LoginPopups : public UiTests::UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        LoginFailedComplexPopup::RegisterComponentType();
        SaveConflictPopup::RegisterComponentType();
        manager->InitializeWithSettings();
        localization = Pemble::Unity::VuLocalizationManager::Create();
        localization->Initialize();
        Zeph::SupportMailComposer::Reset();
        // Links go into openedLinks instead of to the device, so a test can count and read the
        // mailto addresses. The callback captures this fixture, which is why TearDown must reset
        // it before the fixture is gone.
        Pemble::Unity::UI::VuDeviceLinks::Install([this](const std::string& url) { openedLinks.push_back(url); }, nullptr);
    }
    void TearDown() override {
        Pemble::Unity::UI::VuDeviceLinks::Reset();
        Zeph::SupportMailComposer::Reset();
        // Only the support-mail test creates the log, so Get may give nothing here. Where it
        // exists it is disposed before its singleton is dropped.
        if (auto log = Pemble::Unity::VuLogToFile::Get()) log->Dispose();
        Pemble::Unity::VuLogToFile::Dump();
        Hexling::Core::VuSingletonUtility::FlushReleased();   // the log file closes while the logger lives
        // The override is static and would send the logs of later tests into this test's folder if
        // it were kept.
        Pemble::Unity::VuLogToFile::logFolderOverride.reset();
        if (localization) localization->Dispose();
        UiStage::TearDown();
    }

    // Builds a save in memory that holds just these two keys, both as text. Whatever else the
    // popup prints about it, such as format or game version, therefore shows the value used when a
    // key is absent.
    static std::shared_ptr<Hexling::Core::Serialization::VuLoadingContext> CloudSave(int level, int saveNumber) {
        auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
        database->Set("playerLevel", std::to_string(level));
        database->Set("saveNumber", std::to_string(saveNumber));
        return std::make_shared<Hexling::Core::Serialization::VuLoadingContext>(database);
    }
    // The default level and save number are the ones the summary checks look for, as in "Level 12,
    // save 40".
    Pemble::Unity::UI::VuUIHandlePtr SpawnConflict(bool abortable, int level = 12, int saveNumber = 40) {
        EventParamsInfo args;
        args.Set(SaveConflictPopup::ARG_CLOUD_SAVE_CONTEXT, CloudSave(level, saveNumber));
        args.Set(SaveConflictPopup::ARG_ABORTABLE, abortable);
        return manager->Spawn(PlayFabCloudManager::SAVE_CONFLICT_POPUP, args);
    }
    Pemble::Unity::UI::VuUIHandlePtr SpawnLoginFailed() {
        Manager::LoginFailedResolutionRequest request;
        request.loginCycles = 4;
        // One failed attempt with a null first field and no second value. The mail body prints it
        // as "?: failed ()", which the support-mail test searches for.
        request.loginEvents = {{nullptr, std::nullopt, Manager::LoginEventResult::failed}};
        EventParamsInfo args;
        args.Set(LoginFailedComplexPopup::ARG_RESOLUTION_REQUEST, LoginFailedComplexPopup::Share(request));
        return manager->Spawn(PlayFabCloudManager::LOGIN_FAILED_COMPLEX_POPUP, args);
    }
    // Draws the stage off-screen; the picture is kept where ZEPH_TEST_PICTURES points.
    std::shared_ptr<Engine::Texture> Picture(const std::string& name) {
        // The screen size equals the renderer's size, so the pixel positions the tests sample are
        // positions on a 540 by 960 stage.
        Engine::Screen::SetResolution(540, 960);
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(540, 960, &error);
        EXPECT_NE(renderer, nullptr) << error;
        if (!renderer) return nullptr;
        // The result is held in a local until the function returns, so the frames run below and
        // the read of the pixels fall within its lifetime.
        auto installed = renderer->Install();
        auto* canvasObject = fullscreen->sceneObject()->parent();
        // A test may take several pictures on one stage. The canvas and the stretched layers are
        // set up by the first call, and later calls find the canvas and skip this.
        if (!canvasObject->GetComponent<Engine::UI::Canvas>()) {
            canvasObject->AddComponent<Engine::RectTransform>();
            canvasObject->AddComponent<Engine::UI::Canvas>();
            for (auto* layer : {fullscreen, screens, popups, overlays}) Stretch(layer->sceneObject());
        }
        // The stage has to run before the pixels are read, so that the popup has been laid out and
        // drawn.
        RunFor(0.8f);
        auto pixels = renderer->ReadPixels();
        // An unset or empty variable means no file is written; the pixels are returned either way.
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return pixels;
    }
    // Makes a layer cover its parent: the anchors sit on the parent's opposite corners and the
    // size and offset relative to them are zero. An object whose transform is not a RectTransform
    // gets one first.
    static void Stretch(Engine::SceneObject* object) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
        if (!rect) rect = object->AddComponent<Engine::RectTransform>();
        rect->anchorMin = Engine::Vector2{0, 0};
        rect->anchorMax = Engine::Vector2{1, 1};
        rect->sizeDelta = Engine::Vector2{0, 0};
        rect->anchoredPosition = Engine::Vector2{0, 0};
    }

    std::shared_ptr<Pemble::Unity::VuLocalizationManager> localization;
    std::vector<std::string> openedLinks;
};

// The result equals the index of the button: 0 keeps the local save, 1 takes the cloud's and 2
// cancels. Cancelling by button is tried only in the abortable case, since the button is inactive
// otherwise.
TEST_F(LoginPopups, TheConflictPopupShowsBothSidesAndAnswersWithThePickedOption) {
    struct Case {
        bool abortable;
        int button;
        int result;
    };
    const Case cases[] = {{false, 0, 0}, {false, 1, 1}, {true, 1, 1}, {true, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.abortable) + " " + std::to_string(c.button));
        auto handle = SpawnConflict(c.abortable);
        auto* popup = dynamic_cast<SaveConflictPopup*>(handle->entity());
        ASSERT_NE(popup, nullptr);
        RunFor(0.3f);
        ASSERT_NE(popup->cloudSummaryText.Get(), nullptr) << "the template wires the summaries";
        EXPECT_NE(popup->cloudSummaryText->text().find("Level 12, save 40"), std::string::npos) << popup->cloudSummaryText->text();
        EXPECT_NE(popup->deviceSummaryText->text().find("This device"), std::string::npos);
        // The cancel button is wired in both cases; only its active flag follows the abortable
        // argument.
        ASSERT_NE(popup->abortButton.Get(), nullptr);
        EXPECT_EQ(popup->abortButton->sceneObject()->activeSelf(), c.abortable) << "cancel is offered only when the source allows it";
        std::optional<int> closedWith;
        // The result is taken during the despawn, before the popup can go away. An empty
        // closedWith fails the comparison at the end.
        handle->AddOnDespawned([&](Pemble::Unity::UI::VuUIHandleBase& h) {
            if (auto* closed = dynamic_cast<SaveConflictPopup*>(h.entity())) closedWith = closed->result;
        });
        if (!c.abortable) {
            // Calls the popup directly, because the hidden button cannot be used. This shows that
            // the popup itself refuses option 2, and the click below shows that it still accepts a
            // valid answer afterwards.
            popup->PickOption(2);
            RunFor(0.1f);
            EXPECT_TRUE(handle->isAlive()) << "cancel is refused when the source does not allow it";
        }
        const Engine::Ref<Engine::UI::Button>* buttons[] = {&popup->useLocalButton, &popup->useCloudButton, &popup->abortButton};
        buttons[c.button]->Get()->onClick.Invoke();
        RunFor(0.5f);
        EXPECT_FALSE(handle->isAlive());
        EXPECT_EQ(closedWith, c.result);
    }
}

// The save system's own question (a cloud copy it cannot decide on alone) is this popup too:
// both panels come from the two saves, and the player's pick is the answer (1: the cloud's).
TEST_F(LoginPopups, TheSaveSystemsQuestionShowsBothSavesAndAnswersWithThePick) {
    // One object asks both questions, so the second pass also shows that it can ask again after an
    // answer.
    Zeph::ProfilePopups question;
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        auto local = CloudSave(7, 30);
        auto cloud = CloudSave(12, 40);
        std::optional<int> answer;
        question.Ask(*local, *cloud, [&](int picked) { answer = picked; });
        RunFor(0.3f);
        // Ask hands out no handle, so the popup is looked up under the popups layer. That finds
        // the right one only because the previous pass ran the stage until its popup had left.
        auto* popup = popups->sceneObject()->GetComponentInChildren<SaveConflictPopup>();
        ASSERT_NE(popup, nullptr) << "the conflict popup, not the simple prompt";
        EXPECT_NE(popup->deviceSummaryText->text().find("Level 7, save 30"), std::string::npos) << popup->deviceSummaryText->text();
        EXPECT_NE(popup->cloudSummaryText->text().find("Level 12, save 40"), std::string::npos) << popup->cloudSummaryText->text();
        EXPECT_FALSE(popup->abortButton->sceneObject()->activeSelf()) << "the save system's question cannot be cancelled";
        const Engine::Ref<Engine::UI::Button>* buttons[] = {&popup->useLocalButton, &popup->useCloudButton};
        buttons[button]->Get()->onClick.Invoke();
        RunFor(0.5f);
        // Also fails when the callback never ran, since answer is then empty.
        EXPECT_EQ(answer, button);
    }
}

TEST_F(LoginPopups, TheConflictPopupLogsTheCloudSavesSummary) {
    auto handle = SpawnConflict(false, 12, 40);
    auto* popup = dynamic_cast<SaveConflictPopup*>(handle->entity());
    ASSERT_NE(popup, nullptr);
    RunFor(0.3f);
    const auto details = popup->CloudSaveDetails();
    // A result of 0 from rfind with position 0 means that the text starts with this block. What
    // follows the currencies heading is left open. The save holds no format or version, so those
    // read 0 and blank.
    EXPECT_EQ(details.rfind("Cloud Save\n-Save Number: 40\n-Save Format: 0\n-Game Version: \n-Currencies:\n", 0), 0u) << details;
    // Without a save the details fall back to a fixed text instead of reading through the empty
    // pointer.
    popup->cloudSaveContext.reset();
    EXPECT_EQ(popup->CloudSaveDetails(), "Cloud Save\n-No data\n");
}

TEST_F(LoginPopups, TheSupportMailCarriesTheLogAndOpensTheComposerEachTime) {
    // Set before the log is created and loaded, so that its file goes under the persistent data
    // path.
    Pemble::Unity::VuLogToFile::logFolderOverride = (Engine::Application::persistentDataPath() / "Logs").string();
    auto log = Pemble::Unity::VuLogToFile::Create();
    Hexling::Core::LoadModuleContext context;
    auto load = runtime().StartRoutine(log->LoadModule(context));
    // The load is a routine and must have ended before the line below is logged, or that line
    // might not reach the file.
    ASSERT_TRUE(RunUntil([&] { return !load.isRunning(); }));
    Hexling::Core::VuLogger::Log("PlayFab", "a line the support team should see");

    auto handle = SpawnLoginFailed();
    auto* popup = dynamic_cast<LoginFailedComplexPopup*>(handle->entity());
    ASSERT_NE(popup, nullptr);
    RunFor(0.3f);
    // The second click proves that an open popup can send again: the count goes from 1 to 2, and
    // two links are recorded below.
    for (int time = 1; time <= 2; ++time) {
        popup->supportMailButton->onClick.Invoke();
        RunFor(0.1f);
        EXPECT_TRUE(handle->isAlive()) << "the popup stays open for the player to choose";
        EXPECT_EQ(Zeph::SupportMailComposer::composedCount(), time);
    }
    const auto& mail = Zeph::SupportMailComposer::lastMail();
    ASSERT_TRUE(mail.has_value());
    EXPECT_EQ(mail->recipient, "support@zephyra.invalid");
    EXPECT_NE(mail->body.find("?: failed ()"), std::string::npos) << "the body carries the attempts";
    std::ifstream file(mail->attachmentPath);
    std::stringstream attachment;
    attachment << file.rdbuf();
    // The attachment has to start with this marker, and the logged line must come somewhere in the
    // text.
    EXPECT_EQ(attachment.str().rfind("\n\n====LOG====\n\n", 0), 0u);
    EXPECT_NE(attachment.str().find("a line the support team should see"), std::string::npos);
    ASSERT_EQ(openedLinks.size(), 2u);
    // Only the start of the link is compared, so the wording of the subject and what follows it
    // may change.
    EXPECT_EQ(openedLinks[0].rfind("mailto:support@zephyra.invalid?subject=", 0), 0u) << openedLinks[0];
}

TEST_F(LoginPopups, BothPopupsDrawTheirPanelAndButtons) {
    struct Case {
        const char* picture;
        bool conflict;
    };
    for (const auto& c : {Case{"ui_save_conflict_popup", true}, Case{"ui_login_failed_complex_popup", false}}) {
        SCOPED_TRACE(c.picture);
        auto handle = c.conflict ? SpawnConflict(true) : SpawnLoginFailed();
        auto pixels = Picture(c.picture);
        ASSERT_NE(pixels, nullptr);
        // Column 270 is the middle of the 540 wide picture; the brightness of this point is also
        // the reference for the corner check below.
        const auto panel = pixels->GetPixel(270, 380);
        EXPECT_GT(panel.r, 0.8f) << "the cream panel fills the middle";
        int inked = 0;   // the description's dark brown letters under the title
        // Every second pixel is sampled in both directions, 75 rows of 230, or 17250 points. More
        // than 50 dark ones are required, so small changes in font or wrapping do not fail the
        // test.
        for (int y = 230; y < 380; y += 2)
            for (int x = 40; x < 500; x += 2) {
                const auto p = pixels->GetPixel(x, y);
                inked += p.r < 0.45f && p.g < 0.35f && p.b < 0.3f ? 1 : 0;
            }
        EXPECT_GT(inked, 50) << "the description is drawn";
        const auto corner = pixels->GetPixel(5, 5);
        EXPECT_LT(corner.r + corner.g + corner.b, panel.r + panel.g + panel.b) << "the shade dims the rest";
        // The first popup has to be gone before the next picture, or both would be drawn on the
        // same stage.
        manager->DespawnHandle(handle);
        RunFor(0.5f);
    }
}

} // namespace
