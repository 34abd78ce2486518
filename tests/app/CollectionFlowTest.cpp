// The collection as a player reaches it in the composed game, offline on the shipped data:
// the main menu's Decks control opens the hub, the hub's deck builder shows the equipped deck
// and the other owned cards, cards are dragged and tapped between the two, and a saved deck
// is the one equipped after a restart of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "collection/CardDetailsPopup.h"
#include "collection/CardRestrictions.h"
#include "cards/ParagonInstance.h"
#include "collection/CatabasePopup.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "collection/DeckSelectionPopup.h"
#include "collection/DisenchantScreen.h"
#include "collection/EditDeckNamePopup.h"
#include "collection/FilterPopup.h"
#include "collection/ParagonBookPopups.h"
#include "collection/ParagonInfoScreen.h"
#include "collection/ParagonPopups.h"
#include "collection/RarityTutorialPopup.h"
#include "collection/SkillInfoScreens.h"
#include "cards/ui/SkillWidget.h"
#include "rewards/ui/UiTools.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/mainscene/SmallScreens.h"
#include "ui/debug/VuDebugger.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/ComposedGame.h"
#include "tests/support/ScreenStage.h"
#include "ui/manager/VuUIManager.h"

namespace {

// Full scene paths of the screens used by many tests; paths needed by only one or two tests are
// local strings beside their use. Several tests check that a path finds nothing, and such a check
// would pass with a misspelt path, so keep these in step with the templates.
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kHub = "UIRoot/Fullscreen/Screens/ui_deck_options_screen";
constexpr const char* kBuilder = "UIRoot/Fullscreen/Screens/ui_deck_builder_screen";
constexpr const char* kYesNo = "UIRoot/Fullscreen/Popups/ui_simple_yesno_popup";

// Each test starts from a fixture object of its own, opens what it needs through the menu and
// usually goes on with the raw screen pointer it was given. Such a pointer is good only while that
// screen stays open: after a close, a reopening or a restart the tests fetch the screen again by
// its prototype id. Cards are followed by their instance, not by the widget that shows them.
class CollectionFlowTest : public TestSupport::ComposedGameTest {
protected:
    // The two event names are those whose counts the tests read through events.Count. A test that
    // needs another event adds it with events.Watch just before the action it wants to measure.
    CollectionFlowTest() : ComposedGameTest({"deckBuilderScreenOpened", "deckEditedOrCreated"}) {}

    // A test may start on a returning player's game (after a restart): no intro then.
    void PassIntro() { ComposedGameTest::PassIntro(Intro::MayBeDone); }
    // The hub from the menu, then its builder, loaded.
    Zeph::DeckBuilderScreen* OpenBuilder() {
        // Opens the editing lock by hand, so that the hub's builder button works whatever state
        // the player is in. A test about the lock itself therefore must not come through here,
        // which is why the fresh player's test walks the same way on its own.
        if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        EXPECT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub";
        EXPECT_EQ(ui().Find(kMenu), nullptr) << "the hub takes the menu's place";
        EXPECT_EQ(Tap(std::string(kHub) + "/Buttons/DeckBuilder"), Engine::UI::TapResult::Tapped);
        // These checks are EXPECTs because the function returns a pointer and GoogleTest's ASSERT
        // cannot be used in it. Null is returned only when the screen is missing; if loading takes
        // too long the failure is recorded but the builder is still handed back.
        auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
        EXPECT_NE(builder, nullptr);
        if (builder == nullptr) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return builder->loaded; }, 900)) << "the builder's carousels filled";
        RunFor(0.5f);   // the wait popup's shade has faded
        return builder;
    }
    // The catalogue's first opening teaches the rarities; back closes the lesson.
    void DismissRarityLesson() {
        const std::string lesson = "UIRoot/Fullscreen/Popups/ui_rarity_tutorial_popup";
        // An ASSERT in a helper leaves only the helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or they would carry on with the lesson still lying over the
        // catalogue.
        ASSERT_TRUE(RunUntil([&] { return ui().Find(lesson) != nullptr; }, 120)) << "the rarity lesson";
        RunFor(0.3f);
        ui().PressKey(Engine::KeyCode::Escape);
        ASSERT_TRUE(RunUntil([&] { return ui().Find(lesson) == nullptr; }, 60));
        RunFor(0.5f);
    }
    // A tap at the centre of an object whose name other rows share; true when it reached it.
    bool TapOnObject(Engine::SceneObject* object) {
        // The null object and the object without a RectTransform meet in the same null here, so
        // both give false and neither is tapped.
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        if (rect == nullptr) return false;
        const auto r = rect->worldRect();
        // Taps the middle of the object's world rectangle: with x 100 and width 200 the tap is at
        // x 200. A path would not do, since carousel and list entries made from one template carry
        // the same names.
        auto* hit = ui().TapPoint(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2});
        RunFor(0.1f);
        // What is hit is often a child, such as a label or picture on the button, so the search
        // climbs from it through its parents until it meets the wanted object. If something else
        // covers the middle, its chain of parents does not contain the object and the result is
        // false.
        for (auto* o = hit; o != nullptr; o = o->parent())
            if (o == object) return true;
        return false;
    }
    // Drags a widget's card up or down, past the pointer behaviour's threshold.
    void DragCard(Zeph::CardUI* widget, float dy) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(widget->sceneObject()->transform());
        ASSERT_NE(rect, nullptr);
        const auto r = rect->worldRect();
        // The drag starts in the widget's centre and changes only y: from (540, 300) with dy 400
        // it ends at (540, 700). Positive values go up towards the deck's strip, negative ones
        // down to the collection. The card has to be in view first, so the tests move it to index
        // 0 of its strip before they drag.
        const Engine::Vector2 from{r.x + r.width / 2, r.y + r.height / 2};
        ui().Drag(from, Engine::Vector2{from.x, from.y + dy}, 10);
        RunFor(0.2f);
    }

    // Frames drawn off screen at the phone's size, and the last one read back (written to
    // ZEPH_TEST_PICTURES when that names a folder).
    void StartDrawing() {
        // Sets the screen to the size of the render target before anything is drawn, because the
        // tests use layout rectangles directly as areas of the picture. Call it before opening the
        // screens to be photographed.
        Engine::Screen::SetResolution(1080, 1920);
        std::string error;
        renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
        ASSERT_NE(renderer, nullptr) << error;
        // Stored in a member, not a local, so that drawing goes on after this helper returns and
        // lasts for the rest of the test.
        drawing = renderer->Install();
    }
    std::shared_ptr<Engine::Texture> Picture(const std::string& name) {
        // Gives fades and opening movements time to end before the pixels are read. Saving to disk
        // is optional and skipped for a null picture, an unset variable or an empty one; the
        // picture itself is returned in each case, and callers assert that it is not null.
        RunFor(0.6f);
        auto pixels = renderer->ReadPixels();
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); pixels && folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return pixels;
    }
    // Blue is left out on purpose of the test's reach: white (1, 1, 1) and a warm yellow (0.9,
    // 0.8, 0.2) both count as bright, while an orange (0.9, 0.6, 0) fails on green.
    static bool Bright(const Engine::Color& c) { return c.r > 0.8f && c.g > 0.7f; }
    // Adds up how far the three channels lie from the backdrop colour and asks for more than 0.12
    // in all. A pixel 0.05 away in each channel sums to 0.15 and counts as drawn; one 0.03 away in
    // each sums to 0.09 and still counts as backdrop. Alpha plays no part.
    static bool NotBackdrop(const Engine::Color& c) { return std::abs(c.r - 0.106f) + std::abs(c.g - 0.078f) + std::abs(c.b - 0.188f) > 0.12f; }

    // Declared before the subscription below, and members are destroyed in reverse order, so the
    // subscription ends first and the renderer after it. Swapping the two would turn that round.
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription drawing;
};

// The hub from the menu and its builder: the equipped deck in the upper strip, every other owned
// card in the lower one, the counters reading both; back closes the builder and the hub.
TEST_F(CollectionFlowTest, TheMenusDecksOpenTheHubWhoseBuilderShowsTheEquippedDeckAndTheRestOfTheCollection) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    const auto* deck = profile->GetCurrentDeck();
    ASSERT_NE(deck, nullptr) << "a fresh player has a starter deck";
    EXPECT_EQ(builder->deckCarousel.Get()->availableCards().size(), deck->cards.size());
    // The paragon editor is open once the intro is over; what would open nothing takes no
    // presses: the collection holds no pair to fuse.
    ASSERT_TRUE(profile->IsContentUnlocked("ParagonEditor", true));
    EXPECT_TRUE(builder->paragonButton.Get()->interactable());
    ASSERT_EQ(profile->CountNumberOfFusableCardPairs(), 0);
    EXPECT_FALSE(builder->fusionButton.Get()->interactable());
    // The two strips together must hold the whole collection: with 12 cards in the deck and 8
    // below, the profile has to own 20. A card shown in both strips, or in neither, breaks the
    // sum.
    EXPECT_EQ(builder->deckCarousel.Get()->availableCards().size() + builder->inventoryCarousel.Get()->availableCards().size(),
              profile->GetCardInventory().size());
    EXPECT_EQ(events.Count("deckBuilderScreenOpened"), 1);
    EXPECT_EQ(ui().Find("UIRoot/Fullscreen/Popups/ui_simple_wait_popup"), nullptr) << "the wait popup is gone once loaded";
    const std::string count = ReadText(std::string(kBuilder) + "/DeckHeader/Count");
    // Looks for the number anywhere in the label, so the label is free to show more than the
    // count, such as a maximum beside it. The full text is printed when the check fails.
    EXPECT_NE(count.find(std::to_string(deck->cards.size())), std::string::npos) << count;
    EXPECT_FALSE(ReadText(std::string(kBuilder) + "/Header/Power/Text").empty());
    // The deck's paragon shows its health at its level, not the template's placeholder.
    const auto paragon = profile->CreateParagonInstanceForCurrentParagon();
    ASSERT_TRUE(paragon && paragon->paragonData);
    // Asserted above zero first, so that a missing health value cannot pass by matching a label
    // that also reads 0.
    ASSERT_GT(paragon->health(), 0);
    EXPECT_EQ(ReadText(std::string(kBuilder) + "/Paragon/Health/Text"), std::to_string(paragon->health()));

    // Back closes one layer at a time, and the test follows it: the builder goes and the hub must
    // be under it, then the hub goes and the menu returns. The pause between the two key presses
    // lets the first change settle.
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) == nullptr; }, 120)) << "back saves and closes the builder";
    ASSERT_NE(ui().Find(kHub), nullptr) << "the hub under it";
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) == nullptr; }, 120)) << "back closes the hub";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kMenu) != nullptr; }, 120)) << "back on the menu";
}

// A fresh player with nothing unlocked by hand: once the intro is over the hub's builder button
// opens the builder; while the deck cannot be edited the hub's editing controls are greyed and
// inert, and they come back as soon as the lock opens again.
TEST_F(CollectionFlowTest, AFreshPlayersHubOpensTheBuilderOnceTheIntroIsOver) {
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    // Read before the intro is played. Without this check the later one, that editing is open,
    // would not show that the intro was what opened it.
    ASSERT_FALSE(profile->IsContentUnlocked(Zeph::DeckOptionsScreen::EDIT_LOCK, true)) << "a fresh profile";
    PassIntro();
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub";
    RunFor(0.3f);
    auto* hub = Entity<Zeph::DeckOptionsScreen>(Zeph::DeckOptionsScreen::PROTOTYPE_ID);
    ASSERT_NE(hub, nullptr);
    // The braces deduce a std::initializer_list of button pointers, whose elements live as long as
    // this variable. The same two buttons are then run through the three states: open, locked and
    // open again.
    const auto editing = {hub->deckBuilderButton.Get(), hub->retireButton.Get()};
    for (auto* button : editing) ASSERT_TRUE(button && button->interactable()) << "the intro opened deck editing";

    // The event name carries its argument after a question mark. No frame is run between the
    // dispatch and the checks, so the hub has to react while the event is handled, not at its next
    // update.
    Hexling::Core::VuEvents::DispatchEvent("temporarilyLockContent?content=DeckOptionsEdit");
    for (auto* button : editing) EXPECT_FALSE(button->interactable()) << button->sceneObject()->name() << " while the deck cannot be edited";
    EXPECT_TRUE(hub->deckSlotsButton.Get()->interactable()) << "the slots have no lock";
    // The result of the tap is not checked, since a greyed control may or may not report it as
    // landed. What counts is that no builder exists a moment later.
    Tap(std::string(kHub) + "/Buttons/DeckBuilder");
    RunFor(0.3f);
    EXPECT_EQ(Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID), nullptr);
    // Undoes the temporary lock; again the buttons are read without a frame in between.
    Hexling::Core::VuEvents::DispatchEvent("unlockTemporaryContent");
    for (auto* button : editing) EXPECT_TRUE(button->interactable());

    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/DeckBuilder"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID) != nullptr; }, 120))
        << "the builder opens from the hub's button";
    auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
    EXPECT_TRUE(RunUntil([&] { return builder->loaded; }, 900));
}

