// Fusion and the team screen as a player reaches them in the composed game, offline on the
// shipped data: the hub's upgrade control opens the fusion screen, a dragged pair is fused into
// the next fusion level and kept after a restart; the card details' fuse control asks through
// the fusion popup; the hub's teams control opens the team screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "collection/CardDetailsPopup.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "collection/FusionPopup.h"
#include "collection/FusionScreen.h"
#include "collection/ParagonEntries.h"
#include "collection/ParagonInfoScreen.h"
#include "collection/ParagonPopups.h"
#include "collection/TeamInfoScreen.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "tests/support/ComposedGame.h"
#include "tests/support/ScreenStage.h"
#include "ui/manager/VuUIManager.h"

namespace {

// Scene paths of the screens and the refusal dialog. The tests take a null result of Find as
// closed and anything else as open.
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kHub = "UIRoot/Fullscreen/Screens/ui_deck_options_screen";
constexpr const char* kFusion = "UIRoot/Fullscreen/Screens/ui_fusion_screen";
constexpr const char* kTeams = "UIRoot/Fullscreen/Screens/ui_team_info_screen";
constexpr const char* kOkay = "UIRoot/Fullscreen/Popups/ui_simple_okay_popup";

using CardPtr = std::shared_ptr<Zeph::CardInstance>;

// The steps the tests below share: picking definitions from the catalogue, planting cards straight
// into the profile, reaching the fusion screen by taps, dragging a widget and judging the rendered
// picture by the share of pixels that pass a colour test.
class FusionAndTeamFlowTest : public TestSupport::ComposedGameTest {
protected:
    // A test may start on a returning player's game (after a restart): no intro then.
    void PassIntro() { ComposedGameTest::PassIntro(Intro::MayBeDone); }
    // A visible definition of fusion level 1 with a next fusion level, other than `except`.
    Zeph::CardDataPtr FusableDefinition(const std::string& except = {}) {
        // Takes the first match in the order of cardIDs, so a second call needs `except` to yield
        // a different definition. Returns null without a catalogue or without a match.
        auto catalogue = Zeph::CharacterManager::Get();
        if (!catalogue) return nullptr;
        for (const auto& id : catalogue->cardIDs()) {
            auto data = catalogue->GetCardData(id);
            if (data && !data->isHidden && data->fusionLevel == 1 && data->id != except && catalogue->GetNextCardData(data)) return data;
        }
        return nullptr;
    }
    // An owned card of the definition at its last upgrade level, added to the inventory's end.
    CardPtr AddMaxed(const Zeph::CardDataPtr& data) {
        // Upgrade levels count from 0 and index the health table: ten health values make level 9
        // the last one. The inventory gets the same pointer the caller receives, which lets tests
        // follow one card among equal ones.
        auto card = std::make_shared<Zeph::CardInstance>(data, Zeph::PlayerTeam::HomeTeam, static_cast<int>(data->health.size()) - 1);
        Zeph::PlayerInfo::Get()->cardInventory.push_back(card);
        return card;
    }
    // Goes the player's way from the main menu over the hub. The lock is opened before the hub is
    // reached. Since the helper returns a value it cannot use ASSERT; it reports with EXPECT and
    // returns null when the screen is not there, so each caller asserts the pointer.
    Zeph::FusionScreen* OpenFusionFromHub() {
        if (auto profile = Zeph::PlayerInfo::Get()) profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        EXPECT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub";
        EXPECT_EQ(Tap(std::string(kHub) + "/Buttons/Upgrade"), Engine::UI::TapResult::Tapped) << "the hub's upgrade control is shown";
        auto* screen = Entity<Zeph::FusionScreen>(Zeph::FusionScreen::PROTOTYPE_ID);
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        // The entity exists before its pairs do, so the carousel may only be read once `loaded` is
        // set.
        EXPECT_TRUE(RunUntil([&] { return screen->loaded; }, 900)) << "the pairs are in the carousel";
        RunFor(0.5f);
        return screen;
    }
    // Drags from the widget's centre 400 units up: a rect at x 100 with width 200 is grabbed at x
    // 200. A failed cast ends only this helper, not the test that called it.
    void DragUp(Zeph::CardUI* widget) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(widget->sceneObject()->transform());
        ASSERT_NE(rect, nullptr);
        const auto r = rect->worldRect();
        const Engine::Vector2 from{r.x + r.width / 2, r.y + r.height / 2};
        ui().Drag(from, Engine::Vector2{from.x, from.y + 400.0f}, 10);
        RunFor(0.2f);
    }
    // The headless picture of the game at the default phone size.
    std::unique_ptr<Engine::SceneRenderer> Offscreen() {
        // The screen and the render target get the same size, so that a rect on the screen and the
        // pixels of the picture speak of the same place.
        Engine::Screen::SetResolution(1080, 1920);
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
        EXPECT_NE(renderer, nullptr) << error;
        return renderer;
    }
    // Adds up the distance per channel from the backdrop colour (0.106, 0.078, 0.188). A pixel of
    // (0.2, 0.1, 0.2) is 0.094 + 0.022 + 0.012 = 0.128 away and counts as drawn on; (0.15, 0.1,
    // 0.2) is only 0.078 away and counts as backdrop.
    static bool NotBackdrop(const Engine::Color& c) { return std::abs(c.r - 0.106f) + std::abs(c.g - 0.078f) + std::abs(c.b - 0.188f) > 0.12f; }
    // Every channel has to be low, so a strong single colour such as pure blue is not dark.
    static bool Dark(const Engine::Color& c) { return c.r < 0.4f && c.g < 0.35f && c.b < 0.3f; }
    // Compares pointers, not definitions, so an equal card does not match. An absent card gives
    // the size of the list: not found among 12 cards is 12. The tests below read that value as
    // "gone".
    static std::size_t IndexOf(const std::vector<CardPtr>& cards, const CardPtr& card) {
        return static_cast<std::size_t>(std::find(cards.begin(), cards.end(), card) - cards.begin());
    }
};

