// The picture of the card kit: cards of every team and rarity in each mode, drawn by the
// software renderer the way a screen draws them, probed at a few pixels. With the environment
// variable ZEPH_WRITE_SCREENS=1 the picture is written to docs/screens/ui_card_widget.png.

#include <cstdlib>
#include <filesystem>

#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/ParagonWidget.h"
#include "cards/ui/RolodexUI.h"
#include "cards/ui/SkillWidget.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/SceneRenderer.h"
#include "tests/cards/CardKitTestSupport.h"
#include "ui/tween/NumberUI.h"

namespace CardKitTests {
namespace {

using Zeph::AnimationMode;
using Zeph::CardMode;
using Zeph::CardUI;
using Zeph::Rarity;

// Renders one crowded canvas offscreen and judges it by sampled pixels and a few rectangles. The
// fixture's helpers pick catalogue cards, lay them out in rows and translate screen points into
// picture rows. The single test installs the renderer, builds all widgets, waits in real time
// until the art has arrived, and only then reads the picture back. The probes use colour margins
// instead of exact values, and they take their positions from each widget's own rectangle, so
// moving a row does not break them.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kScale = 0.4f;

class CardKitPictureTest : public CardKitTest {
protected:
    // Cards in a row: one per team, the rarities taking turns, all in one mode.
    std::vector<CardUI*> CardRow(CardMode mode, float centreY) {
        const char* teams[] = {"KIT", "Pirates", "Medieval", "Strays", "ChronoCats", "Dragon", "FantasyFelines"};
        // Runs parallel to the team list. Index 4 has to stay legendary, because the frame probe
        // at the end of the test reads preview[4].
        const Rarity rarities[] = {Rarity::common, Rarity::uncommon, Rarity::rare, Rarity::epic, Rarity::legendary, Rarity::epic, Rarity::legendary};
        std::vector<CardUI*> row;
        for (int i = 0; i < 7; ++i) {
            auto* widget = Make();
            auto* rect = dynamic_cast<Engine::RectTransform*>(widget->transform());
            rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
            rect->localScale = {kScale, kScale, 1};
            // Columns are 152 units apart around the middle one: i = 0 lands at -456, i = 3 at 0
            // and i = 6 at 456.
            rect->anchoredPosition = {(static_cast<float>(i) - 3.0f) * 152.0f, centreY};
            // The levels cycle through 0, 1, 2, 3, so one row shows several upgrade states.
            widget->Initialize<ClickPointerBehaviour>(Card(CardOf(teams[i], rarities[i]), i % 4), AnimationMode::NoSpineAnims, mode, {}, false,
                                                      mode == CardMode::PreviewCard);
            row.push_back(widget);
        }
        return row;
    }

    // Looks for an unfused card of the team and rarity, then for any card of that rarity, then
    // takes the first card. A team lacking a rarity therefore still fills its place in the row,
    // with another team's card. The catalogue must not be empty.
    std::string CardOf(const std::string& team, Rarity rarity) {
        for (const auto& id : catalogue->cardIDs()) {
            auto definition = catalogue->GetCardData(id);
            // The team is compared by its serialized name; a value without a name gives no text
            // and cannot match.
            const auto name = Hexling::Core::Json::EnumName(definition->team);
            if (definition->rarity == rarity && definition->fusionLevel == 1 && name && *name == team) return id;
        }
        for (const auto& id : catalogue->cardIDs())
            if (catalogue->GetCardData(id)->rarity == rarity) return id;
        return catalogue->cardIDs().front();
    }