// Dragging a collection card up puts it into the deck and dragging a deck card down gives it
// back; a legal deck is saved on leaving and is the equipped deck after a restart.
TEST_F(CollectionFlowTest, DraggedCardsMoveBetweenTheStripsAndTheSavedDeckIsEquippedAfterARestart) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    auto* inventory = builder->inventoryCarousel.Get();
    // The sizes are kept as numbers because both strips change below. One drag must add one card
    // to the deck and take one from the collection: 12 and 8 become 13 and 7.
    const std::size_t deckBefore = deck->cardUIs().size();
    const std::size_t inventoryBefore = inventory->cardUIs().size();
    ASSERT_GE(inventoryBefore, 2u) << "the fresh collection holds cards beyond the deck";
    // There has to be room for one more card, since a full deck refuses it. The assertion reports
    // that at its source and not later as a drag that had no effect.
    ASSERT_LT(deckBefore, static_cast<std::size_t>(Zeph::DeckBuilderScreen::deckCardMax()));

    // A card whose reference the deck lacks, so the deck's stacks change.
    Zeph::CardUI* moving = nullptr;
    for (auto* widget : inventory->cardUIs()) {
        // Simplify gives the form in which two copies of the same card compare equal, while the
        // instances themselves are separate objects. Comparing instances would find nearly any
        // collection card missing from the deck and might pick a plain copy.
        const auto reference = widget->instance()->Simplify();
        const auto cards = deck->availableCards();
        if (std::none_of(cards.begin(), cards.end(), [&](const auto& c) { return c->Simplify() == reference; })) {
            moving = widget;
            break;
        }
    }
    ASSERT_NE(moving, nullptr);
    inventory->SetCardIndex(moving, 0);   // in view at the strip's start
    RunFor(0.2f);
    // The instance is remembered, not the widget. After the drag each strip is asked for the
    // widget that shows this card, so the test does not care whether the widget was moved or a new
    // one was made.
    const auto card = moving->instance();
    DragCard(moving, 400.0f);
    ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(card) != nullptr; }, 60)) << "the dragged card joined the deck";
    EXPECT_EQ(inventory->GetCardUI(card), nullptr);
    EXPECT_EQ(deck->cardUIs().size(), deckBefore + 1);
    EXPECT_EQ(inventory->cardUIs().size(), inventoryBefore - 1);
    EXPECT_NE(ReadText(std::string(kBuilder) + "/DeckHeader/Count").find(std::to_string(deckBefore + 1)), std::string::npos);

    // The old widget pointer is not used again; the deck names the one that now shows the card,
    // and that one is brought to the front of its strip to be reachable for the drag back.
    auto* back = deck->GetCardUI(card);
    deck->SetCardIndex(back, 0);
    RunFor(0.2f);
    DragCard(back, -400.0f);
    ASSERT_TRUE(RunUntil([&] { return inventory->GetCardUI(card) != nullptr; }, 60)) << "dragged down, it went back";
    EXPECT_EQ(deck->cardUIs().size(), deckBefore);
    inventory->SetCardIndex(inventory->GetCardUI(card), 0);
    RunFor(0.2f);
    // The card goes up once more, so that the deck left behind differs from the stored one by one
    // card. After a plain there and back, the restart could not tell a saved deck from the old
    // one.
    DragCard(inventory->GetCardUI(card), 400.0f);
    ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(card) != nullptr; }, 60));

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) == nullptr; }, 120));
    // Three drags and one leaving give a single event: it belongs to the saving of the deck, not
    // to each moved card.
    EXPECT_EQ(events.Count("deckEditedOrCreated"), 1);
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_NE(profile->GetCurrentDeck(), nullptr);
    // Copied into a string because the deck pointer belongs to the profile of this run, which does
    // not outlast the restart.
    const std::string deckName = profile->GetCurrentDeck()->id;
    EXPECT_EQ(profile->GetCurrentDeck()->cards.size(), deckBefore + 1);

    ASSERT_NO_FATAL_FAILURE(Restart());
    RunFor(1.0f);
    profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    const auto* kept = profile->GetCurrentDeck();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, deckName);
    ASSERT_EQ(kept->cards.size(), deckBefore + 1) << "the saved deck came back equipped";
    // After the restart the deck's cards are new objects read from the save, so the search goes by
    // the simplified reference. Comparing with the old instance pointer would fail even for a deck
    // that was kept correctly.
    const auto reference = card->Simplify();
    EXPECT_TRUE(std::any_of(kept->cards.begin(), kept->cards.end(), [&](const auto& c) { return c && c->Simplify() == reference; }));
}

// A card dragged out of the deck's strip leaves no hole: the entries behind it close up, each as
// far from the one before as the rest, wherever in the strip the card was taken from.
TEST_F(CollectionFlowTest, TheDeckStripClosesUpBehindACardDraggedOutOfIt) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    ASSERT_NE(deck, nullptr);
    // The strip's entries, left to right, as the gaps between one's right edge and the next's left.
    const auto gaps = [&] {
        std::vector<Zeph::CardCarouselEntry*> entries;
        // Several widgets may share one entry when cards are stacked, so an entry is taken only
        // the first time it is met. Counting it twice would measure a rectangle against itself and
        // report a gap of minus its own width.
        for (auto* widget : deck->cardUIs())
            if (auto* entry = deck->GetCarouselEntry(widget); entry && std::find(entries.begin(), entries.end(), entry) == entries.end())
                entries.push_back(entry);
        std::vector<Engine::Rect> rects;
        for (auto* entry : entries)
            if (auto* rect = entry->rectTransform()) rects.push_back(rect->worldRect());
        std::sort(rects.begin(), rects.end(), [](const Engine::Rect& a, const Engine::Rect& b) { return a.x < b.x; });
        std::vector<float> out;
        // A gap runs from one entry's right edge to the next one's left edge. Entries at x 0 and
        // 110, each 100 wide, give 10; if the card between two entries were gone without the strip
        // closing up, the value there would be about 120. The sort above makes neighbours in the
        // list neighbours on screen.
        for (std::size_t i = 1; i < rects.size(); ++i) out.push_back(rects[i].x - (rects[i - 1].x + rects[i - 1].width));
        return out;
    };
    // Takes a card from inside the strip first and then the one at its start, since closing up
    // behind the first card moves the strip's beginning as well. The braces give both values the
    // type std::size_t, which the list needs.
    for (const std::size_t taken : {std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE("the strip's card " + std::to_string(taken));
        // A copy of the list of widgets, so it stays as it was while the drag removes one from the
        // strip. The entry taken is not touched again afterwards; only its card is looked up.
        const auto widgets = deck->cardUIs();
        // Enough cards must remain to measure. For index 1 at least four are needed: three are
        // left after the drag and give two gaps to compare with each other.
        ASSERT_GT(widgets.size(), taken + 2);
        const std::size_t before = widgets.size();
        const auto card = widgets[taken]->instance();
        ASSERT_NO_FATAL_FAILURE(DragCard(widgets[taken], -400.0f));
        ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(card) == nullptr; }, 60)) << "dragged down, the card left the deck";
        ASSERT_EQ(deck->cardUIs().size(), before - 1);
        RunFor(0.3f);
        const auto between = gaps();
        ASSERT_GE(between.size(), 2u);
        // Each gap is held against the first one and not against a fixed spacing, so the strip's
        // layout may change without touching the test. One unit of difference is allowed for
        // rounding.
        for (const float gap : between) EXPECT_NEAR(gap, between.front(), 1.0f) << "no hole where the card was";
    }
}

// Below the minimum the deck is not saved: leaving asks, "no" keeps the builder (and asks again
// next time), "yes" leaves with the deck as it was stored.
TEST_F(CollectionFlowTest, LeavingWithTooFewCardsAsksAndLeavingAnywayKeepsTheStoredDeck) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    auto profile = Zeph::PlayerInfo::Get();
    // The size of the deck as the profile stores it, taken before the builder's strip is thinned
    // out. The end of the test compares with it to show that the short deck stayed on the screen
    // only.
    const std::size_t stored = profile->GetCurrentDeck()->cards.size();
    while (static_cast<int>(deck->cardUIs().size()) >= Zeph::DeckBuilderScreen::deckCardMin()) builder->MoveCardToInventory(deck->cardUIs().front());
    RunFor(0.2f);
    EXPECT_EQ(builder->CalculateDeckStatus(), Zeph::DeckBuilderScreen::DeckStatus::notEnoughCards);
    // Runs the same question twice. The first round answers no and must leave the builder open
    // with its waiting flag cleared, which is what lets the second key press ask again; the second
    // round answers yes and has to close it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ui().PressKey(Engine::KeyCode::Escape);
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) != nullptr; }, 60)) << "attempt " << attempt;
        EXPECT_EQ(ReadText(std::string(kYesNo) + "/Header/Title"), "Deck not saved");
        EXPECT_NE(ReadText(std::string(kYesNo) + "/Description").find("too few"), std::string::npos);
        if (attempt == 0) {
            ASSERT_EQ(Tap(std::string(kYesNo) + "/No"), Engine::UI::TapResult::Tapped);
            RunFor(0.5f);
            EXPECT_NE(ui().Find(kBuilder), nullptr) << "no keeps the builder open";
            EXPECT_FALSE(builder->isWaitingForClose);
        } else {
            ASSERT_EQ(Tap(std::string(kYesNo) + "/Yes"), Engine::UI::TapResult::Tapped);
            ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) == nullptr; }, 120)) << "yes leaves";
        }
    }
    ASSERT_NE(profile->GetCurrentDeck(), nullptr);
    // The deck in the profile still has its former size and no edit event was counted, so leaving
    // this way neither writes the short deck nor reports a change.
    EXPECT_EQ(profile->GetCurrentDeck()->cards.size(), stored) << "the illegal deck was never written";
    EXPECT_EQ(events.Count("deckEditedOrCreated"), 0);
}

// The hub and the builder drawn off-screen: the hub's title in its band and its buttons; the
// builder's strips with cards in them, its header and its buttons, nothing above the top bar.
TEST_F(CollectionFlowTest, TheHubAndTheBuilderAreDrawnWithTheirTitlesStripsAndCards) {
    PassIntro();
    ASSERT_NO_FATAL_FAILURE(StartDrawing());
    const auto picture = [&](const std::string& name) { return Picture(name); };
    const auto rectOf = [&](const std::string& path) { return RectOf(path); };
    const auto bright = Bright;
    const auto notBackdrop = NotBackdrop;

    if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    auto hub = picture("ui_deck_options_screen");
    ASSERT_TRUE(hub);
    // Share gives the part of the rectangle whose pixels satisfy the predicate. Letters are thin,
    // so 2 percent of the title's area is enough, while a filled button must differ from the
    // backdrop over 80 percent of it. In an area of 1000 pixels that means more than 20 and more
    // than 800.
    EXPECT_GT(TestSupport::ScreenStage::Share(*hub, rectOf(std::string(kHub) + "/Panel/Header/Title"), bright), 0.02f) << "the title's letters";
    EXPECT_GT(TestSupport::ScreenStage::Share(*hub, rectOf(std::string(kHub) + "/Buttons/DeckBuilder"), notBackdrop), 0.8f) << "the builder button";

    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/DeckBuilder"), Engine::UI::TapResult::Tapped);
    auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(RunUntil([&] { return builder->loaded; }, 900));
    auto shot = picture("ui_deck_builder_screen");
    ASSERT_TRUE(shot);
    for (auto* carousel : {builder->deckCarousel.Get(), builder->inventoryCarousel.Get()}) {
        ASSERT_FALSE(carousel->cardUIs().empty());
        // The first card of each strip is used because the strip starts with it in view; a later
        // one might lie outside the picture.
        auto* first = carousel->cardUIs().front();
        const auto r = dynamic_cast<Engine::RectTransform*>(first->sceneObject()->transform())->worldRect();
        EXPECT_GT(TestSupport::ScreenStage::Share(*shot, r, notBackdrop), 0.9f) << "a card in its strip";
    }
    // Here the letters are dark on a lighter panel, so the test looks for a low red value and not
    // for the bright colour used for the other titles.
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/Header/Title"), [](const Engine::Color& c) { return c.r < 0.45f; }), 0.02f)
        << "the title's letters on its panel";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/Buttons/Save"), notBackdrop), 0.8f) << "the save button";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/DeckHeader/Count"), bright), 0.01f) << "the deck's count";

    // Must come before the tap: the card's details are locked content, and a locked card would not
    // open them.
    if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent("CardDetails");
    auto* widget = builder->deckCarousel.Get()->cardUIs().front();
    ASSERT_TRUE(TapOnObject(widget->sceneObject()));
    const std::string kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60));
    // Steps to the preview of the next level, where the health value is drawn in a colour with
    // strong green. On the card's own level the check of that colour further down would not be
    // about the upgrade.
    ASSERT_EQ(Tap(kDetails + "/Next"), Engine::UI::TapResult::Tapped);
    auto details = picture("ui_card_details_popup");
    ASSERT_TRUE(details);
    EXPECT_GT(TestSupport::ScreenStage::Share(*details, rectOf(kDetails + "/Card"), notBackdrop), 0.9f) << "the card in its place";
    EXPECT_GT(TestSupport::ScreenStage::Share(*details, rectOf(kDetails + "/Header/Title"), bright), 0.02f) << "the card's name";
    EXPECT_GT(TestSupport::ScreenStage::Share(*details, rectOf(kDetails + "/Stats/Health/Value"), [](const Engine::Color& c) { return c.g > 0.8f; }), 0.01f)
        << "the next level's health";

    // The details have to be closed and their shade faded before the retire button is tapped, or
    // the tap would land on what still lies over it.
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) == nullptr; }, 60));
    RunFor(0.6f);
    ASSERT_EQ(Tap(std::string(kBuilder) + "/Buttons/Retire"), Engine::UI::TapResult::Tapped);
    const std::string kRetire = "UIRoot/Fullscreen/Screens/ui_disenchant_screen";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kRetire) != nullptr; }, 300));
    auto* retire = Entity<Zeph::DisenchantScreen>(Zeph::DisenchantScreen::PROTOTYPE_ID);
    ASSERT_NE(retire, nullptr);
    ASSERT_TRUE(RunUntil([&] { return retire->loaded; }, 900));
    auto retirePicture = picture("ui_disenchant_screen");
    ASSERT_TRUE(retirePicture);
    EXPECT_GT(TestSupport::ScreenStage::Share(*retirePicture, rectOf(kRetire + "/PileStrip/Hint"), [](const Engine::Color& c) { return c.r > 0.75f && c.b > 0.8f; }), 0.01f)
        << "the empty pile's hint";
    // An empty pile is only worth showing beside cards that could go on it, so the collection
    // strip must have some.
    ASSERT_FALSE(retire->inventoryCarousel.Get()->cardUIs().empty());
}

