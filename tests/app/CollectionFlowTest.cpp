// The collection as a player reaches it in the composed game, offline on the shipped data:
// the main menu's Decks control opens the hub, the hub's deck builder shows the equipped deck
// and the other owned cards, cards are dragged and tapped between the two, and a saved deck
// is the one equipped after a restart of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "cards/CardInstance.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "frontend/debug/VuDebugger.h"
#include "profile/PlayerInfo.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScreenStage.h"
#include "ui/manager/VuUIManager.h"

namespace {

constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kHub = "UIRoot/Fullscreen/Screens/ui_deck_options_screen";
constexpr const char* kBuilder = "UIRoot/Fullscreen/Screens/ui_deck_builder_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
constexpr const char* kYesNo = "UIRoot/Fullscreen/Popups/ui_simple_yesno_popup";

class CollectionFlowTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    void TearDown() override {
        Close();
        EngineTest::TearDown();
    }

    void Launch() {
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        events.Watch({"bootstrapCompleted", "simpleSequenceClipCompleted", "deckBuilderScreenOpened", "deckEditedOrCreated"});
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 900));
    }
    void Close() {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        PlayFab::PlayFabSettings::ResetSession();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
    }
    void PassIntro() {
        for (int step = 1; step <= 2; ++step) {
            if (!RunUntil([&] { return ui().Find(std::string(kTutorial) + "/TouchTarget") != nullptr; }, 240)) return;   // a returning player
            ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), Engine::UI::TapResult::Tapped) << "step " << step;
            ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == step; }, 120)) << "step " << step;
        }
        RunFor(1.0f);
    }
    template <class T>
    T* Entity(const std::string& id) {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        auto handle = ui ? ui->GetHandleForID(id) : nullptr;
        return handle ? dynamic_cast<T*>(handle->entity()) : nullptr;
    }
    // The hub from the menu, then its builder, loaded.
    Zeph::DeckBuilderScreen* OpenBuilder() {
        if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        EXPECT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub";
        EXPECT_EQ(ui().Find(kMenu), nullptr) << "the hub takes the menu's place";
        EXPECT_EQ(Tap(std::string(kHub) + "/Buttons/DeckBuilder"), Engine::UI::TapResult::Tapped);
        auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
        EXPECT_NE(builder, nullptr);
        if (builder == nullptr) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return builder->loaded; }, 900)) << "the builder's carousels filled";
        RunFor(0.5f);   // the wait popup's shade has faded
        return builder;
    }
    // Drags a widget's card up or down, past the pointer behaviour's threshold.
    void DragCard(Zeph::CardUI* widget, float dy) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(widget->sceneObject()->transform());
        ASSERT_NE(rect, nullptr);
        const auto r = rect->worldRect();
        const Engine::Vector2 from{r.x + r.width / 2, r.y + r.height / 2};
        ui().Drag(from, Engine::Vector2{from.x, from.y + dy}, 10);
        RunFor(0.2f);
    }

    TestSupport::EventRecorder events;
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
    EXPECT_EQ(builder->deckCarousel.Get()->availableCards().size() + builder->inventoryCarousel.Get()->availableCards().size(),
              profile->GetCardInventory().size());
    EXPECT_EQ(events.Count("deckBuilderScreenOpened"), 1);
    EXPECT_EQ(ui().Find("UIRoot/Fullscreen/Popups/ui_simple_wait_popup"), nullptr) << "the wait popup is gone once loaded";
    const std::string count = ReadText(std::string(kBuilder) + "/DeckHeader/Count");
    EXPECT_NE(count.find(std::to_string(deck->cards.size())), std::string::npos) << count;
    EXPECT_FALSE(ReadText(std::string(kBuilder) + "/Header/Power/Text").empty());

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) == nullptr; }, 120)) << "back saves and closes the builder";
    ASSERT_NE(ui().Find(kHub), nullptr) << "the hub under it";
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) == nullptr; }, 120)) << "back closes the hub";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kMenu) != nullptr; }, 120)) << "back on the menu";
}

