// The profile's scene components: a UI control guarded by a content lock follows the lock
// through its events, and the new-player assistant asks nothing on a device that has played.
#include "backend/client/VuPlayFabClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/Image.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/TutorialContentLock.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Hexling::Core::VuEvents;

// Builds the profile's scene components in code, wires their fields, and drives them with
// refreshes, events and frame steps while watching the controls they own. The lock component
// recomputes its control from the profile when an event arrives, so tests change the profile first
// and dispatch afterwards. The player widget animates from the experience last shown to the
// current one, asks the campaign for a level-up when the bar fills, and stores what it has shown
// in the profile. Further tests check that shipped templates fill the component fields and that
// popups still finish when no UI exists.
class ProfileUiTest : public ProfileTest {};

TEST_F(ProfileUiTest, AGuardedControlFollowsItsContentLock) {
    auto* object = Engine::SceneObject::Create("Shop button");
    auto* image = object->AddComponent<Engine::UI::Image>();
    auto* button = object->AddComponent<Engine::UI::Button>();
    auto* lock = object->AddComponent<Zeph::TutorialContentLock>();
    lock->contentLock = "shop";
    lock->grayscaleGraphic = image;
    lock->selectable = button;
    lock->Refresh();
    EXPECT_TRUE(button->interactable()) << "before the profile exists the control stays as the scene set it";

    profile = Zeph::PlayerInfo::Create();
    lock->Refresh();
    // A new profile has not unlocked "shop", so the first refresh that finds a profile disables
    // the control.
    EXPECT_FALSE(button->interactable());
    // Kept for comparison at the end, where only a change away from the grey material matters.
    const auto greyed = image->material;
    EXPECT_NE(greyed, nullptr) << "a locked control is drawn grey";

    struct Change {
        const char* event;
        bool interactable;
    } changes[] = {{"receivedContentLock", true}, {"temporarilyLockContent", false}, {"unlockTemporaryContent", true}};
    // Written directly because UnlockContent announces the change itself; here the test has to
    // send the event. This entry is all the first change needs.
    profile->unlockedTutorialContent.push_back("shop");
    for (const auto& s : changes) {
        SCOPED_TRACE(s.event);
        // The state has to change before the dispatch, since the component reads the profile while
        // handling the event. The temporary lock closes the control although "shop" stays
        // unlocked.
        if (std::string(s.event) == "temporarilyLockContent") profile->temporarilyDisabledContent.insert("shop");
        if (std::string(s.event) == "unlockTemporaryContent") profile->temporarilyDisabledContent.clear();
        VuEvents::DispatchEvent(s.event);
        EXPECT_EQ(button->interactable(), s.interactable);
    }
    EXPECT_NE(image->material, greyed) << "an open control is drawn in colour again";

    auto* bare = Engine::SceneObject::Create("Bare")->AddComponent<Zeph::TutorialContentLock>();
    bare->contentLock = "shop";
    bare->Refresh();   // neither graphic nor control: nothing to change, nothing breaks
    Engine::Object::Destroy(object);
    // Runs a frame after the destruction while the profile and the services still exist.
    Step();
}