// The builder's deck slots: a free slot creates a deck named through the name popup, which
// becomes the equipped deck (the builder reopens on it); a name popup closed unnamed leaves no
// empty deck behind; an unnamed blank or taken name is refused with its dialog.
TEST_F(CollectionFlowTest, TheSlotsCreateANamedDeckAndKeepAnUnnamedOneUnderItsDefaultName) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    // Raises the number of slots only if it is below 2 and leaves a larger one alone. Two decks
    // are created in this test, one after the other, and each needs a free slot.
    profile->amountOfDeckSlots = std::max(profile->amountOfDeckSlots, 2);
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    const std::string starter = profile->GetCurrentDeck()->id;
    const std::size_t decksBefore = profile->decks.size();
    const std::string kSlots = "UIRoot/Fullscreen/Popups/ui_deck_selection_popup";
    const std::string kName = "UIRoot/Fullscreen/Popups/ui_deck_name_edit_popup";
    const std::string kOkay = "UIRoot/Fullscreen/Popups/ui_simple_okay_popup";

    const auto openSlots = [&] {
        ASSERT_EQ(Tap(std::string(kBuilder) + "/Buttons/DeckSlots"), Engine::UI::TapResult::Tapped);
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kSlots) != nullptr; }, 120)) << "the slots";
    };
    // Finds the first slot that is neither taken nor locked. The return type is written out
    // because the lambda returns both nullptr and an entry pointer, from which one type could not
    // be deduced. Null means that the popup is not open or has no free slot, and the callers
    // assert on it.
    const auto freeEntry = [&]() -> Zeph::DeckSelectionEntry* {
        auto* slots = Entity<Zeph::DeckSelectionPopup>(Zeph::DeckSelectionPopup::PROTOTYPE_ID);
        if (slots == nullptr) return nullptr;
        for (const auto& ref : slots->entries)
            if (auto* entry = ref.Get(); entry && entry->deck() == nullptr && !entry->isLocked()) return entry;
        return nullptr;
    };
    openSlots();
    auto* free = freeEntry();
    ASSERT_NE(free, nullptr) << "opened from the builder, the slots list a free slot";
    ASSERT_TRUE(TapOnObject(free->createButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kName) != nullptr; }, 60)) << "the name popup";
    EXPECT_EQ(profile->decks.size(), decksBefore + 1) << "the new deck exists while it is named";
    ASSERT_TRUE(profile->currentDeckInUse.has_value());
    // Copies the name the new deck was made with, before anything can rename or replace it.
    // currentDeckInUse is optional and is checked just above, since reading an empty one is
    // undefined.
    const std::string unnamed = *profile->currentDeckInUse;
    EXPECT_NE(unnamed, starter);
    // Remembers this slot under a second name, because free is pointed at another slot later.
    // After the popup closes, this same entry has to show the deck without the list being opened
    // again.
    auto* kept = free;
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kName) == nullptr; }, 60));
    RunFor(0.2f);
    // The deck is created before it is named, so closing the name popup does not take it back: the
    // count stays one higher, and the deck keeps its first name and stays equipped.
    EXPECT_EQ(profile->decks.size(), decksBefore + 1) << "closed unnamed, the new deck stays";
    ASSERT_NE(profile->GetDeck(unnamed), nullptr) << "under the name it was made with";
    ASSERT_TRUE(profile->currentDeckInUse.has_value());
    EXPECT_EQ(*profile->currentDeckInUse, unnamed) << "and equipped";
    ASSERT_NE(ui().Find(kSlots), nullptr) << "the slots stay open";
    EXPECT_EQ(kept->deck(), profile->GetDeck(unnamed)) << "its slot shows the deck";
    EXPECT_EQ(kept->id, unnamed);

    free = freeEntry();
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(TapOnObject(free->createButton.Get()->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kName) != nullptr; }, 60));
    // Three spaces, not an empty field: the text has a length but nothing is left of it once
    // trimmed, and it is refused with the same request for a name.
    ASSERT_TRUE(ui().Type(kName + "/Field", "   "));
    ASSERT_EQ(Tap(kName + "/Confirm"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kOkay) != nullptr; }, 60)) << "a blank name is refused";
    EXPECT_EQ(ReadText(kOkay + "/Description"), "Please enter a name.");
    ASSERT_EQ(Tap(kOkay + "/Okay"), Engine::UI::TapResult::Tapped);
    RunFor(0.3f);
    // The starter deck's own name is the one name sure to be taken. Both refusals leave the name
    // popup open, which is why the next try goes into the same field.
    ASSERT_TRUE(ui().Type(kName + "/Field", starter));
    ASSERT_EQ(Tap(kName + "/Confirm"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kOkay) != nullptr; }, 60)) << "a taken name is refused";
    EXPECT_NE(ReadText(kOkay + "/Description").find("already has this name"), std::string::npos);
    ASSERT_EQ(Tap(kOkay + "/Okay"), Engine::UI::TapResult::Tapped);
    RunFor(0.3f);
    auto* namePopup = Entity<Zeph::EditDeckNamePopup>(Zeph::EditDeckNamePopup::PROTOTYPE_ID);
    ASSERT_NE(namePopup, nullptr);
    namePopup->nameInputField.Get()->SetText("");   // the refused name stays in the field for another try
    ASSERT_TRUE(ui().Type(kName + "/Field", "  tower_2! "));
    ASSERT_EQ(Tap(kName + "/Confirm"), Engine::UI::TapResult::Tapped);
    // A good name closes two popups, the name popup and the slots under it. With the refused names
    // only the message was closed.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kName) == nullptr && ui().Find(kSlots) == nullptr; }, 120)) << "named, both close";
    ASSERT_TRUE(profile->currentDeckInUse.has_value());
    EXPECT_EQ(*profile->currentDeckInUse, "TOWER_2") << "trimmed, upper-cased, the character the filter refuses left out";
    ASSERT_NE(profile->GetDeck("TOWER_2"), nullptr);
    EXPECT_TRUE(profile->GetDeck("TOWER_2")->cards.empty());
    // Two more than at the start: the deck left under its default name and TOWER_2.
    EXPECT_EQ(profile->decks.size(), decksBefore + 2);
    ASSERT_TRUE(RunUntil([&] {
        // Looks the builder up afresh on each try. The pointer from the start of the test belongs
        // to the builder that was replaced, and the new one may exist for a while before it is
        // loaded.
        auto* reopened = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
        return reopened && reopened->loaded;
    }, 900)) << "the builder reopened on the new deck";
    auto* reopened = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
    EXPECT_EQ(reopened->deckID, "TOWER_2");
    EXPECT_TRUE(reopened->deckCarousel.Get()->cardUIs().empty());
}

// From the hub the slots list only decks; equipping another deck saves at once, and a deck of
// exactly the minimum becomes the defend deck with its toggle.
TEST_F(CollectionFlowTest, TheHubsSlotsEquipAndChooseTheDefendDeck) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile && profile->GetCurrentDeck());
    // Makes a copy before the list is touched. Adding to the list may move its elements, and a
    // pointer or reference to the current deck would not survive that.
    Zeph::DeckInstance second = *profile->GetCurrentDeck();
    second.id = "SECOND";
    second.deckIndex = 1;
    // The list holds pairs of name and deck, so the name is given twice and both must agree:
    // lookups may go by the pair, while the entries show the deck's own id.
    profile->decks.emplace_back(second.id, second);
    profile->amountOfDeckSlots = std::max(profile->amountOfDeckSlots, 1);
    // Cleared so that the check further down has something to show: once the slots are listed a
    // defend deck is set, although nothing here chose one.
    profile->currentDefendDeckInUse.reset();
    if (auto profileUnlock = Zeph::PlayerInfo::Get()) profileUnlock->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/DeckSlots"), Engine::UI::TapResult::Tapped);
    auto* slots = Entity<Zeph::DeckSelectionPopup>(Zeph::DeckSelectionPopup::PROTOTYPE_ID);
    ASSERT_NE(slots, nullptr);
    RunFor(0.5f);
    // From the hub only slots with a deck are listed, two in this case. Opened from the builder,
    // the same popup also offers the free ones, which the slot creation test relies on.
    ASSERT_EQ(slots->entries.size(), 2u) << "only the slots that hold a deck";
    auto* entry = slots->entries[1].Get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, "SECOND");
    EXPECT_TRUE(profile->currentDefendDeckInUse.has_value()) << "without a defend deck the listing chooses one";
    // Watched only from this point, so that saves made earlier are not counted. At least one is
    // asked for, since more than one save for a press would do no harm to the rule.
    events.Watch({"gameSavedSuccessfully"});
    ASSERT_TRUE(TapOnObject(entry->equipButton.Get()->sceneObject()));
    ASSERT_TRUE(profile->currentDeckInUse.has_value());
    EXPECT_EQ(*profile->currentDeckInUse, "SECOND");
    EXPECT_GE(events.Count("gameSavedSuccessfully"), 1) << "equipping saves";
    EXPECT_TRUE(entry->equippedObj.Get()->activeSelf());
    // Equipping has to move the mark, not add one: the entry of the former deck must lose it while
    // the new one gains it.
    EXPECT_FALSE(slots->entries[0].Get()->equippedObj.Get()->activeSelf());
    ASSERT_TRUE(TapOnObject(entry->defendToggle.Get()->sceneObject()));
    ASSERT_TRUE(profile->currentDefendDeckInUse.has_value());
    EXPECT_EQ(*profile->currentDefendDeckInUse, "SECOND");
}

