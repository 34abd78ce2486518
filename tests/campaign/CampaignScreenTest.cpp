// The campaign map screen and its story rows, opened the way the main scene opens them and
// pressed through the driver: which map shows, its rows, stepping between maps, the popups it
// queues, the back key, and the faults of its data.
#include "tests/campaign/CampaignScreensTestSupport.h"

#include "campaign/CampaignData.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/EnterCampaignFirstPopup.h"
#include "campaign/ui/StoryEntry.h"
#include "profile/DelayedMainMenuPopupInfo.h"

namespace CampaignTests {
namespace {

using Zeph::CampaignScreen;
using Zeph::StoryEntry;

constexpr const char* kScreen = "Canvas/Fullscreen/Screens/ui_campaign_screen";

// A campaign of `count` maps m0.., each with one story s<i> (the alley's opponent) of one campaign
// c<i> with two missions; `locked` maps carry a content lock the player does not hold.
std::map<std::string, nlohmann::ordered_json> SmallCampaign(int count, std::set<int> locked, std::set<int> withoutStories = {}) {
    // Maps form an array, so their order follows i and a map's index equals its number. The other
    // three files are objects keyed by id. A count of 0 leaves all four empty, which the case
    // without usable maps uses.
    nlohmann::ordered_json maps = nlohmann::ordered_json::array(), stories = nlohmann::ordered_json::object(),
                           campaigns = nlohmann::ordered_json::object(), missions = nlohmann::ordered_json::object();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // For i = 2 this gives map m2 with story s2 and, when locked, the content lock "lock_m2".
        // Empty lists are spelled array() because empty braces would not make a JSON array. All
        // maps share one title and background, so tests tell them apart by id.
        nlohmann::ordered_json map = {{"id", "m" + n},      {"isVisible", true},          {"titleLoc", "map_alley_title"},
                                      {"background", "map_alley"}, {"lockedLocalizationKey", "map_castle_locked"},
                                      {"contentLocks", locked.contains(i) ? nlohmann::ordered_json::array({"lock_m" + n}) : nlohmann::ordered_json::array()},
                                      {"storyID", withoutStories.contains(i) ? nlohmann::ordered_json::array() : nlohmann::ordered_json::array({"s" + n})},
                                      {"shopItemPromotions", nlohmann::ordered_json::array()}};
        maps.push_back(map);
        stories["s" + n] = {{"id", "s" + n}, {"titleLoc", "story_alley_title"}, {"descLoc", "story_alley_desc"}, {"paragonID", "cpar_alleyclaw"},
                            {"campaignID", {"c" + n}}, {"requirementID", ""}, {"contentLocks", nlohmann::ordered_json::array()}};
        campaigns["c" + n] = {{"id", "c" + n}, {"missionID", {"c" + n + "_m1", "c" + n + "_m2"}},
                              {"rewards", {{{"Category", "Currency"}, {"Item", "Hard"}, {"Value", "5"}}}}, {"contentLocks", nlohmann::ordered_json::array()}};
        // Campaign c0 gets the missions c0_m1 and c0_m2, the same ids its missionID list names
        // above.
        for (const char* m : {"_m1", "_m2"})
            missions["c" + n + m] = {{"id", "c" + n + m}, {"opponentDeckID", "deck_story_alley"}, {"paragonLevel", 1}, {"difficulty", 0},
                                     {"rewards", nlohmann::ordered_json::array()}, {"energyCost", 1}};
    }
    return {{Zeph::CampaignManager::MAP_DATA_PATH, maps},
            {Zeph::CampaignManager::STORY_DATA_PATH, stories},
            {Zeph::CampaignManager::CAMPAIGN_DATA_PATH, campaigns},
            {Zeph::CampaignManager::MISSION_DATA_PATH, missions}};
}

class CampaignScreenTest : public CampaignScreensTest {
protected:
    // Returns as soon as the screen is spawned, while its first fill may still be running, so
    // callers wait with Filled before they look at rows or texts. The map argument is left out
    // entirely when no id is given.
    CampaignScreen* Open(std::optional<std::string> mapID = std::nullopt) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(CampaignScreen::ARG_CAMPAIGN, true);
        if (mapID) arguments.Set(CampaignScreen::ARG_MAP_ID, *mapID);
        manager->Spawn(CampaignScreen::PROTOTYPE_ID, arguments);
        auto* screen = Entity<CampaignScreen>(CampaignScreen::PROTOTYPE_ID);
        // An ASSERT cannot stand here, because it returns without a value and this method returns
        // a pointer.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Runs the game until the fill has finished or the limit of 600 is used up. Tests assert the
    // result, since the checks after it would otherwise read a half-built map.
    bool Filled(CampaignScreen* screen) {
        return RunUntil([&] { return screen->slowLoadFinished; }, 600);
    }
    // Collects the rows in the order the screen holds them and skips references that no longer
    // lead to an object, so the size counts living rows only.
    std::vector<StoryEntry*> Rows(CampaignScreen* screen) {
        std::vector<StoryEntry*> rows;
        for (const auto& ref : screen->storyObj)
            if (auto* row = ref.Get()) rows.push_back(row);
        return rows;
    }
    // A missing object and a hidden one both give false. Expecting false therefore does not prove
    // that the object exists.
    bool Active(const std::string& path) {
        auto* object = ui().Find(path);
        return object && object->activeInHierarchy();
    }
};

TEST_F(CampaignScreenTest, AFreshPlayerSeesTheFirstMapWithItsStoriesAndTheTutorialPipFlashing) {
    LoadCampaign();
    // The log is created before the screen opens, otherwise the loading events would be over
    // before anyone listened.
    EventLog events({"loading_map_map_alley", "loaded_map_map_alley", CampaignScreen::EVENT_LOAD_COMPLETED, CampaignScreen::EVENT_MAP_SHOWN_NO_CONTENT});
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen));
    EXPECT_EQ(events.Count("loading_map_map_alley"), 1);
    EXPECT_EQ(events.Count("loaded_map_map_alley"), 1);
    ASSERT_EQ(events.Count(CampaignScreen::EVENT_LOAD_COMPLETED), 1);
    // The default of -1 makes the check fail when the event carries no time at all.
    EXPECT_GE(events.Last(CampaignScreen::EVENT_LOAD_COMPLETED)->GetParameter<float>(CampaignScreen::PARAM_SECONDS_SINCE_START, -1.0f), 0.0f);
    EXPECT_EQ(events.Count(CampaignScreen::EVENT_MAP_SHOWN_NO_CONTENT), 0);
    EXPECT_EQ(ReadText(std::string(kScreen) + "/Header/MapName"), "Whisker Alley");

    // The row count is asserted first because the loop uses each row's index to read the table of
    // three expectations.
    const auto rows = Rows(screen);
    ASSERT_EQ(rows.size(), 3u);
    // The flashing value is a pip index, with -1 for none: 0 means the first mission's pip. The
    // first two rows share a title, so only the story id tells them apart.
    const struct { const char* story; const char* title; int flashing; bool locked; } expected[] = {
        {"story_tutorial", "Boss Alleyclaw", 0, false}, {"story_alley", "Boss Alleyclaw", -1, false}, {"story_harbour", "The Bilge Queen", -1, true}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].story);
        EXPECT_EQ(rows[i]->storyData->id, expected[i].story);
        EXPECT_EQ(rows[i]->titleText.Get()->text(), expected[i].title);
        EXPECT_EQ(rows[i]->flashingPip(), expected[i].flashing) << "only the suggested story's next mission flashes";
        EXPECT_EQ(rows[i]->lockedContent.Get()->activeSelf(), expected[i].locked);
        EXPECT_EQ(rows[i]->battleButton.Get()->interactable(), !expected[i].locked);
        EXPECT_EQ(rows[i]->sceneObject()->GetSiblingIndex(), static_cast<int>(i)) << "rows keep the map's story order";
    }
    EXPECT_EQ(rows[2]->lockedText.Get()->text(), "Win the alley's silver campaign to face The Bilge Queen.");
    // The first map offers no way back, only the step forward.
    EXPECT_FALSE(Active(std::string(kScreen) + "/Header/PrevMap"));
    EXPECT_TRUE(Active(std::string(kScreen) + "/Header/NextMap"));
    EXPECT_FALSE(Active(std::string(kScreen) + "/NoContent"));
    EXPECT_GE(scene.backgrounds, 1) << "the map's background goes to the base screen";
}

