// The reward reveal popup and the reward widget of rows, on the screens' stage: records shown one
// after another, the box's landing and the claim, tap-to-open and the back key, a box that cannot
// be made, the re-buy and re-roll buttons, the quest row, the wallet display after the reveal, and
// what the reward widget shows for each category.
#include "tests/rewards/RewardsTestSupport.h"

#include "campaign/quests/QuestsManager.h"
#include "campaign/ui/CampaignUiTemplates.h"
#include "engine/resources/Prototype.h"
#include "persistence/store/VuPurchaseItem.h"
#include "rewards/presentation/RewardPresentationRequest.h"
#include "rewards/ui/GachaResultPopup.h"
#include "rewards/ui/RewardUiTemplates.h"
#include "rewards/ui/RewardWidget.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ScreenStage.h"

namespace RewardsTests {
namespace {

using Zeph::GachaResultPopup;
using Record = Zeph::GachaResultPopupAnimationData;

// The scene path of the popup under the stage's canvas. The tests append child names such as
// "/Claim/Button" to it, so they depend on the popup template keeping those names.
constexpr const char* kPopup = "Canvas/Fullscreen/Popups/ui_gacha_result_popup";

// Builds a record around a box the tests expect to be found and to land. With both flags left at
// false the box opens by itself. The two flags are adjacent bools, so their order at a call
// matters: (rewards, false, true) skips the opening and does not ask for a tap.
Record BoxRecord(std::vector<VuReward> rewards, bool waitForTap = false, bool skipBoxOpen = false) {
    Record record;
    record.rewards = std::move(rewards);
    record.boxPrefabName = "box_default";
    record.boxAssetBundleID = "boxes";
    record.animName = "Box_Opening";
    record.waitForTap = waitForTap;
    record.skipBoxOpen = skipBoxOpen;
    return record;
}

// Runs the popup on a real screen stage and steps frames until it reaches the wanted state. Tests
// drive it through Spawn, wait with Landed and then look at the popup object, the scene tree and
// the recorded log.
class RevealTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Zeph::RewardUiTemplates::Register();
        Zeph::CampaignUiTemplates::Register();
        // The stage gets the fixture's own frame stepping as callbacks that capture this, so it
        // has to be stopped before the fixture goes. If the start fails, the assertion leaves
        // SetUp early with log still null. GoogleTest then skips the test body but still runs
        // TearDown, where resetting a null pointer does nothing.
        ASSERT_TRUE(stage.Start({"ui_gacha_result_popup", "ui_simple_wait_popup"}, [this](std::function<bool()> done) { return RunUntil(done); },
                                [this] { Step(); }));
        log = std::make_unique<TestSupport::LogRecorder>();
    }
    void TearDown() override {
        // The reverse of SetUp: the recorder goes first, then the stage, and the base fixture
        // last, because the stage's callbacks use it.
        log.reset();
        stage.Stop();
        RewardsTest::TearDown();
    }

    // Opens the popup through the UI manager with its arguments, then runs two frames, so the
    // first record is already on show when this returns. A null quest leaves its argument out
    // altogether, while the subquest index is passed every time, -1 when the caller gives none.
    // The returned handle lets a test ask whether the popup is alive after it has closed.
    Pemble::Unity::UI::VuUIHandlePtr Spawn(std::vector<Record> records, std::shared_ptr<QuestInstance> quest = nullptr, int subquest = -1) {
        EventParamsInfo arguments;
        arguments.Set(GachaResultPopup::ARG_ANIMATION_DATA, records);
        if (quest) arguments.Set(GachaResultPopup::ARG_QUEST_INSTANCE, quest);
        arguments.Set(GachaResultPopup::ARG_SUBQUEST_INDEX, subquest);
        auto handle = stage.manager->Spawn(GachaResultPopup::PROTOTYPE_ID, arguments);
        RunFrames(2);
        return handle;
    }
    // Looks the popup up anew at each call instead of keeping a pointer, because a claim or the
    // back key can close it between two lines. The result can be null, which is why the tests
    // assert on it before using it.
    GachaResultPopup* Popup() { return stage.Entity<GachaResultPopup>(GachaResultPopup::PROTOTYPE_ID); }
    // Waits until the popup can take a claim, and returns false if that does not happen within the
    // limit. A popup that has closed does not count as landed. If the popup is ready already, this
    // returns true at once, so after a claim it says something about the next record only when the
    // claim has cleared the ready state.
    bool Landed() {
        return RunUntil([&] { return Popup() && Popup()->isReadyForNext(); }, 2000);
    }
    // True when the object exists and it and all its parents are active. A wrong path also gives
    // false, so a check that something is hidden means little unless the same path is seen as
    // shown elsewhere, as the tests do for the claim.
    bool Shown(const std::string& path) {
        auto* object = ui().Find(path);
        return object && object->activeInHierarchy();
    }

