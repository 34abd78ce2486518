// The collection's information popups as a player reaches them in the composed game, offline on
// the shipped data: the card details' team button opens the team's skills level by level, a tap
// on a skill opens the skill glossary once, the catalogue teaches the rarities the first time it
// opens and never again, and the paragon screen leaves out the tutorial's preloaded paragons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cards/CharacterManager.h"
#include "collection/CardDetailsPopup.h"
#include "collection/CatabasePopup.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "collection/ParagonInfoScreen.h"
#include "collection/RarityTutorialPopup.h"
#include "collection/SkillInfoScreens.h"
#include "collection/TeamInfoScreen.h"
#include "collection/TeamSkillInfoPopup.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/ComposedGame.h"
#include "ui/manager/VuUIManager.h"

namespace {

// The paths are looked up afresh on each ui().Find, and the tests read a null result as "not
// open". Waiting for a screen to close is therefore a RunUntil on that null.
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kHub = "UIRoot/Fullscreen/Screens/ui_deck_options_screen";
constexpr const char* kPopups = "UIRoot/Fullscreen/Popups";
constexpr const char* kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
constexpr const char* kTeamSkills = "UIRoot/Fullscreen/Popups/ui_team_skill_info_popup";
constexpr const char* kGlossary = "UIRoot/Fullscreen/Popups/ui_skill_info_popup";
constexpr const char* kLesson = "UIRoot/Fullscreen/Popups/ui_rarity_tutorial_popup";
constexpr const char* kStory = "UIRoot/Fullscreen/Screens/ui_narrative_screen";
constexpr const char* kCatabase = "UIRoot/Fullscreen/Popups/ui_catabase_popup";

// The helpers that return a value use EXPECT, since GoogleTest's ASSERT macros return without a
// value and compile only in void functions. A failed step in them is recorded but does not stop
// the test, so callers check the returned pointer with ASSERT_NE before using it.
class CollectionInfoFlowTest : public TestSupport::ComposedGameTest {
protected:
    // Hides the base's version, so the tests call it with no argument. MayBeDone matters for a run
    // that calls it a second time after Restart, when the profile may already have the intro
    // behind it.
    void PassIntro() { ComposedGameTest::PassIntro(Intro::MayBeDone); }
    // Works from the main menu only. The profile's edit lock is opened before the first tap, and
    // the result may be null when the builder did not come up.
    Zeph::DeckBuilderScreen* OpenBuilder() {
        if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        EXPECT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub";
        EXPECT_EQ(Tap(std::string(kHub) + "/Buttons/DeckBuilder"), Engine::UI::TapResult::Tapped);
        auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
        EXPECT_NE(builder, nullptr);
        if (builder == nullptr) return nullptr;
        // The builder exists before its carousels hold any cards, so finding the entity is not
        // enough. Reading cardUIs before loaded turns true could find an empty deck. The limit is
        // 900 here against 120 for the hub.
        EXPECT_TRUE(RunUntil([&] { return builder->loaded; }, 900)) << "the builder's carousels filled";
        RunFor(0.5f);
        return builder;
    }
    // Taps the centre of the object's rectangle and reports whether the tap landed on it: x 100
    // and width 40 give a tap at x 120. A null object or one without a RectTransform gives false
    // and sends no tap. Something lying over the object also gives false, though the tap has then
    // gone to that other thing.
    bool TapOnObject(Engine::SceneObject* object) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        if (rect == nullptr) return false;
        const auto r = rect->worldRect();
        auto* hit = ui().TapPoint(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2});
        RunFor(0.1f);
        // The object hit may be a label or an image deep inside the wanted one, so the search
        // climbs the parents until it meets the object or runs out.
        for (auto* o = hit; o != nullptr; o = o->parent())
            if (o == object) return true;
        return false;
    }
    // How many popups of the name stand.
    int PopupsNamed(const std::string& name) {
        // Counts the direct children of the popup layer, because a lookup by path cannot tell one
        // popup from two of the same name. Without the layer the count is 0.
        auto* layer = ui().Find(kPopups);
        int count = 0;
        for (int i = 0; layer && i < layer->transform()->childCount(); ++i)
            if (layer->transform()->GetChild(i)->sceneObject()->name() == name) ++count;
        return count;
    }
    // Starts from the main menu, so it does not fit when the story screen is already open; a
    // second opening within one run taps the panel's button itself.
    Zeph::CatabasePopup* OpenCatalogue() {
        EXPECT_EQ(Tap(std::string(kMenu) + "/Story"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kStory) != nullptr; }, 120)) << "the story screen";
        RunFor(0.3f);
        EXPECT_EQ(Tap(std::string(kStory) + "/Panel/Catabase"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID) != nullptr; }, 120));
        return Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID);
    }
};

