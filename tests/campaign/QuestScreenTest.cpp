// The quest screen, its rows and the quest progress banner, opened and pressed the way a player
// does: the lists and their "new" marks, tabs, the showcase, the go-to and hint buttons, the
// reward widgets of a row, the remaining time, and the banner's life.
#include "tests/campaign/CampaignScreensTestSupport.h"

#include "campaign/quests/QuestInstance.h"
#include "campaign/ui/QuestCompletedPopup.h"
#include "campaign/ui/QuestEntry.h"
#include "campaign/ui/QuestPopup.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "rewards/ui/RewardWidget.h"

namespace CampaignTests {
namespace {

using Zeph::QuestEntry;
using Zeph::QuestPopup;

// Scene path of the spawned quest screen; the tests append the path of a tab or label to it.
constexpr const char* kQuests = "Canvas/Fullscreen/Popups/ui_quest_popup";

// The first argument is itself the value compared with the goal, so the data alone decides the
// outcome: "1" against "1" is met from the start, "0" against "1" is not, whatever the player
// does.
nlohmann::ordered_json Condition(const std::string& value, const std::string& goal) {
    return {{"isResultFixed", true}, {"actionType", 0}, {"actionTarget", value}, {"mathOperator", 0}, {"goalType", 0}, {"goalTarget", goal}};
}

// One main quest with the given subquests: {done, goToEvent, hint key, requirement on the subquest before}.
struct Sub {
    bool done = false;
    std::string goTo;
    std::string hint;
    // Meant for a subquest after the first, since at position 0 the requirement would point to
    // index -1.
    bool needsPrevious = false;
};
// Turns each Sub into a full subquest with 10 Soft as its reward. The text keys belong to the
// shipped first quest, so rows have real text to show whatever id the test picks.
nlohmann::ordered_json Quest(const std::string& id, const std::vector<Sub>& subs, nlohmann::ordered_json rewards = nlohmann::ordered_json::array()) {
    nlohmann::ordered_json subquests = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        nlohmann::ordered_json required = nlohmann::ordered_json::array();
        // The subquest at position 2 requires index 1 of the same quest, so a run of these makes a
        // chain.
        if (subs[i].needsPrevious) required.push_back({{"questID", id}, {"subquestIndex", static_cast<int>(i) - 1}});
        subquests.push_back({{"completionLogic", 0},
                             {"actionListenerInits", {Condition(subs[i].done ? "1" : "0", "1")}},
                             {"goToEvent", subs[i].goTo},
                             {"requiredQuestIDs", required},
                             {"hintLocalizationKey", subs[i].hint},
                             {"descriptionLocalizationKey", "quest_first_steps_0"},
                             {"rewards", {{{"Category", "Currency"}, {"Item", "Soft"}, {"Value", "10"}}}}});
    }
    return {{"id", id}, {"titleLocalizationKey", "quest_first_steps_title"}, {"descriptionLocalizationKey", "quest_first_steps_desc"},
            {"icon", "Art/Quests/quest_first_steps"}, {"rewards", rewards}, {"subquests", subquests}};
}

class QuestScreenTest : public CampaignScreensTest {
protected:
    // The campaign is loaded for each test, but quests are not: each test calls StartQuests with
    // its own files before it opens the screen.
    void SetUp() override {
        CampaignScreensTest::SetUp();
        LoadCampaign();
    }
    // The quests of the files (else the shipped ones), loaded from an empty save as a new player's.
    void StartQuests(std::map<std::string, nlohmann::ordered_json> files = {}) {
        auto& quests = LoadQuests(std::move(files), true);
        VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
        quests.Load(empty);
    }
    // Spawns the screen as the game would, with the showcase argument set only when an id is
    // given, and runs two frames before looking it up. The result can be null, so callers assert
    // it.
    QuestPopup* Open(const std::string& showcase = "") {
        Hexling::Core::EventParamsInfo arguments;
        if (!showcase.empty()) arguments.Set(QuestPopup::ARG_SHOWCASE_QUEST, showcase);
        manager->Spawn(QuestPopup::PROTOTYPE_ID, arguments);
        RunFrames(2);
        return Entity<QuestPopup>(QuestPopup::PROTOTYPE_ID);
    }
    // Finds a row by quest id among the listed quests and skips references that are empty or have
    // no quest yet. Null means the quest has no row in that list; the daily quest has a field of
    // its own and is not searched.
    QuestEntry* Row(QuestPopup* popup, const std::string& id) {
        for (const auto& ref : popup->questEntries)
            if (auto* row = ref.Get(); row && row->questInstance() && row->questInstance()->id == id) return row;
        return nullptr;
    }
};

TEST_F(QuestScreenTest, OpeningListsTheVisibleQuestsAndReportsTheUnseenStateFromBeforeItMarkedThemSeen) {
    StartQuests();
    // The log has to exist before the screen opens, because the events of interest are sent while
    // it opens.
    EventLog events({QuestPopup::EVENT_POPUP_LOADED, QuestPopup::EVENT_REFRESH_QUEST_NOTIFICATION, "hideMainMenuTopBar", "unhideMainMenuTopBar"});
    ASSERT_TRUE(QuestPopup::hasUnseenQuests());
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->questEntries.size(), 4u);
    ASSERT_EQ(events.Count(QuestPopup::EVENT_POPUP_LOADED), 1);
    // The flag is true although the quests are already marked seen by now: it holds the state from
    // before the marking, as the check on the quest below confirms.
    EXPECT_TRUE(events.Last(QuestPopup::EVENT_POPUP_LOADED)->GetParameter<bool>(QuestPopup::PARAM_HAS_UNSEEN_QUESTS, false));
    // Opening marks the new subquests of the available quests seen (a quest not yet available keeps its own).
    auto firstSteps = quests->GetQuestInstanceFromAnySource("quest_first_steps");
    ASSERT_NE(firstSteps, nullptr);
    EXPECT_TRUE(firstSteps->isAvailable());
    EXPECT_FALSE(firstSteps->HasNewSubQuestsAvailable());
    // Only a lower bound is checked, so the refresh may be sent more than once.
    EXPECT_GE(events.Count(QuestPopup::EVENT_REFRESH_QUEST_NOTIFICATION), 1);
    EXPECT_EQ(events.Count("hideMainMenuTopBar"), 1);
    EXPECT_EQ(ReadText(std::string(kQuests) + "/Panel/MainQuest/List/Viewport/Content/QuestEntry/Header/Title"), "First steps");
    // The daily tab is locked for a fresh player: neither a row nor its "done" notice.
    EXPECT_EQ(popup->dailyQuestEntry.Get(), nullptr);
    // Escape closes the screen, and the frames after it let the closing finish. The top bar hidden
    // at opening must then be shown again, one event for each.
    ui().PressKey(Engine::KeyCode::Escape);
    RunFrames(5);
    EXPECT_FALSE(manager->IsIDSpawned(QuestPopup::PROTOTYPE_ID));
    EXPECT_EQ(events.Count("unhideMainMenuTopBar"), 1);
    EXPECT_EQ(scene.mainMenus, 1) << "the main menu comes back when the screen closes";
}

