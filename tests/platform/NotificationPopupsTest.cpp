/*
 * Runs the notification reminder and settings popups on the UI test stage, with a fresh player
 * profile behind them. Each test spawns a popup from its registered prototype, lets the stage run
 * briefly, then presses buttons or toggles and reads the outcome from the profile. The settings
 * live in the profile's cloud table, so a test seeds them there and reads them back through
 * PlayerInfo. The reminder does not open the settings popup itself: it leaves a request in the
 * profile's delayed queue.
 */
#include "tests/ui/UiTestSupport.h"

#include "core/base/HashedString.h"
#include "core/events/VuEvents.h"
#include "persistence/tables/VuSaveSystemPersistentTable.h"
#include "platform/ui/NotificationReminderPopup.h"
#include "platform/ui/NotificationSettingPopup.h"
#include "profile/PlayerInfo.h"

namespace {

using Zeph::NotificationReminderPopup;
using Zeph::NotificationSettingPopup;
using Zeph::PlayerInfo;

class NotificationPopups : public UiTests::UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        NotificationReminderPopup::RegisterComponentType();
        NotificationSettingPopup::RegisterComponentType();
        // The prototype id has to be registered with its layout and layer before a test can spawn
        // the popup by that id.
        Register(NotificationReminderPopup::PROTOTYPE_ID, "DismissablePopup", UiTests::Visibility::FrontOfLayer,
                 "UI/Popups/ui_notification_yes_no_popup", "ui://Fullscreen/Popups.layer");
        Register(NotificationSettingPopup::PROTOTYPE_ID, "DismissablePopup", UiTests::Visibility::FrontOfLayer,
                 "UI/Popups/ui_notification_setting_popup", "ui://Fullscreen/Popups.layer");
        profile = PlayerInfo::Create();
        // Both tests write straight into this table, so it has to exist before the first SetBool.
        profile->settingsController.cloudSettings = Hexling::Core::Serialization::VuSaveSystemPersistentTable::Create("cloudSettings");
    }
    void TearDown() override {
        // The fixture gives up its own reference before the shared profile is dumped, and the
        // stage goes last.
        profile.reset();
        PlayerInfo::Dump();
        UiStage::TearDown();
    }
    bool Setting(const char* key) const { return PlayerInfo::GetPlayerPrefNotificationSetting(key); }

    std::shared_ptr<PlayerInfo> profile;
};

TEST_F(NotificationPopups, TheReminderQueuesTheSettingsOnYesAndTurnsEverythingOffOnNo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Every setting starts on, so the "no" pass can see each one go off and the "yes" pass can
        // see that none was touched.
        for (const char* key : NotificationSettingPopup::SETTING_KEYS) profile->settingsController.cloudSettings->SetBool(Hexling::Core::HashedString(key), true);
        profile->hasSeenNotificationReminder = false;
        auto handle = manager->Spawn<NotificationReminderPopup>(NotificationReminderPopup::PROTOTYPE_ID);
        RunFor(0.3f);
        auto* popup = handle->entity();
        ASSERT_NE(popup, nullptr);
        // The profile is marked as soon as the popup shows, before either answer is given.
        EXPECT_TRUE(profile->hasSeenNotificationReminder);
        auto* button = (yes ? popup->yesButton : popup->noButton).Get();
        ASSERT_NE(button, nullptr) << "the template wires both answers";
        button->onClick.Invoke();
        RunFor(0.3f);
        EXPECT_FALSE(handle->isAlive());
        ASSERT_EQ(profile->delayedPopupQueue.Count(), yes ? 1u : 0u);
        if (yes) {
            // Dequeuing also empties the queue for the second pass, which runs on the same profile
            // and expects a count of 0.
            const auto request = profile->delayedPopupQueue.Dequeue();
            EXPECT_EQ(request.prototypeID, NotificationSettingPopup::PROTOTYPE_ID);
            EXPECT_EQ(request.priority, NotificationReminderPopup::SETTINGS_POPUP_PRIORITY);
        }
        for (const char* key : NotificationSettingPopup::SETTING_KEYS) EXPECT_EQ(Setting(key), yes) << key;
    }
}

TEST_F(NotificationPopups, EachToggleWritesItsSettingAndClosingTellsTheGame) {
    // Only the mailbox key is written. The other toggles are still expected on, so a setting
    // nobody has stored counts as on.
    profile->settingsController.cloudSettings->SetBool(Hexling::Core::HashedString("mailboxNotificationEnabled"), false);
    int changed = 0;
    Hexling::Core::IEventListener listener;
    Hexling::Core::VuEvents::RegisterEventListener(NotificationSettingPopup::EVENT_NOTIFICATION_SETTINGS_CHANGED, listener, [&changed] { ++changed; });
    auto handle = manager->Spawn<NotificationSettingPopup>(NotificationSettingPopup::PROTOTYPE_ID);
    RunFor(0.3f);
    auto* popup = handle->entity();
    ASSERT_NE(popup, nullptr);
    for (std::size_t i = 0; i < popup->toggles.size(); ++i) {
        const auto& entry = popup->toggles[i];
        ASSERT_NE(entry.toggle.Get(), nullptr) << "the template wires toggle " << i;
        const bool expected = i != 2;   // the mailbox toggle starts off
        EXPECT_EQ(entry.toggle->isOn(), expected) << i;
        EXPECT_EQ(entry.onObject->activeSelf(), expected) << i;
        // The on and off objects are opposites: exactly one of the pair is active for each toggle.
        EXPECT_EQ(entry.offObject->activeSelf(), !expected) << i;
    }
    ASSERT_NE(popup->notAvailableObject.Get(), nullptr);
    EXPECT_TRUE(popup->notAvailableObject->activeSelf()) << "no bridge: notifications are unavailable";
    EXPECT_EQ(popup->togglesCanvasGroup->alpha, 1.0f);

    popup->toggles[0].toggle->SetIsOn(false);
    EXPECT_FALSE(Setting("energyNotificationEnabled"));
    EXPECT_TRUE(popup->toggles[0].offObject->activeSelf());
    popup->toggles[2].toggle->SetIsOn(true);
    EXPECT_TRUE(Setting("mailboxNotificationEnabled"));
    // Both writes above are already stored, yet no event has gone out. Closing the popup raises a
    // single one, however many toggles changed.
    EXPECT_EQ(changed, 0);

    popup->closeButton->onClick.Invoke();
    RunFor(0.3f);
    EXPECT_FALSE(handle->isAlive());
    EXPECT_EQ(changed, 1);
    // The handler holds a reference to the local counter, so it is removed before the test
    // returns.
    Hexling::Core::VuEvents::RemoveListener(listener);
}

} // namespace