// The details of a deck card of a team: its team button opens that team's skills, one row per
// level; back closes only them. A tap on a shown skill opens the glossary, and a second
// request leaves it one.
TEST_F(CollectionInfoFlowTest, CardDetailsOpenTheTeamsSkillsAndATappedSkillOpensTheGlossaryOnce) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    profile->UnlockContent("CardDetails");
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    Zeph::CardUI* widget = nullptr;
    // The card must meet both conditions because the test uses both later: a real team for the
    // team button, and a filled first skill slot for the skill widget tapped at the end. A default
    // CardSkill stands for an empty slot. The first match is taken.
    for (auto* candidate : builder->deckCarousel.Get()->cardUIs()) {
        const auto team = candidate->instance()->data()->team;
        if (team != Zeph::CardTeam::None && team != Zeph::CardTeam::Strays && candidate->instance()->GetCardSkill(0) != Zeph::CardSkill{}) {
            widget = candidate;
            break;
        }
    }
    ASSERT_NE(widget, nullptr) << "the starter deck holds a card of a team with a skill";
    const auto team = widget->instance()->data()->team;
    ASSERT_TRUE(TapOnObject(widget->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60));
    auto* details = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
    ASSERT_NE(details, nullptr);
    RunFor(0.5f);

    // Checked before the tap, so that a button left disabled shows up as its own failure and not
    // as a popup that never came.
    ASSERT_TRUE(details->teamSkillButton.Get()->interactable()) << "the team button is live";
    ASSERT_EQ(Tap(std::string(kDetails) + "/Info/TeamIcon"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTeamSkills) != nullptr; }, 60)) << "the team's skills";
    auto* teamSkills = Entity<Zeph::TeamSkillInfoPopup>(Zeph::TeamSkillInfoPopup::PROTOTYPE_ID);
    ASSERT_NE(teamSkills, nullptr);
    EXPECT_EQ(teamSkills->team(), team);
    // The expected number comes from the loaded data and not from a constant, so new team skills
    // do not break the test. With 3 levels there are 3 rows and the "no skills" note is off; with
    // 0 levels there are no rows and the note is on.
    const int levels = catalogue->AmountOfTeamSkill(team);
    EXPECT_EQ(teamSkills->rowCount(), levels);
    // Compared apart from rowCount, since a row template left active or not removed under content
    // would show only in the child count.
    EXPECT_EQ(teamSkills->content.Get()->childCount(), levels);
    EXPECT_EQ(teamSkills->noSkillsRoot.Get()->activeSelf(), levels < 1);
    EXPECT_EQ(teamSkills->teamName.Get()->text(), Zeph::UiTools::Translate(catalogue->GetTeamData(team)->team_loc));
    EXPECT_NE(teamSkills->teamIcon.Get()->sprite(), nullptr);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTeamSkills) == nullptr; }, 60));
    ASSERT_NE(ui().Find(kDetails), nullptr) << "back closes only the team's skills";
    RunFor(0.5f);

    // The first widget should be active because the card was picked for having a skill in slot 0.
    auto* skill = details->skillWidgets.front().Get();
    ASSERT_TRUE(skill && skill->sceneObject()->activeInHierarchy());
    ASSERT_TRUE(TapOnObject(skill->sceneObject())) << "the skill takes the tap";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kGlossary) != nullptr; }, 60)) << "the glossary";
    auto* glossary = Entity<Zeph::SkillInfoPopup>(Zeph::SkillInfoPopup::PROTOTYPE_ID);
    ASSERT_NE(glossary, nullptr);
    EXPECT_GT(glossary->content.Get()->childCount(), 0);
    // Called directly instead of tapped, so the second request is made whatever now lies over the
    // widget. The short run after it gives a second popup time to appear before the count.
    skill->SpawnSkillInfoPopup();
    RunFor(0.2f);
    EXPECT_EQ(PopupsNamed(Zeph::SkillInfoPopup::PROTOTYPE_ID), 1) << "asked again, still one glossary";
    // One Escape has to clear the glossary. A second copy beneath it would still be found by the
    // same path and the wait would run out.
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kGlossary) == nullptr; }, 60));
    EXPECT_NE(ui().Find(kDetails), nullptr);
}