// Three equal maxed cards in no deck make one pair; two equal ones of which a deck holds one make
// none. The dragged pair fills the recipe; the fuse control puts the next fusion level in the
// first card's place, one card fewer, and the fused card is kept after a restart.
TEST_F(FusionAndTeamFlowTest, TheHubsUpgradeOpensTheFusionScreenWhoseFusedPairIsKeptAfterARestart) {
    PassIntro();
    auto renderer = Offscreen();
    ASSERT_NE(renderer, nullptr);
    auto installed = renderer->Install();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    auto* deck = profile->GetCurrentDeck();
    ASSERT_NE(deck, nullptr);
    const auto data = FusableDefinition();
    ASSERT_TRUE(data);
    // Excluding the first definition keeps the two groups of cards apart, so neither can complete
    // a pair for the other.
    const auto other = FusableDefinition(data->id);
    ASSERT_TRUE(other);
    // Braced initialisers run from left to right, so the three stand in the inventory in index
    // order. The later checks on which card was chosen, which was used up and which stays rely on
    // this.
    const CardPtr triple[] = {AddMaxed(data), AddMaxed(data), AddMaxed(data)};
    const auto decked = AddMaxed(other);
    AddMaxed(other);
    // The deck holds the same pointer as the inventory, which is what marks this copy as taken and
    // leaves its twin without a partner.
    deck->cards.push_back(decked);
    // Watched before the screen opens, or its opened event would be missed.
    events.Watch({Zeph::FusionScreen::EVENT_CARDS_FUSED, Zeph::FusionScreen::EVENT_FUSION_SCREEN_OPENED});

    auto* screen = OpenFusionFromHub();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(events.Count(Zeph::FusionScreen::EVENT_FUSION_SCREEN_OPENED), 1);
    auto* carousel = screen->inventoryCarousel.Get();
    // The count is exact, so it also demands that the cards the profile started with make no pair
    // of their own.
    ASSERT_EQ(carousel->entries().size(), 1u) << "one pair: the third card and the deck's partner are left out";
    const auto pair = carousel->entries().front().Get()->cardUIs();
    ASSERT_EQ(pair.size(), 2u);
    // pair[0] is also the widget dragged below, so its definition is settled before the drag.
    EXPECT_EQ(pair[0]->instance()->data()->id, data->id);
    EXPECT_EQ(ReadText(std::string(kFusion) + "/Header/Available/Text"), "Pairs ready to fuse: 1");
    EXPECT_TRUE(ui().Find(std::string(kFusion) + "/Instructions")->activeSelf());

    DragUp(pair[0]);
    ASSERT_TRUE(RunUntil([&] { return screen->selectedCardInstance != nullptr; }, 60)) << "the dragged pair fills the recipe";
    // A copy of the pointer is kept because the fusion clears the screen's own selection, as
    // checked further down.
    const auto selected = screen->selectedCardInstance;
    EXPECT_EQ(selected, triple[1]) << "the later card of the pair comes first";
    EXPECT_TRUE(carousel->entries().empty()) << "both cards left the carousel";
    ASSERT_NE(screen->outputPiece.cardUI.Get(), nullptr);
    // The output slot is compared by pointer with the catalogue's definition, so it has to show
    // the very next fusion level and not merely a similar card.
    EXPECT_EQ(screen->outputPiece.cardUI.Get()->instance()->data(), catalogue->GetNextCardData(data));
    EXPECT_TRUE(ui().Find(std::string(kFusion) + "/Preview")->activeSelf());
    RunFor(0.3f);
    {
        auto pixels = renderer->ReadPixels();
        ASSERT_TRUE(pixels);
        // The picture is saved only when the variable is set and not empty; the checks below do
        // not depend on the file.
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder) pixels->SavePng(std::filesystem::path(folder) / "ui_fusion_screen.png");
        // Letters cover little of their rect, so 2 percent dark pixels are enough here, while a
        // filled recipe slot has to differ from the backdrop over more than 90 percent.
        EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kFusion) + "/Header/Title"), Dark), 0.02f) << "the title's letters";
        for (const char* slot : {"One", "Two", "Output"})
            EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kFusion) + "/Recipe/" + slot), NotBackdrop), 0.9f) << slot << " shows its card";
        EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kFusion) + "/Buttons/Fuse"), NotBackdrop), 0.8f) << "the fuse button";
    }

    // Size and place are read before the tap, since the fusion changes both.
    const std::size_t owned = profile->GetCardInventory().size();
    const std::size_t place = IndexOf(profile->GetCardInventory(), selected);
    ASSERT_EQ(Tap(std::string(kFusion) + "/Buttons/Fuse"), Engine::UI::TapResult::Tapped);
    ASSERT_EQ(events.Count(Zeph::FusionScreen::EVENT_CARDS_FUSED), 1);
    // This is a reference to the profile's own list, so it shows the state after the fusion
    // without being fetched again.
    const auto& inventory = profile->GetCardInventory();
    ASSERT_EQ(inventory.size(), owned - 1);
    const auto next = catalogue->GetNextCardData(data);
    // The search takes the first card of the next definition, which could be one owned before. The
    // check of its place below settles that it is the new one.
    const auto found = std::find_if(inventory.begin(), inventory.end(), [&](const CardPtr& c) { return c->data() == next; });
    ASSERT_NE(found, inventory.end());
    const auto fused = *found;
    // Taking out the partner moves everything behind it up by one: with the partner at 6 and the
    // selected card at 7, the fused card ends at 6.
    EXPECT_EQ(IndexOf(inventory, fused), place - 1) << "the fused card stands where the selected one stood, the partner before it gone";
    // The ingredients were at their last level, yet the result starts again at the first.
    EXPECT_EQ(fused->upgradeLevel, 0);
    EXPECT_EQ(IndexOf(inventory, triple[0]), inventory.size()) << "the partner is gone";
    EXPECT_NE(IndexOf(inventory, triple[2]), inventory.size()) << "the odd card stays";
    EXPECT_NE(IndexOf(deck->cards, decked), deck->cards.size());
    EXPECT_EQ(screen->selectedCardInstance, nullptr);
    // The card's name is translated first and then put into the sentence, so both keys have to
    // resolve as the screen resolves them.
    EXPECT_EQ(ReadText(std::string(kFusion) + "/Instructions/Text"),
              Zeph::UiTools::Translate("fusion_screen_fuse_successful_no_more", {{"fusedCardName", Zeph::UiTools::Translate(fused->data()->nameLocalizationKey)}}));
    EXPECT_EQ(ReadText(std::string(kFusion) + "/Header/Available/Text"), "Pairs ready to fuse: 0");

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kFusion) == nullptr; }, 120));
    // After the restart cards are matched by id and level, not by pointer, so the check holds for
    // cards built anew from the save. The id is copied out while the old card is at hand.
    const std::string fusedId = fused->data()->id;
    // A fatal failure inside Restart returns only from Restart; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Restart());
    RunFor(1.0f);
    // The profile is fetched again, because the pointer from before the restart would show the old
    // state and prove nothing about the save.
    profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    const auto& kept = profile->GetCardInventory();
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const CardPtr& c) { return c && c->data() && c->data()->id == fusedId && c->upgradeLevel == 0; }))
        << "the fusion was saved";
}