// A tap on a collection card opens its details; the next level shows its cost, and the upgrade
// spends exactly that with enough currency and nothing without it.
TEST_F(CollectionFlowTest, CardDetailsFromTheBuilderUpgradeACardForItsCostAndRefuseWithoutTheCurrency) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    for (const char* lock : {"CardDetails", "CardUpgrading"}) profile->UnlockContent(lock);
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    const std::string kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
    events.Watch({"cardUpgraded"});

    Zeph::CardUI* widget = nullptr;
    // Takes the first card that still has a level above it. A card at its last level would offer
    // neither a next level nor a cost.
    for (auto* w : builder->inventoryCarousel.Get()->cardUIs())
        if (w->instance()->canBeUpgraded()) {
            widget = w;
            break;
        }
    ASSERT_NE(widget, nullptr);
    const auto card = widget->instance();
    builder->inventoryCarousel.Get()->SetCardIndex(widget, 0);
    RunFor(0.2f);
    ASSERT_TRUE(TapOnObject(widget->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60)) << "a tap opens the card's details";
    auto* details = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->currentCardInstance, card);
    EXPECT_TRUE(details->isUpgradable);
    EXPECT_FALSE(details->upgradeButton.Get()->sceneObject()->activeSelf()) << "nothing to spend on the card's own level";
    EXPECT_EQ(ReadText(kDetails + "/Stats/Attack/Value"), std::to_string(card->baseAttack()));

    ASSERT_EQ(Tap(kDetails + "/Next"), Engine::UI::TapResult::Tapped);
    // The next level is shown through a separate preview object, so that looking ahead does not
    // change the owned card. For an owned card at level 2 the preview stands at 3 and the owned
    // one stays at 2.
    ASSERT_NE(details->currentCardInstance, card) << "a preview of the next level";
    EXPECT_EQ(details->currentCardInstance->upgradeLevel, card->upgradeLevel + 1);
    const double cost = details->upgradeCost();
    ASSERT_GT(cost, 0.0);
    ASSERT_TRUE(details->upgradeButton.Get()->sceneObject()->activeSelf());

    // One short of the price: with a cost of 20 the wallet holds 19. This is the nearest whole
    // amount that must be refused.
    profile->SetUpgradeCurrency(cost - 1.0);
    // One step on and one back ends on the same preview but makes the popup draw it again, which
    // brings the button in line with the changed wallet.
    ASSERT_EQ(Tap(kDetails + "/Next"), Engine::UI::TapResult::Tapped);
    ASSERT_EQ(Tap(kDetails + "/Previous"), Engine::UI::TapResult::Tapped);
    EXPECT_FALSE(details->upgradeButton.Get()->interactable()) << "too little currency";
    Tap(kDetails + "/Upgrade/Upgrade");
    // Called directly after the tap on the greyed button, because the method has to refuse as well
    // and not rely on the button alone. Level, wallet and event count must all be untouched.
    details->UpgradeCard();
    EXPECT_EQ(card->upgradeLevel, details->currentCardInstance->upgradeLevel - 1) << "nothing was spent";
    EXPECT_DOUBLE_EQ(profile->UpgradeCurrency(), cost - 1.0);
    EXPECT_EQ(events.Count("cardUpgraded"), 0);

    const int before = card->upgradeLevel;
    // Five more than the price, so that the remainder shows exactly what was spent: with a cost of
    // 20 the wallet goes from 25 to 5.
    profile->SetUpgradeCurrency(cost + 5.0);
    ASSERT_EQ(Tap(kDetails + "/Previous"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(details->currentCardInstance, card) << "stepping back shows the owned card itself";
    ASSERT_EQ(Tap(kDetails + "/Next"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(details->upgradeButton.Get()->interactable());
    ASSERT_EQ(Tap(kDetails + "/Upgrade/Upgrade"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(card->upgradeLevel, before + 1);
    EXPECT_DOUBLE_EQ(profile->UpgradeCurrency(), 5.0);
    ASSERT_EQ(events.Count("cardUpgraded"), 1);
    EXPECT_EQ(details->currentCardInstance, card);
    // The upgrade changes the owned instance in place, so the strip still finds its widget by the
    // same instance.
    EXPECT_NE(builder->inventoryCarousel.Get()->GetCardUI(card), nullptr) << "the carousel still shows the upgraded card";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) == nullptr; }, 60));
}

// The details of a card show its rarity's emblem, one skill widget per skill of the shown level
// and, pressed, its art over everything; the team button leads on only where a team screen is.
TEST_F(CollectionFlowTest, CardDetailsShowTheEmblemTheSkillsAndTheFullArt) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    profile->UnlockContent("CardDetails");
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    const std::string kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
    auto* widget = builder->deckCarousel.Get()->cardUIs().front();
    const auto card = widget->instance();
    ASSERT_TRUE(TapOnObject(widget->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60));
    auto* details = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
    ASSERT_NE(details, nullptr);
    RunFor(0.3f);

    auto* emblem = details->emblemWidget.Get();
    ASSERT_NE(emblem, nullptr);
    // Pairs each rarity with its emblem's root object. Uncommon and none have no row, so for a
    // card of those rarities the loop only checks that the roots exist; for the others one root
    // must be active and the remaining three must not.
    const std::pair<Zeph::Rarity, Engine::SceneObject*> roots[] = {{Zeph::Rarity::common, emblem->commonEmblem.root.Get()},
                                                                    {Zeph::Rarity::rare, emblem->rareEmblem.root.Get()},
                                                                    {Zeph::Rarity::epic, emblem->epicEmblem.root.Get()},
                                                                    {Zeph::Rarity::legendary, emblem->legendaryEmblem.root.Get()}};
    for (const auto& [rarity, root] : roots) {
        ASSERT_NE(root, nullptr);
        if (card->data()->rarity != Zeph::Rarity::uncommon && card->data()->rarity != Zeph::Rarity::none) {
            EXPECT_EQ(root->activeSelf(), rarity == card->data()->rarity) << static_cast<int>(rarity);
        }
    }

    ASSERT_EQ(details->skillWidgets.size(), 3u);
    for (std::size_t k = 0; k < details->skillWidgets.size(); ++k) {
        auto* skill = details->skillWidgets[k].Get();
        ASSERT_NE(skill, nullptr);
        // A slot without a skill returns a value equal to a default CardSkill. The popup has three
        // widgets whatever the card, and those for empty slots are hidden, so activity and skill
        // must agree slot by slot.
        const bool has = card->GetCardSkill(static_cast<int>(k)) != Zeph::CardSkill{};
        EXPECT_EQ(skill->sceneObject()->activeSelf(), has) << "skill slot " << k;
        if (has) {
            EXPECT_FALSE(skill->titleLabel.Get()->text().empty()) << "skill slot " << k;
        }
    }

    // The art arrives some time after the popup. The wait stands before the tap because the full
    // screen picture is then compared with this very sprite, and two null sprites would also be
    // equal.
    ASSERT_TRUE(RunUntil([&] { return details->cardImage.Get()->sprite() != nullptr; }, 120)) << "the card's art arrived";
    ASSERT_EQ(Tap(kDetails + "/Info/Art"), Engine::UI::TapResult::Tapped);
    const std::string kPicture = "UIRoot/Fullscreen/Popups/ui_simple_image_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPicture) != nullptr; }, 120)) << "the art full screen";
    auto* picture = Entity<Zeph::SimpleImagePopup>("ui_simple_image_popup");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image.Get(), nullptr);
    EXPECT_EQ(picture->image.Get()->sprite(), details->cardImage.Get()->sprite());
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPicture) == nullptr; }, 60));
    ASSERT_NE(ui().Find(kDetails), nullptr) << "back closes only the picture";
    RunFor(0.5f);

    // The button needs both a card with a real team and a team popup that can be opened. None and
    // Strays count as no team, so for such a card it stays off even when the popup is available.
    const bool team = card->data()->team != Zeph::CardTeam::None && card->data()->team != Zeph::CardTeam::Strays;
    EXPECT_EQ(details->teamSkillButton.Get()->interactable(),
              team && Zeph::CollectionTools::IsAvailable(Zeph::CardDetailsPopup::TEAM_SKILL_INFO_POPUP));
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) == nullptr; }, 60));
}

// The story screen's catalogue: every first-level card that is not hidden, the header counting the
// cards ever owned (owned now or not) against those listed, grey portraits for cards never owned,
// a marker on owned cards not yet looked at that a click takes away for good, and details of a
// listed card without any upgrade controls.
TEST_F(CollectionFlowTest, TheStorysCatalogueListsEveryCardAndMarksTheOnesNotYetLookedAt) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    const auto listed = Zeph::CatabasePopup::GetUsableCardData();
    ASSERT_FALSE(listed.empty());
    for (const auto& data : listed) EXPECT_TRUE(data->fusionLevel == 1 && !data->isHidden) << data->id;
    std::size_t hiddenOrFused = 0;
    for (const auto& id : catalogue->cardIDs())
        if (auto data = catalogue->GetCardData(id); data && (data->isHidden || data->fusionLevel != 1)) ++hiddenOrFused;
    // Listed and left out cards must make up the whole catalogue: of 50 cards with 12 hidden or
    // above the first level, 38 have to be listed. An id without a definition is in neither group
    // and would upset the sum.
    EXPECT_EQ(listed.size() + hiddenOrFused, catalogue->cardIDs().size());
    // A card owned once and given away still counts and shows in colour.
    std::string formerlyOwned;
    // Looks for a listed card that the player has not had, and then enters it only in the record
    // of cards ever owned. The collection itself is not changed, which makes it a card that was
    // owned once and is gone.
    for (const auto& data : listed)
        if (!profile->cardsEverOwned.contains(data->id)) {
            formerlyOwned = data->id;
            break;
        }
    ASSERT_FALSE(formerlyOwned.empty());
    profile->cardsEverOwned.insert(formerlyOwned);
    // Forgets what was looked at, so the markers checked below depend only on whether a card was
    // ever owned.
    profile->catabaseCatsSeen.clear();

    const std::string kStory = "UIRoot/Fullscreen/Screens/ui_narrative_screen";
    const std::string kCatabase = "UIRoot/Fullscreen/Popups/ui_catabase_popup";
    ASSERT_EQ(Tap(std::string(kMenu) + "/Story"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kStory) != nullptr; }, 120)) << "the story screen";
    RunFor(0.3f);
    ASSERT_EQ(Tap(kStory + "/Panel/Catabase"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID) != nullptr; }, 120));
    auto* popup = Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID);
    ASSERT_TRUE(RunUntil([&] { return popup->loaded(); }, 900)) << "every entry made";
    ASSERT_NO_FATAL_FAILURE(DismissRarityLesson());
    RunFor(0.5f);
    // The first number comes from the record of cards ever owned, the second from the list: 13
    // recorded cards and 38 listed ones read as 13 of 38.
    EXPECT_EQ(ReadText(kCatabase + "/Header/Title"),
              "Cats found: " + std::to_string(profile->cardsEverOwned.size()) + " of " + std::to_string(listed.size()));
    ASSERT_EQ(popup->catabaseEntries.size(), listed.size()) << "every listed card has its portrait";

    // Grey is done by the material's shader, not by the colour. A portrait without a material of
    // its own counts as coloured, hence the null test before the shader is read.
    const auto grey = [](Zeph::CatabaseCatEntry& entry) {
        auto* portrait = entry.portraitImage.Get();
        return portrait->material && portrait->material->shader == Engine::Material::kGrayscaleShader;
    };
    Zeph::CatabaseCatEntry* owned = nullptr;
    Zeph::CatabaseCatEntry* never = nullptr;
    // Holds the team number of the entry before. Equal numbers are fine, as a team has several
    // cards; a smaller one means that the teams are mixed.
    int previousTeam = -1;
    for (const auto& ref : popup->catabaseEntries) {
        auto* entry = ref.Get();
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->portraitImage.Get()->sprite(), nullptr) << entry->cardData()->id;
        EXPECT_GE(static_cast<int>(entry->cardData()->team), previousTeam) << "ordered by team";
        previousTeam = static_cast<int>(entry->cardData()->team);
        const bool ever = profile->cardsEverOwned.contains(entry->cardData()->id);
        EXPECT_EQ(grey(*entry), !ever) << entry->cardData()->id;
        if (entry->cardData()->id == formerlyOwned) owned = entry;
        if (!ever && never == nullptr) never = entry;
        // The first entry is left out because it is selected on opening, and selecting takes the
        // marker away. It is checked on its own after the loop.
        if (entry != popup->catabaseEntries.front().Get()) {
            EXPECT_EQ(entry->unviewedNotifier.Get()->sceneObject()->activeSelf(), ever) << entry->cardData()->id;
        }
    }
    ASSERT_TRUE(owned && never);
    auto* first = popup->catabaseEntries.front().Get();
    EXPECT_TRUE(first->isSelected()) << "the first entry is selected at once";
    EXPECT_EQ(popup->detailedCatabaseEntry.Get()->cardData(), first->cardData());
    EXPECT_FALSE(first->unviewedNotifier.Get()->sceneObject()->activeSelf()) << "selecting it looked at it";

    // A click selects the row, shows its card in the panel and takes its marker away.
    owned->Click();
    EXPECT_TRUE(owned->isSelected());
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(popup->detailedCatabaseEntry.Get()->cardData()->id, formerlyOwned);
    EXPECT_EQ(ReadText(kCatabase + "/Detail/Name"), Zeph::UiTools::Translate(owned->cardData()->nameLocalizationKey));
    EXPECT_FALSE(owned->unviewedNotifier.Get()->sceneObject()->activeSelf());
    EXPECT_TRUE(profile->catabaseCatsSeen.contains(formerlyOwned));
    never->Click();
    EXPECT_FALSE(never->unviewedNotifier.Get()->sceneObject()->activeSelf()) << "a card never owned has no marker";

    // The panel's details: the card at its first level, nothing to spend.
    ASSERT_EQ(Tap(kCatabase + "/Detail/Details"), Engine::UI::TapResult::Tapped);
    const std::string kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60));
    auto* details = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
    ASSERT_NE(details, nullptr);
    // The details open on the card clicked last, which the player has not owned; the instance
    // shown is therefore not from the collection and starts at level 0.
    EXPECT_EQ(details->currentCardInstance->data()->id, never->cardData()->id);
    EXPECT_EQ(details->currentCardInstance->upgradeLevel, 0);
    EXPECT_FALSE(details->isUpgradable);
    EXPECT_FALSE(details->tunaWallet.Get()->activeSelf());
    // Steps through several levels, because a preview of a higher level is where an owned card
    // would show its upgrade button. Here it must stay hidden at each step.
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(details->canUpgradeCard());
        EXPECT_FALSE(details->upgradeButton.Get()->sceneObject()->activeSelf());
        details->ShowNextCard();
    }
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) == nullptr; }, 60));
    ASSERT_NE(ui().Find(kCatabase), nullptr) << "back closes only the details";
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kCatabase) == nullptr; }, 60));
    RunFor(0.3f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kStory) == nullptr && ui().Find(kMenu) != nullptr; }, 120)) << "back on the menu";

    // What was looked at is kept by the next save.
    Zeph::CollectionTools::SaveGame();
    RunFor(1.0f);
    // The game is closed, its runtime replaced and the game launched again, in that order. Only
    // then does the profile have to come from the save and not from memory.
    Close();
    RestartRuntime();
    Launch();
    RunFor(1.0f);
    profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->catabaseCatsSeen.contains(formerlyOwned));
    EXPECT_TRUE(profile->cardsEverOwned.contains(formerlyOwned));
}