TEST_F(QuestScreenTest, TheTabsFollowTheButtonsTheEventAndTheRememberedTab) {
    StartQuests();
    profile->lastViewedQuestTab = 1;   // a value no tab has: the template's own state
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ui().Find(std::string(kQuests) + "/Panel/MainQuest") != nullptr);
    // A tab of -1 means a tap on the daily tab's button; other numbers are sent with the event.
    // The steps share one screen and build on each other: the last sends 7, which no tab has, so
    // the main tab opened just before must stay open and remembered.
    const struct { const char* how; int tab; const char* open; int remembered; } steps[] = {
        {"button", -1, "DailyQuest", 2}, {"event", 3, "EventQuest", 3}, {"event", 0, "MainQuest", 0}, {"event", 7, "MainQuest", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.how) + " " + step.open);
        if (step.tab < 0) ASSERT_EQ(Tap(std::string(kQuests) + "/Tabs/DailyQuestTab"), Engine::UI::TapResult::Tapped);
        else Hexling::Core::VuEvents::DispatchEventWithNamedParameters(QuestPopup::EVENT_OPEN_TAB, std::string(QuestPopup::PARAM_TAB), step.tab);
        EXPECT_EQ(popup->currentTab, step.open);
        EXPECT_EQ(profile->lastViewedQuestTab, step.remembered);
        // Exactly the open tab may be highlighted and have its content active, so the other
        // categories are checked for being off.
        for (const auto& category : popup->categories) {
            EXPECT_EQ(category.tabHighlight.Get()->alpha, category.name == step.open ? 1.0f : 0.0f) << category.name;
            EXPECT_EQ(category.activeObjects.front().Get()->activeSelf(), category.name == step.open) << category.name;
        }
    }
    // No event quest runs and the device has no server time: the "not connected" notice shows.
    EXPECT_TRUE(popup->eventNotConnectedObj.Get()->activeSelf());
    EXPECT_FALSE(popup->eventQuestsCompleteObj.Get()->activeSelf());
}