// The refusals of the fuse control, each one dialog that changes nothing: nothing chosen; a
// partner only a deck holds (never taken out of the deck); an inventory no larger than a deck.
// One card more than a deck needs fuses and leaves exactly the minimum.
TEST_F(FusionAndTeamFlowTest, TheFuseControlRefusesWhatWouldBreakADeckOrTheCollection) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto* screen = OpenFusionFromHub();
    ASSERT_NE(screen, nullptr);
    auto* deck = profile->GetCurrentDeck();
    ASSERT_NE(deck, nullptr);
    const auto data = FusableDefinition();
    ASSERT_TRUE(data);
    // Runs one refusal from start to end: notes both sizes, calls the fusion directly, expects the
    // dialog with the given text and unchanged sizes, then closes it. Waiting until the dialog is
    // gone matters, since the next refusal could otherwise find the old one and pass on it.
    const auto refusal = [&](const char* expected) {
        const std::size_t owned = profile->GetCardInventory().size();
        const std::size_t deckSize = deck->cards.size();
        screen->FuseCards();
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kOkay) != nullptr; }, 60)) << expected;
        EXPECT_EQ(ReadText(std::string(kOkay) + "/Description"), Zeph::UiTools::Translate(expected));
        EXPECT_EQ(profile->GetCardInventory().size(), owned) << expected;
        EXPECT_EQ(deck->cards.size(), deckSize) << expected;
        ui().PressKey(Engine::KeyCode::Escape);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(kOkay) == nullptr; }, 60));
        RunFor(0.5f);
    };
    // The screen has just opened and nothing was dragged, so no card is chosen yet.
    refusal("fusion_popup_no_card_selected");

    // Both cards share definition and level; being in the deck is all that sets the second apart.
    const auto loose = AddMaxed(data);
    const auto decked = AddMaxed(data);
    deck->cards.push_back(decked);
    EXPECT_EQ(screen->FindFuseMatch(loose), nullptr) << "a deck's card is no partner";
    // The null second argument chooses the card without a partner, which leads to the no-pair
    // refusal below.
    screen->SelectCardForFusion(loose, nullptr);
    EXPECT_FALSE(screen->ingredientTwoPiece.cardUI.Get()->instance() == decked);
    refusal("fusion_popup_no_pair");
    EXPECT_NE(IndexOf(deck->cards, decked), deck->cards.size());

    // The minimum: the pair and fillers, as many cards as a deck needs.
    std::erase(deck->cards, decked);
    const int minimum = Zeph::DeckBuilderScreen::deckCardMin();
    // The pair fills two places, so a larger minimum makes sure that at least one filler is
    // needed.
    ASSERT_GT(minimum, 2);
    // A reference to the profile's own list: assigning to it replaces the whole collection, and
    // the size checks below read it live.
    auto& inventory = profile->cardInventory;
    inventory = {loose, decked};
    const auto filler = FusableDefinition(data->id);
    // Starts at 2 because the pair is already in: a minimum of 8 takes 6 fillers. Fillers have
    // another definition and level 0, so none of them can be taken for the chosen card's partner.
    for (int i = 2; i < minimum; ++i) inventory.push_back(std::make_shared<Zeph::CardInstance>(filler, Zeph::PlayerTeam::HomeTeam, 0));
    screen->SelectCardForFusion(loose, decked);
    // The same card that was no partner while the deck held it is one now. This shows that the
    // refusal below comes from the number of cards and not from a missing pair.
    ASSERT_EQ(screen->FindFuseMatch(loose), decked);
    {
        const std::size_t owned = inventory.size();
        screen->FuseCards();
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kOkay) != nullptr; }, 60));
        EXPECT_EQ(ReadText(std::string(kOkay) + "/Description"), Zeph::UiTools::Translate("fuse_too_much_description"));
        EXPECT_EQ(inventory.size(), owned);
        ui().PressKey(Engine::KeyCode::Escape);
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kOkay) == nullptr; }, 60));
        RunFor(0.5f);
    }
    // One card above the minimum: two go and one comes, so with a minimum of 8 the collection
    // falls from 9 to 8, which is still allowed.
    inventory.push_back(std::make_shared<Zeph::CardInstance>(filler, Zeph::PlayerTeam::HomeTeam, 0));
    screen->SelectCardForFusion(loose, decked);
    // Watched only from here, so the count belongs to the fusion that goes through.
    events.Watch({Zeph::FusionScreen::EVENT_CARDS_FUSED});
    screen->FuseCards();
    // No frame runs between the call and this check, so the event has to be sent within FuseCards
    // itself.
    EXPECT_EQ(events.Count(Zeph::FusionScreen::EVENT_CARDS_FUSED), 1);
    EXPECT_EQ(inventory.size(), static_cast<std::size_t>(minimum));
    // Here the partner stands behind the chosen card, so the result keeps index 0; in the test
    // above the partner stood before it and the index fell by one.
    EXPECT_EQ(inventory.front()->data(), Zeph::CharacterManager::Get()->GetNextCardData(data));
}