TEST_F(CampaignScreenTest, WithoutASuggestedStoryTheLoadingEventNamesTheFirstLockedMapAndTheFillShowsTheMapToPlay) {
    // Four maps show that two different searches run. Map m0 is complete, m1 is open, m2 and m3
    // are locked: the loading event names m2, the first locked one, while the fill ends on m1, the
    // first that can still be played.
    auto files = SmallCampaign(4, {2, 3});
    LoadCampaign(files, true);
    profile->completedCampaigns.push_back("c0");   // map 0 complete, map 1 unlocked but not
    EventLog events({"loading_map_m1", "loading_map_m2", "loaded_map_m1"});
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen));
    EXPECT_EQ(events.Count("loading_map_m2"), 1);
    EXPECT_EQ(events.Count("loading_map_m1"), 0);
    EXPECT_EQ(events.Count("loaded_map_m1"), 1);
    ASSERT_NE(screen->mapData, nullptr);
    EXPECT_EQ(screen->mapData->id, "m1");
    EXPECT_EQ(screen->mapNumber, 1);
}

TEST_F(CampaignScreenTest, StepsWrapAroundTheUsableMapsAndTheButtonsShowWhereAStepLeads) {
    LoadCampaign(SmallCampaign(3, {}), true);
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen));
    // With three maps a step wraps: back from 0 gives 2, and forward from 2 gives (2 + 1) % 3 = 0.
    // The buttons do not offer the wrap: previous is hidden on map 0, next is hidden on map 2, and
    // map 1 shows both.
    const struct { bool next; int from; int to; bool prevShown; bool nextShown; } steps[] = {
        {false, 0, 2, true, false}, {true, 2, 0, false, true}, {true, 0, 1, true, true}, {true, 1, 2, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + (step.next ? " next" : " previous"));
        // Only the number is set, so the step has to work out its target from it and load that
        // map's data itself.
        screen->mapNumber = step.from;
        if (step.next) screen->ShowNextMap();
        else screen->ShowPrevMap();
        // No frame runs between the step and these checks: number, data, buttons and rows must all
        // have changed when the call returns.
        EXPECT_EQ(screen->mapNumber, step.to);
        EXPECT_EQ(screen->mapData->id, "m" + std::to_string(step.to));
        EXPECT_EQ(Active(std::string(kScreen) + "/Header/PrevMap"), step.prevShown);
        EXPECT_EQ(Active(std::string(kScreen) + "/Header/NextMap"), step.nextShown);
        // Each map has one story, so a second row here would be one left over from the map before.
        EXPECT_EQ(Rows(screen).size(), 1u);
    }
    // The driver presses the next-map button like a player.
    screen->mapNumber = 0;
    // Setting the number alone leaves the buttons as they were for m2, where next is hidden. The
    // refresh brings the button back so that the tap has something to press.
    screen->RefreshMap();
    RunFrames(2);
    ASSERT_EQ(Tap(std::string(kScreen) + "/Header/NextMap"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(screen->mapData->id, "m1");
}

TEST_F(CampaignScreenTest, MapsWithoutContentSayWhyAndNoMapsAtAllStillOpenTheScreen) {
    struct Case {
        const char* what;
        int maps;
        std::set<int> locked, withoutStories;
        const char* text;
        int noContentEvents;
    };
    // All three cases show the empty panel, but the locked map differs twice: it says what to
    // finish first, using its own locked text, and it does not raise the no-content event. Its
    // story exists in the data and still gets no row.
    const Case cases[] = {
        {"an unlocked map without stories", 1, {}, {0}, "More maps are coming soon!", 1},
        {"a locked map", 1, {0}, {}, "Finish Whisker Alley to reach Catmelot.", 0},
        {"no usable map at all", 0, {}, {}, "More maps are coming soon!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadCampaign(SmallCampaign(c.maps, c.locked, c.withoutStories), false);
        // A new log for each case starts its count at zero.
        EventLog events({CampaignScreen::EVENT_MAP_SHOWN_NO_CONTENT});
        auto* screen = Open();
        ASSERT_TRUE(Filled(screen));
        EXPECT_TRUE(Rows(screen).empty());
        EXPECT_TRUE(Active(std::string(kScreen) + "/NoContent"));
        EXPECT_EQ(ReadText(std::string(kScreen) + "/NoContent/Text"), c.text);
        EXPECT_EQ(events.Count(CampaignScreen::EVENT_MAP_SHOWN_NO_CONTENT), c.noContentEvents);
        screen->ShowNextMap();   // no modulo by zero with no maps
        screen->ShowPrevMap();
        // The screen is removed and given two frames to go, so the next case opens a new one over
        // its own data.
        manager->DespawnID(CampaignScreen::PROTOTYPE_ID);
        RunFrames(2);
    }
}

TEST_F(CampaignScreenTest, ARowWhoseStoryNamesNoParagonCardStillLetsTheScreenFinish) {
    auto files = SmallCampaign(1, {});
    // Only the card id is broken; the story, its campaign and its missions stay valid, so whatever
    // goes wrong comes from the missing card.
    files[Zeph::CampaignManager::STORY_DATA_PATH]["s0"]["paragonID"] = "nobody";
    LoadCampaign(files, true);
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen)) << "the fill waited for a row that never reported";
    const auto rows = Rows(screen);
    ASSERT_EQ(rows.size(), 1u);
    // The screen's fill waits for its rows to report, so a row without a card has to report as
    // well. It also has to end up under the story container, and the log has to name the bad id.
    EXPECT_TRUE(rows[0]->hasReportedInit());
    EXPECT_EQ(rows[0]->sceneObject()->parent(), screen->storyContainer.Get()->sceneObject());
    EXPECT_TRUE(log->HasWarning("names no known paragon card \"nobody\""));
}

