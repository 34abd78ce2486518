// What a battle draws, probed at a few places of an off-screen 1080×1920 frame: the round's
// label in its band, the lanes in their slots, no empty picture drawn white where a paragon
// goes, a skill tip's icon lifted above the tip's shade while the field behind it darkens, and
// the team-skill popup's cards and skills over its speed lines.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/screens/SkillTipPopup.h"
#include "battle/screens/SkillTipSpawner.h"
#include "battle/screens/TeamSkillPopup.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

// The off-screen renderer and the screen resolution share this size, so one world unit is one
// pixel and a world rectangle can be used directly as a place to sample.
constexpr int kWidth = 1080, kHeight = 1920;

class BattlePictureTest : public BattleStage {
protected:
    // The resolution is set after the base set-up and before any test enters a mission, so the
    // battle is laid out at the size of the frame it is drawn into.
    void SetUp() override {
        BattleStage::SetUp();
        Engine::Screen::SetResolution(kWidth, kHeight);
        std::string error;
        renderer = Engine::SceneRenderer::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(renderer, nullptr) << error;
        // The subscription returned by Install is kept for the whole test, and TearDown ends it.
        installed = renderer->Install();
    }
    void TearDown() override {
        // The subscription goes first, so the installation never outlasts the renderer behind it;
        // the stage is torn down last.
        installed = {};
        renderer.reset();
        BattleStage::TearDown();
    }
    // Steps the battle one more frame and then reads the frame back, so the picture shows the
    // scene as it is after that step. The result can be null, so the tests assert on it before
    // sampling.
    std::shared_ptr<Engine::Texture> Picture(const char* name) {
        Step();
        auto pixels = renderer->ReadPixels();
        // A PNG is written only when the variable names a folder: the name "tip" gives
        // battle_tip.png there. The test's result does not depend on it.
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); pixels && folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (std::string("battle_") + name + ".png"));
        return pixels;
    }
    // A missing object, or one without a RectTransform, gives an empty rectangle instead of a
    // crash. A mistyped path would then be probed at the picture's corner, which is why many
    // callers first assert that the width is above zero.
    Engine::Rect Drawn(const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    }
    // The pixel at a point of the world (y up), row 0 of the picture being the top.
    static Engine::Color At(const Engine::Texture& picture, float x, float y) {
        // World y grows upwards while picture rows grow downwards, so y 0 reads row 1919 and y
        // 1919.5 is cut to 1919 and reads row 0.
        return picture.GetPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }
    static Engine::Color Centre(const Engine::Texture& picture, const Engine::Rect& r) { return At(picture, r.x + r.width / 2, r.y + r.height / 2); }
    // How many pixels of a rectangle pass `test`, every fourth pixel in each direction.
    template <class Test>
    static int Count(const Engine::Texture& picture, const Engine::Rect& r, Test test) {
        int n = 0;
        // Both loops start on the rectangle's edge, so a width of 12 is sampled at offsets 0, 4
        // and 8: three columns. One counted sample stands for about 16 pixels, and the thresholds
        // in the tests are in samples.
        for (float y = r.y; y < r.y + r.height; y += 4)
            for (float x = r.x; x < r.x + r.width; x += 4) n += test(At(picture, x, y)) ? 1 : 0;
        return n;
    }
    // A plain average of the three channels that ignores alpha: gold at (1, 0.8, 0.3) comes to
    // 0.7.
    static float Brightness(const Engine::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

    // Declared before the subscription because members are destroyed in reverse order, so the
    // subscription still ends first if TearDown has not released it.
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription installed;
};