// The card details' fuse control asks through the fusion popup: the card and its partner at their
// level, the result a dual fused card; confirming fuses through the details and closes the popup.
TEST_F(FusionAndTeamFlowTest, TheCardDetailsFuseThroughTheFusionPopup) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    // Both locks are opened before the popup is spawned, so it comes up with upgrading allowed.
    for (const char* lock : {"CardDetails", "CardUpgrading"}) profile->UnlockContent(lock);
    const auto data = FusableDefinition();
    ASSERT_TRUE(data);
    const auto card = AddMaxed(data);
    // The partner is appended behind the card. Its pointer is not needed, but its position is what
    // keeps the card's place steady below.
    AddMaxed(data);
    // A large balance, so that the currency is not what keeps the fuse button disabled.
    profile->SetUpgradeCurrency(1.0e9);
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    Hexling::Core::EventParamsInfo arguments;
    // The popup gets the inventory's own pointer and not a copy, so the fusion acts on the owned
    // card.
    arguments.Set(Zeph::CardDetailsPopup::ARG_CARD_INSTANCE, card);
    arguments.Set(Zeph::CardDetailsPopup::ARG_IS_UPGRADABLE, true);
    manager->Spawn(Zeph::CardDetailsPopup::PROTOTYPE_ID, arguments);
    const std::string kDetails = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
    const std::string kPopup = "UIRoot/Fullscreen/Popups/ui_fusion_popup";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kDetails) != nullptr; }, 60));
    auto* details = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(Tap(kDetails + "/Next"), Engine::UI::TapResult::Tapped);
    // For a card at its last level the next step is the next fusion level, so the details now show
    // another definition than the one they were opened with.
    ASSERT_EQ(details->currentCardInstance->data(), catalogue->GetNextCardData(data));
    ASSERT_TRUE(details->fusionButton.Get()->sceneObject()->activeSelf()) << "the fuse control is shown once the popup exists";
    ASSERT_EQ(Tap(kDetails + "/Upgrade/Fuse"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPopup) != nullptr; }, 60));
    auto* popup = Entity<Zeph::FusionPopup>(Zeph::FusionPopup::PROTOTYPE_ID);
    ASSERT_NE(popup, nullptr);
    // Texts count levels from 1 while the instance counts from 0: a stored 9 is shown as 10. The
    // result's stored 0 is likewise shown as 1 below.
    const Zeph::UiTools::Numbers level{{"upgradeLevel", static_cast<double>(card->upgradeLevel + 1)}};
    EXPECT_EQ(ReadText(kPopup + "/Left/Label"), Zeph::UiTools::Translate("card_level_single", {}, level));
    // Both ingredients were added at the same level, so the partner's label has to read the same
    // as the card's.
    EXPECT_EQ(ReadText(kPopup + "/Middle/Label"), ReadText(kPopup + "/Left/Label"));
    EXPECT_EQ(ReadText(kPopup + "/Right/Label"), Zeph::UiTools::Translate("card_level_dual", {}, {{"upgradeLevel", 1.0}}));
    EXPECT_TRUE(popup->hasMaterial);
    EXPECT_TRUE(popup->fusionButton.Get()->interactable());
    EXPECT_FALSE(ReadText(kPopup + "/Info").empty());

    const std::size_t owned = profile->GetCardInventory().size();
    const std::size_t place = IndexOf(profile->GetCardInventory(), card);
    ASSERT_EQ(Tap(kPopup + "/Fuse"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPopup) == nullptr; }, 60)) << "the popup closes after the fusion";
    EXPECT_EQ(profile->GetCardInventory().size(), owned - 1);
    // The partner came after the card, so its removal does not shift this index.
    EXPECT_EQ(profile->GetCardInventory()[place]->data(), catalogue->GetNextCardData(data));

    // Opened without its cards, the popup closes itself.
    manager->Spawn(Zeph::FusionPopup::PROTOTYPE_ID);
    RunFor(0.3f);
    EXPECT_EQ(ui().Find(kPopup), nullptr);
    // Find was already null before the spawn, so the missing popup alone would prove nothing. The
    // log line shows that it did open and chose to close.
    EXPECT_TRUE(logs().Contains("[FusionPopup] Opened without the card and what it becomes; closing"));
}