// The team screen's skills take a tap too.
TEST_F(CollectionInfoFlowTest, DISABLED_ATappedSkillOnTheTeamScreenOpensTheGlossary) {
    // GoogleTest leaves out a test whose name starts with DISABLED_ unless it is started with
    // --gtest_also_run_disabled_tests. The body is still compiled, so it has to follow changes to
    // the screen's interface.
    PassIntro();
    if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/Teams"), Engine::UI::TapResult::Tapped);
    Zeph::TeamInfoScreen* screen = nullptr;
    // The pointer is fetched anew in each round, so after the wait it is the one that met all
    // three conditions. Opened and finishLoading are separate states and both are needed before
    // the skills are read.
    ASSERT_TRUE(RunUntil([&] {
        screen = Entity<Zeph::TeamInfoScreen>(Zeph::TeamInfoScreen::PROTOTYPE_ID);
        return screen && screen->opened() && screen->finishLoading;
    }, 900));
    RunFor(0.5f);
    SkillWidget* shown = nullptr;
    // Without a break, the last active widget wins; which one does not matter, as any shown skill
    // will do.
    for (const auto& ref : screen->skillWidgets)
        if (auto* widget = ref.Get(); widget && widget->sceneObject()->activeInHierarchy()) shown = widget;
    // The rows are searched only when the screen's own widgets gave nothing, and the search ends
    // at the first empty row reference.
    for (const auto& row : screen->skillObj) {
        if (shown || !row.Get()) break;
        if (auto* entry = row.Get()->GetComponent<Zeph::TeamSkillInfoEntry>())
            for (const auto& ref : entry->skills)
                if (auto* widget = ref.Get(); !shown && widget && widget->sceneObject()->activeInHierarchy()) shown = widget;
    }
    ASSERT_NE(shown, nullptr) << "the selected team shows a skill";
    ASSERT_NE(shown->button.Get(), nullptr);
    // Fires the click handler without a hit test, so this covers the button's wiring and not
    // whether a finger can reach it.
    shown->button.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kGlossary) != nullptr; }, 60)) << "the glossary over the team screen";
}