TEST_F(QuestScreenTest, AShowcasedQuestUnfoldsAndTheScreenReportsItIsLoadedOnceOnEveryPath) {
    nlohmann::ordered_json quests = nlohmann::ordered_json::array();
    // Two subquests each, because a press on a quest with only one runs its go-to event instead of
    // unfolding. Eight rows put q7 at the very end of the list.
    for (int i = 0; i < 8; ++i) quests.push_back(Quest("q" + std::to_string(i), {{}, {}}));
    StartQuests({{::QuestsManager::QUESTS_PATH, quests}});
    // The first and the last row unfold. A daily quest's id and an unknown id have no row among
    // these quests, yet the screen must still report that it is loaded.
    const struct { const char* showcase; bool unfolds; } cases[] = {{"q0", true}, {"q7", true}, {"daily_win_battles", false}, {"nothing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showcase);
        EventLog events({QuestPopup::EVENT_POPUP_LOADED});
        auto* popup = Open(c.showcase);
        ASSERT_NE(popup, nullptr);
        // Leaves time for the scroll to the showcased row; counting afterwards would also catch a
        // second report.
        RunFor(2.5f);
        EXPECT_EQ(events.Count(QuestPopup::EVENT_POPUP_LOADED), 1) << "the list's end stops the scroll but not the report";
        auto* row = Row(popup, c.showcase);
        // A missing row counts as not unfolded, which is what the last two cases expect.
        EXPECT_EQ(row != nullptr && row->isSelected(), c.unfolds);
        manager->DespawnID(QuestPopup::PROTOTYPE_ID);
        RunFrames(3);
    }
}

TEST_F(QuestScreenTest, AGoToEventFromQuestDataLeavesOnlyAsANavigationRequest) {
    struct Case {
        const char* goTo;
        const char* heard;   // the event name a listener hears, or none
        bool reported;
    };
    // The text before the question mark is the event name and the rest its parameters, so the shop
    // case is heard as navigateOpenShopAtCategory. The last three name real game events that would
    // unlock, count or pay something, and they must have no effect when they come from quest data.
    const Case cases[] = {
        {"navigateOpenPVE", "navigateOpenPVE", true},
        {"navigateOpenShopAtCategory?category=boxes", "navigateOpenShopAtCategory", true},
        {"unlockTutorialContent?content=PVP", nullptr, false},
        {"INCREMENT_STAT?WonPVE&5", nullptr, false},
        {"giveReward?Category=Currency&Item=Hard&Value=999", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goTo);
        StartQuests({{::QuestsManager::QUESTS_PATH, nlohmann::ordered_json::array({Quest("goto", {{false, c.goTo, ""}})})}});
        // Listens for the refused names as well, so that their absence can be checked and not just
        // assumed.
        EventLog events({"navigateOpenPVE", "navigateOpenShopAtCategory", "unlockTutorialContent", "INCREMENT_STAT", "giveReward", QuestEntry::EVENT_GO_TO_INVOKED});
        const double hard = profile->HardCurrency();
        auto* popup = Open();
        ASSERT_NE(popup, nullptr);
        auto* row = Row(popup, "goto");
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->subEntries().size(), 1u) << "a single subquest shows as one large sub-row";
        row->ClickQuestEntry();   // a quest of one subquest runs the subquest's go-to event itself
        // The report that a go-to was invoked follows the same rule as the event itself: a refused
        // one is not reported either.
        EXPECT_EQ(events.Count(QuestEntry::EVENT_GO_TO_INVOKED), c.reported ? 1 : 0);
        if (c.heard) {
            EXPECT_EQ(events.Count(c.heard), 1);
        }
        for (const char* name : {"unlockTutorialContent", "INCREMENT_STAT", "giveReward"}) EXPECT_EQ(events.Count(name), 0) << name;
        // Besides the event counts, the effects are checked: the balance is unchanged and PVP is
        // still locked.
        EXPECT_EQ(profile->HardCurrency(), hard);
        EXPECT_FALSE(profile->IsContentUnlocked("PVP", false));
        manager->DespawnID(QuestPopup::PROTOTYPE_ID);
        RunFrames(3);
    }
}