TEST_F(BattlePictureTest, TheFieldDrawsItsRoundLabelAndLanesAndNoWhiteWhereParagonsGo) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    RunFor(2.0f);
    const auto picture = Picture("field");
    ASSERT_NE(picture, nullptr);

    const auto round = Drawn("Duel/HUD/Round");
    ASSERT_GT(round.width, 0.0f);
    // Gold here means strong red and green with little blue, which leaves out white text and the
    // dark panel. At least 11 samples must match, so a stray pixel is not enough.
    EXPECT_GT(Count(*picture, round, [](const Engine::Color& c) { return c.r > 0.8f && c.g > 0.7f && c.b < 0.5f; }), 10)
        << "the round's number is written in gold inside its band";
    EXPECT_LT(Brightness(At(*picture, round.x + 6, round.y + 6)), 0.4f) << "on the band's dark panel";

    for (const char* side : {"Home", "Away"})
        for (int lane = 0; lane < 4; ++lane) {
            const auto slot = Drawn(std::string("Duel/Field/Lanes/") + side + "Lane" + std::to_string(lane));
            ASSERT_GT(slot.width, 0.0f) << side << lane;
            EXPECT_GE(slot.x, 0.0f);
            EXPECT_LE(slot.x + slot.width, static_cast<float>(kWidth)) << side << lane << " is on the screen";
            const auto inside = Centre(*picture, slot);
            // Each slot's centre is compared with the bare field 30 units beyond its edge, below
            // for Home and above for Away. Comparing the two, and not testing a fixed brightness,
            // allows for the field's own shading: 0.40 inside against 0.50 outside gives -0.10 and
            // passes, 0.10 against 0.50 gives -0.40 and fails.
            const auto outside = At(*picture, slot.x + slot.width / 2, side[0] == 'H' ? slot.y - 30 : slot.y + slot.height + 30);
            // The field's soft light spots vary by a few tenths between two points; a slot drawn
            // opaque dark (or missing over a bright spot) falls far below.
            EXPECT_GT(Brightness(inside) - Brightness(outside), -0.15f) << side << lane << ": the slot's tint shows over the field";
        }

    for (const char* profile : {"EnemyProfile", "PlayerProfile"}) {
        const auto slot = Drawn(std::string("Duel/Profiles/") + profile + "/ParagonSlot");
        ASSERT_GT(slot.width, 0.0f) << profile;
        // The paragon widget fills the slot (its whiskers are white); an empty picture drawn white would cover it.
        const int samples = static_cast<int>(slot.width / 4) * static_cast<int>(slot.height / 4);
        // At most a tenth of the slot may be nearly pure white, which leaves room for the
        // whiskers: a slot of 200 by 200 has 50 x 50 = 2500 samples, so the count must stay below
        // 250.
        EXPECT_LT(Count(*picture, slot, [](const Engine::Color& c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; }), samples / 10)
            << profile << ": no empty picture drawn white";
        EXPECT_GT(Count(*picture, slot, [](const Engine::Color& c) { return c.g > 0.5f && c.r < 0.4f && c.b < 0.4f; }), 5)
            << profile << ": the paragon's green health badge";
    }
}

// Samples the same two points before and during the tip. Only the mark handed to the spawner may
// stay bright, so the other one shows that the shade was really drawn.
TEST_F(BattlePictureTest, ALiftedSkillIconStaysBrightAboveTheTipsShadeWhileTheFieldDarkens) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    RunFor(2.0f);   // past the battle's opening banner
    Zeph::SkillTipSpawner* spawner = nullptr;
    // The spawner is one of the observers the controller created, so it is picked out by its type;
    // the test drives that live object and not one of its own.
    for (const auto& observer : Controller()->createdObservers())
        if (auto* found = dynamic_cast<Zeph::SkillTipSpawner*>(observer.get())) spawner = found;
    ASSERT_NE(spawner, nullptr);
    // Tips already seen are forgotten and the setting is switched on, so that neither can keep the
    // tip from appearing.
    profile->skillTipsSeen.clear();
    profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), true);
    Hexling::Core::VuEvents::RemoveListener(*spawner);   // only the tip this test raises

    // Two red marks on the field: the skill's icon, and one that stays where it is.
    auto mark = [&](const char* name, float x) {
        // The marks are pure red and differ only in name and x, so any later difference in their
        // colour comes from the tip and not from how they were made.
        auto* object = Engine::SceneObject::Create(name, ui().Find("Duel/Field"));
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {90, 90};
        rect->anchoredPosition = {x, 240};
        object->AddComponent<Engine::UI::Image>()->setColor(Engine::Color{1, 0, 0, 1});
        return object;
    };
    auto* icon = mark("SkillIcon", -200);
    auto* other = mark("OtherMark", 200);
    RunFrames(2);
    // Both rectangles are measured before the tip appears and used again afterwards. Sampling the
    // old place shows that the lifted icon has not moved on the screen.
    const auto iconRect = Drawn("Duel/Field/SkillIcon");
    const auto otherRect = Drawn("Duel/Field/OtherMark");
    const auto before = Picture("before_tip");
    ASSERT_NE(before, nullptr);
    // Both marks must start bright; otherwise a dark one later would prove nothing about the
    // shade.
    ASSERT_GT(Centre(*before, iconRect).r, 0.9f);
    ASSERT_GT(Centre(*before, otherRect).r, 0.9f);

    std::shared_ptr<Zeph::CardInstance> card;
    // Takes the first catalogue card that has a skill, since a card without one gives the tip
    // nothing to explain.
    for (const auto& definition : Zeph::CharacterManager::Get()->DebugGetAllCardData()) {
        auto candidate = std::make_shared<Zeph::CardInstance>(definition, Zeph::PlayerTeam::HomeTeam, 0);
        if (candidate->skillCount() > 0) { card = candidate; break; }
    }
    ASSERT_TRUE(card);
    // Called directly because the spawner no longer listens for events; the icon is passed along
    // as the object to lift.
    spawner->OnCardPlayedToField(*card, {icon});
    RunFor(1.2f);   // past the tip's wait for the icon
    const auto during = Picture("tip");
    ASSERT_NE(during, nullptr);
    const auto lifted = Centre(*during, iconRect);
    // Red above 0.9 with green below 0.1 means the mark kept its pure colour, with neither a dark
    // shade nor a pale layer blended over it. The unlifted mark must fall below 0.8, which leaves
    // a clear gap between the two.
    EXPECT_GT(lifted.r, 0.9f) << "the icon is drawn above the shade, where the player saw it";
    EXPECT_LT(lifted.g, 0.1f);
    EXPECT_LT(Centre(*during, otherRect).r, 0.8f) << "the rest of the field is behind the shade";
    const auto window = Drawn("UIRoot/Fullscreen/Popups/ui_skill_tip_popup/Window/Label");
    EXPECT_GT(Count(*during, window, [](const Engine::Color& c) { return Brightness(c) < 0.45f; }), 20) << "the tip's text is written on its panel";
    (void)other;
}