    TestSupport::ScreenStage stage;
    std::unique_ptr<TestSupport::LogRecorder> log;
};

TEST_F(RevealTest, NoRecordsCloseThePopupRightAfterItOpens) {
    for (const bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "no records argument" : "an empty list");
        EventParamsInfo arguments;
        // Leaving the argument out and passing an empty vector are two different inputs for the
        // popup, and both have to end in the same way.
        if (!absent) arguments.Set(GachaResultPopup::ARG_ANIMATION_DATA, std::vector<Record>{});
        auto handle = stage.manager->Spawn(GachaResultPopup::PROTOTYPE_ID, arguments);
        RunFrames(3);
        EXPECT_FALSE(handle->isAlive());
    }
}

TEST_F(RevealTest, ARecordLandsOnceThenItsClaimShowsTheNextAndTheLastClaimCloses) {
    int finished = 0;
    int completed = 0;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener(GachaResultPopup::EVENT_ANIMATION_COMPLETED, listener, [&completed] { ++completed; });
    // The first record plays its opening and the second skips it, so both ways to a landing are
    // covered in one run.
    auto handle = Spawn({BoxRecord({Reward("Currency", "Soft", "10")}), BoxRecord({Reward("Currency", "Hard", "2")}, false, true)});
    ASSERT_NE(Popup(), nullptr);
    // Added once the popup exists but before the box lands, so it belongs to the first record. The
    // event registered above is independent of the records: after two landings this handler has
    // counted 1 and the event 2.
    Popup()->onRewardDropAnimationFinished.Add([&finished] { ++finished; });
    EXPECT_FALSE(Shown(std::string(kPopup) + "/Claim")) << "the claim waits for the landing";
    ASSERT_TRUE(Landed());
    EXPECT_NE(Popup()->boxObject(), nullptr);
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Claim"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log->HasError("Illegal number of rewards: 0. Defaulting to 0")) << "no card was built for the box";
    ASSERT_EQ(Tap(std::string(kPopup) + "/Claim/Button"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(Popup()->recordsShown(), 2);
    // The claim has to disappear as soon as the next record starts. Otherwise the wait that
    // follows could be met by the landing of the first record.
    EXPECT_FALSE(Shown(std::string(kPopup) + "/Claim"));
    ASSERT_TRUE(Landed());
    EXPECT_EQ(finished, 1) << "the handlers of a record are dropped once it has landed";
    EXPECT_EQ(completed, 2);
    ASSERT_EQ(Tap(std::string(kPopup) + "/Claim/Button"), Engine::UI::TapResult::Tapped);
    RunFrames(3);
    EXPECT_FALSE(handle->isAlive());
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(RevealTest, ARecordAddedWhileTheBoxLandsWaitsForTheClaimAndOneAddedAfterReplacesTheBoxAtOnce) {
    Spawn({BoxRecord({Reward("Currency", "Soft", "10")})});
    ASSERT_NE(Popup(), nullptr);
    // Spawn has put the first record on show and its box is still landing, so this one has to
    // queue: one waiting, one shown. The landing alone must not advance the count; the claim below
    // raises it to 2.
    Popup()->EnqueueAnimation(BoxRecord({Reward("Currency", "Hard", "1")}));
    EXPECT_EQ(Popup()->queuedRecords(), 1u);
    EXPECT_EQ(Popup()->recordsShown(), 1);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(Popup()->recordsShown(), 1) << "the waiting record waits for the claim";
    Popup()->OnClaimButtonClick();
    EXPECT_EQ(Popup()->recordsShown(), 2);
    ASSERT_TRUE(Landed());
    // Kept just to compare addresses. The popup may destroy this box when the next record replaces
    // it, so the pointer must not be dereferenced afterwards.
    auto* landedBox = Popup()->boxObject();
    // The queue is empty and the popup is ready, so there is nothing to wait for: the count goes
    // from 2 to 3 within the call, without a claim. The box itself is checked two frames later.
    Popup()->EnqueueAnimation(BoxRecord({Reward("Currency", "Upgrade", "1")}));
    EXPECT_EQ(Popup()->recordsShown(), 3) << "a record added after the landing shows at once";
    RunFrames(2);
    EXPECT_NE(Popup()->boxObject(), landedBox);
}

TEST_F(RevealTest, TapToOpenWaitsForATapAndTheBackKeyTapsThenClaims) {
    struct Case {
        const char* what;
        bool waitForTap, skipBoxOpen;
        // What the popup should report after a long wait without input. The second case needs this
        // apart from waitForTap, because there the claim is ready although a tap is still awaited.
        bool landsWithoutTap;
    };
    const Case cases[] = {
        {"tap to open", true, false, false},
        {"the battle's end: no opening, a tap only fades the header", true, true, true},
        {"an ordinary box", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = BoxRecord({Reward("Currency", "Soft", "10")}, c.waitForTap, c.skipBoxOpen);
        record.headerLabel = std::string("Victory!");
        auto handle = Spawn({record});
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(ReadText(std::string(kPopup) + "/Header/Title"), "Victory!");
        // Long enough for an ordinary box to land, as the third case confirms. A popup that is not
        // ready after this time is therefore waiting for the tap and not just slow.
        RunFor(8.0f);
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Popup()->isReadyForNext(), c.landsWithoutTap);
        // Cases that wait for a tap need two presses of the back key: the first counts as the tap
        // and must leave the popup open, the second claims. The ordinary box skips this block, and
        // its first press is the claim.
        if (c.waitForTap) {
            // The back key while waiting is the screen tap: the header fades (and a closed box opens).
            ui().PressKey(Engine::KeyCode::Escape);
            RunFor(0.5f);
            ASSERT_NE(Popup(), nullptr) << "the tap closed the reveal";
            EXPECT_FALSE(Popup()->isWaitingForTap());
            // Half a second after the tap the fade need not be complete, so the check asks for
            // less than full opacity and not for zero.
            EXPECT_LT(Popup()->headerGroup.Get()->alpha, 1.0f);
            ASSERT_TRUE(Landed());
        }
        // Once the claim shows, the back key claims.
        ui().PressKey(Engine::KeyCode::Escape);
        RunFrames(5);
        EXPECT_FALSE(handle->isAlive());
    }
}

TEST_F(RevealTest, TheBackKeyWhileTheBoxOpensDoesNothingAndStillCountsAsHandled) {
    auto handle = Spawn({BoxRecord({Reward("Currency", "Soft", "10")})});
    ASSERT_NE(Popup(), nullptr);
    RunFrames(5);
    // Makes sure the key arrives during the opening. Had the box landed by now, the back key would
    // claim and the test would check something else.
    ASSERT_FALSE(Popup()->isReadyForNext());
    // Called directly instead of through PressKey because the return value matters here: true
    // means the popup took the key, even though it did nothing with it.
    EXPECT_TRUE(Popup()->OnBackButtonPressed());
    RunFrames(2);
    EXPECT_TRUE(handle->isAlive());
    EXPECT_FALSE(Popup()->isReadyForNext());
}

TEST_F(RevealTest, ABoxThatCannotBeMadeStillOffersTheClaimAndTheBackKey) {
    auto record = BoxRecord({Reward("Currency", "Soft", "10")});
    // Neither the prefab nor its bundle exists, so the lookup fails and then the fallback fails
    // too. Each step logs its own error, and both are expected below. The popup must still become
    // ready with a null box, or the player could not leave it.
    record.boxPrefabName = "no_such_box";
    record.boxAssetBundleID = "no_such_bundle";
    auto handle = Spawn({record});
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Landed()) << "the reveal was stuck without its box";
    EXPECT_EQ(Popup()->boxObject(), nullptr);
    EXPECT_TRUE(log->HasError("Did not find no_such_box in bundle no_such_bundle"));
    EXPECT_TRUE(log->HasError("No fallback prefab found for no_such_box"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Claim"));
    ui().PressKey(Engine::KeyCode::Escape);
    RunFrames(5);
    EXPECT_FALSE(handle->isAlive());
}

TEST_F(RevealTest, ThePvpBoxPlaysItsOwnOpeningBeforeTheMultiBoxLands) {
    auto record = BoxRecord({Reward("Currency", "PVP", "3")});
    // With both names empty the record does not say which box to use, and the popup has to settle
    // that by itself. The check below accepts any object name that contains the expected part.
    record.boxPrefabName.clear();
    record.boxAssetBundleID.clear();
    Spawn({record});
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Landed());
    ASSERT_NE(Popup()->boxObject(), nullptr);
    EXPECT_NE(Popup()->boxObject()->name().find("BoxMulti1"), std::string::npos);
}

TEST_F(RevealTest, ReBuyAndReRollShowTheirButtonsAndOnlyTheLatestHandlersAnswer) {
    Spawn({BoxRecord({Reward("Currency", "Soft", "10")})});
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Landed());
    auto item = std::make_shared<Hexling::Core::Store::VuPurchaseItem>();
    // The price shown is this cost times the multiplier given to SetupRebuyButton: 25 * 2.0 = 50,
    // hence "50 Gems".
    item->UnmodifiedCost->Set("Hard", 25);
    int earlier = 0, later = 0;
    // Setting up the button drops the handlers added before it. A caller therefore has to add its
    // own after SetupRebuyButton: here the earlier one stays at 0 and the later one counts the
    // tap.
    Popup()->onRebuyButtonClicked.Add([&earlier] { ++earlier; });
    Popup()->SetupRebuyButton(item, 2.0);
    Popup()->onRebuyButtonClicked.Add([&later] { ++later; });
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Rebuy"));
    EXPECT_EQ(ReadText(std::string(kPopup) + "/Rebuy/Button/Cost"), "50 Gems");
    ASSERT_EQ(Tap(std::string(kPopup) + "/Rebuy/Button"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(later, 1);
    Popup()->SetupRerollButton("Reroll_heroic");
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Reroll"));
    // Without the rewarded-video service the re-roll does nothing.
    ASSERT_EQ(Tap(std::string(kPopup) + "/Reroll/Button"), Engine::UI::TapResult::Tapped);
    // The wait popup was made available to the stage in SetUp, so its absence here shows that the
    // re-roll did not start.
    EXPECT_FALSE(stage.manager->IsIDSpawned("ui_simple_wait_popup"));
}

// The reveal as drawn once the box has landed: the title in its band, the opened box in the
// middle of the screen, the claim button under it.
TEST_F(RevealTest, ThePictureOfALandedBoxShowsTheTitleTheBoxAndTheClaim) {
    auto record = BoxRecord({Reward("Currency", "Soft", "10")});
    record.headerLabel = "Rewards!";
    auto handle = Spawn({record});
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ReadText(std::string(kPopup) + "/Header/Title"), "Rewards!");
    const auto picture = stage.Picture(GachaResultPopup::PROTOTYPE_ID, [&] { RunFor(0.5f); });
    ASSERT_NE(picture, nullptr);
    // A missing object or one without a RectTransform gives an empty rectangle instead of a crash.
    const auto rectOf = [&](const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    using TestSupport::ScreenStage;
    // The colour tests have wide margins, so shading and smoothed edges still count. Yellow and
    // orange overlap for a green value between 0.7 and 0.75, which does no harm because each is
    // applied to its own rectangle. Blue must exceed red by 0.15, so a grey such as (0.6, 0.6,
    // 0.6) does not pass as box.
    const auto yellow = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.55f; };
    const auto orange = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.75f && c.b < 0.35f; };
    const auto blue = [](const Engine::Color& c) { return c.b > 0.5f && c.b > c.r + 0.15f; };
    EXPECT_GT(ScreenStage::Share(*picture, rectOf(std::string(kPopup) + "/Header/Title"), yellow), 0.04f) << "the title";
    EXPECT_GT(ScreenStage::Share(*picture, rectOf(std::string(kPopup) + "/Claim/Button"), orange), 0.4f) << "the claim button";
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    // Given as shares of the picture, so it follows the stage's size. In a picture of 1000 by 2000
    // it covers x from 350 to 650 and y from 700 to 1000.
    const Engine::Rect middle{w * 0.35f, h * 0.35f, w * 0.3f, h * 0.15f};
    EXPECT_GT(ScreenStage::Share(*picture, middle, blue), 0.3f) << "the box in the middle of the screen";
    const Engine::Rect corner{0.0f, h - 60.0f, 60.0f, 60.0f};
    EXPECT_LT(ScreenStage::Share(*picture, corner, blue), 0.05f) << "nothing of the box in the corner";
    // This test presses no claim, so it has to close the popup itself.
    stage.manager->DespawnHandle(handle);
}

TEST_F(RevealTest, TheWalletShowsTheTrueBalanceOnceAHeldBackRevealCloses) {
    // The award puts the 120 into the profile before anything is presented; the reveal only shows
    // it. While the popup is open the same 120 is held back from the display. Closing sets that
    // amount to 0, and the balance must read 120, not 240.
    manager->Award(Reward("Currency", "Soft", "120"));
    const std::vector<VuReward> rewards{Reward("Currency", "Soft", "120")};
    auto handle = Zeph::RewardManager::PresentRewards(&rewards, false, true, std::string("Rewards!"), {}, std::nullopt, true);
    ASSERT_TRUE(handle && handle->isAlive());
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(HashedString("Soft")), 120) << "the display shows the old balance meanwhile";
    ASSERT_TRUE(Landed());
    Popup()->OnClaimButtonClick();
    RunFrames(3);
    EXPECT_FALSE(handle->isAlive());
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(HashedString("Soft")), 0);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), 120) << "the reveal granted nothing more";
}