// The catalogue drawn: its header, the selected card's art in the panel, and a portrait in each
// of the first row's cells; the story screen under it.
TEST_F(CollectionFlowTest, TheCatalogueIsDrawnWithItsHeaderPanelAndPortraits) {
    PassIntro();
    // Starts before the story screen is opened, because both that screen and the catalogue are
    // photographed.
    ASSERT_NO_FATAL_FAILURE(StartDrawing());
    const std::string kStory = "UIRoot/Fullscreen/Screens/ui_narrative_screen";
    const std::string kCatabase = "UIRoot/Fullscreen/Popups/ui_catabase_popup";
    ASSERT_EQ(Tap(std::string(kMenu) + "/Story"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kStory) != nullptr; }, 120));
    auto story = Picture("ui_narrative_screen");
    ASSERT_TRUE(story);
    EXPECT_GT(TestSupport::ScreenStage::Share(*story, RectOf(kStory + "/Panel/Catabase"), NotBackdrop), 0.8f) << "the catalogue button";
    ASSERT_EQ(Tap(kStory + "/Panel/Catabase"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID) != nullptr; }, 120));
    auto* popup = Entity<Zeph::CatabasePopup>(Zeph::CatabasePopup::PROTOTYPE_ID);
    ASSERT_TRUE(RunUntil([&] { return popup->loaded(); }, 900));
    ASSERT_NO_FATAL_FAILURE(DismissRarityLesson());
    // Waits for the selected card's art itself. The list being loaded does not say that the larger
    // picture in the panel has arrived.
    ASSERT_TRUE(RunUntil([&] { return popup->detailedCatabaseEntry.Get()->cardImage.Get()->sprite() != nullptr; }, 120));
    auto shot = Picture("ui_catabase_popup");
    ASSERT_TRUE(shot);
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, RectOf(kCatabase + "/Header/Title"), Bright), 0.02f) << "the header's letters";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, RectOf(kCatabase + "/Detail/Art"), NotBackdrop), 0.5f) << "the selected card's art";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, RectOf(kCatabase + "/Detail/Details"), NotBackdrop), 0.8f) << "the details button";
    ASSERT_GE(popup->catabaseEntries.size(), 4u);
    const auto screen = Engine::Rect{0, 0, 1080, 1920};
    for (std::size_t k = 0; k < 4; ++k) {
        auto* portrait = popup->catabaseEntries[k].Get()->portraitImage.Get();
        const auto r = dynamic_cast<Engine::RectTransform*>(portrait->sceneObject()->transform())->worldRect();
        // The screen's rectangle starts at 0, so its width and height are also its right and upper
        // limits. A portrait at x 900 that is 200 wide would end at 1100, past 1080, and fail.
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width && r.y + r.height <= screen.height) << "row cell " << k;
        EXPECT_GT(TestSupport::ScreenStage::Share(*shot, r, NotBackdrop), 0.5f) << "the portrait in cell " << k;
    }
}

// The card predicates over the shipped catalogue, as a table: each against an owned card and a
// definition, with the cases where the two columns count differently.
TEST_F(CollectionFlowTest, TheCardPredicatesAcceptWhatTheyNameForOwnedCardsAndDefinitions) {
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(catalogue);
    // The catalogue is searched for the first card at fusion level 1 with another above it. Taking
    // the pair from the data keeps the test free of fixed card ids.
    Zeph::CardDataPtr base, dual;
    for (const auto& id : catalogue->cardIDs()) {
        auto data = catalogue->GetCardData(id);
        if (!data || data->fusionLevel != 1) continue;
        if (auto next = catalogue->GetNextCardData(data)) {
            base = data;
            dual = next;
            break;
        }
    }
    ASSERT_TRUE(base && dual) << "the catalogue holds a card with a fusion level above it";
    const Zeph::CardInstance owned(base, Zeph::PlayerTeam::HomeTeam, 0);
    const Zeph::CardInstance ownedDual(dual, Zeph::PlayerTeam::HomeTeam, 0);
    const Zeph::Skills skill = owned.GetCardSkill(0).skillID;
    // Any team but the card's own will do; the second choice is there for the case that the card
    // belongs to the first.
    const Zeph::CardTeam otherTeam = base->team == Zeph::CardTeam::KIT ? Zeph::CardTeam::BPaw : Zeph::CardTeam::KIT;
    const int delay = owned.baseSummoningSickness();
    // One row is one predicate with its expected answers: for the owned base card, for the owned
    // fused card and for the bare definition. Owned cards and definitions go through different
    // overloads, so the row carries the predicate a second time as a function on definitions.
    struct Case {
        const char* what;
        std::shared_ptr<Zeph::CardRestriction> owned;
        bool onBase, onDual;
        std::function<bool(const Zeph::CardData&)> definition;
        bool onBaseDefinition;
    };
    // Keeps the concrete type of the restriction inside the closure, so the overload for
    // definitions is called on that type. The row's own pointer is of the common base type and is
    // used for owned cards.
    const auto def = [](auto restriction) { return [restriction](const Zeph::CardData& d) { return restriction->CanUseItem(d); }; };
    auto team = std::make_shared<Zeph::TeamRestriction>(base->team);
    auto other = std::make_shared<Zeph::TeamRestriction>(otherTeam);
    auto rarity = std::make_shared<Zeph::RarityRestriction>(base->rarity);
    // The same value is read in two ways. For owned cards 1 means fused once, so the base card
    // fails and the fused one passes; for definitions it is the level itself, so the base
    // definition at level 1 passes.
    auto fusion1 = std::make_shared<Zeph::FusionLevelRestriction>(1);
    auto fusion0 = std::make_shared<Zeph::FusionLevelRestriction>(0);
    auto fusion9 = std::make_shared<Zeph::FusionLevelRestriction>(9);
    auto delayed = std::make_shared<Zeph::CardDelayRestriction>(delay);
    auto later = std::make_shared<Zeph::CardDelayRestriction>(delay + 7);
    // Answers for the fused card are computed from its data where it may differ from the base
    // card, such as team, rarity and delay. Written as constants they would tie the test to the
    // card that happens to be found first.
    const std::vector<Case> cases = {
        {"its team", team, true, dual->team == base->team, def(team), true},
        {"another team", other, false, dual->team == otherTeam, def(other), false},
        {"its rarity", rarity, true, dual->rarity == base->rarity, def(rarity), true},
        {"fusion 1 counts one fusion for owned cards, level 1 for definitions", fusion1, false, true, def(fusion1), true},
        {"fusion 0 takes every card", fusion0, true, true, def(fusion0), true},
        {"an unknown fusion value takes none", fusion9, false, false, def(fusion9), false},
        {"its delay", delayed, true, ownedDual.baseSummoningSickness() == delay, def(delayed), true},
        {"another delay", later, false, ownedDual.baseSummoningSickness() == delay + 7, def(later), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.owned->CanUseItem(owned), c.onBase) << c.what;
        EXPECT_EQ(c.owned->CanUseItem(ownedDual), c.onDual) << c.what;
        EXPECT_EQ(c.definition(*base), c.onBaseDefinition) << c.what;
    }
    if (skill != Zeph::Skills::none) {
        const Zeph::SkillRestriction bySkill(skill);
        EXPECT_TRUE(bySkill.CanUseItem(owned));
        EXPECT_TRUE(bySkill.CanUseItem(*base));
    }
    // A counterpart matches an owned card through its base skill, but a definition only by itself.
    const Zeph::SkillRestriction scratchAll(Zeph::Skills::ScratchAll);
    // The first card whose first skill is Scratch is enough. Asked for ScratchAll, the owned card
    // passes through its base skill, while its definition, which names only Scratch, does not.
    for (const auto& id : catalogue->cardIDs()) {
        auto data = catalogue->GetCardData(id);
        if (!data || data->skills1.empty() || data->skills1.front().skillID != Zeph::Skills::Scratch) continue;
        const Zeph::CardInstance scratcher(data, Zeph::PlayerTeam::HomeTeam, 0);
        EXPECT_TRUE(scratchAll.CanUseItem(scratcher)) << id;
        EXPECT_FALSE(scratchAll.CanUseItem(*data)) << id;
        break;
    }
}

// The builder's filter: a team chosen and shown narrows the collection strip to that team, the
// popup reopens with the same choice, and a mode switch left by back restores the strip.
TEST_F(CollectionFlowTest, TheFilterNarrowsTheCollectionAndBackLeavesTheSourceAsItWas) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    const std::string kFilter = "UIRoot/Fullscreen/Popups/ui_filter_popup";
    auto* inventory = builder->inventoryCarousel.Get();
    // Gives the number of visible entries and the set of their teams. Hidden entries stay in the
    // list when a filter is on, so activity has to be tested; one widget speaks for its entry
    // because a stack holds equal cards.
    const auto shownTeams = [&] {
        std::set<Zeph::CardTeam> teams;
        int shown = 0;
        for (const auto& ref : inventory->entries())
            if (auto* entry = ref.Get(); entry && entry->sceneObject()->activeSelf()) {
                ++shown;
                teams.insert(entry->cardUIs().front()->instance()->data()->team);
            }
        return std::make_pair(shown, teams);
    };
    const auto [allShown, allTeams] = shownTeams();
    // With only one team in the strip the filter would hide nothing and the check for fewer
    // entries could not hold.
    ASSERT_GE(allTeams.size(), 2u) << "the fresh collection has cards of several teams";

    ASSERT_EQ(Tap(std::string(kBuilder) + "/InventoryHeader/Filter"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kFilter) != nullptr; }, 60));
    auto* popup = Entity<Zeph::FilterPopup>(Zeph::FilterPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    Zeph::FilterToggle* chosen = nullptr;
    for (const auto& ref : popup->toggles)
        if (auto* t = ref.Get(); t && t->team == *allTeams.begin()) chosen = t;
    ASSERT_NE(chosen, nullptr) << "a toggle for every shown team";
    ASSERT_TRUE(TapOnObject(chosen->sceneObject()));
    EXPECT_EQ(popup->restrictions.size(), 1u);
    ASSERT_EQ(Tap(kFilter + "/Accept"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kFilter) == nullptr; }, 60));
    const auto [narrowShown, narrowTeams] = shownTeams();
    EXPECT_EQ(narrowTeams, std::set<Zeph::CardTeam>{*allTeams.begin()});
    EXPECT_LT(narrowShown, allShown);
    // The restrictions are optional, and having none is different from having an empty list, so
    // presence is asserted before the size is read.
    ASSERT_TRUE(builder->restrictions().has_value());
    EXPECT_EQ(builder->restrictions()->size(), 1u);

    RunFor(0.5f);   // the popup's shade has faded
    ASSERT_EQ(Tap(std::string(kBuilder) + "/InventoryHeader/Filter"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kFilter) != nullptr; }, 60));
    // The popup is a new one after reopening, and the toggle is found again by its team. The
    // earlier popup and its toggle are gone.
    popup = Entity<Zeph::FilterPopup>(Zeph::FilterPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    bool restored = false;
    for (const auto& ref : popup->toggles)
        if (auto* t = ref.Get(); t && t->team == *allTeams.begin()) restored = t->toggle.Get()->isOn();
    EXPECT_TRUE(restored) << "the popup reopens with the confirmed choice";
    ASSERT_EQ(Tap(kFilter + "/Mode"), Engine::UI::TapResult::Tapped);
    // The switch acts on the builder before anything is accepted, so back has real work to do: it
    // must restore the mode and leave the choice accepted earlier in force.
    EXPECT_EQ(builder->cardFilterMode(), Zeph::CardFilterMode::AND) << "the mode switch reaches the source at once";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kFilter) == nullptr; }, 60));
    RunFor(0.2f);
    EXPECT_EQ(builder->cardFilterMode(), Zeph::CardFilterMode::OR) << "back puts the mode back";
    ASSERT_TRUE(builder->restrictions().has_value());
    EXPECT_EQ(builder->restrictions()->size(), 1u) << "and the confirmed choice";
    EXPECT_EQ(shownTeams().second, std::set<Zeph::CardTeam>{*allTeams.begin()}) << "and the narrowed strip";
}