TEST_F(ProfileUiTest, TheAssistantAsksNothingWhereLocalSettingsExist) {
    // The presence of this key is what marks the device as used, so it is set before the assistant
    // starts loading.
    Engine::PlayerPrefs::SetString(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY, R"({"isCreated":true})");
    EXPECT_FALSE(Zeph::NewPlayerAssistant::isNewSave());
    auto* assistant = Engine::SceneObject::Create("Assistant")->AddComponent<Zeph::NewPlayerAssistant>();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(assistant->LoadModule(context), "assistant");
    // A single frame must be enough for the module to report success; a wait for an answer would
    // hold up the launch.
    Step();
    EXPECT_TRUE(context.isSuccessful) << "done at once, without waiting or asking";
    VuEvents::DispatchEvent(Zeph::NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
    // Twelve simulated seconds after the launch event give a delayed question time to appear, and
    // the stage must still be Idle.
    for (int i = 0; i < 12; ++i) Step(1.0f);
    EXPECT_EQ(assistant->stage(), Zeph::NewPlayerAssistant::Stage::Idle) << "a device that has played is never asked";

    // Removing the key turns the same device back into a new one for the second half of the test.
    Engine::PlayerPrefs::DeleteKey(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY);
    EXPECT_TRUE(Zeph::NewPlayerAssistant::isNewSave());
    auto* fresh = Engine::SceneObject::Create("Fresh assistant")->AddComponent<Zeph::NewPlayerAssistant>();
    Hexling::Core::LoadModuleContext freshContext;
    auto loading = runtime().StartRoutine(fresh->LoadModule(freshContext), "assistant");
    Step();
    EXPECT_TRUE(freshContext.isSuccessful) << "a fresh install does not hold the launch either";
    VuEvents::DispatchEvent(Zeph::NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
    // A fresh install does start its question after the launch event. The wait ends at Done, so a
    // missing UI cannot leave the assistant stuck between stages.
    EXPECT_TRUE(WaitFor([&] { return fresh->stage() == Zeph::NewPlayerAssistant::Stage::Done; }))
        << "without a UI nothing can be asked, and the question ends";
    EXPECT_EQ(Hexling::Unity::VuPlayFabClient::last(), nullptr) << "no answer, no backend client";
}

}  // namespace
}  // namespace ProfileTests

#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "profile/ui/PlayerWidget.h"
#include "profile/ui/ProfilePopups.h"
#include "profile/ui/ProfileUiTemplates.h"

namespace ProfileTests {
namespace {

// A campaign with a flat price of 100 experience per level that counts how often it is asked for a
// level-up.
struct LevellingCampaign : Zeph::IProfileCampaign {
    bool MissionExists(const std::string&) const override { return false; }
    void CheckForLevelUp() override {
        // Counts calls that raise nothing too, so a test can detect a needless or repeated check.
        ++checks;
        // One call raises at most one level: 140 becomes 40 with one level gained, while 250 would
        // leave 150.
        if (auto profile = Zeph::PlayerInfo::GetAsIs(); profile && profile->Experience() >= 100) {
            profile->SetExperience(profile->Experience() - 100);
            profile->SetPlayerLevel(profile->playerLevel() + 1);
        }
    }
    // Must match the 100 used in CheckForLevelUp, or the bar would be full at a different point
    // from the level-up.
    double ExperienceNeededForLevel(int) const override { return 100; }
    std::optional<std::vector<std::string>> FindMissionPlace(const std::string&) const override { return std::nullopt; }
    int checks = 0;
};

class PlayerWidgetTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Checks already made are remembered outside the single widget, so one from an earlier
        // test could suppress the check expected here.
        Zeph::PlayerWidget::ForgetLevelUpChecks();
        campaignToken = Zeph::ProfileSeams::campaign().Install(campaign);
        profile = Zeph::PlayerInfo::Create();
    }
    // Wires only the name, level, bar and power parts. The avatar and connection images stay
    // unset, so a refresh also has to cope with missing parts.
    Zeph::PlayerWidget* MakeWidget(const char* name) {
        auto* root = Engine::SceneObject::Create(name);
        auto* widget = root->AddComponent<Zeph::PlayerWidget>();
        widget->playerNameLabel = Engine::SceneObject::Create("Name", root)->AddComponent<Engine::UI::Text>();
        widget->levelLabel = Engine::SceneObject::Create("Level", root)->AddComponent<Engine::UI::Text>();
        widget->expFillImage = Engine::SceneObject::Create("Bar", root)->AddComponent<Engine::UI::Image>();
        auto* power = Engine::SceneObject::Create("Power", root);
        // The label sits on the object that is switched off, so hiding the object hides the text
        // with it.
        widget->powerLevelObj = power;
        widget->powerLevelLabel = power->AddComponent<Engine::UI::Text>();
        return widget;
    }
    void RunFor(float seconds) {
        // Counts time in sixtieths of a second with one frame for each, so 0.4 seconds is about 24
        // frames.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) Step();
    }
    LevellingCampaign campaign;
    Engine::Subscription campaignToken;
};

