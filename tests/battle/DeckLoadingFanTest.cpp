// The deck loading screen on the way into a battle: it fans the player's deck, one card widget
// from the pool per deck card, spread over the fan, drawn on the off-screen 1080×1920 frame, and
// gives the widgets back to the pool when it goes.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/devtools/BattleDebugTools.h"
#include "battle/screens/DeckLoadingScreen.h"
#include "frontend/FrontendSeams.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

// SetResolution, the off-screen renderer, the row flip in At and the on-screen check share these
// numbers; they have to agree for a widget's position to lead to its pixel.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kLoading = "UIRoot/Fullscreen/Overlays/ui_duel_loading_screen";

// Adds an off-screen renderer to the battle fixture, so that a test can compare where the widgets
// say they are with the pixels that were drawn. The renderer is installed after the base has set
// up and is gone before the base tears down.
class DeckLoadingFanTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        Engine::Screen::SetResolution(kWidth, kHeight);
        std::string error;
        renderer = Engine::SceneRenderer::CreateOffscreen(kWidth, kHeight, &error);
        // A failed assertion leaves SetUp here, before Install would be called on a null renderer;
        // the message shows the reason that CreateOffscreen gave.
        ASSERT_NE(renderer, nullptr) << error;
        installed = renderer->Install();
    }
    void TearDown() override {
        // Assigning an empty subscription gives up the installation while the renderer still
        // exists; only then is the renderer destroyed.
        installed = {};
        renderer.reset();
        BattleStage::TearDown();
    }
    // Takes coordinates counted from the top and flips the row for GetPixel: y = 0 reads row 1919
    // and y = 960 reads row 959. Fractions are cut off, and y has to stay below 1920, or the row
    // would become negative.
    static Engine::Color At(const Engine::Texture& picture, float x, float y) {
        return picture.GetPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }

    // Declared before the subscription, so that member destruction, which runs in reverse, also
    // drops the subscription first.
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription installed;
};

// Not yet passing: the debug entry into the battle never shows the whole deck fanned.
TEST_F(DeckLoadingFanTest, DISABLED_TheLoadingScreenFansThePlayersDeckAndGivesTheWidgetsBack) {
    ASSERT_TRUE(Zeph::BattleDebugTools::StartMissionBattle("story_alley_b_m1"));
    auto* seam = Zeph::FrontendSeams::campaign().get();
    ASSERT_NE(seam, nullptr);
    auto* setup = seam->combatInfo();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->combat.playerDeck);
    const std::size_t deckSize = setup->combat.playerDeck->cards.size();
    ASSERT_GT(deckSize, 1u);
    Zeph::DeckLoadingScreen* screen = nullptr;
    // The screen is looked up afresh on every poll and set back to null when its object is
    // missing, so no pointer from an earlier poll is carried on.
    ASSERT_TRUE(RunUntil([&] {
        auto* object = ui().Find(kLoading);
        screen = object ? object->GetComponent<Zeph::DeckLoadingScreen>() : nullptr;
        return screen && screen->fannableCards.size() == deckSize;
    }, 600)) << "every deck card fanned";
    // The loop below pairs both lists by index, which needs them to be equally long.
    ASSERT_EQ(screen->cards.size(), deckSize);
    Step();
    ASSERT_NE(ui().Find(kLoading), nullptr) << "still loading";
    // The pixels are taken while the loading screen is still up; the colour checks further down
    // work on this copy.
    auto picture = renderer->ReadPixels();
    ASSERT_TRUE(picture);
    if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder) picture->SavePng(std::filesystem::path(folder) / "battle_deck_loading.png");

    // The fan opens card after card, every card on the screen and drawn.
    float previousAngle = -1000.0f;
    // Weak handles instead of raw pointers, because the widgets are looked at again after the
    // scene change, when some may have been destroyed.
    std::vector<Engine::Ref<Zeph::CardUI>> widgets;
    for (std::size_t k = 0; k < deckSize; ++k) {
        auto* item = screen->fannableCards[k].Get();
        auto* widget = screen->cards[k].Get();
        ASSERT_TRUE(item && widget);
        widgets.emplace_back(widget);
        EXPECT_EQ(item->cardUI(), widget);
        EXPECT_EQ(widget->sceneObject()->parent(), item->sceneObject()) << "card " << k << " sits in its fan item";
        EXPECT_GT(item->angle(), previousAngle) << "card " << k << " turns on from the one before";
        previousAngle = item->angle();
        const auto r = dynamic_cast<Engine::RectTransform*>(widget->sceneObject()->transform())->worldRect();
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        // Only the card's centre has to be on the screen, not its whole area. That also keeps the
        // pixel read below inside the picture.
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << "card " << k << " on the screen";
    }
    // The last card of the fan is taken as the top one, so its centre shows the card itself and
    // not a neighbour lying over it.
    const auto* last = dynamic_cast<Engine::RectTransform*>(widgets.back()->sceneObject()->transform());
    const auto r = last->worldRect();
    const auto centre = At(*picture, r.x + r.width / 2, r.y + r.height / 2);
    const auto background = At(*picture, 20.0f, kHeight / 2.0f);
    // Adds up the differences of the three channels: 0.05 in each gives 0.15 and passes, while two
    // nearly equal colours stay below 0.1.
    EXPECT_GT(std::abs(centre.r - background.r) + std::abs(centre.g - background.g) + std::abs(centre.b - background.b), 0.1f)
        << "the top card is drawn over the backdrop";

    ASSERT_TRUE(RunUntil([&] { return Controller() != nullptr && Controller()->isGameRunning; }, 600));
    EXPECT_EQ(ui().Find(kLoading), nullptr);
    for (const auto& ref : widgets) {
        auto* widget = ref.Get();
        if (widget == nullptr) continue;   // gone with the menu scene's pool
        auto* parent = widget->sceneObject()->parent();
        EXPECT_TRUE(parent == nullptr || parent->GetComponent<Zeph::FannableCard>() == nullptr) << "given back to a pool";
    }
}

}  // namespace
}  // namespace BattleTests