TEST_F(QuestScreenTest, ASubquestNotYetReachableShowsItsHintInsteadOfItsGoToEvent) {
    // The three steps cover a reachable one with a hint, a blocked one with a hint, and a blocked
    // one without. All have the same go-to event, so only their state decides what a press does.
    StartQuests({{::QuestsManager::QUESTS_PATH,
                 nlohmann::ordered_json::array({Quest("steps", {{false, "navigateOpenPVE", "quest_first_steps_0_hint"},
                                                                 {false, "navigateOpenPVE", "quest_first_steps_1_hint", true},
                                                                 {false, "navigateOpenPVE", "", true}})})}});
    EventLog events({"navigateOpenPVE"});
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* row = Row(popup, "steps");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->subEntries().size(), 3u);
    // With several subquests, a press on the quest's row unfolds it; the second that follows gives
    // the unfolding time to finish.
    row->ClickQuestEntry();
    RunFor(1.0f);
    EXPECT_TRUE(row->isSelected());
    auto* blocked = row->subEntries()[1].Get();
    ASSERT_TRUE(blocked->lockObject.Get()->activeSelf());
    blocked->ClickQuestEntry();
    RunFrames(3);
    // The blocked step has a go-to event too, but the press must open the hint in its place.
    EXPECT_EQ(events.Count("navigateOpenPVE"), 0);
    ASSERT_TRUE(manager->IsIDSpawned(QuestEntry::HINT_POPUP));
    // The shown text belongs to the second step's key, so the popup got the hint of the pressed
    // row and not of the first.
    EXPECT_EQ(ReadText("Canvas/Fullscreen/Popups/ui_quest_hint_popup/Description"), "Win the second tutorial battle.");
    // The popup is closed so that the next check can tell whether the step without a hint opens
    // one.
    manager->DespawnID(QuestEntry::HINT_POPUP);
    RunFrames(3);
    row->subEntries()[2].Get()->ClickQuestEntry();   // no hint key: nothing opens
    RunFrames(3);
    EXPECT_FALSE(manager->IsIDSpawned(QuestEntry::HINT_POPUP));
    row->subEntries()[0].Get()->ClickQuestEntry();
    // A reachable step runs its event even though it has a hint. The total of one also shows that
    // neither blocked press sent it.
    EXPECT_EQ(events.Count("navigateOpenPVE"), 1);
}