// The deck size rules at their edges: the maximum grows by the whole part of the deck-size
// currency up to the hard maximum; a deck of exactly the minimum or the maximum is legal, one
// card outside either is not, and a full deck takes no more cards.
TEST_F(CollectionFlowTest, TheDeckSizeRulesHoldAtTheirEdges) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    ASSERT_TRUE(profile && tuning);
    const int soft = tuning->GetInt("softMaximumCardsInDeck"), hard = tuning->GetInt("hardMaximumCardsInDeck");
    // If both limits were equal, the rows below could not tell the growth of the maximum from its
    // cap.
    ASSERT_LT(soft, hard);
    // Each row is a balance and the maximum it must give. With a soft limit of 20 and a hard one
    // of 30, 3.9 gives 23 because only whole units count, minus 2 leaves 20 because a debt does
    // not shrink the deck, and a huge balance stops at 30.
    const struct {
        double balance;
        int maximum;
    } sizes[] = {{0.0, soft}, {3.9, std::min(soft + 3, hard)}, {-2.0, soft}, {1.0e9, hard}};
    for (const auto& size : sizes) {
        profile->SecureWallet->Set(Zeph::CurrencyType::DeckSizeMaximum, size.balance);
        EXPECT_EQ(Zeph::DeckBuilderScreen::deckCardMax(), size.maximum) << "balance " << size.balance;
    }
    // Back to nothing, so that the maximum is the soft limit for the rest of the test; the counts
    // below are built on that.
    profile->SecureWallet->Set(Zeph::CurrencyType::DeckSizeMaximum, 0.0);
    EXPECT_EQ(Zeph::DeckBuilderScreen::deckCardMin(), tuning->GetInt("minimumCardsInDeck"));

    // Enough owned cards to overfill a deck.
    auto catalogue = Zeph::CharacterManager::Get();
    const auto filler = profile->GetCardInventory().front()->data();
    // The cards are added before the builder is opened, because it fills its strips on opening.
    // Six more than the soft limit leave some in the collection even when the deck is full, so
    // there is a card left to be refused.
    while (static_cast<int>(profile->GetCardInventory().size()) < soft + 6)
        profile->cardInventory.push_back(std::make_shared<Zeph::CardInstance>(filler, Zeph::PlayerTeam::HomeTeam, 0));
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    auto* inventory = builder->inventoryCarousel.Get();
    using Status = Zeph::DeckBuilderScreen::DeckStatus;
    const int minimum = Zeph::DeckBuilderScreen::deckCardMin();
    while (static_cast<int>(deck->cardUIs().size()) > minimum) builder->MoveCardToInventory(deck->cardUIs().front());
    EXPECT_EQ(builder->CalculateDeckStatus(), Status::valid) << "exactly the minimum";
    builder->MoveCardToInventory(deck->cardUIs().front());
    EXPECT_EQ(builder->CalculateDeckStatus(), Status::notEnoughCards) << "one below the minimum";
    // With one card below the minimum, saving is refused by its return value; no dialog is
    // involved here, as the test calls it directly.
    EXPECT_FALSE(builder->TrySave());
    while (static_cast<int>(deck->cardUIs().size()) < soft) builder->MoveCardToDeck(inventory->cardUIs().front());
    EXPECT_EQ(builder->CalculateDeckStatus(), Status::valid) << "exactly the maximum";
    // One more card is offered to a deck at its maximum. The move must leave the size alone, and
    // the deck must still be valid and can be saved at exactly that size.
    const auto before = deck->cardUIs().size();
    builder->MoveCardToDeck(inventory->cardUIs().front());
    EXPECT_EQ(deck->cardUIs().size(), before) << "a full deck takes no more";
    EXPECT_TRUE(builder->TrySave());
    EXPECT_EQ(profile->GetCurrentDeck()->cards.size(), static_cast<std::size_t>(soft));
    (void)catalogue;
}

// The carousel's order and stacks: an equal card goes in front of its equal, a stacking
// carousel pairs two equal fusable cards and opens a new entry for a third, moving a widget that
// is not there is refused with its log line, and showing an empty list hides every entry.
TEST_F(CollectionFlowTest, TheCarouselSortsStacksAndRefusesWhatItDoesNotHold) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* inventory = builder->inventoryCarousel.Get();
    auto* deck = builder->deckCarousel.Get();
    auto catalogue = Zeph::CharacterManager::Get();

    const auto first = inventory->availableCards().front();
    // A separate instance with the same definition and level, so it equals the first card by
    // reference form but not as an object. That lets the test see on which side of its equal it
    // was put.
    auto twin = std::make_shared<Zeph::CardInstance>(first->data(), Zeph::PlayerTeam::HomeTeam, first->upgradeLevel);
    auto* widget = inventory->AddCard(twin);
    ASSERT_NE(widget, nullptr);
    auto* entry = inventory->GetCarouselEntry(widget);
    const auto& entries = inventory->entries();
    const auto at = std::find(entries.begin(), entries.end(), Engine::Ref<Zeph::CardCarouselEntry>(entry));
    ASSERT_NE(at, entries.end());
    // The entry after the new one must exist before it is read. If the strip was A, B and the twin
    // equals A, the result is twin, A, B, and the entry after the twin shows A.
    ASSERT_NE(at + 1, entries.end());
    EXPECT_EQ((at + 1)->Get()->cardUIs().front()->instance()->Simplify(), twin->Simplify()) << "an equal card goes in front of its equal";

    Zeph::CardDataPtr fusable;
    // Two things make a card fit for stacking here: a first-level card with a fusion above it,
    // and, when the instances are made, its last upgrade level.
    for (const auto& id : catalogue->cardIDs())
        if (auto data = catalogue->GetCardData(id); data && data->fusionLevel == 1 && catalogue->GetNextCardData(data)) {
            fusable = data;
            break;
        }
    ASSERT_TRUE(fusable);
    // Stacking is switched on only for the cards added next and off again afterwards, so that the
    // later checks run on a strip that works as before.
    inventory->stackFusableCards = true;
    std::vector<Zeph::CardUI*> maxed;
    // Three equal cards at their last level give two entries: the first two share one, and the
    // third opens another because a stack is full at two.
    for (int i = 0; i < 3; ++i)
        maxed.push_back(inventory->AddCard(std::make_shared<Zeph::CardInstance>(fusable, Zeph::PlayerTeam::HomeTeam, fusable->maxUpgradeLevel())));
    EXPECT_EQ(inventory->GetCarouselEntry(maxed[0]), inventory->GetCarouselEntry(maxed[1])) << "two equal fusable cards share an entry";
    EXPECT_EQ(inventory->GetCarouselEntry(maxed[0])->cardUIs().size(), 2u);
    EXPECT_NE(inventory->GetCarouselEntry(maxed[2]), inventory->GetCarouselEntry(maxed[0])) << "a stack holds two";
    auto* lower = inventory->AddCard(std::make_shared<Zeph::CardInstance>(fusable, Zeph::PlayerTeam::HomeTeam, 0));
    EXPECT_EQ(inventory->GetCarouselEntry(lower)->cardUIs().size(), 1u) << "a card below its last level is never stacked";
    inventory->stackFusableCards = false;

    auto* stranger = deck->cardUIs().front();
    // The order is copied first and compared afterwards, so a refused move must leave no trace.
    // The widget comes from the deck's strip and is therefore a real one that this carousel does
    // not hold.
    const auto order = inventory->availableCards();
    inventory->SetCardIndex(stranger, 0);
    EXPECT_TRUE(logs().Contains("[CardCarousel] Unable to set the index of the provided card because it's not in the carousel"));
    EXPECT_EQ(inventory->availableCards(), order) << "the order is unchanged";
    EXPECT_FALSE(inventory->RemoveCard(stranger));

    // An empty list means show nothing; it is not the same as having no filter. Passing the full
    // list of cards brings the entries back, so hiding did not remove them.
    inventory->FilterCards({});
    for (const auto& ref : inventory->entries()) EXPECT_FALSE(ref.Get()->sceneObject()->activeSelf());
    inventory->FilterCards(inventory->availableCards());
    for (const auto& ref : inventory->entries()) EXPECT_TRUE(ref.Get()->sceneObject()->activeSelf());
}

// Retiring from the hub: the spare tab shows only cards in no deck, a tapped card joins the
// pile, confirming turns it into its value in tuna and takes it from the collection; a pile
// that would leave too few cards is refused. The builder's retire control leads here too.
TEST_F(CollectionFlowTest, TheRetireScreenTurnsSpareCardsIntoTheirValueAndRefusesTooMany) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_EQ(Tap(std::string(kBuilder) + "/Buttons/Retire"), Engine::UI::TapResult::Tapped);
    const std::string kRetire = "UIRoot/Fullscreen/Screens/ui_disenchant_screen";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kRetire) != nullptr; }, 300)) << "the builder's retire control opens the retire screen";
    // From here on the builder pointer is not used: its screen has been closed to make room for
    // the retire screen.
    EXPECT_EQ(ui().Find(kBuilder), nullptr) << "after saving and closing the builder";
    auto* retire = Entity<Zeph::DisenchantScreen>(Zeph::DisenchantScreen::PROTOTYPE_ID);
    ASSERT_NE(retire, nullptr);
    ASSERT_TRUE(RunUntil([&] { return retire->loaded; }, 900));
    RunFor(0.5f);
    auto* inventory = retire->inventoryCarousel.Get();
    int shown = 0;
    for (const auto& ref : inventory->entries())
        if (auto* entry = ref.Get(); entry->sceneObject()->activeSelf()) {
            ++shown;
            EXPECT_FALSE(profile->IsCardInDeck(entry->cardUIs().front()->instance())) << "the spare tab hides deck cards";
        }
    ASSERT_GT(shown, 0);
    EXPECT_FALSE(retire->retireButton.Get()->interactable()) << "nothing to retire yet";

    Zeph::CardUI* spare = nullptr;
    // The loop runs to the end, so the last visible card is the one taken. It is brought to index
    // 0 next, since the far end of the strip may be out of view.
    for (const auto& ref : inventory->entries())
        if (auto* entry = ref.Get(); entry->sceneObject()->activeSelf()) spare = entry->cardUIs().front();
    const auto card = spare->instance();
    inventory->SetCardIndex(spare, 0);
    RunFor(0.2f);
    ASSERT_TRUE(TapOnObject(spare->sceneObject()));
    ASSERT_NE(retire->retireCarousel.Get()->GetCardUI(card), nullptr) << "a tap puts the card on the pile";
    // Read while the card lies on the pile, because confirming empties the pile and its value with
    // it. With 30 tuna before and a value of 10 the wallet must hold 40 afterwards.
    const double value = retire->disenchantCurrencyToGain();
    ASSERT_GT(value, 0.0);
    const double before = profile->UpgradeCurrency();
    const std::size_t owned = profile->GetCardInventory().size();
    events.Watch({"disenchantedCards"});
    RunFor(0.3f);
    EXPECT_EQ(ui().Find("UIRoot/Fullscreen/Popups/ui_card_details_popup"), nullptr) << "the tap only piles the card";
    ASSERT_EQ(Tap(kRetire + "/Buttons/Retire"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) != nullptr; }, 60));
    EXPECT_EQ(ReadText(std::string(kYesNo) + "/Description"), "This card will leave your collection for tuna.");
    ASSERT_EQ(Tap(std::string(kYesNo) + "/Yes"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count("disenchantedCards") == 1; }, 60));
    EXPECT_DOUBLE_EQ(profile->UpgradeCurrency(), before + value);
    EXPECT_EQ(profile->GetCardInventory().size(), owned - 1);
    // The size alone could hide a wrong card being taken, so the very instance is searched for as
    // well.
    EXPECT_EQ(std::find(profile->GetCardInventory().begin(), profile->GetCardInventory().end(), card), profile->GetCardInventory().end());
    EXPECT_TRUE(retire->retireCarousel.Get()->cardUIs().empty());

    // A pile that would leave fewer cards than a deck needs.
    const auto piled = [&] { return retire->retireCarousel.Get()->cardUIs().size(); };
    const std::size_t minimum = static_cast<std::size_t>(Zeph::DeckBuilderScreen::deckCardMin());
    // Piled cards stay in the collection until confirmed, so they are subtracted to get what would
    // remain. With 20 cards and a minimum of 15 the loop still runs at 15 and stops after the
    // sixth card, when 14 would be left. The pile is no larger than the collection, so the
    // unsigned subtraction does not wrap.
    while (!inventory->cardUIs().empty() && profile->GetCardInventory().size() - piled() >= minimum)
        retire->AddInventoryCardToRetireCarousel(inventory->cardUIs().front());
    ASSERT_LT(profile->GetCardInventory().size() - piled(), minimum);
    RunFor(1.0f);   // the dialog's shade has faded
    ASSERT_EQ(Tap(kRetire + "/Buttons/Retire"), Engine::UI::TapResult::Tapped);
    const std::string kOkay = "UIRoot/Fullscreen/Popups/ui_simple_okay_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kOkay) != nullptr; }, 60)) << "refused";
    EXPECT_EQ(ReadText(kOkay + "/Header/Title"), "Too many cards");
    // The refusal comes on pressing retire, with a message in place of the question, and the
    // collection has the size it had after the first card was retired.
    EXPECT_EQ(profile->GetCardInventory().size(), owned - 1) << "nothing left the collection";
}