// The catalogue's first opening after the intro teaches the rarities from the shipped
// sequence data; closed, the lesson never comes back, also after a restart.
TEST_F(CollectionInfoFlowTest, DISABLED_TheRarityLessonIsShownOnceByItsSequenceWhenTheCatalogueFirstOpens) {
    PassIntro();
    auto* catalogue = OpenCatalogue();
    ASSERT_NE(catalogue, nullptr);
    // Nothing is tapped between the catalogue's opening and this wait, so the lesson must come up
    // by itself.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLesson) != nullptr; }, 120)) << "the lesson over the catalogue";
    auto* lesson = Entity<Zeph::RarityTutorialPopup>(Zeph::RarityTutorialPopup::PROTOTYPE_ID);
    ASSERT_NE(lesson, nullptr);
    // The optional keeps a missing tuning value apart from an empty list. The lesson must then
    // have one entry per id, so a list of 4 ids means 4 entries.
    const auto ids = Pemble::Core::VuStaticVariables::instance()->GetStringList("rarityTutorialCards");
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(lesson->entries.size(), ids->size());
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLesson) == nullptr; }, 60));
    EXPECT_NE(ui().Find(kCatabase), nullptr) << "back closes only the lesson";
    auto sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    ASSERT_NE(sequences, nullptr);
    // The popup can be gone before the sequence has stored its flag, so the flag is waited for
    // separately. Reopening the catalogue earlier could find the lesson still due.
    ASSERT_TRUE(RunUntil([&] {
        return sequences->GetControllerPersistentFlagValue(Hexling::Core::HashedString("seq_rarity_lesson"), Hexling::Core::HashedString("isCompleted"));
    }, 60)) << "the lesson is done for good";

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kCatabase) == nullptr; }, 60));
    RunFor(0.3f);
    ASSERT_EQ(Tap(std::string(kStory) + "/Panel/Catabase"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kCatabase) != nullptr; }, 120));
    // An absence cannot be waited for with RunUntil, which would succeed at once. The game runs a
    // full second first, so a lesson that wrongly returns has time to show.
    RunFor(1.0f);
    EXPECT_EQ(ui().Find(kLesson), nullptr) << "not a second time";

    // The completed flag has to be in the save before Restart, or the new run would start from a
    // profile that still owes the lesson. Pointers taken before Restart are not used after it.
    Zeph::CollectionTools::SaveGame();
    RunFor(1.0f);
    Restart();
    PassIntro();
    ASSERT_NE(OpenCatalogue(), nullptr);
    RunFor(1.0f);
    EXPECT_EQ(ui().Find(kLesson), nullptr) << "nor after a restart";
}

// The paragon screen lists every player paragon but the tutorial's preloaded ones, read as the
// list the tuning value is; the starting paragon keeps its portrait with the shipped list.
TEST_F(CollectionInfoFlowTest, TheParagonScreenLeavesOutThePreloadedParagonsButNeverTheStartingOne) {
    PassIntro();
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    ASSERT_TRUE(tuning);
    // A missing value and an empty one both end as an empty string, and the assertion below
    // refuses either.
    const std::string start = tuning->GetString("startParagon").value_or("");
    ASSERT_FALSE(start.empty());
    // Keeps the order of the list, so the comparison with the portraits further down checks the
    // order as well as the members.
    const auto ids = [](const std::vector<Zeph::ParagonDataPtr>& list) {
        std::vector<std::string> out;
        for (const auto& data : list) out.push_back(data->id);
        return out;
    };
    const auto all = ids(Zeph::ParagonInfoScreen::PortraitParagons({}));
    // The cases below index all[1] and all[2], so with fewer than three the test has to stop here.
    ASSERT_GE(all.size(), 3u);
    EXPECT_NE(std::find(all.begin(), all.end(), start), all.end());
    struct Case {
        std::vector<std::string> preloaded;
    };
    // With paragons A, B and C, leaving out B keeps A and C, leaving out B and C keeps A, and an
    // unknown id is ignored while C still goes.
    const Case cases[] = {{{all[1]}}, {{all[1], all[2]}}, {{"no_such_paragon", all[2]}}};
    for (const auto& c : cases) {
        const auto kept = ids(Zeph::ParagonInfoScreen::PortraitParagons(c.preloaded));
        for (const auto& id : all) {
            const bool listed = std::find(c.preloaded.begin(), c.preloaded.end(), id) != c.preloaded.end();
            // Checks both directions: a listed id must be gone and an unlisted one must stay.
            EXPECT_EQ(std::find(kept.begin(), kept.end(), id) != kept.end(), !listed) << id;
        }
    }

    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    // A missing tuning value counts as an empty list, and the screen is then expected to show
    // everyone.
    const auto shipped = tuning->GetStringList("preloadedTutorialParagons").value_or(std::vector<std::string>{});
    std::vector<std::string> portraits;
    for (const auto& ref : screen->paragonSelectList)
        if (auto* entry = ref.Get()) portraits.push_back(entry->paragonData->id);
    EXPECT_EQ(portraits, ids(Zeph::ParagonInfoScreen::PortraitParagons(shipped)));
    EXPECT_NE(std::find(portraits.begin(), portraits.end(), start), portraits.end()) << "the starting paragon can be chosen again";
}

}  // namespace