// A step row's Go and hint buttons, both shown, lie apart inside the row, and a tap on the
// middle of each reaches that button and no other.
TEST_F(QuestScreenTest, AStepsGoAndHintButtonsLieApartAndEachTakesItsOwnTap) {
    StartQuests({{::QuestsManager::QUESTS_PATH,
                 nlohmann::ordered_json::array({Quest("steps", {{false, "navigateOpenPVE", "quest_first_steps_0_hint"},
                                                                 {false, "navigateOpenPVE", "quest_first_steps_1_hint", true}})})}});
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* row = Row(popup, "steps");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->subEntries().size(), 2u);
    row->ClickQuestEntry();
    RunFor(1.0f);
    for (const auto& sub : row->subEntries()) {
        ASSERT_NE(sub.Get()->goButton.Get(), nullptr);
        ASSERT_NE(sub.Get()->hintButton.Get(), nullptr);
        // Both buttons are switched on by hand, since the layout has to hold for the two together,
        // whatever the step's state would show.
        sub.Get()->goButton.Get()->sceneObject()->SetActive(true);
        sub.Get()->hintButton.Get()->sceneObject()->SetActive(true);
    }
    RunFrames(3);
    // Gives the button's rectangle in world space, or an empty one if it has no RectTransform; the
    // area checks below then fail.
    const auto rectOf = [](Engine::UI::Button* button) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(button->sceneObject()->transform());
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    // Returns the topmost object under the middle of the rectangle, or null without an event
    // system.
    const auto topAt = [](const Engine::Rect& r) {
        auto* system = Engine::UI::EventSystem::current();
        return system ? system->RaycastTop(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}) : nullptr;
    };
    // The ray may hit a child of the button, such as its label, so the search walks up the parents
    // until it meets the target or the root.
    const auto reaches = [](Engine::SceneObject* hit, Engine::SceneObject* target) {
        for (auto* o = hit; o != nullptr; o = o->parent())
            if (o == target) return true;
        return false;
    };
    for (std::size_t i = 0; i < row->subEntries().size(); ++i) {
        SCOPED_TRACE(i);
        auto* go = row->subEntries()[i].Get()->goButton.Get();
        auto* hint = row->subEntries()[i].Get()->hintButton.Get();
        const auto g = rectOf(go);
        const auto h = rectOf(hint);
        // A button without area would have no middle worth tapping, so the layout is checked
        // before the overlap.
        ASSERT_GT(g.width * g.height, 0.0f);
        ASSERT_GT(h.width * h.height, 0.0f);
        // Two rectangles overlap when, on both axes, each starts before the other ends. The
        // comparison is strict, so touching edges are allowed: x from 0 to 50 beside x from 50 to
        // 80 is no overlap.
        const bool overlap = g.x < h.x + h.width && h.x < g.x + g.width && g.y < h.y + h.height && h.y < g.y + g.height;
        EXPECT_FALSE(overlap) << "Go and hint overlap";
        EXPECT_TRUE(reaches(topAt(g), go->sceneObject())) << "a tap on Go misses it";
        EXPECT_TRUE(reaches(topAt(h), hint->sceneObject())) << "a tap on the hint misses it";
        EXPECT_FALSE(reaches(topAt(g), hint->sceneObject()));
    }
}

TEST_F(QuestScreenTest, NonCurrencyRewardsGatherIntoOneBoxAfterTheCurrencyWidgets) {
    // One reward is currency, three belong in the box, and the bonus is shown nowhere, so five
    // rewards give two widgets.
    const auto rewards = nlohmann::ordered_json::parse(R"([
        {"Category": "Currency", "Item": "Soft", "Value": "100"},
        {"Category": "InventoryItem", "Item": "item_energy_potion", "Value": "1"},
        {"Category": "GachaponPull", "Item": "box_basic", "Value": "2"},
        {"Category": "ParagonShard", "Item": "par_whiskerton", "Value": "3"},
        {"Category": "Bonus", "Item": "double_soft", "Value": "1"}])");
    StartQuests({{::QuestsManager::QUESTS_PATH, nlohmann::ordered_json::array({Quest("box", {{}, {}}, rewards)})}});
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* row = Row(popup, "box");
    ASSERT_NE(row, nullptr);
    const auto& widgets = row->rewardObjects();
    ASSERT_EQ(widgets.size(), 2u) << "one currency widget and the box of everything else (the bonus shows nowhere)";
    auto* currency = widgets[0].Get()->GetComponent<Zeph::RewardWidget>();
    auto* box = widgets[1].Get()->GetComponent<Zeph::RewardWidget>();
    EXPECT_EQ(currency->reward().Category, "Currency");
    // The box is shown as a reward of its own, which none of the quest's rewards contains.
    EXPECT_EQ(box->reward().Category, "GachaponPull");
    EXPECT_EQ(box->reward().Item, "box_quest");
    // The box carries the sum of the gathered values: 1 + 2 + 3 = 6. The bonus has value 1 and
    // would make it 7 if it were counted.
    EXPECT_EQ(box->reward().Value, "6");
    EXPECT_EQ(widgets[1].Get()->GetSiblingIndex(), static_cast<int>(widgets.size()) - 1) << "the box comes last";
}