// Dragging a collection card up puts it into the deck and dragging a deck card down gives it
// back; a legal deck is saved on leaving and is the equipped deck after a restart.
TEST_F(CollectionFlowTest, DraggedCardsMoveBetweenTheStripsAndTheSavedDeckIsEquippedAfterARestart) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    auto* inventory = builder->inventoryCarousel.Get();
    const std::size_t deckBefore = deck->cardUIs().size();
    const std::size_t inventoryBefore = inventory->cardUIs().size();
    ASSERT_GE(inventoryBefore, 2u) << "the fresh collection holds cards beyond the deck";
    ASSERT_LT(deckBefore, static_cast<std::size_t>(Zeph::DeckBuilderScreen::deckCardMax()));

    // A card whose reference the deck lacks, so the deck's stacks change.
    Zeph::CardUI* moving = nullptr;
    for (auto* widget : inventory->cardUIs()) {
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
    const auto card = moving->instance();
    DragCard(moving, 400.0f);
    ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(card) != nullptr; }, 60)) << "the dragged card joined the deck";
    EXPECT_EQ(inventory->GetCardUI(card), nullptr);
    EXPECT_EQ(deck->cardUIs().size(), deckBefore + 1);
    EXPECT_EQ(inventory->cardUIs().size(), inventoryBefore - 1);
    EXPECT_NE(ReadText(std::string(kBuilder) + "/DeckHeader/Count").find(std::to_string(deckBefore + 1)), std::string::npos);

    auto* back = deck->GetCardUI(card);
    deck->SetCardIndex(back, 0);
    RunFor(0.2f);
    DragCard(back, -400.0f);
    ASSERT_TRUE(RunUntil([&] { return inventory->GetCardUI(card) != nullptr; }, 60)) << "dragged down, it went back";
    EXPECT_EQ(deck->cardUIs().size(), deckBefore);
    inventory->SetCardIndex(inventory->GetCardUI(card), 0);
    RunFor(0.2f);
    DragCard(inventory->GetCardUI(card), 400.0f);
    ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(card) != nullptr; }, 60));

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBuilder) == nullptr; }, 120));
    EXPECT_EQ(events.Count("deckEditedOrCreated"), 1);
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_NE(profile->GetCurrentDeck(), nullptr);
    const std::string deckName = profile->GetCurrentDeck()->id;
    EXPECT_EQ(profile->GetCurrentDeck()->cards.size(), deckBefore + 1);

    Close();
    RestartRuntime();
    Launch();
    RunFor(1.0f);
    profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    const auto* kept = profile->GetCurrentDeck();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, deckName);
    ASSERT_EQ(kept->cards.size(), deckBefore + 1) << "the saved deck came back equipped";
    const auto reference = card->Simplify();
    EXPECT_TRUE(std::any_of(kept->cards.begin(), kept->cards.end(), [&](const auto& c) { return c && c->Simplify() == reference; }));
}

// Below the minimum the deck is not saved: leaving asks, "no" keeps the builder (and asks again
// next time), "yes" leaves with the deck as it was stored.
TEST_F(CollectionFlowTest, LeavingWithTooFewCardsAsksAndLeavingAnywayKeepsTheStoredDeck) {
    PassIntro();
    auto* builder = OpenBuilder();
    ASSERT_NE(builder, nullptr);
    auto* deck = builder->deckCarousel.Get();
    auto profile = Zeph::PlayerInfo::Get();
    const std::size_t stored = profile->GetCurrentDeck()->cards.size();
    while (static_cast<int>(deck->cardUIs().size()) >= Zeph::DeckBuilderScreen::deckCardMin()) builder->MoveCardToInventory(deck->cardUIs().front());
    RunFor(0.2f);
    EXPECT_EQ(builder->CalculateDeckStatus(), Zeph::DeckBuilderScreen::DeckStatus::notEnoughCards);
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
    EXPECT_EQ(profile->GetCurrentDeck()->cards.size(), stored) << "the illegal deck was never written";
    EXPECT_EQ(events.Count("deckEditedOrCreated"), 0);
}

// The hub and the builder drawn off-screen: the hub's title in its band and its buttons; the
// builder's strips with cards in them, its header and its buttons, nothing above the top bar.
TEST_F(CollectionFlowTest, TheHubAndTheBuilderAreDrawnWithTheirTitlesStripsAndCards) {
    PassIntro();
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto installed = renderer->Install();
    const auto picture = [&](const std::string& name) {
        RunFor(0.6f);
        auto pixels = renderer->ReadPixels();
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); pixels && folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return pixels;
    };
    const auto rectOf = [&](const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    const auto bright = [](const Engine::Color& c) { return c.r > 0.8f && c.g > 0.7f; };
    const auto notBackdrop = [](const Engine::Color& c) { return std::abs(c.r - 0.106f) + std::abs(c.g - 0.078f) + std::abs(c.b - 0.188f) > 0.12f; };

    if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    auto hub = picture("ui_deck_options_screen");
    ASSERT_TRUE(hub);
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
        auto* first = carousel->cardUIs().front();
        const auto r = dynamic_cast<Engine::RectTransform*>(first->sceneObject()->transform())->worldRect();
        EXPECT_GT(TestSupport::ScreenStage::Share(*shot, r, notBackdrop), 0.9f) << "a card in its strip";
    }
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/Header/Title"), [](const Engine::Color& c) { return c.r < 0.45f; }), 0.02f)
        << "the title's letters on its panel";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/Buttons/Save"), notBackdrop), 0.8f) << "the save button";
    EXPECT_GT(TestSupport::ScreenStage::Share(*shot, rectOf(std::string(kBuilder) + "/DeckHeader/Count"), bright), 0.01f) << "the deck's count";
}

}  // namespace
