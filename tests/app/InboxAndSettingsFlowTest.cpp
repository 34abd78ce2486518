// The inbox and the settings as a player reaches them in the composed game, offline on the
// shipped data: the menu's mail button opens the inbox, a letter's claim grants its rewards once,
// reveals them and stays claimed in the stored save; the daily tab without a server ends its wait
// in an error; the menu's options open the settings, whose language choice re-reads the texts of
// every open screen, and whose rows open their popups; pictures of the inbox and the settings.
#include <gtest/gtest.h>

#include <string>

#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ComposedGame.h"
#include "tests/support/ScreenStage.h"

namespace {

using Hexling::Unity::LiveOps::BasicMailLetter;
using Hexling::Unity::LiveOps::VuMailMan;

// Paths of nodes in the scene tree, joined with "/". The tests append child names to them and pass
// the result to Tap, ReadText, Shown, Opens and Closes, so renaming a node in a layout has to be
// matched here.
constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kInbox = "UIRoot/Fullscreen/Screens/ui_mail_and_inventory_screen";
constexpr const char* kReveal = "UIRoot/Fullscreen/Popups/ui_gacha_result_popup";
constexpr const char* kSettings = "UIRoot/Fullscreen/Popups/ui_settings_popup";
constexpr const char* kRows = "UIRoot/Fullscreen/Popups/ui_settings_popup/Body/Viewport/Content";
constexpr const char* kLanguages = "UIRoot/Fullscreen/Popups/ui_language_select_popup";

class InboxAndSettingsFlow : public TestSupport::ComposedGameTest {
protected:
    // A row's button of the settings list, scrolled to as a player drags the list up.
    Engine::UI::TapResult TapRow(const std::string& row) {
        // The first try comes before any drag, so a row already in view is tapped at once and the
        // list stays where it is.
        auto result = Tap(std::string(kRows) + "/" + row + "/Go");
        // Only Blocked leads to a drag and another try; any other result is returned as it is. A
        // row that needs two drags gives Blocked, Blocked, Tapped. After six drags, thus seven
        // taps, the last result goes back and the caller's assertion reports it.
        for (int drags = 0; result == Engine::UI::TapResult::Blocked && drags < 6; ++drags) {
            auto* body = ui().Find(std::string(kSettings) + "/Body");
            if (body == nullptr) break;
            const auto centre = ui().CenterOf(*body);
            // The y axis points up, so ending 500 higher pulls the content up and brings later
            // rows into view. There is no drag the other way: a row already scrolled past is not
            // found again.
            ui().Drag(centre, {centre.x, centre.y + 500.0f});
            RunFor(0.5f);
            result = Tap(std::string(kRows) + "/" + row + "/Go");
        }
        return result;
    }
    // A letter of the game's own with a card and coins, as the developer options send one.
    static std::shared_ptr<BasicMailLetter> RewardLetter() {
        auto letter = std::make_shared<BasicMailLetter>();
        letter->setTitle("A gift from the alley");
        letter->setBody("Purr.");
        letter->setIsClaimable(true);
        // The amounts are strings. The claim test expects the balance to rise by exactly this 250
        // and looks for the title set above, so change them together.
        letter->setRewards(std::vector<Hexling::Core::VuReward>{{"Card", "chr01", "1"}, {"Currency", "Soft", "250"}});
        letter->AllowLocalRewards();
        return letter;
    }
    // The screen's picture off-screen, with the share of a rectangle (from the top left, in
    // screen pixels) whose pixels pass `test`.
    float Share(const Engine::Texture& picture, float x, float top, float width, float height,
                const std::function<bool(const Engine::Color&)>& test) {
        // Callers measure from the top of a picture 1920 high, while the stage's rectangle starts
        // at the bottom. A band with top 205 and height 100 becomes y = 1920 - 205 - 100 = 1615
        // and covers 1615 to 1715.
        return TestSupport::ScreenStage::Share(picture, {x, 1920.0f - top - height, width, height}, test);
    }
};

TEST_F(InboxAndSettingsFlow, AMailLetterIsClaimedOnceThroughTheInboxRevealedAndStaysClaimedInTheSave) {
    TestSupport::LogRecorder recorded;
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    profile->UnlockContent(Zeph::MailAndInventoryScreen::CONTENT_LOCK);
    auto letter = RewardLetter();
    // Kept for the end of the test, where the letter has to be found again after the save was
    // loaded and may be a different object.
    const auto guid = letter->guid();
    VuMailMan::Get()->AddPersistentLetter(letter);
    // Taken before the claim, so the later checks compare against a difference of 250 and do not
    // depend on what the intro left in the purse.
    const double coins = profile->SoftCurrency();

    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Mail"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kInbox)) << "the menu's mail button opens the inbox";
    EXPECT_EQ(ReadText(std::string(kInbox) + "/Title"), "Inbox");
    ASSERT_EQ(Tap(std::string(kInbox) + "/Tabs/MailTab"), Engine::UI::TapResult::Tapped) << "a new player's inbox opens on the calendar";
    const std::string claim = std::string(kInbox) + "/Panel/MailTab/View/Claim";
    ASSERT_TRUE(RunUntil([&] { return ReadText(std::string(kInbox) + "/Panel/MailTab/View/Title") == "A gift from the alley"; }, 120))
        << "the letter is shown";
    ASSERT_TRUE(Shown(claim));

    ASSERT_EQ(Tap(claim), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kReveal, 600)) << "the card is revealed";
    // The coins are already in the profile while the card's popup is still open: the grant does
    // not wait for the reveal to be dismissed.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), coins + 250);
    EXPECT_TRUE(letter->isClaimed());
    EXPECT_NE(Tap(claim), Engine::UI::TapResult::Tapped) << "the claim is gone once used";
    // A second grant would show here as coins + 500.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), coins + 250) << "granted once";
    // Lets the reveal play on before the log is searched, so that a message written later than its
    // opening is still caught.
    RunFor(3.0f);
    EXPECT_FALSE(recorded.Has("Illegal number of rewards")) << "the reveal has a layout for what the letter gave";