TEST_F(CampaignScreenTest, AJumpDuringTheFirstFillOnlyMovesTheMapNumberAndAfterItRebuildsTheMap) {
    LoadCampaign(SmallCampaign(3, {}), true);
    auto* screen = Open();
    // Sent right after spawning, with no frame in between, so the first fill is still under way.
    // The number moves to 2 at once, but the fill later sets it back to the map to play, which is
    // m0 because nothing is completed.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(CampaignScreen::EVENT_JUMP_MAP, std::string("mapID"), std::string("m2"));
    EXPECT_EQ(screen->mapNumber, 2);
    ASSERT_TRUE(Filled(screen));
    EXPECT_EQ(screen->mapNumber, screen->inclompleteMapNumber) << "the fill ends on the map to play";
    EXPECT_EQ(screen->mapData->id, "m0");
    // The same event after the fill takes effect within the call: the map's data is m2 with no
    // frame run in between.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(CampaignScreen::EVENT_JUMP_MAP, std::string("mapID"), std::string("m2"));
    EXPECT_EQ(screen->mapData->id, "m2");
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(CampaignScreen::EVENT_JUMP_MAP, std::string("mapID"), std::string("unknown"));
    EXPECT_EQ(screen->mapData->id, "m2") << "an unknown map leaves the map number";
}