// The hub's teams control opens the team screen in the hub's place: every visible team as a
// button in the teams' order, the first one selected with each of its cards once (owned ones in
// colour), its cards counted per rarity and one row per team-skill step with that step's skills.
// A tap while a team loads is refused; closing brings the hub back.
TEST_F(FusionAndTeamFlowTest, TheHubsTeamsShowEachTeamsCardsAndItsSkillsAtEachStep) {
    PassIntro();
    auto renderer = Offscreen();
    ASSERT_NE(renderer, nullptr);
    auto installed = renderer->Install();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/Teams"), Engine::UI::TapResult::Tapped);
    auto* screen = Entity<Zeph::TeamInfoScreen>(Zeph::TeamInfoScreen::PROTOTYPE_ID);
    ASSERT_NE(screen, nullptr);
    // The hub has to be gone from the scene, not just covered.
    EXPECT_EQ(ui().Find(kHub), nullptr) << "the team screen takes the hub's place";
    ASSERT_TRUE(RunUntil([&] { return screen->opened() && screen->finishLoading; }, 600));

    ASSERT_FALSE(screen->teams.empty());
    ASSERT_EQ(screen->teamSelectionEntries.size(), screen->teams.size());
    for (std::size_t i = 0; i < screen->teams.size(); ++i) {
        const auto* record = catalogue->GetTeamData(screen->teams[i]);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->isHidden);
        if (i > 0) {
            // Equal order values are allowed; only a falling one is wrong.
            EXPECT_LE(catalogue->GetTeamData(screen->teams[i - 1])->order, record->order) << "in the teams' order";
        }
    }
    // Works out from the catalogue and the profile what the screen should show for a team and
    // compares it piece by piece. It is used for the first team and again after a change, so
    // values left over from the previous team would be caught. An ASSERT in here leaves only the
    // lambda.
    const auto checkTeam = [&](Zeph::CardTeam team) {
        SCOPED_TRACE(static_cast<int>(team));
        ASSERT_EQ(screen->teamSelected, team);
        const auto* record = catalogue->GetTeamData(team);
        EXPECT_EQ(screen->teamName.Get()->text(), Zeph::UiTools::Translate(record->team_loc));
        std::set<std::string> bases;
        std::map<Zeph::Rarity, int> counts;
        for (const auto& id : catalogue->cardIDs()) {
            const auto data = catalogue->GetCardData(id);
            // The insert stands last in the chain on purpose: a hidden definition or one of
            // another team must not claim a base id. Its result is false for a base seen before,
            // so the fusion levels of one card count once, with the rarity of the first one found.
            if (!data || data->team != team || data->isHidden || !bases.insert(Zeph::CharacterManager::GetCardBaseID(data->id)).second) continue;
            counts[data->rarity] += 1;
        }
        EXPECT_EQ(screen->totalCards, static_cast<int>(bases.size()));
        const auto shown = screen->rolodex.Get()->objectsInRolodex();
        ASSERT_EQ(shown.size(), bases.size()) << "each card once";
        for (auto* object : shown) {
            const auto found = object->GetComponentsInChildren<Zeph::CardUI>();
            ASSERT_EQ(found.size(), 1u);
            auto* widget = found.front();
            const bool owned = profile->IsCardOwned(widget->instance()->Simplify());
            const auto* image = widget->cardImage.Get();
            ASSERT_NE(image, nullptr);
            // A widget without a material of its own counts as coloured.
            const bool grey = image->material && image->material->shader == Engine::Material::kGrayscaleShader;
            EXPECT_EQ(grey, !owned) << widget->instance()->data()->id;
        }
        const Zeph::Rarity slots[] = {Zeph::Rarity::common, Zeph::Rarity::rare, Zeph::Rarity::epic, Zeph::Rarity::legendary};
        // The items follow the order of the slots above. The map only has an entry once a card was
        // counted, so a rarity without cards is missing from it and its item has to be hidden.
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const auto found = counts.find(slots[slot]);
            EXPECT_EQ(screen->rarityItems[slot].Get()->activeSelf(), found != counts.end()) << slot;
            if (found != counts.end()) {
                EXPECT_EQ(screen->rarityAmounts[slot].Get()->text(), std::to_string(found->second));
            }
        }
        // One row per step, as a table of the step's skills.
        const auto* table = catalogue->GetTeamSkillData(team);
        const int steps = catalogue->AmountOfTeamSkill(team);
        ASSERT_EQ(static_cast<int>(screen->skillObj.size()), steps);
        // The placeholder and the rows exclude each other: it shows only for a team without any
        // step.
        EXPECT_EQ(screen->noTeamSkillRoot.Get()->activeSelf(), steps < 1);
        for (int step = 1; step <= steps; ++step) {
            auto* row = screen->skillObj[static_cast<std::size_t>(step - 1)].Get()->GetComponent<Zeph::TeamSkillInfoEntry>();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->levelText.Get()->text(), std::to_string(step));
            // Steps count from 1, table and rows from 0. A step without a required number of its
            // own uses the step itself as the number of cards. The table is read only inside this
            // loop, so a team without steps never touches it.
            const auto& required = table->levelRequired[static_cast<std::size_t>(step - 1)];
            const auto expected = catalogue->GetTeamSkill(required.HasValue() ? required.value : step, team);
            // Bounded by both lists: if a step has more skills than the row has slots, only those
            // with a slot are compared.
            for (std::size_t k = 0; k < expected.size() && k < row->skills.size(); ++k) {
                EXPECT_TRUE(row->skills[k].Get()->sceneObject()->activeSelf());
                EXPECT_EQ(row->skills[k].Get()->CardSkill().skillID, expected[k].skillID) << "step " << step;
                EXPECT_EQ(row->skills[k].Get()->CardSkill().skillIntesity, expected[k].intensity) << "step " << step;
            }
            // Every second row has a background: steps 2, 4 and so on, but not 1 or 3.
            EXPECT_EQ(row->bg.Get()->sceneObject()->activeSelf(), step % 2 == 0);
        }
        // The full team's skills, named in one sentence.
        const auto full = catalogue->GetTeamSkill(screen->totalCards, team);
        std::string sentence;
        // The separator is added only once something stands in the sentence, so two skills read
        // "A, B" and one reads "A".
        for (const auto& skill : full) sentence += (sentence.empty() ? "" : ", ") + Zeph::UiTools::Translate(catalogue->GetSkillData(skill.skillID)->nameLocalizationKey);
        EXPECT_EQ(screen->teamTeamSkills.Get()->text(), Zeph::UiTools::Translate("team_skills_list", {{"skills", sentence}}));
        EXPECT_EQ(screen->teamSkillObj.Get()->activeSelf(), !full.empty());
    };
    checkTeam(screen->teams.front());
    RunFor(0.5f);
    {
        auto pixels = renderer->ReadPixels();
        ASSERT_TRUE(pixels);
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder) pixels->SavePng(std::filesystem::path(folder) / "ui_team_info_screen.png");
        EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kTeams) + "/Header/Title"), Dark), 0.02f) << "the title's letters";
        EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kTeams) + "/Teams"), NotBackdrop), 0.8f) << "the team buttons";
        // Cards fill only part of the rolodex, so a tenth of its rect is enough, against 80
        // percent for the team buttons.
        EXPECT_GT(TestSupport::ScreenStage::Share(*pixels, RectOf(std::string(kTeams) + "/Cards/Rolodex"), NotBackdrop), 0.1f) << "cards in the rolodex";
    }

    // The skills tab shows the rows, the cards tab the rolodex.
    ASSERT_EQ(Tap(std::string(kTeams) + "/Tabs/Skills"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(screen->currentShopCategory(), "Skills");
    // Index 0 is the cards panel and index 1 the skills panel; both are looked up by position
    // below.
    ASSERT_EQ(screen->categoryPanels.size(), 2u);
    EXPECT_FALSE(screen->categoryPanels[0].Get()->activeSelf()) << "the cards tab closed";
    EXPECT_TRUE(screen->categoryPanels[1].Get()->activeSelf()) << "the skills tab open";
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
        if (auto pixels = renderer->ReadPixels()) pixels->SavePng(std::filesystem::path(folder) / "ui_team_info_screen_skills.png");
    ASSERT_EQ(Tap(std::string(kTeams) + "/Tabs/Cards"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(screen->categoryPanels[0].Get()->activeSelf());

    // Another team; a third one tapped while it loads is refused, the selected one does nothing.
    ASSERT_GE(screen->teams.size(), 3u);
    // The entries are called directly with no frame in between, so the load cannot finish before
    // the second choice arrives.
    screen->teamSelectionEntries[1].Get()->SelectTeam();
    EXPECT_FALSE(screen->finishLoading);
    screen->teamSelectionEntries[2].Get()->SelectTeam();
    EXPECT_EQ(screen->teamSelected, screen->teams[1]) << "refused while loading";
    ASSERT_TRUE(RunUntil([&] { return screen->finishLoading; }, 600));
    checkTeam(screen->teams[1]);
    // The mark has to move as a whole: on at the new team, off at the old one.
    EXPECT_TRUE(screen->teamSelectionEntries[1].Get()->selectedObj.Get()->activeSelf());
    EXPECT_FALSE(screen->teamSelectionEntries[0].Get()->selectedObj.Get()->activeSelf());
    // A repeated load would clear finishLoading at once, as the change above did, so the flag
    // staying set shows that nothing was started.
    screen->ChangeTeam(screen->teams[1]);
    EXPECT_TRUE(screen->finishLoading) << "the selected team again does nothing";

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTeams) == nullptr; }, 120));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120)) << "the hub again";
}