    static Engine::Color32 At(const Engine::Texture& picture, Engine::Vector2 screen) {
        // Screen points count from the bottom; the picture's rows from the top.
        return picture.GetPixel32(static_cast<int>(screen.x), picture.height() - 1 - static_cast<int>(screen.y));
    }
};

TEST_F(CardKitPictureTest, TheKitDrawsCardsOfEveryTeamAndRarityInEachMode) {
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(kWidth, kHeight, &error);
    ASSERT_NE(renderer, nullptr) << error;
    // Kept in a named local for the whole test; an unnamed result would be destroyed at the end of
    // this statement.
    auto installed = renderer->Install();
    // Waits for the bundle manager's load routine before any card is built, since the cards' art
    // is awaited further down.
    UseBundles();
    Engine::SceneObject::Create("Numbers")->AddComponent<NumberPool>();
    // Stretched over the whole canvas and created before the widgets, which join the canvas after
    // it.
    auto* background = TestSupport::MakeRect(canvas, "Background", {0, 0}, {1, 1}, {0, 0});
    background->sceneObject()->AddComponent<Engine::UI::Image>()->setColor(Engine::Color{0.16f, 0.12f, 0.22f, 1});
    const std::vector<CardUI*> preview = CardRow(CardMode::PreviewCard, 780);
    const std::vector<CardUI*> combat = CardRow(CardMode::Combat, 540);
    const std::vector<CardUI*> inactive = CardRow(CardMode::Inactive, 300);
    // A paragon, a skill with its texts, a team skill and an emblem between the rows and the rolodex.
    auto place = [](Engine::Component* widget, Engine::Vector2 at, float scale) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(widget->transform());
        rect->anchoredPosition = at;
        rect->localScale = {scale, scale, 1};
    };
    auto* paragon = Make<Zeph::ParagonWidget>(Zeph::ParagonWidget::TEMPLATE_PATH);
    place(paragon, {-340, -70}, 0.85f);
    paragon->Initialize(catalogue->GetParagonData("par_emberly"));
    auto* skill = Make<SkillWidget>("UI/Cards/ui_skill_widget");
    place(skill, {180, 40}, 0.8f);
    skill->Initialize({Zeph::Skills::Forcefield, std::nullopt, 4, 0}, false);
    auto* teamSkill = Make<TeamSkillWidget>("UI/Cards/ui_team_skill_widget");
    place(teamSkill, {40, -130}, 1.0f);
    teamSkill->Initialize({Zeph::Skills::HealAll, Zeph::CardTeam::Dragon, 3, 0}, Zeph::Rarity::epic);
    auto* emblem = Make<EmblemWidget>("UI/Cards/ui_emblem_widget");
    place(emblem, {330, -150}, 0.8f);
    emblem->Initialize(*Card(CardOf("Dragon", Rarity::legendary), 2));
    auto* rolodex = Make<RolodexUI>("UI/Cards/ui_rolodex");
    dynamic_cast<Engine::RectTransform*>(rolodex->transform())->anchoredPosition = {0, -650};
    std::vector<CardUI*> strip;
    for (const char* id : {"kit05", "pir07", "med09", "fan06", "chr03", "drg07"}) {
        auto* card = Make();
        card->Initialize<ClickPointerBehaviour>(Card(id, 1), AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, false);
        rolodex->AddObjectToRolodex(*card->sceneObject(), nullptr);
        // The strip is kept only so that the wait below covers its images too; the colour probes
        // skip these cards.
        strip.push_back(card);
    }
    // Art is loaded on worker threads, so the test polls with real pauses. The paragon needs two
    // conditions: its own picture has replaced the initial one, and its fade-in has reached full
    // opacity. A probe taken earlier could read a half-faded picture.
    ASSERT_TRUE(RunRealtime([&] {
        for (const auto* row : std::initializer_list<const std::vector<CardUI*>*>{&preview, &combat, &inactive, &strip})
            for (auto* card : *row)
                if (!card->isCardImageLoaded()) return false;
        return SpriteName(paragon->avatar.Get()) == "par_emberly_full" && paragon->avatar->color().a >= 1.0f;
    }));
    // A few more frames follow, so the picture read is not that of the very frame in which the
    // last image arrived.
    RunFrames(3);
    auto picture = renderer->ReadPixels();
    ASSERT_TRUE(picture);

    // Each card: its frame's colour at the left edge, the attack badge red, the health badge green.
    for (const auto* row : {&preview, &combat, &inactive})
        for (auto* card : *row) {
            const auto box = dynamic_cast<Engine::RectTransform*>(card->transform())->worldRect();
            // The badges mirror each other at 14.4 % from the left and right edges, 17.8 % up from
            // the bottom. Fractions of the rectangle hold at any card scale.
            const auto attack = At(*picture, {box.x + box.width * 0.144f, box.y + box.height * 0.178f});
            const auto health = At(*picture, {box.x + box.width * 0.856f, box.y + box.height * 0.178f});
            // The margin tolerates shading: with green at 100, red has to be at least 161.
            EXPECT_GT(attack.r, attack.g + 60) << card->CardID() << ": the attack badge is red";
            EXPECT_GT(health.g, health.r + 40) << card->CardID() << ": the health badge is green";
            const auto art = At(*picture, {box.x + box.width * 0.5f, box.y + box.height * 0.62f});
            // The card back counts as still visible only if all three channels match its dark
            // blue; one that differs is enough to pass.
            EXPECT_FALSE(art.r < 60 && art.g < 60 && art.b > 100) << card->CardID() << ": the card back is gone, the art shows";
        }
    const auto legendary = dynamic_cast<Engine::RectTransform*>(preview[4]->transform())->worldRect();
    // Half-way up the card and 4.5 pixels inside its left edge, where the frame runs.
    const auto frame = At(*picture, {legendary.x + 4.5f, legendary.y + legendary.height * 0.5f});
    EXPECT_GT(frame.r, 180);
    EXPECT_GT(frame.g, 120);
    EXPECT_LT(frame.b, 120) << "a legendary card has its orange frame";

    // The paragon's health badge is green; the rolodex's front card stands in the middle.
    const auto health = paragon->healthReadout->sceneObject()->parent();
    const auto badge = dynamic_cast<Engine::RectTransform*>(health->transform())->worldRect();
    const auto green = At(*picture, {badge.x + badge.width * 0.5f, badge.y + badge.height * 0.85f});
    EXPECT_GT(green.g, green.r + 40);
    ASSERT_FALSE(rolodex->rolodexEntries.empty());
    // The last entry of the rolodex is the front card; its centre may be up to 40 pixels from x =
    // 540.
    const auto front = rolodex->rolodexEntries.back().entangledObject->worldRect();
    EXPECT_NEAR(front.x + front.width * 0.5f, kWidth / 2.0f, 40.0f);
    EXPECT_GT(front.width, 300.0f) << "the front card is drawn at full size";

    // The null test has to come first, because building a string from a null pointer is undefined.
    // Values other than exactly 1 write nothing.
    if (const char* write = std::getenv("ZEPH_WRITE_SCREENS"); write && std::string(write) == "1") {
        const auto target = std::filesystem::path(ZEPH_SOURCE_DIR) / "docs/screens/ui_card_widget.png";
        const auto png = picture->EncodeToPng();
        // The size is passed along because PNG data contains zero bytes, at which a plain C string
        // would end.
        ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(target, std::string(reinterpret_cast<const char*>(png.data()), png.size()))) << target;
    }
}

}  // namespace
}  // namespace CardKitTests