// The paragon popups: the battle popup shows the paragon's name and its health at its level (green
// after a level-up); without a battle paragon it closes itself with its log line. The level-up
// popup names the rise and leads on to the battle popup once.
TEST_F(CollectionFlowTest, TheParagonPopupsShowTheParagonAndLeadOnToTheBattlePopup) {
    PassIntro();
    auto catalogue = Zeph::CharacterManager::Get();
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    ASSERT_TRUE(catalogue && manager);
    const auto paragons = catalogue->GetAllPlayerParagonData();
    ASSERT_FALSE(paragons.empty());
    const auto data = paragons.front();
    const std::string kBattle = "UIRoot/Fullscreen/Popups/ui_paragon_battle_popup";
    const std::string kLevelUp = "UIRoot/Fullscreen/Popups/ui_paragon_level_unlock_popup";

    // Spawned without arguments, so there is no paragon to show. The popup has to close by itself
    // and leave its line in the log; a crash or an empty popup would both be caught.
    manager->Spawn(Zeph::ParagonBattlePopup::PROTOTYPE_ID);
    RunFor(0.3f);
    EXPECT_EQ(ui().Find(kBattle), nullptr) << "no battle paragon: closed again";
    EXPECT_TRUE(logs().Contains("[ParagonBattlePopup] Opened without a battle paragon; closing"));

    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("Instance", std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::HomeTeam, data, 2, 0));
    arguments.Set("IsUnlockedOrLevelUp", true);
    manager->Spawn(Zeph::ParagonBattlePopup::PROTOTYPE_ID, arguments);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattle) != nullptr; }, 60));
    auto* battle = Entity<Zeph::ParagonBattlePopup>(Zeph::ParagonBattlePopup::PROTOTYPE_ID);
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(ReadText(kBattle + "/Header/Title").empty());
    // The instance was made with level 2, and the list of health values counts from 0, so its
    // value is at index 1. A missing value is shown as 0, which the next line allows for.
    const auto health = Zeph::NullableAt(data->health, 1);
    EXPECT_EQ(ReadText(kBattle + "/Health/Value"), std::to_string(health.HasValue() ? static_cast<int>(health) : 0));
    // Green alone would not tell the colour from white, which is strong in green too; the low red
    // value is what separates them.
    EXPECT_GT(battle->healthText.Get()->color().g, 0.9f);
    EXPECT_LT(battle->healthText.Get()->color().r, 0.6f) << "green after a level-up";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattle) == nullptr; }, 60));
    RunFor(0.5f);

    Hexling::Core::EventParamsInfo rise;
    rise.Set("isUnlock", false);
    rise.Set("paragonData", data);
    manager->Spawn(Zeph::ParagonLevelUpUnlockPopup::PROTOTYPE_ID, rise);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLevelUp) != nullptr; }, 60));
    EXPECT_EQ(ReadText(kLevelUp + "/Header/Title"), "Level up!");
    auto* levelUp = Entity<Zeph::ParagonLevelUpUnlockPopup>(Zeph::ParagonLevelUpUnlockPopup::PROTOTYPE_ID);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_TRUE(levelUp->sparkles.Get()->activeSelf()) << "a level rise sparkles";
    ASSERT_EQ(Tap(kLevelUp + "/Details"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattle) != nullptr; }, 60)) << "the details open the battle popup";
    // Calls the method again while the battle popup is open, then counts the popups of that id.
    // Handles that are null, dead or without an entity are passed over, as they may remain in the
    // manager's list after a popup has closed.
    levelUp->SpawnParagonBattlePopup();
    int open = 0;
    for (const auto& handle : manager->uiHandles())
        if (handle && handle->isAlive() && handle->entity() && handle->entity()->id() == Zeph::ParagonBattlePopup::PROTOTYPE_ID) ++open;
    EXPECT_EQ(open, 1) << "a second press while it is open does nothing";
}

// The hub's skills: every skill of the card data but the two random ones, each with its text,
// in the order of their names; closing brings the hub back.
TEST_F(CollectionFlowTest, TheSkillGlossaryListsEverySkillWithItsTextAndReturnsToTheHub) {
    PassIntro();
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/Skills"), Engine::UI::TapResult::Tapped);
    auto* screen = Entity<Zeph::SkillInfoScreen>(Zeph::SkillInfoScreen::PROTOTYPE_ID);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunUntil([&] { return screen->filled; }, 120));
    auto catalogue = Zeph::CharacterManager::Get();
    // Counted from the skill data with the two random skills left out, so the expected number
    // follows the data when skills are added.
    std::size_t expected = 0;
    for (const auto& data : catalogue->GetSkillDatas())
        if (data && data->id != Zeph::Skills::RandomPoison && data->id != Zeph::Skills::RandomBurn) ++expected;
    const auto widgets = screen->content.Get()->sceneObject()->GetComponentsInChildren<SkillWidget>();
    ASSERT_EQ(widgets.size(), expected);
    std::string previous;
    for (auto* widget : widgets) {
        EXPECT_NE(widget->CardSkill().skillID, Zeph::Skills::RandomPoison);
        EXPECT_NE(widget->CardSkill().skillID, Zeph::Skills::RandomBurn);
        const auto data = catalogue->GetSkillData(widget->CardSkill().skillID);
        ASSERT_TRUE(data);
        const std::string name = Zeph::UiTools::Translate(data->nameLocalizationKey);
        // The names are compared as translated and may be equal; a name that sorts before the one
        // above it breaks the order. The comparison is that of std::string, byte by byte.
        EXPECT_LE(previous, name) << "ordered by name";
        previous = name;
        ASSERT_TRUE(widget->descriptionLabel.Get());
        EXPECT_FALSE(widget->descriptionLabel.Get()->text().empty()) << name << " has its text";
    }
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find("UIRoot/Fullscreen/Screens/ui_skill_info_screen") == nullptr; }, 120));
    EXPECT_NE(ui().Find(kHub), nullptr) << "the hub again";
}

// Every collection template loads with the game's component types, so no control leads to a
// screen that cannot be built.
TEST_F(CollectionFlowTest, EveryCollectionTemplateLoads) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    ASSERT_TRUE(manager);
    int checked = 0;
    for (const auto& entry : manager->registeredEntities()) {
        const std::string path = entry.prefabPath;
        // rfind with position 0 can only match at the start, so this keeps the paths that begin
        // with the collection's folder and skips the rest.
        if (path.rfind("UI/Collection/", 0) != 0) continue;
        EXPECT_TRUE(Engine::Resources::Load<Engine::Prototype>(path)) << path;
        ++checked;
    }
    // Guards the loop itself: if the folder were renamed, no path would match, nothing would be
    // loaded and the test would pass without having checked a template.
    EXPECT_GE(checked, 10);
    // These are the parts from which the lists and strips are filled. They are loaded by path here
    // because the loop goes only through the registered entities.
    for (const char* piece : {"UI/Collection/CardCarouselEntry", "UI/Collection/DeckSelectionEntry", "UI/Collection/TeamFilterToggle",
                              "UI/Collection/SkillFilterToggle"})
        EXPECT_TRUE(Engine::Resources::Load<Engine::Prototype>(piece)) << piece;
}

}  // namespace

// The menu's Paragons control opens the paragon screen on the paragon in use, with a portrait per
// listed paragon; the level preview stays within the paragon's levels, a locked paragon cannot be
// selected, an owned one becomes the deck's paragon, and back returns to the menu.
TEST_F(CollectionFlowTest, TheMenusParagonsOpenTheParagonScreenWhoseSelectionBecomesTheDecksParagon) {
    PassIntro();
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    events.Watch({Zeph::ParagonInfoScreen::EVENT_SELECTED_PARAGON, Zeph::ParagonInfoScreen::EVENT_CHANGED_PARAGON_SKIN});
    // Held as a string of its own, because the paragon in use changes during the test and the old
    // value is needed for comparison on both sides of that change.
    const std::string inUse = profile->paragonInUse();

    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentParagonData);
    EXPECT_EQ(screen->currentParagonData->id, inUse) << "the paragon in use comes first";
    ASSERT_FALSE(screen->paragonSelectList.empty());
    for (const auto& entry : screen->paragonSelectList) {
        ASSERT_NE(entry.Get(), nullptr);
        const auto& id = entry.Get()->paragonData->id;
        EXPECT_NE(id, "9001");
        EXPECT_NE(id, "0001");
        // A hidden paragon may appear only when the player owns it; the others are listed whether
        // owned or not.
        EXPECT_TRUE(!entry.Get()->paragonData->isHidden || profile->paragonsOwned.count(id) > 0) << id;
    }
    EXPECT_FALSE(screen->paragonName.Get()->text().empty());
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
        if (auto pixels = renderer->ReadPixels()) pixels->SavePng(std::filesystem::path(folder) / "ui_paragon_screen.png");

    // The preview walks up to the last level and down to level 1, and no further.
    const int top = screen->currentParagonData->maxUpgradeLevel() + 1;
    // Two presses more than there are levels, so the limit is really run into. With five levels,
    // seven presses must end on 5, and seven the other way on 1; the arrow that leads no further
    // is hidden at each end.
    for (int i = 0; i < top + 2; ++i) screen->NextLevel();
    EXPECT_EQ(screen->adjustedParagonLevel(), top);
    EXPECT_FALSE(screen->increaseArrow.Get()->activeSelf());
    for (int i = 0; i < top + 2; ++i) screen->LastLevel();
    EXPECT_EQ(screen->adjustedParagonLevel(), 1);
    EXPECT_FALSE(screen->decreaseArrow.Get()->activeSelf());
    // The preview stands at level 1 now, whose health is the first value of the list, at index 0.
    const auto health = Zeph::NullableAt(screen->currentParagonData->health, 0);
    EXPECT_EQ(screen->healthValueText.Get()->text(), Zeph::UiTools::FormatN0(health.HasValue() ? static_cast<int>(health) : 0));

    // A paragon not owned is locked: level 1, the select button refused; once owned it is selected.
    Zeph::ParagonEntry* other = nullptr;
    for (const auto& entry : screen->paragonSelectList)
        if (entry.Get()->paragonData->id != inUse && profile->paragonsOwned.count(entry.Get()->paragonData->id) == 0) other = entry.Get();
    ASSERT_NE(other, nullptr) << "a paragon the fresh player lacks";
    other->SelectParagon();
    EXPECT_EQ(screen->currentParagonData, other->paragonData);
    // The level kept for a paragon that is not owned is 0, but the screen shows it as level 1.
    // Both are checked, since mixing them up would read the health list one place off.
    EXPECT_EQ(screen->currentParagonLevel, 0);
    EXPECT_EQ(screen->adjustedParagonLevel(), 1);
    EXPECT_TRUE(screen->lockedObject.Get()->activeSelf());
    EXPECT_FALSE(screen->selectButton.Get()->interactable());
    // Called past the greyed button, to show that the method itself refuses a locked paragon.
    screen->SelectParagon();
    EXPECT_EQ(profile->paragonInUse(), inUse) << "a locked paragon is not selected";
    // The level is changed in the profile behind the screen's back, so the screen has to be
    // refreshed before it can show the paragon as owned.
    profile->SetParagonLevel(other->paragonData->id, 1);
    screen->RefreshScreen();
    EXPECT_FALSE(screen->lockedObject.Get()->activeSelf());
    ASSERT_TRUE(screen->selectButton.Get()->interactable());
    ASSERT_EQ(Tap(std::string("UIRoot/Fullscreen/Screens/ui_paragon_screen/Panel/Detail/Select")), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(profile->paragonInUse(), other->paragonData->id);
    EXPECT_EQ(events.Count(Zeph::ParagonInfoScreen::EVENT_SELECTED_PARAGON), 1);
    EXPECT_TRUE(screen->paragonSelectedObject.Get()->activeSelf());
    EXPECT_TRUE(other->chosenBorder.Get()->activeSelf());
    screen->SelectParagon();
    EXPECT_EQ(events.Count(Zeph::ParagonInfoScreen::EVENT_CHANGED_PARAGON_SKIN), 1) << "the same paragon again";

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find("UIRoot/Fullscreen/Screens/ui_paragon_screen") == nullptr; }, 120));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kMenu) != nullptr; }, 120)) << "back on the menu";
}