// ---- the reward widget ----

class RewardWidgetTest : public RevealTest {
protected:
    // Creates a widget under the screens' root, from the registered prototypes first and from the
    // resources if that gives nothing. Returns null when both fail. Without a quantity label the
    // widget has a single label, which then has to carry the amount as well.
    Zeph::RewardWidget* Make(bool withQuantity) {
        auto* object = Engine::Prototypes::Instantiate("UI/Rewards/RewardWidget", ui().Find("Canvas/Fullscreen/Screens"));
        if (object == nullptr) {
            auto prototype = Engine::Resources::Load<Engine::Prototype>("UI/Rewards/RewardWidget");
            object = prototype ? prototype->Instantiate(ui().Find("Canvas/Fullscreen/Screens")) : nullptr;
        }
        auto* widget = object ? object->GetComponent<Zeph::RewardWidget>() : nullptr;
        if (widget && !withQuantity) {
            // The reference has to be copied before the next line clears it, or the widget would
            // end up with no label at all.
            widget->rewardLabel = widget->quantityLabel;   // the one label shows the name or the amount
            widget->quantityLabel = {};
        }
        return widget;
    }
};

TEST_F(RewardWidgetTest, EachCategoryShowsItsNameAndAmountInTheLabelsTheWidgetHas) {
    Zeph::BonusData bonus;
    bonus.id = "soft_half";
    bonus.modifierID = "Currency_Soft";
    bonus.modifier = Pemble::Core::VuModifier::FromPercentIncremental(0.5);
    bonus.battlesToPlay = 2;
    // The definition must be known before the award below names it by its id. With the bonus
    // running, a Soft reward of 100 is shown as 100 * 1.5 = 150.
    bonuses->SetBonusData({bonus});
    manager->Award(Reward("Bonus", "soft_half", "1"));
    // The amount an energy refill shows comes from this maximum and not from the reward's own
    // value of "1", so the last case expects "30".
    profile->SecureWallet->Set(Zeph::CurrencyType::MaxEnergy, 30);
    struct Case {
        VuReward reward;
        bool withQuantity;
        std::string label;
        std::string quantity;
    };
    const Case cases[] = {
        {Reward("Currency", "Hard", "250"), false, "250", ""},
        {Reward("Currency", "Hard", "250"), true, "", "250"},
        {Reward("Currency", "Soft", "100"), true, "", "150"},   // the running bonus shows
        {Reward("DeckSlot", "", "1"), false, "1", ""},
        {Reward("GachaponPull", "cards", "2"), true, "", "x2"},
        {Reward("EnergyRefill", "", "1"), false, "30", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward.Category + " " + c.reward.Item + (c.withQuantity ? " with a quantity label" : ""));
        auto* widget = Make(c.withQuantity);
        ASSERT_NE(widget, nullptr);
        widget->Initialize(c.reward);
        // Either label can be missing, depending on how Make built the widget, and the expectation
        // for a missing label is not checked.
        if (auto* label = widget->rewardLabel.Get()) {
            EXPECT_EQ(label->text(), c.label);
        }
        if (auto* quantity = widget->quantityLabel.Get()) {
            EXPECT_EQ(quantity->text(), c.quantity);
            EXPECT_EQ(quantity->sceneObject()->activeSelf(), !c.quantity.empty());
        }
    }
}