class UpgradeReminderTest : public CampaignScreenTest {
protected:
    // The test framework builds the fixture before it calls SetUp, so the overrides are already in
    // place when the base fixtures set themselves up. The tests below depend on these values: the
    // alley map, its first mission, and a minimum of 100.
    UpgradeReminderTest() {
        tuningOverrides["upgradeRemindMap"] = "map_alley";
        tuningOverrides["upgradeRemindCompletedMission"] = "story_alley_b_m1";
        tuningOverrides["upgradeRemindMinCurrency"] = "100";
    }
};

TEST_F(UpgradeReminderTest, TheUpgradeReminderIsQueuedOnceAndOnlyAfterItsMission) {
    struct Case {
        const char* what;
        bool missionDone;
        double upgrade;
        int queued;
        bool seen;
    };
    // The mission is the first condition: without it, 500 of the currency queues nothing and
    // leaves the flag unset. Once it is won, 500 is above the minimum of 100 and queues one
    // reminder. With 10 nothing is queued, yet the reminder still counts as seen.
    const Case cases[] = {
        {"mission not yet won", false, 500, 0, false},
        {"won with enough upgrade currency", true, 500, 1, true},
        {"won with too little", true, 10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh profile for each case, because the seen flag and the queue live in the profile
        // and would carry over. Currency and mission are set after it and before the screen opens,
        // as the fill already makes the first check.
        LoadProfile(nlohmann::json::object());
        LoadCampaign();
        profile->SetUpgradeCurrency(c.upgrade);
        if (c.missionDone) profile->missionsCompleted.push_back("story_alley_b_m1");
        auto* screen = Open();
        ASSERT_TRUE(Filled(screen));
        screen->CheckAndShowUpgradeReminder(screen->mapData);   // a second look queues nothing more
        int reminders = 0;
        // The queue can hold other popups too, so only records with the reminder's id count; each
        // match adds 1.
        for (const auto& record : profile->delayedPopupQueue) reminders += record.prototypeID == CampaignScreen::UPGRADE_REMINDER_POPUP;
        EXPECT_EQ(reminders, c.queued);
        EXPECT_EQ(profile->hasSeenUpgradeReminder, c.seen);
        manager->DespawnID(CampaignScreen::PROTOTYPE_ID);
        RunFrames(2);
    }
}

// The queued reminder, opened by the main scene's queue: it tells the player's upgrade currency,
// its upgrade button closes it for the collection and its other button simply closes it.
TEST_F(UpgradeReminderTest, TheQueuedReminderTellsTheUpgradeCurrencyAndLeadsToTheCollection) {
    LoadCampaign();
    profile->SetUpgradeCurrency(250);
    profile->missionsCompleted.push_back("story_alley_b_m1");
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen));
    // One queued record serves both passes. The popup is spawned by hand, which leaves the record
    // in the queue for the second button to find.
    for (const char* button : {"Upgrade", "Later"}) {
        SCOPED_TRACE(button);
        const Zeph::DelayedMainMenuPopupInfo* queued = nullptr;
        for (const auto& record : profile->delayedPopupQueue)
            if (record.prototypeID == CampaignScreen::UPGRADE_REMINDER_POPUP) queued = &record;
        ASSERT_NE(queued, nullptr);
        // A record without an opener is spawned by its prototype id. The introduction of a new
        // map, tested further down, brings its own opener instead.
        EXPECT_FALSE(queued->open) << "the main scene spawns it by its id";
        manager->Spawn(queued->prototypeID);
        RunFrames(3);
        const std::string popup = std::string(kPopups) + "ui_upgrade_reminder";
        ASSERT_NE(ui().Find(popup), nullptr) << "the reminder has its template";
        EXPECT_EQ(ReadText(popup + "/Message"),
                  "You have 250 upgrade shards. Upgrade your cards in the collection to win the tougher battles ahead!");
        EXPECT_EQ(ReadText(popup + "/Header/Title"), "Make your cats stronger!");
        if (std::string(button) == "Upgrade") {
            // One pass is enough for the picture, as the popup looks the same whichever button is
            // pressed afterwards. More than half of the sampled area must be bright in red, which
            // the shade alone would not give.
            auto pixels = stage.Picture("ui_upgrade_reminder", [this] { RunFrames(20); });
            ASSERT_NE(pixels, nullptr);
            // The message panel is drawn in the middle of the screen, over the shade.
            EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, {200, 800, 680, 300}, [](const Engine::Color& c) { return c.r > 0.6f; }), 0.5f);
        }
        // The counter keeps growing over the passes, so the value before the tap is kept and the
        // difference checked: 1 for the upgrade button, 0 for the other.
        const int collections = scene.collections;
        ASSERT_EQ(Tap(popup + "/" + button), Engine::UI::TapResult::Tapped);
        RunFrames(3);
        EXPECT_FALSE(manager->IsIDSpawned(CampaignScreen::UPGRADE_REMINDER_POPUP));
        EXPECT_EQ(scene.collections - collections, std::string(button) == "Upgrade" ? 1 : 0);
    }
}