// The art follows the paragon chosen: while a choice's art is still on its way (or still fading
// in), choosing another hides what was shown, and no frame shows an earlier paragon's art once
// the new one has been asked for; the last choice's art ends fully shown.
TEST_F(CollectionFlowTest, TheParagonScreensArtNeverShowsAnEarlierChoice) {
    PassIntro();
    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    auto* art = screen->paragonImage.Get();
    ASSERT_NE(art, nullptr);
    std::vector<Zeph::ParagonEntry*> others;
    // The paragon shown at the start is left out, because choosing it would ask for no new art.
    // Two others are needed, one to be overtaken and one to overtake it.
    for (const auto& entry : screen->paragonSelectList)
        if (entry.Get() && entry.Get()->paragonData != screen->currentParagonData) others.push_back(entry.Get());
    ASSERT_GE(others.size(), 2u) << "two paragons besides the first";

    struct Case { const char* name; int framesBetween; };
    // With 0 frames the second choice comes before the first one's art can arrive; with 12 it
    // falls into the fade. Both are moments when late art could slip in under the new choice.
    for (const Case& c : {Case{"the next choice before the art arrives", 0}, Case{"the next choice during the fade", 12}}) {
        SCOPED_TRACE(c.name);
        others[0]->SelectParagon();
        RunFrames(c.framesBetween);
        // May still be the art from before, or none at all, when no frame has run; the comparison
        // at the end of the case therefore asks first whether there is one.
        const auto earlier = art->sprite();
        others[1]->SelectParagon();
        EXPECT_LE(art->color().a, 0.01f) << "the earlier art is hidden at once";
        // Opacity and sprite are noted frame by frame and judged afterwards, because only the end
        // tells which sprite is the right one.
        std::vector<std::pair<float, std::shared_ptr<Engine::Sprite>>> frames;
        for (int i = 0; i < 60; ++i) {
            RunFrames(1);
            frames.emplace_back(art->color().a, art->sprite());
        }
        const auto last = art->sprite();
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(art->color().a, 1.0f) << "the chosen paragon's art ends fully shown";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // A frame is fine if the art cannot be seen or if it is already the final one. Wrong
            // art at opacity 0 is allowed, so the sprite may be swapped while hidden.
            EXPECT_TRUE(frames[i].first <= 0.01f || frames[i].second == last) << "frame " << i << " shows other art";
        }
        if (earlier && earlier != last) {
            for (const auto& [alpha, sprite] : frames) EXPECT_FALSE(sprite == earlier && alpha > 0.01f) << "the earlier choice's art";
        }
        // Back to the first for the next case.
        others[0]->SelectParagon();
        // Lets the art of the first choice arrive and fade in fully, so the next case begins from
        // a settled screen.
        RunFor(0.8f);
    }
}

// The paragon screen's Reputation button lists the viewed paragon's team reputation steps with
// the team skills each unlocks; a portrait's details button opens that paragon's information
// screen in the paragon screen's place.
TEST_F(CollectionFlowTest, TheParagonScreenOpensTheReputationStepsAndAPortraitsInformationScreen) {
    PassIntro();
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentParagonData);
    ASSERT_TRUE(screen->reputationButton.Get()->sceneObject()->activeSelf()) << "the popup exists: its button shows";
    RunFor(0.5f);
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Screens/ui_paragon_screen/Panel/Detail/Reputation"), Engine::UI::TapResult::Tapped);
    const std::string reputation = "UIRoot/Fullscreen/Popups/ui_reputation_info_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(reputation) != nullptr; }, 120));
    auto* popup = Entity<Zeph::ReputationInfoPopup>(Zeph::ReputationInfoPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->paragonData, screen->currentParagonData);
    const std::string steps = ReadText(reputation + "/Steps/Text");
    EXPECT_NE(steps.find("Reputation 1: "), std::string::npos) << steps;
    // The popup's text is compared with what the popup's own describing function gives for this
    // paragon; the check above it makes sure that this text really holds a numbered step.
    EXPECT_EQ(steps, Zeph::ReputationInfoPopup::DescribeSteps(*screen->currentParagonData));
    RunFor(0.5f);
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
        if (auto pixels = renderer->ReadPixels()) pixels->SavePng(std::filesystem::path(folder) / "ui_reputation_info_popup.png");
    ASSERT_EQ(Tap(reputation + "/Close"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(reputation) == nullptr; }, 120));

    Zeph::ParagonEntry* entry = screen->paragonSelectList.empty() ? nullptr : screen->paragonSelectList.front().Get();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->detailsButton.Get() && entry->detailsButton.Get()->sceneObject()->activeSelf()) << "each portrait has its details";
    // Copied before the button is pressed, since the information screen takes the paragon screen's
    // place and the entry may go with it.
    const auto shown = entry->paragonData;
    // Invokes the button's own event and not a tap, so the result does not depend on the portrait
    // being in view.
    entry->detailsButton.Get()->onClick.Invoke();   // the portrait's details button
    const std::string info = "UIRoot/Fullscreen/Popups/ui_paragon_info_screen";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(info) != nullptr; }, 120));
    // The information screen uses the same class as the paragon book but is registered under
    // another id, so it has to be fetched by that one.
    auto* details = Entity<Zeph::ParagonBookPopup>(Zeph::ParagonBookPopup::INFO_SCREEN_ID);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->currentParagonData, shown);
    EXPECT_EQ(ReadText(info + "/Header/Title"), Zeph::UiTools::Translate(shown->nameLocalizationKey));
    RunFor(0.5f);
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
        if (auto pixels = renderer->ReadPixels()) pixels->SavePng(std::filesystem::path(folder) / "ui_paragon_info_screen.png");
    ASSERT_EQ(Tap(info + "/Close"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(RunUntil([&] { return ui().Find(info) == nullptr; }, 120));
}

// Choosing a paragon flares both glows behind its art: a quick rise to the selected colours, a
// hold of half a second, a slow fall back to the resting ones. Without one of the two images
// the flare does nothing and ends at once.
TEST_F(CollectionFlowTest, TheParagonScreensGlowsFlareWhenAParagonIsChosenAndSettleBack) {
    PassIntro();
    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->baseGlow.Get() && screen->baseGlow_base.Get()) << "both glows are authored";
    const std::string detail = "UIRoot/Fullscreen/Screens/ui_paragon_screen/Panel/Detail/";
    // Among siblings a lower index is drawn earlier and so lies behind. Both glows must come
    // before the art or they would cover it.
    for (const char* glow : {"Glow", "GlowBase"})
        EXPECT_LT(ui().Find(detail + glow)->GetSiblingIndex(), ui().Find(detail + "Art")->GetSiblingIndex()) << glow << " lies behind the art";

    struct Glow {
        Engine::UI::Image* image;
        Engine::Color normal, selected;
    };
    // Keeps the image pointers and colours apart from the screen's references. The last part of
    // the test empties one of those references and still has to read the other image.
    const Glow glows[] = {{screen->baseGlow.Get(), screen->baseGlowNormal, screen->baseGlowSelected},
                          {screen->baseGlow_base.Get(), screen->baseGlow_baseNormal, screen->baseGlow_baseSelected}};
    // Sums the differences of all four channels, so a colour that matches in three of them but not
    // in opacity is not near.
    const auto near = [](const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) < 1e-3f;
    };
    // How far a glow's colour has come from its normal towards its selected colour, by alpha.
    const auto progress = [](const Glow& g) { return (g.image->color().a - g.normal.a) / (g.selected.a - g.normal.a); };
    for (const auto& g : glows) {
        ASSERT_GT(std::abs(g.selected.a - g.normal.a), 0.1f) << "the two colours differ";
        EXPECT_TRUE(near(g.image->color(), g.normal)) << "resting at the normal colour once opened";
    }

    ASSERT_TRUE(screen->selectButton.Get() && screen->locked() == false) << "the paragon in use can be chosen again";
    screen->SelectParagon();
    // One frame only: the glow must have left its resting colour but not be half way up, which
    // tells a rise from a jump.
    Step();
    for (const auto& g : glows) {
        EXPECT_GT(progress(g), 0.05f) << "rising";
        EXPECT_LT(progress(g), 0.5f) << "a tenth of a second up, not a jump";
    }
    RunFrames(6);
    for (const auto& g : glows) EXPECT_TRUE(near(g.image->color(), g.selected)) << "the selected colour after the rise";
    // Still inside the half second of the hold. The next wait of 0.6 seconds goes past its end
    // into the fall, where the glow must be on its way but not back yet, and one second more is
    // enough to finish it.
    RunFor(0.35f);
    for (const auto& g : glows) EXPECT_TRUE(near(g.image->color(), g.selected)) << "held";
    RunFor(0.6f);
    for (const auto& g : glows) {
        EXPECT_GT(progress(g), 0.4f) << "falling slowly";
        EXPECT_LT(progress(g), 0.95f) << "falling";
    }
    RunFor(1.0f);
    for (const auto& g : glows) EXPECT_TRUE(near(g.image->color(), g.normal)) << "back to normal";

    // One glow gone: the other keeps its colour and the flare ends within a couple of frames.
    screen->baseGlow = Engine::Ref<Engine::UI::Image>{};
    // Started by hand on the changed screen. With one image missing the coroutine must end within
    // three frames and leave the other glow alone; running through the usual rise and hold would
    // take far longer.
    const auto flare = screen->StartCoroutine(screen->ShowGlow());
    EXPECT_TRUE(RunUntilDone(flare, 3));
    EXPECT_TRUE(near(glows[1].image->color(), glows[1].normal)) << "untouched";
}

// The builder's paragon control opens the paragon screen, and closing it brings the builder back.
TEST_F(CollectionFlowTest, TheParagonScreenOpenedFromTheBuilderReturnsToIt) {
    PassIntro();
    if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent("ParagonEditor");
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(builder->paragonButton.Get() && builder->paragonButton.Get()->sceneObject()->activeSelf()) << "the control is shown";
    // Goes in through the method behind the control. The screen is told that it came from the
    // builder, and that flag is what decides where back leads to.
    builder->GoToCurrentParagonDetails();
    ASSERT_TRUE(RunUntil([&] { return ui().Find("UIRoot/Fullscreen/Screens/ui_paragon_screen") != nullptr; }, 240));
    auto* screen = Entity<Zeph::ParagonInfoScreen>(Zeph::ParagonInfoScreen::PROTOTYPE_ID);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isFromDeckBuilder);
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find("UIRoot/Fullscreen/Screens/ui_paragon_screen") == nullptr; }, 120));
    // Found by its path, because the builder is opened again and the pointer from before belongs
    // to the one that was closed.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) != nullptr; }, 240)) << "the builder again";
}

// The rarity lesson shows one labelled card per listed definition, in the list's order, skipping
// an identifier without a definition; every entry ends fully shown once its card has loaded.
TEST_F(CollectionFlowTest, TheRarityLessonShowsALabelledCardPerListedDefinitionAndFadesThemIn) {
    PassIntro();
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(tuning && catalogue);
    const auto ids = tuning->GetStringList("rarityTutorialCards");
    ASSERT_TRUE(ids && !ids->empty());
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    ASSERT_TRUE(manager);
    manager->Spawn(Zeph::RarityTutorialPopup::PROTOTYPE_ID);
    auto* popup = Entity<Zeph::RarityTutorialPopup>(Zeph::RarityTutorialPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    // Read straight after the spawn, so the entries have to be made while the popup opens. Only
    // their fading in takes time.
    ASSERT_EQ(popup->entries.size(), ids->size());
    for (std::size_t i = 0; i < ids->size(); ++i) {
        auto* entry = popup->entries[i].Get();
        ASSERT_NE(entry, nullptr);
        // Each listed id must have a definition here. The popup would skip one without, the sizes
        // would differ and the index would no longer fit both lists.
        const auto data = catalogue->GetCardData((*ids)[i]);
        ASSERT_TRUE(data);
        ASSERT_NE(entry->cardUI(), nullptr);
        ASSERT_TRUE(entry->cardUI()->instance());
        EXPECT_EQ(entry->cardUI()->instance()->data()->id, data->id) << "list order";
        EXPECT_EQ(entry->rarityLabel.Get()->text(), Zeph::UiTools::Translate(Zeph::RarityNameKey(data->rarity)));
    }
    const float duration = tuning->GetFloat("rarityTutorialCardAnimationTime");
    // Waits for the tuned animation time and half a second more. A negative setting counts as 0,
    // so the wait does not become shorter than that half second.
    RunFor(std::max(duration, 0.0f) + 0.5f);
    for (const auto& entry : popup->entries) EXPECT_FLOAT_EQ(entry.Get()->canvasGroup.Get()->alpha, 1.0f);
    EXPECT_STREQ(Zeph::RarityNameKey(Zeph::Rarity::none), "");
}
