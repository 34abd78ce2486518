// The inbox's daily tab in the composed game against the local backend in the test program,
// seeded with the shipped calendars: the weekly calendar claims its day by itself and reveals it,
// and the starter calendar's day is claimed once through its claim button (the backend grants
// it; a second press grants nothing).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "liveops/ui/CalendarViews.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "profile/PlayerInfo.h"
#include "tests/support/OnlineComposedGame.h"

namespace {

constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kInbox = "UIRoot/Fullscreen/Screens/ui_mail_and_inventory_screen";

class CalendarFlow : public TestSupport::OnlineComposedGameTest {
protected:
    // Frames until `done`, with the backend's answers coming in on its own threads.
    bool RunRealtime(const std::function<bool()>& done, double seconds = 20.0) {
        return WaitFor(done, seconds);
    }
    Zeph::MailAndInventoryScreen* Inbox() { return Entity<Zeph::MailAndInventoryScreen>(Zeph::MailAndInventoryScreen::PROTOTYPE_ID); }
    // Taps through a reward reveal as a player does: the box, then its claim.
    bool DismissReveal() {
        const std::string reveal = "UIRoot/Fullscreen/Popups/ui_gacha_result_popup";
        for (int tries = 0; tries < 30 && ui().Find(reveal) != nullptr; ++tries) {
            if (Tap(reveal + "/Claim/Button") != Engine::UI::TapResult::Tapped) Tap(reveal + "/TapArea");
            RunFor(0.5f);
        }
        return ui().Find(reveal) == nullptr;
    }
    Zeph::WelcomeRewardContent* Calendar() {
        auto* inbox = Inbox();
        return inbox ? inbox->currentContentView() : nullptr;
    }
};

TEST_F(CalendarFlow, ADayIsClaimedOnceThroughTheCalendarAndTheBackendGrantsIt) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    profile->UnlockContent(Zeph::MailAndInventoryScreen::CONTENT_LOCK);
    ASSERT_EQ(Tap(std::string(kBase) + "/TopBar/Mail"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunRealtime([&] { return Inbox() != nullptr; }));
    ASSERT_EQ(Tap(std::string(kInbox) + "/Tabs/DailyTab"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunRealtime([&] { return Calendar() && Calendar()->isInitialized && Calendar()->finishedLoading; }))
        << "the calendars come from the backend";
    auto* inbox = Inbox();
    ASSERT_EQ(inbox->dailyList.size(), 2u) << "the shipped weekly and starter calendars";
    // Each day shows its amount once, on its own label (its reward widget shows only the icon).
    ASSERT_FALSE(Calendar()->entries.empty());
    for (const auto& [day, ref] : Calendar()->entries) {
        auto* entry = ref.Get();
        ASSERT_NE(entry, nullptr);
        int shown = 0;
        for (auto* text : entry->sceneObject()->GetComponentsInChildren<Engine::UI::Text>())
            if (text->text() == entry->reward.Value) ++shown;
        EXPECT_EQ(shown, 1) << "day " << day << " shows " << entry->reward.Value;
    }

    // The starter calendar is claimed by hand.
    auto* starter = inbox->dailyList[1].Get();
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(starter->entryButton.Get(), nullptr);
    RunFor(2.0f);   // the weekly calendar claims its day by itself and reveals it
    ASSERT_TRUE(DismissReveal());
    ASSERT_TRUE(TapOn(starter->entryButton->sceneObject())) << "the starter calendar's entry; the tap reached " << [&] {
        auto* rect = dynamic_cast<Engine::RectTransform*>(starter->entryButton->sceneObject()->transform());
        const auto r = rect->worldRect();
        std::string path;
        for (auto* o = ui().TapPoint(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}); o; o = o->parent()) path = o->name() + "/" + path;
        return path + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
    }();
    ASSERT_TRUE(RunRealtime([&] {
        auto* c = Calendar();
        return c && c->calendarId == "starter_ten_days" && c->isInitialized && c->finishedLoading && c->canClaim;
    })) << "the starter calendar's first day is ready";
    auto* calendar = Calendar();
    EXPECT_FALSE(calendar->hasErrorMsg);
    EXPECT_EQ(calendar->rewardDay, 0);
    const double coins = profile->SoftCurrency();
    ASSERT_TRUE(TapOn(calendar->claimButton->sceneObject()));
    ASSERT_TRUE(RunRealtime([&] { return profile->SoftCurrency() == coins + 100; })) << "the day's 100 coins, as the backend granted them";
    RunFor(2.0f);
    ASSERT_TRUE(DismissReveal());
    ASSERT_TRUE(RunRealtime([&] { return Calendar() && !Calendar()->canClaim; }));
    TapOn(Calendar()->claimButton->sceneObject());
    RunFor(2.0f);
    EXPECT_EQ(profile->SoftCurrency(), coins + 100) << "claimed once";
}

}  // namespace