TEST_F(BattlePictureTest, ATeamSkillsCardsAndSkillsAreDrawnOverItsSpeedLines) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    RunFor(2.0f);
    const auto all = Zeph::CharacterManager::Get()->DebugGetAllCardData();
    ASSERT_GE(all.size(), 3u);
    std::vector<std::shared_ptr<Zeph::CardInstance>> cards;
    for (std::size_t i = 0; i < 3; ++i) cards.push_back(std::make_shared<Zeph::CardInstance>(all[i], Zeph::PlayerTeam::HomeTeam, 0));
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("cardInstances", cards);
    // ScratchAll is the all-targets skill whose gold hexagon is looked for at the end of the test.
    arguments.Set("skillsBeforeBonus", std::vector<Zeph::CardSkill>{{Zeph::Skills::ScratchAll, std::nullopt, 3, 0}, {Zeph::Skills::Heal, std::nullopt, 2, 0}});
    arguments.Set("cardTeam", Zeph::CardTeam::KIT);
    arguments.Set("playerTeam", Zeph::PlayerTeam::HomeTeam);
    const auto handle = Pemble::Unity::UI::VuUIManager::Get()->Spawn(Zeph::TeamSkillPopup::PROTOTYPE_ID, arguments);
    constexpr const char* kBand = "UIRoot/Fullscreen/Popups/ui_team_skill_popup/Band";
    // The popup brings its cards in over time, so this waits up to 120 frames for Card2, the third
    // counting from 0, to have a texture. The object and its entry are looked up anew each frame
    // and may be absent at first.
    ASSERT_TRUE(RunUntil([&] {
        auto* object = ui().Find(std::string(kBand) + "/Cards/Card2");
        auto* entry = object ? object->GetComponent<Zeph::TeamSkillCardEntry>() : nullptr;
        return entry && entry->cardImage->texture() != nullptr;
    }, 120)) << "the third card landed";
    RunFrames(2);
    const auto picture = Picture("team_skill");
    ASSERT_NE(picture, nullptr);

    const auto band = Drawn(kBand);
    ASSERT_GT(band.width, 0.0f);
    const Engine::Rect edge{band.x, band.y, 12.0f, band.height};
    // Blue is judged against red, so both light and dark blue lines count, while white and grey,
    // whose channels are equal, do not.
    const auto blue = [](const Engine::Color& c) { return c.b > c.r + 0.2f; };
    // The strip is 12 units wide, hence three sample columns. A band 400 high gives 3 x 100 = 300
    // samples, and more than 150 of them must be blue.
    const int edgeSamples = 3 * static_cast<int>(band.height / 4);
    EXPECT_GT(Count(*picture, edge, blue), edgeSamples / 2) << "the home side's blue speed lines along the band's edge";
    // One point near the band's left edge, at mid-height, stands for the lines' colour in the card
    // checks below.
    const auto lines = At(*picture, band.x + 4, band.y + band.height / 2);
    for (int i = 0; i < 3; ++i) {
        const auto slot = Drawn(std::string(kBand) + "/Cards/Card" + std::to_string(i));
        ASSERT_GT(slot.width, 0.0f) << i;
        const auto centre = Centre(*picture, slot);
        // The blue and red differences are added up: art at red 0.5, blue 0.4 over lines at red
        // 0.2, blue 0.8 gives 0.4 + 0.3 = 0.7. A card that was not drawn would leave the lines
        // showing and come out near 0.
        EXPECT_GT(std::abs(centre.b - lines.b) + std::abs(centre.r - lines.r), 0.1f) << "card " << i << "'s art covers the lines";
    }
    // Passes if Card3 is missing, has no width or is inactive. The width is tested first, and a
    // width above zero means the object was found, so the second lookup is not null.
    EXPECT_EQ(Drawn(std::string(kBand) + "/Cards/Card3").width > 0.0f && ui().Find(std::string(kBand) + "/Cards/Card3")->activeInHierarchy(), false)
        << "no fourth card";
    const auto skills = Drawn(std::string(kBand) + "/Skills");
    EXPECT_GT(Count(*picture, skills, [](const Engine::Color& c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.4f; }), 20)
        << "the all-targets skill's gold hexagon";
    (void)handle;
}

}  // namespace
}  // namespace BattleTests