TEST_F(RewardWidgetTest, WhatTheWidgetCanShowAndWhatItRefuses) {
    const struct { const char* category; bool shown; } cases[] = {
        {"Currency", true}, {"Card", true}, {"GachaponPull", true}, {"ParagonShard", true}, {"DeckSlot", true},
        {"Paragon", true}, {"ParagonSkin", true}, {"Bonus", false}, {"TutorialContent", false}, {"Gold", false}};
    // The item is the same meaningless "x" throughout, so the answers differ by category alone.
    for (const auto& c : cases) EXPECT_EQ(Zeph::RewardWidget::CanDisplayReward(Reward(c.category, "x", "1")), c.shown) << c.category;
    auto* widget = Make(true);
    ASSERT_NE(widget, nullptr);
    // Initialize must cope with a category that CanDisplayReward turns down: it logs an error and
    // hides the quantity label, so no stale amount stays on screen.
    widget->Initialize(Reward("Gold", "x", "1"));
    EXPECT_TRUE(log->HasError("Unknown reward category \"Gold\""));
    EXPECT_FALSE(widget->quantityLabel.Get()->sceneObject()->activeSelf());
}

TEST_F(RewardWidgetTest, AShardWhosePictureDoesNotComeShowsItsPlaceholderAtFullOpacity) {
    auto* widget = Make(true);
    ASSERT_NE(widget, nullptr);
    auto* group = widget->GetComponent<Engine::UI::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // One widget takes both rewards in turn, so the second round also checks that it can be
    // initialized again after a picture failed to come.
    for (const char* paragon : {"par_whiskerton", "par_unknown"}) {
        SCOPED_TRACE(paragon);
        widget->Initialize(Reward("ParagonShard", paragon, "5"));
        // Gives the picture time to arrive or to be given up. After that the group must be back at
        // exactly full opacity, with some sprite in place.
        RunFor(4.0f);
        EXPECT_EQ(group->alpha, 1.0f) << "the widget never stays invisible";
        EXPECT_NE(widget->rewardImage.Get()->sprite(), nullptr);
        EXPECT_EQ(widget->quantityLabel.Get()->text(), "x5");
    }
}

}  // namespace
}  // namespace RewardsTests