// Closing the team screen while a team's cards load ends the loading: no card is added to the
// closed screen and every widget goes back to the pool without a fault.
TEST_F(FusionAndTeamFlowTest, ClosingTheTeamScreenMidLoadEndsTheLoading) {
    PassIntro();
    ASSERT_EQ(Tap(std::string(kMenu) + "/Decks"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kHub) != nullptr; }, 120));
    ASSERT_EQ(Tap(std::string(kHub) + "/Buttons/Teams"), Engine::UI::TapResult::Tapped);
    auto* screen = Entity<Zeph::TeamInfoScreen>(Zeph::TeamInfoScreen::PROTOTYPE_ID);
    ASSERT_NE(screen, nullptr);
    // The first team has to be complete, so the load interrupted below is the second team's alone.
    ASSERT_TRUE(RunUntil([&] { return screen->opened() && screen->finishLoading; }, 600));
    ASSERT_GE(screen->teams.size(), 2u);
    screen->teamSelectionEntries[1].Get()->SelectTeam();
    // Waits until widgets are in the rolodex while the load still runs; closing then has to deal
    // with placed cards and with cards still to come.
    ASSERT_TRUE(RunUntil([&] { return !screen->rolodex.Get()->objectsInRolodex().empty(); }, 600));
    ASSERT_FALSE(screen->finishLoading) << "still loading";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTeams) == nullptr; }, 120));
    // Gives a load that outlived the screen the time to show itself before the hub and the log are
    // checked.
    RunFor(1.0f);
    EXPECT_NE(ui().Find(kHub), nullptr);
    EXPECT_FALSE(logs().Contains("Trying to push a dead"));
}