    // What a restart reads: the stored save, loaded again over the running game.
    auto saves = Hexling::Core::Serialization::VuSaveSystem::instance();
    ASSERT_TRUE(saves);
    // Without this the running profile would already hold coins + 250, and the check after the
    // load would pass even if nothing had been read from the save.
    profile->SetSoftCurrency(0);
    saves->Load(Hexling::Core::Serialization::VuSaveSystem::LoadMethod::PreferLocalSave);
    ASSERT_TRUE(RunUntil([&saves] { return !saves->isLoadPending(); }, 120));
    // Asked for again instead of reusing the earlier pointer, so the check reads the profile the
    // game holds after the load.
    auto again = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->SoftCurrency(), coins + 250) << "the grant was saved";
    auto kept = std::dynamic_pointer_cast<BasicMailLetter>(VuMailMan::Get()->FindLetterWithGuid(guid));
    ASSERT_NE(kept, nullptr) << "the claimed letter is kept";
    // The test still owns the first letter, so its address cannot have been reused: a different
    // pointer means a different object, and the next check does not just read the letter claimed
    // above.
    EXPECT_NE(kept, letter) << "read back from the save";
    EXPECT_FALSE(kept->isClaimable()) << "its claim does not come back";
}

TEST_F(InboxAndSettingsFlow, TheDailyTabWithoutAServerEndsItsWaitInAnErrorAndBackLeaves) {
    PassIntro();
    Zeph::PlayerInfo::Get()->UnlockContent(Zeph::MailAndInventoryScreen::CONTENT_LOCK);
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Mail"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kInbox));
    ASSERT_EQ(Tap(std::string(kInbox) + "/Tabs/DailyTab"), Engine::UI::TapResult::Tapped);
    const std::string error = std::string(kInbox) + "/Panel/DailyTab/Error";
    // A limit of 1800 instead of the 120 used for texts, because the error appears only once the
    // wait for the calendars has run out.
    ASSERT_TRUE(RunUntil([&] { return Shown(error); }, 60 * 30)) << "the wait on the calendars ends";
    EXPECT_NE(ReadText(error).find("cannot be reached"), std::string::npos) << ReadText(error);
    // The failed tab must not hold up the rest of the inbox: another tab still opens, and back
    // still works.
    ASSERT_EQ(Tap(std::string(kInbox) + "/Tabs/ItemsTab"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(Shown(std::string(kInbox) + "/Panel/ItemsTab"));
    Back();
    ASSERT_TRUE(Closes(kInbox)) << "back closes the inbox";
}

TEST_F(InboxAndSettingsFlow, TheOptionsRowsOpenTheirPopupsAndTheLanguageChoiceReReadsEveryOpenScreen) {
    PassIntro();
    const std::string options = std::string(kBase) + "/TopBar/Settings/Label";
    EXPECT_EQ(ReadText(options), "Options");
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Settings"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kSettings));
    const std::string title = std::string(kSettings) + "/Header/Title";
    EXPECT_EQ(ReadText(title), "Settings");

    struct Row {
        const char* row;
        const char* popup;
    };
    // In the list's order: the list only scrolls on.
    for (const auto& r : {Row{"Notifications", "ui_notification_setting_popup"}, Row{"Name", "ui_change_name_popup"},
                          Row{"Portrait", "ui_portrait_popup"}, Row{"RateUs", "ui_rate_us_popup"},
                          Row{"Support", "ui_send_support_ticket_popup"}, Row{"Credits", "ui_credits_popup"}}) {
        SCOPED_TRACE(r.row);
        const std::string popup = std::string("UIRoot/Fullscreen/Popups/") + r.popup;
        ASSERT_EQ(TapRow(r.row), Engine::UI::TapResult::Tapped);
        // These are assertions, not expectations, because a popup that failed to open or close
        // would upset every row after it; the test stops at the first such row, which the trace
        // names.
        ASSERT_TRUE(Opens(popup));
        Back();
        ASSERT_TRUE(Closes(popup)) << "back closes the row's popup";
        ASSERT_TRUE(Shown(kSettings)) << "and leaves the settings open";
    }
    Back();
    ASSERT_TRUE(Closes(kSettings)) << "back closes the settings";


    // The player widget of the top bar opens the portrait choice.
    RunFor(1.0f);
    // The same popup as the Portrait row's, now opened straight from the menu with the settings
    // closed.
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/PlayerWidget"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens("UIRoot/Fullscreen/Popups/ui_portrait_popup"));
    Back();
    ASSERT_TRUE(Closes("UIRoot/Fullscreen/Popups/ui_portrait_popup"));

    // The language: the open popup and the menu behind it read their texts again.
    RunFor(1.0f);
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Settings"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kSettings));
    // Tapped without the drag helper, so the row has to be in view as soon as the settings open.
    ASSERT_EQ(Tap(std::string(kRows) + "/Language/Go"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kLanguages));
    // The choice leaves the language popup open: the English flag and the close button are tapped
    // on it further down without opening it again.
    ASSERT_EQ(Tap(std::string(kLanguages) + "/Flag_de"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ReadText(title) == "Einstellungen"; }, 120)) << ReadText(title);
    ASSERT_TRUE(RunUntil([&] { return ReadText(options) == "Optionen"; }, 120)) << "the menu behind: " << ReadText(options);
    // A text inside the scrolling list, read without a wait of its own: it must have changed by
    // the time the title and the menu have.
    EXPECT_EQ(ReadText(std::string(kRows) + "/Music/Label"), "Musik");
    ASSERT_EQ(Tap(std::string(kLanguages) + "/Flag_en"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ReadText(title) == "Settings"; }, 120)) << ReadText(title);
    ASSERT_TRUE(RunUntil([&] { return ReadText(options) == "Options"; }, 120)) << ReadText(options);
    ASSERT_EQ(Tap(std::string(kLanguages) + "/Close"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Closes(kLanguages));
    RunFor(0.6f);   // a close button is a back press: two within the listener's minimum time count once
    ASSERT_EQ(Tap(std::string(kSettings) + "/Close"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Closes(kSettings));
}

TEST_F(InboxAndSettingsFlow, PicturesOfTheInboxAndTheSettingsShowTheirTitlesTabsAndRows) {
    PassIntro();
    Zeph::PlayerInfo::Get()->UnlockContent(Zeph::MailAndInventoryScreen::CONTENT_LOCK);
    VuMailMan::Get()->AddPersistentLetter(RewardLetter());
    TestSupport::ScreenStage stage;
    // The three colour tests cannot overlap: blue needs red below 0.45 where the others need it
    // above 0.85, and gold needs blue below 0.5 where paper needs it above 0.65.
    const auto gold = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.5f; };
    const auto blue = [](const Engine::Color& c) { return c.b > 0.75f && c.r < 0.45f; };
    const auto paper = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f; };

    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Mail"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kInbox));
    ASSERT_EQ(Tap(std::string(kInbox) + "/Tabs/MailTab"), Engine::UI::TapResult::Tapped);
    auto inbox = stage.Picture("ui_mail_and_inventory_screen", [&] { RunFor(1.0f); });
    ASSERT_NE(inbox, nullptr);
    // The limits are shares of the rectangle. Here 0.05 of 280 x 100 means more than 1400 gold
    // pixels, a low bar since letters fill only part of their band.
    EXPECT_GT(Share(*inbox, 400, 205, 280, 100, gold), 0.05f) << "the gold title in its band";
    EXPECT_GT(Share(*inbox, 40, 340, 1000, 70, blue), 0.3f) << "the three tabs under it";
    EXPECT_GT(Share(*inbox, 560, 700, 440, 800, paper), 0.5f) << "the letter's page";
    // The counterpart to the check above: a picture that is pale all over would pass that one but
    // fails here.
    EXPECT_LT(Share(*inbox, 0, 1700, 1080, 200, paper), 0.05f) << "nothing of the page below the panel";

    // The inbox is closed first so that its own paper cannot count towards the settings' picture.
    Back();
    ASSERT_TRUE(Closes(kInbox));
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Settings"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(Opens(kSettings));
    auto settings = stage.Picture("ui_settings_popup", [&] { RunFor(1.0f); });
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(Share(*settings, 130, 340, 820, 1300, paper), 0.4f) << "the popup's paper over the menu";
    EXPECT_GT(Share(*settings, 700, 1000, 230, 800, blue), 0.05f) << "the rows' buttons on the right";
    // A strip 60 wide over the full height, so the popup must leave the left edge free from top to
    // bottom.
    EXPECT_LT(Share(*settings, 0, 0, 60, 1920, paper), 0.05f) << "nothing of the popup at the screen's edge";
}

}  // namespace