TEST_F(CampaignScreenTest, ANewlyReachedMapQueuesItsIntroductionOnceAndOpeningItMarksTheMapSeen) {
    LoadCampaign();
    profile->UnlockContent("FirstEnterMap");
    // Reaching the castle takes both steps: these five campaigns completed, and the map's own
    // content unlocked below.
    for (const auto* id : {"story_tutorial_b", "story_alley_b", "story_alley_s", "story_harbour_b", "story_harbour_s"})
        profile->completedCampaigns.push_back(id);
    profile->UnlockContent("map_unlock_castle");
    auto* screen = Open("map_castle");
    ASSERT_TRUE(Filled(screen));
    // Puts the screen on the castle, whatever map the fill ended on, and refreshes it so that the
    // check for a first visit looks at that map.
    screen->mapNumber = 1;
    screen->RefreshMap();
    screen->CheckForFirstMap();
    // The second call finds the introduction already waiting and must not add another.
    screen->CheckForFirstMap();
    // Holds copies, so that opening the popup cannot disturb the record being read, even if it
    // changes the queue.
    std::vector<Zeph::DelayedMainMenuPopupInfo> intros;
    for (const auto& record : profile->delayedPopupQueue)
        if (record.prototypeID == CampaignScreen::NEW_MAP_POPUP) intros.push_back(record);
    ASSERT_EQ(intros.size(), 1u) << "one introduction waits at a time";
    EXPECT_EQ(intros[0].priority, CampaignScreen::NEW_MAP_POPUP_PRIORITY);
    // The main scene's queue opens it.
    intros[0].open();
    // The follow-up is optional and an empty one must not be called; when present it runs after
    // the opener.
    if (intros[0].callback) intros[0].callback();
    RunFrames(3);
    auto* popup = Entity<Zeph::EnterCampaignFirstPopup>(Zeph::EnterCampaignFirstPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mapData->id, "map_castle");
    EXPECT_EQ(popup->team, Zeph::CardTeam::Medieval);
    // Looked up only after the popup has opened, since the map is marked as seen by opening the
    // introduction, not by queueing it.
    const auto& seen = profile->mapsSeenWithPopup;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "map_castle"), seen.end());
}