// Shards that raise a paragon's level queue its announcement for the main menu, which opens the
// level-up popup and then the paragon's battle popup at its new level, its health in green; an
// unlock is announced before level rises. With the announcements' lock closed nothing is queued.
TEST_F(FusionAndTeamFlowTest, AParagonLevelRiseIsAnnouncedOnTheMainMenuThenItsBattlePopup) {
    PassIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto catalogue = Zeph::CharacterManager::Get();
    ASSERT_TRUE(profile && catalogue);
    const std::string kLevelUp = "UIRoot/Fullscreen/Popups/ui_paragon_level_unlock_popup";
    const std::string kBattle = "UIRoot/Fullscreen/Popups/ui_paragon_battle_popup";
    const std::string id = profile->paragonInUse();
    const auto data = catalogue->GetParagonData(id);
    ASSERT_TRUE(data);
    const int level = profile->GetParagonLevel(id);
    // Levels count from 1 and the cost table has one entry per level, so a level equal to its size
    // is the highest.
    ASSERT_LT(level, static_cast<int>(data->cost().size())) << "the paragon can still rise";
    // The table holds totals, so the shards already owned are taken off. With costs 0, 10 and 30
    // and 12 shards owned, level 3 needs 30 - 12 = 18 more.
    const auto shardsFor = [&](int target) { return data->cost()[static_cast<std::size_t>(target - 1)] - profile->GetParagonShards(id); };

    // The queue may already hold something, so all counts are taken relative to this one.
    const std::size_t queued = profile->delayedPopupQueue.Count();
    // Runs only if the profile starts with the lock closed. It uses up one level, which is why the
    // level is read again and checked for room below.
    if (!profile->IsContentUnlocked("ParagonUnlockLevelUpPopup", true)) {
        profile->AddParagonShards(id, shardsFor(level + 1));
        EXPECT_EQ(profile->GetParagonLevel(id), level + 1);
        EXPECT_EQ(profile->delayedPopupQueue.Count(), queued) << "the lock keeps the announcement back";
    }
    profile->UnlockContent("ParagonUnlockLevelUpPopup");
    const int before = profile->GetParagonLevel(id);
    ASSERT_LT(before, static_cast<int>(data->cost().size()));
    // Exactly enough shards for one level, so one rise is announced and not several.
    profile->AddParagonShards(id, shardsFor(before + 1));
    ASSERT_EQ(profile->GetParagonLevel(id), before + 1);
    ASSERT_EQ(profile->delayedPopupQueue.Count(), queued + 2) << "the announcement and its battle popup";

    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLevelUp) != nullptr; }, 600)) << "the main menu opens the announcement";
    EXPECT_EQ(ReadText(kLevelUp + "/Header/Title"), Zeph::UiTools::Translate("ui_level_up"));
    auto* announcement = Entity<Zeph::ParagonLevelUpUnlockPopup>(Zeph::ParagonLevelUpUnlockPopup::PROTOTYPE_ID);
    ASSERT_NE(announcement, nullptr);
    EXPECT_FALSE(announcement->isUnlock);
    // The announcement carries the level counted from 1, while the battle popup's instance below
    // counts from 0: a rise from 3 to 4 gives 4 here and 3 there.
    EXPECT_EQ(announcement->level, before + 1);
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    // The announcement has to be gone before the next wait, since the battle popup follows it in
    // the queue.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLevelUp) == nullptr; }, 120));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattle) != nullptr; }, 600)) << "then the battle popup";
    auto* battle = Entity<Zeph::ParagonBattlePopup>(Zeph::ParagonBattlePopup::PROTOTYPE_ID);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->Instance);
    EXPECT_EQ(battle->Instance->paragonData, data);
    EXPECT_EQ(battle->Instance->upgradeLevel, before);
    EXPECT_TRUE(battle->isUnlockedOrLevelUp);
    // White text would have full red, so a low red share tells the green apart.
    EXPECT_LT(battle->healthText.Get()->color().r, 0.6f) << "the new health in green";
    RunFor(0.5f);
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattle) == nullptr; }, 120));

    // An unlock and a rise queued together: the unlock first.
    std::shared_ptr<const Zeph::ParagonData> locked;
    // Level 0 means not unlocked. The loop does not stop at a match, so the last locked paragon is
    // taken.
    for (const auto& other : catalogue->GetAllPlayerParagonData())
        if (other && other->id != id && profile->GetParagonLevel(other->id) == 0) locked = other;
    ASSERT_TRUE(locked);
    // The rise is queued before the unlock, and no frame runs between them. Seeing the unlock
    // first therefore shows that the order comes from its kind and not from arrival. At the
    // highest level there is no rise to queue and only the unlock is seen.
    if (profile->GetParagonLevel(id) < static_cast<int>(data->cost().size())) profile->AddParagonShards(id, shardsFor(profile->GetParagonLevel(id) + 1));
    profile->UnlockParagon(locked->id);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLevelUp) != nullptr; }, 600));
    // Looked up again, because the popup seen earlier was closed.
    announcement = Entity<Zeph::ParagonLevelUpUnlockPopup>(Zeph::ParagonLevelUpUnlockPopup::PROTOTYPE_ID);
    ASSERT_NE(announcement, nullptr);
    EXPECT_TRUE(announcement->isUnlock);
    EXPECT_EQ(announcement->data, locked) << "the unlock is announced first";
    EXPECT_EQ(ReadText(kLevelUp + "/Header/Title"), Zeph::UiTools::Translate("paragon_unlocked"));
}