TEST_F(PlayerWidgetTest, TheBarAnimatesFromWhatWasShownAndStopsAtTheNewFraction) {
    // With 100 needed per level, the bar should go from 10 / 100 = 0.1 to 30 / 100 = 0.3.
    profile->lastExp = 10;
    profile->SetExperience(30);
    auto* widget = MakeWidget("Widget");
    widget->Refresh();
    EXPECT_FLOAT_EQ(widget->expFillImage.Get()->fillAmount(), 0.1f) << "first the value last shown";
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(widget->expFillImage.Get()->fillAmount(), 0.1f) << "the bar waits half a second";
    // Brings the total to about 1.4 seconds, enough for the half-second wait and the whole
    // movement.
    RunFor(1.0f);
    EXPECT_FALSE(widget->isAnimating());
    EXPECT_FLOAT_EQ(widget->expFillImage.Get()->fillAmount(), 0.3f);
    EXPECT_EQ(campaign.checks, 0) << "the bar did not fill: no level-up check";
    // The shown value is written back to the profile, which is why the next refresh finds no
    // difference to animate.
    EXPECT_EQ(profile->lastExp, 30);
    widget->Refresh();
    EXPECT_FALSE(widget->isAnimating()) << "nothing new to show";
}

TEST_F(PlayerWidgetTest, AFullBarChecksTheLevelUpOnceEvenWithTwoWidgets) {
    // 140 of 100 fills the bar. The check then takes 100 off, leaving level 2 and a fraction of
    // 0.4.
    profile->SetExperience(140);
    auto* first = MakeWidget("First");
    auto* second = MakeWidget("Second");
    first->Refresh();
    // Both widgets are refreshed before any frame runs, so both animate towards the same full bar.
    second->Refresh();
    RunFor(3.0f);
    // A second check would find only 40 experience and change nothing, so the level alone would
    // not reveal it; the count does.
    EXPECT_EQ(campaign.checks, 1);
    EXPECT_EQ(profile->playerLevel(), 2);
    EXPECT_EQ(profile->lastLevel, 2);
    EXPECT_NEAR(first->expFillImage.Get()->fillAmount(), 0.4f, 1e-4) << "the new level's fraction";
    EXPECT_EQ(first->levelLabel.Get()->text(), "1") << "the label follows at the next refresh";
    first->Refresh();
    EXPECT_EQ(first->levelLabel.Get()->text(), "2");
}