TEST_F(CampaignScreenTest, TheBackKeyClosesTheMapOnlyOnceTheFrontEndIsOpen) {
    LoadCampaign();
    // The locked pass has to come first: unlocking the front end changes the shared profile and is
    // not undone between passes.
    for (const bool frontend : {false, true}) {
        SCOPED_TRACE(frontend ? "front end open" : "front end locked");
        if (frontend) profile->UnlockContent("Frontend");
        auto* screen = Open();
        ASSERT_TRUE(Filled(screen));
        // Kept before the key press so that only the menus this press brings back are counted:
        // none while locked, one when open.
        const int menus = scene.mainMenus;
        ui().PressKey(Engine::KeyCode::Escape);
        RunFrames(10);
        EXPECT_EQ(manager->IsIDSpawned(CampaignScreen::PROTOTYPE_ID), !frontend);
        EXPECT_EQ(scene.mainMenus, menus + (frontend ? 1 : 0)) << "the main menu comes back when the map closes";
        // Needed after the locked pass, where the screen is still open. In the second pass the
        // back key has already closed it.
        manager->DespawnID(CampaignScreen::PROTOTYPE_ID);
        RunFrames(2);
    }
}

// The map as drawn: its name in the header's band, each row's opponent art and battle
// button, the locked row's button dimmed under its padlock.
TEST_F(CampaignScreenTest, ThePictureOfTheMapShowsItsNameRowsArtAndButtons) {
    LoadCampaign();
    auto* screen = Open();
    ASSERT_TRUE(Filled(screen));
    // One second of game time runs before the picture counts, so the map is measured once it has
    // settled.
    const auto picture = stage.Picture(CampaignScreen::PROTOTYPE_ID, [&] { RunFor(1.0f); });
    ASSERT_NE(picture, nullptr);
    // A missing object, or one without a rectangle of its own, gives an empty rectangle instead of
    // a crash.
    const auto rectOf = [](Engine::SceneObject* object) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    // The test is a plain function pointer, so a colour check passed here must be a lambda that
    // captures nothing.
    const auto share = [&](const Engine::Rect& rect, bool (*test)(const Engine::Color&)) {
        return TestSupport::ScreenStage::Share(*picture, rect, test);
    };
    // Yellow and orange overlap slightly: a colour of 0.9, 0.72, 0.3 passes both. What separates
    // them is mostly green, which yellow needs above 0.7 and orange keeps between 0.45 and 0.75.
    const auto yellow = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.55f; };
    const auto orange = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.75f && c.b < 0.35f; };
    // Light and dark leave a gap between them: a grey of 0.7 sums to 2.1 and is light, one of 0.3
    // sums to 0.9 and is dark, and one of 0.5 is neither.
    const auto light = [](const Engine::Color& c) { return c.r + c.g + c.b > 2.0f; };
    const auto dark = [](const Engine::Color& c) { return c.r + c.g + c.b < 1.0f; };

    // The share is small because thin letters cover little of the name's rectangle.
    EXPECT_GT(share(rectOf(ui().Find(std::string(kScreen) + "/Header/MapName")), yellow), 0.04f) << "the map's name";
    const auto rows = Rows(screen);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->storyData->id);
        const auto art = rectOf(rows[i]->backgroundArt.Get()->sceneObject());
        // Art needs both light and dark parts. A flat panel in a single colour would fail at least
        // one of the two checks.
        EXPECT_GT(share(art, light), 0.05f) << "the opponent's art";
        EXPECT_GT(share(art, dark), 0.02f) << "the opponent's art";
        // Dimming takes a pixel out of the orange range: 1.0, 0.6, 0.2 at half brightness has a
        // red of 0.5, below the 0.85 required. So the two open rows must exceed 0.4 and the locked
        // third stays under 0.2.
        const float button = share(rectOf(rows[i]->battleButton.Get()->sceneObject()), orange);
        if (i < 2) EXPECT_GT(button, 0.4f) << "a bright battle button";
        else EXPECT_LT(button, 0.2f) << "the locked row's button is dimmed";
    }
    EXPECT_GT(share(rectOf(rows[2]->lockObject.Get()), yellow), 0.1f) << "the padlock";
}

}  // namespace
}  // namespace CampaignTests