// The paragon screen's skins and team proficiencies: a tab pair per skin whose state says owned
// and selected; choosing another skin's tab views that skin. One entry per team the paragon can
// lead at the previewed level, with a bar per reachable level; an entry expands to its full
// height, collapses back to where it started, and expanding one collapses the others.
TEST_F(FusionAndTeamFlowTest, TheParagonScreenShowsItsSkinsAndTeamProficiencies) {
    PassIntro();
    auto* screen = OpenParagonScreen();
    ASSERT_NE(screen, nullptr);
    auto profile = Zeph::PlayerInfo::Get();
    const auto data = screen->currentParagonData;
    ASSERT_TRUE(data);
    ASSERT_EQ(screen->paragonSkinSelectEntries.size(), data->skins().size());
    for (std::size_t i = 0; i < data->skins().size(); ++i) {
        // A skin counts as owned only if the paragon itself is unlocked, that is, at level 1 or
        // above.
        const bool owned = screen->currentParagonLevel >= 1 && profile->IsParagonSkinOwned(data->id, static_cast<int>(i));
        // Two independent flags: a skin can be owned, selected, both or neither, so one that is
        // not owned can still be viewed.
        const int expected = (owned ? Zeph::ParagonSkinSelectEntry::Owned : 0) |
                             (static_cast<int>(i) == screen->currentParagonSkinID ? Zeph::ParagonSkinSelectEntry::Selected : 0);
        EXPECT_EQ(screen->FindParagonSkinEntryState(static_cast<int>(i)), expected) << "skin " << i;
        auto* active = screen->paragonSkinSelectEntries[i].activeTabEntry.Get();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->state(), expected);
        // The active tab is always there and is shown or hidden by its alpha; only the selected
        // skin's is visible.
        EXPECT_FLOAT_EQ(active->canvasGroup.Get()->alpha, (expected & Zeph::ParagonSkinSelectEntry::Selected) ? 1.0f : 0.0f);
        EXPECT_EQ(active->lockObject.Get()->activeSelf(), !owned);
        if (auto* inactive = screen->paragonSkinSelectEntries[i].inactiveTabEntry.Get(); inactive && inactive->button.Get()) {
            EXPECT_EQ(inactive->button.Get()->interactable(), (expected & Zeph::ParagonSkinSelectEntry::Selected) == 0)
                << "skin " << i << ": the chosen skin's tab takes no press";
        }
    }
    // With a single skin there is nothing to change to, so this part is passed over.
    if (data->skins().size() > 1) {
        screen->paragonSkinSelectEntries[1].inactiveTabEntry.Get()->Click();
        EXPECT_EQ(screen->currentParagonSkinID, 1);
        EXPECT_EQ(screen->paragonSkinSelectEntries[1].activeTabEntry.Get()->state() & Zeph::ParagonSkinSelectEntry::Selected,
                  Zeph::ParagonSkinSelectEntry::Selected);
        EXPECT_EQ(screen->paragonSkinSelectEntries[0].activeTabEntry.Get()->state() & Zeph::ParagonSkinSelectEntry::Selected, 0);
        // Returns to the first skin, because the view built below uses whichever skin is current.
        screen->SelectParagonSkin(0);
    }

    const Zeph::ParagonView view(data, screen->currentParagonSkinID);
    // The previewed level, counted from 1. It decides which teams the paragon can lead in all
    // checks below.
    const int A = screen->adjustedParagonLevel();
    std::vector<Zeph::ParagonTeamProficiencyEntry*> shown;
    // Inactive entries are left out, so only what the player sees is compared.
    for (const auto& ref : screen->teamProficiencyEntries)
        if (auto* entry = ref.Get(); entry && entry->sceneObject()->activeSelf()) shown.push_back(entry);
    std::size_t teams = 0;
    // A team whose highest reachable proficiency at this level is 0 gets no entry.
    for (const auto& [team, table] : view.teamProficiencies())
        if (view.GetTeamProficiencyMaxLevel(team, A) >= 1) ++teams;
    ASSERT_EQ(shown.size(), teams);
    ASSERT_FALSE(shown.empty());
    for (auto* entry : shown) {
        // Entries count the paragon's level from 0: a previewed level of 5 is stored as 4.
        EXPECT_EQ(entry->paragonLevel, A - 1);
        int bars = 0;
        for (const auto& bar : entry->proficiencyLevelBarEntries)
            if (bar.Get() && bar.Get()->sceneObject()->activeSelf()) ++bars;
        EXPECT_EQ(bars, entry->proficiencyMaxLevel);
        // Bars of the levels already reached are full: at level 3 of 5 these are bars 0 to 2. The
        // bars after them are not judged here.
        for (int i = 0; i < entry->proficiencyMaxLevel && i < entry->proficiencyLevel; ++i)
            EXPECT_FLOAT_EQ(entry->proficiencyLevelBarEntries[static_cast<std::size_t>(i)].Get()->fillImage.Get()->fillAmount(), 1.0f);
        EXPECT_EQ(entry->teamProficiencyBonusLabel.Get()->text().empty(), entry->proficiencyLevel < 1);
    }

    auto* first = shown.front();
    // Taken before anything expands, as the height that both ways of collapsing have to return to.
    const float start = first->rootLayoutElement.Get()->preferredHeight();
    first->ExpandEntry();
    // The height changes over expandLerpDuration; the extra time lets the last step land before
    // the exact comparison.
    RunFor(first->expandLerpDuration + 0.3f);
    EXPECT_FLOAT_EQ(first->rootLayoutElement.Get()->preferredHeight(), first->fullyExpandedTransform.Get()->rect().height);
    EXPECT_FLOAT_EQ(first->teamSkillsCanvasGroup.Get()->alpha, 1.0f);
    // With a second entry the first must collapse by itself; with only one it is collapsed
    // directly. Either way the final height check applies.
    if (shown.size() > 1) {
        shown[1]->ExpandEntry();
        RunFor(first->expandLerpDuration + 0.3f);
        EXPECT_FALSE(first->isExpanded()) << "expanding another collapses it";
        EXPECT_FLOAT_EQ(first->rootLayoutElement.Get()->preferredHeight(), start);
        shown[1]->CollapseEntry();
    } else {
        first->CollapseEntry();
    }
    RunFor(first->expandLerpDuration + 0.3f);
    EXPECT_FLOAT_EQ(first->rootLayoutElement.Get()->preferredHeight(), start) << "back to its first height";
}

// The bar in progress fills by the share of its level's experience span, and a level whose span
// is empty shows a full bar instead of dividing by zero.
TEST(ProficiencyBarFill, FillsByTheSpanAndAnEmptySpanIsFull) {
    struct Case { int experience, floor, required; float fill; };
    // 15 in 10..20 gives (15 - 10) / (20 - 10) = 0.5. Values outside the span are held to its
    // ends, so 25 gives 1 and 5 gives 0. A span whose end lies below its floor counts as empty
    // too: 7 in 20..10 is full although 7 is below the floor.
    const Case cases[] = {{15, 10, 20, 0.5f}, {10, 10, 20, 0.0f}, {25, 10, 20, 1.0f}, {5, 10, 20, 0.0f}, {10, 10, 10, 1.0f}, {0, 0, 0, 1.0f}, {7, 20, 10, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Zeph::ProficiencyBarFill(c.experience, c.floor, c.required), c.fill) << c.experience << " in " << c.floor << ".." << c.required;
}

}  // namespace