TEST_F(PlayerWidgetTest, NameAndDeckPowerFollowTheProfile) {
    auto* widget = MakeWidget("Widget");
    struct Case {
        std::optional<std::string> name;
        bool showDeckPower;
        const char* shown;
    } cases[] = {{std::nullopt, true, "player_no_name_name"}, {"", false, ""}, {"Mittens", true, "Mittens"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        profile->lastKnownPlayerName = c.name;
        profile->showDeckPower = c.showDeckPower;
        // An old text shows that the refresh really writes the label, even in the case where its
        // object is hidden.
        widget->powerLevelLabel.Get()->setText("stale");
        widget->Refresh();
        EXPECT_EQ(widget->playerNameLabel.Get()->text(), c.shown);
        EXPECT_EQ(widget->powerLevelObj.Get()->activeSelf(), c.showDeckPower);
        EXPECT_EQ(widget->powerLevelLabel.Get()->text(), "0") << "the label is updated also while hidden";
    }
    widget->ButtonHeldUp();
    EXPECT_FALSE(widget->tooltipSpawned()) << "no UI and no authored tooltip: nothing to show";
}

TEST_F(PlayerWidgetTest, TheShippedTemplateWiresEveryPartOfTheWidget) {
    // The template has to be registered and the resources folder set before CreateIn can build the
    // widget from them.
    Zeph::ProfileUiTemplates::Register();
    Engine::Resources::SetFolder(Fixtures::ResourcesFolder());
    auto* bar = Engine::SceneObject::Create("TopBar");
    auto* widget = Zeph::PlayerWidget::CreateIn(*bar);
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(widget->playerNameLabel.Get(), nullptr);
    EXPECT_NE(widget->levelLabel.Get(), nullptr);
    EXPECT_NE(widget->powerLevelLabel.Get(), nullptr);
    EXPECT_NE(widget->powerLevelObj.Get(), nullptr);
    EXPECT_NE(widget->expFillImage.Get(), nullptr);
    EXPECT_NE(widget->avatarImage.Get(), nullptr);
    // Asserted, not just expected, because the image is dereferenced below.
    ASSERT_NE(widget->connectionStatusImage.Get(), nullptr);
    EXPECT_NE(widget->connectedSprite, nullptr);
    EXPECT_NE(widget->notConnectedSprite, nullptr);
    widget->RefreshConnectionStatus();
    // Both sprites were checked for null above; without that, an unset image and an unset sprite
    // would count as equal.
    EXPECT_EQ(widget->connectionStatusImage.Get()->sprite(), widget->notConnectedSprite) << "no backend client: not connected";
}

TEST_F(PlayerWidgetTest, WithoutAUiTheSaveQuestionStillAnswersOnceWithThisDevicesSave) {
    Zeph::ProfilePopups popups;
    VuLoadingContext local, cloud;
    std::vector<int> answers;
    popups.Ask(local, cloud, [&answers](int result) { answers.push_back(result); });
    // No frame runs between the question and this check, so the callback has to be called before
    // Ask returns. The list also shows that it came exactly once, with 0 for the local save.
    EXPECT_EQ(answers, std::vector<int>{0});
    popups.Spawn("ui_save_cleared_popup", {{"title", "save_cleared_title"}, {"description", "save_cleared_description"}});
    // A popup that could not be shown must not count as spawned, or code waiting for it to close
    // would wait forever.
    EXPECT_FALSE(popups.IsPopupSpawned("ui_save_cleared_popup")) << "nothing could be shown, so nothing holds the start-up";
    EXPECT_TRUE(Logged("No UI manager shows the popup \"ui_save_cleared_popup\""));
}

}  // namespace
}  // namespace ProfileTests

#include "profile/ui/SaveClearedPopup.h"
#include "ui/manager/VuUIFrameworkTemplates.h"

namespace ProfileTests {
namespace {

// The shipped notice builds with the okay popup's parts and its own dismiss button, which
// starts inert.
TEST_F(ProfileUiTest, TheSaveClearedNoticeTemplateBuildsWithAnInertDismissButton) {
    // Both sets of templates are registered before the load, since the notice is built on the
    // framework's okay popup.
    Pemble::Unity::UI::VuUIFrameworkTemplates::Register();
    Zeph::ProfileUiTemplates::Register();
    Engine::Resources::SetFolder(Fixtures::ResourcesFolder());
    const auto prototype = Engine::Resources::Load<Engine::Prototype>("UI/Popups/ui_save_cleared_popup");
    ASSERT_NE(prototype, nullptr);
    auto* root = prototype->Instantiate(nullptr);
    ASSERT_NE(root, nullptr);
    auto* notice = root->GetComponent<Zeph::SaveClearedPopup>();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->dismissButton.Get(), nullptr);
    // Two fields lead to one button, so making the dismiss button inert also blocks the okay
    // popup's own way of closing.
    EXPECT_EQ(notice->dismissButton.Get(), notice->okayButton.Get());
    EXPECT_FALSE(notice->dismissButton.Get()->interactable());
}

}  // namespace
}  // namespace ProfileTests