TEST_F(QuestScreenTest, TheRemainingTimeCountsDownAndNeverBelowZero) {
    StartQuests();
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* row = popup->questEntries.front().Get();
    ASSERT_NE(row, nullptr);
    // One case for each form of the label: 26 hours is 1 day and 2 hours, under a day is shown as
    // hours, minutes and seconds, and a time already past is held at zero.
    const struct { double hours; const char* text; } cases[] = {{26.0, "1 d 2 h left"}, {5.5, "05:30:00 left"}, {-3.0, "00:00:00 left"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        // The row reads this field as it updates, so one frame is enough to refresh the label.
        row->expirationTime = Hexling::Core::DateTime::Now().AddHours(c.hours);
        RunFrames(1);
        EXPECT_EQ(row->timeRemainingLabel.Get()->text(), c.text);
    }
}

TEST_F(QuestScreenTest, TheProgressBannerRemovesItselfAndOpensTheQuestScreenOnlyWhenItMay) {
    StartQuests();
    struct Case {
        const char* what;
        std::string questID;
        bool interactable;
        bool baseScreen;
        bool opensScreen;
    };
    // The screen opens only if the banner is interactable, the base screen is up and the quest is
    // known. Each of the other cases fails exactly one of these conditions.
    const Case cases[] = {
        {"not interactable", "quest_first_steps", false, true, false},
        {"no base screen", "quest_first_steps", true, false, false},
        {"interactable on the menu", "quest_first_steps", true, true, true},
        {"an unknown quest", "nothing", true, true, false},
    };
    // The quest screen's own content lock is opened first, so that it can't be the reason a case
    // opens nothing.
    profile->UnlockContent("QuestsPopup");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.baseScreen && !manager->IsIDSpawned("ui_main_base_screen")) {
            if (!Engine::Prototypes::IsRegistered("UI/Test/Base"))
                Engine::Prototypes::Register("UI/Test/Base", [](Engine::SceneObject& root) {
                    root.AddComponent<Engine::RectTransform>();
                    root.AddComponent<Pemble::Unity::UI::VuUIEntityInstance>();
                });
            if (!manager->GetHandleForID("ui_main_base_screen")) {
                VuUIEntityData base;
                base.id = "ui_main_base_screen";
                base.visibility = VuUIEntityData::Visibility::Always;
                base.prefabPath = "UI/Test/Base";
                base.layerURI = "ui://Fullscreen/Screens.layer";
                const auto all = manager->registeredEntities();
                // Looks through the registered entries too, since an id can be registered while it
                // has no handle.
                if (std::none_of(all.begin(), all.end(), [](const auto& d) { return d.id == "ui_main_base_screen"; })) manager->RegisterEntityData(base);
            }
            manager->Spawn("ui_main_base_screen");
        } else if (!c.baseScreen) {
            manager->DespawnAllIDs("ui_main_base_screen");
        }
        RunFrames(2);
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(QuestCompletedPopup::ARG_QUEST_ID, c.questID);
        arguments.Set(QuestCompletedPopup::ARG_SUBQUEST_INDEX, 0);
        arguments.Set(QuestCompletedPopup::ARG_INTERACTABLE, c.interactable);
        manager->Spawn(QuestCompletedPopup::PROTOTYPE_ID, arguments);
        // Time for the banner to appear, but short enough that it has not yet removed itself.
        RunFor(0.6f);
        auto* banner = Entity<QuestCompletedPopup>(QuestCompletedPopup::PROTOTYPE_ID);
        ASSERT_NE(banner, nullptr);
        const auto clickable = ui().ListClickable();
        // The base screen plays no part here: without it the banner still takes the press, and the
        // tap simply opens nothing.
        EXPECT_EQ(std::find(clickable.begin(), clickable.end(), std::string(kOverlays) + QuestCompletedPopup::PROTOTYPE_ID) != clickable.end(),
                  c.interactable && c.questID != "nothing")
            << "the banner takes presses only when its tap can open the quest screen";
        // The tap is aimed at the row but lands on the banner, which is why Blocked is the
        // expected result even when the quest screen opens.
        ASSERT_EQ(Tap(std::string(kOverlays) + QuestCompletedPopup::PROTOTYPE_ID + "/Row"), Engine::UI::TapResult::Blocked)
            << "a tap on the row is the banner's";
        RunFrames(2);
        EXPECT_EQ(manager->IsIDSpawned(QuestPopup::PROTOTYPE_ID), c.opensScreen);
        // Together with the time already run this outlasts the banner, which has to go without
        // being despawned by the test.
        RunFor(3.5f);
        EXPECT_FALSE(manager->IsIDSpawned(QuestCompletedPopup::PROTOTYPE_ID)) << "the banner goes after its duration";
        // The quest screen opened in the third case is closed, or the unknown quest after it would
        // seem to have opened it.
        manager->DespawnAllIDs(QuestPopup::PROTOTYPE_ID);
        RunFrames(3);
    }
}

}  // namespace
}  // namespace CampaignTests
