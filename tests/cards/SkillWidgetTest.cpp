// The skill widgets: texts built from a skill's definition with its intensity, cooldown and
// team, the numbers and borders shown, the preview colours, the battle markers, the team-skill
// badge and the layout element of team-skill slots.

#include <fstream>

#include <nlohmann/json.hpp>

#include "cards/ui/CardKitText.h"
#include "cards/ui/SkillWidget.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

using Zeph::CardSkill;
using Zeph::CardTeam;
using Zeph::Skills;

// Puts skills with chosen intensity, cooldown and team into widgets made from a prefab and
// compares the labels, sprites, colours and active flags that come out. The expected texts are
// built by Text() from the fixture's own localizer and catalogue keys, so a check follows the
// wording of the tables and tests which key and numbers the widget picked. Initialize comes first;
// the preview, battle and silence calls work on the skill it set. Several tests run one widget
// through many steps, so state left over from an earlier step shows up as a failure in a later
// one.
class SkillWidgetTest : public CardKitTest {
protected:
    SkillWidget* Widget() { return Make<SkillWidget>("UI/Cards/ui_skill_widget"); }
    // An empty team leaves the "team" replacement out altogether instead of filling it with an
    // empty text, as for a skill without a team. Intensity and cooldown are passed every time,
    // zero unless given.
    std::string Text(const std::string& key, const std::string& team = "", int intensity = 0, int cooldown = 0) {
        Zeph::CardKitText::Replacements replacements;
        if (!team.empty()) replacements["team"] = team;
        return localizer->Translate(key, replacements, {{"intensity", intensity}, {"cooldown", cooldown}});
    }
    // Shown on the screen: the label and every object above it are active.
    static bool Shown(Engine::UI::Text* text) { return text && text->sceneObject()->activeInHierarchy(); }
    // Taken from the widget, so a new shade there needs no change in the expectations.
    static constexpr Engine::Color kGreen = SkillWidget::PREVIEW_GREEN;
};

// A skill with a cooldown shows that number in place of its intensity: Heal with intensity 2 and
// cooldown 2 shows only the cooldown. With both at zero neither number is shown and the title
// comes from the name key.
TEST_F(SkillWidgetTest, TitlesNumbersAndBordersFollowTheSkill) {
    const std::string kit = localizer->Translate("team_kit_name");
    struct Row {
        const char* name;
        CardSkill skill;
        const char* titleKey;   // the definition's key of the title
        bool intensityShown, cooldownShown;
        const char* hexagon;    // the border sprite; empty: left as it was
        bool cooldownBorder;
    } rows[] = {
        {"intensity", {Skills::Scratch, std::nullopt, 3, 0}, "intensity", true, false, "hex_original", false},
        {"self", {Skills::Bulletproof, std::nullopt, 2, 0}, "intensity", true, false, "hex_self", false},
        {"cooldown", {Skills::Heal, std::nullopt, 2, 2}, "intensity", false, true, "", true},
        {"team", {Skills::Boost, CardTeam::KIT, 1, 0}, "team", true, false, "hex_team", false},
        {"hits all, with a cooldown", {Skills::ScratchAll, std::nullopt, 1, 2}, "intensity", false, true, "hex_all", false},
        {"neither number", {Skills::Leadership, std::nullopt, 0, 0}, "name", false, false, "hex_original", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* widget = Widget();
        // Clears the prefab's sprite, so that an empty name in a row means Initialize set none.
        // Without this the Heal row would read whatever sprite the prefab came with.
        widget->hexagonImage->setSprite(nullptr);
        widget->Initialize(row.skill, false);
        const auto definition = catalogue->GetSkillData(row.skill.skillID);
        // titleKey is wrapped in a std::string so that == compares characters; between two const
        // char* it would compare addresses. Whatever is neither "name" nor "team" falls through to
        // the intensity key.
        const std::string& key = std::string(row.titleKey) == "name"        ? definition->nameLocalizationKey
                                 : std::string(row.titleKey) == "team"      ? definition->teamLocalizationKey
                                                                             : definition->intensityLocalizationKey;
        EXPECT_EQ(widget->titleLabel->text(), Text(key, row.skill.team ? kit : "", row.skill.skillIntesity, row.skill.coolDown));
        // Both sides of the check above go through the same localizer, so a key without a text
        // would agree with itself. The marker of a missing text is therefore ruled out separately.
        EXPECT_EQ(widget->titleLabel->text().find("[*"), std::string::npos) << "the key has a text";
        EXPECT_EQ(widget->descriptionLabel->text(),
                  Text(row.skill.team ? definition->teamDescriptionLocalizationKey : definition->descriptionLocalizationKey, row.skill.team ? kit : "",
                       row.skill.skillIntesity, row.skill.coolDown));
        EXPECT_EQ(Shown(widget->intensityOrCooldownLabel.Get()), row.intensityShown);
        EXPECT_EQ(Shown(widget->cooldownLabel.Get()), row.cooldownShown);
        // The number is compared only where the row expects it on screen; the text of a hidden
        // label is left open.
        if (row.intensityShown) {
            EXPECT_EQ(widget->intensityOrCooldownLabel->text(), std::to_string(row.skill.skillIntesity));
        }
        if (row.cooldownShown) {
            EXPECT_EQ(widget->cooldownLabel->text(), std::to_string(row.skill.coolDown));
        }
        EXPECT_EQ(SpriteName(widget->hexagonImage.Get()), row.hexagon);
        EXPECT_EQ(widget->cooldownBorderObj->activeSelf(), row.cooldownBorder);
        // Exactly one of the two borders is active, so the second expectation is the negation of
        // the first.
        EXPECT_EQ(widget->regularBorderObj->activeSelf(), !row.cooldownBorder);
        // Only the part of the icon's name before '@' names the sprite. Without an '@', find gives
        // npos and substr keeps the whole name.
        EXPECT_EQ(SpriteName(widget->skillIcon.Get()), definition->icon.substr(0, definition->icon.find('@')));
        EXPECT_EQ(widget->baseCooldown, row.skill.coolDown);
    }
    // A team attack shows the team-skill text in all three texts.
    auto* widget = Widget();
    widget->Initialize({Skills::HealAll, std::nullopt, 2, 0}, true);
    // HealAll has intensity 2 and no team here, so the expected text gets the number 2 and no team
    // replacement.
    const auto teamName = Text(catalogue->GetSkillData(Skills::HealAll)->teamSkillLocalizationKey, "", 2);
    EXPECT_EQ(widget->titleLabel->text(), teamName);
    EXPECT_EQ(widget->descriptionLabel->text(), teamName);
    EXPECT_EQ(widget->longDescriptionLabel->text(), teamName);
}

TEST_F(SkillWidgetTest, EveryShippedSkillDescriptionShowsItsIntensityInEnglishAndGerman) {
    auto* widget = Widget();
    for (const char* language : {"en", "de"}) {
        std::ifstream file(Engine::Resources::folder() / ("StaticData/Localization/" + std::string(language) + ".json"));
        // A new table for each language, so no English text can stand in for a missing German one.
        auto words = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
        const auto document = nlohmann::json::parse(file);
        for (const auto& [key, text] : document[language]["lookup"].items())
            if (text.is_string()) (*words)[key] = text.get<std::string>();
        // From here on Initialize reads this language. The test keeps its own pointer to the table
        // to look up the raw texts below.
        localizer->SetStringTable(words);
        for (const auto& definition : catalogue->GetSkillDatas()) {
            SCOPED_TRACE(std::string(language) + " " + definition->descriptionLocalizationKey);
            // The intensity is 7 for each skill so that one digit can be searched for in the
            // finished text.
            widget->Initialize({definition->id, std::nullopt, 7, 0}, false);
            for (auto* label : {widget->descriptionLabel.Get(), widget->longDescriptionLabel.Get()}) {
                const std::string& shown = label->text();
                // find_first_of looks for any one of the four characters, so a single stray brace
                // or angle bracket is enough to fail.
                EXPECT_EQ(shown.find_first_of("{}<>"), std::string::npos) << shown << ": a placeholder or tag left unfilled";
            }
            for (const auto* key : {&definition->descriptionLocalizationKey, &definition->longDescriptionLocalizationKey})
                EXPECT_TRUE(words->count(*key)) << *key;
            const auto raw = words->find(definition->descriptionLocalizationKey);
            // Only a description whose raw text mentions the intensity has to show the 7; one
            // without the placeholder is exempt. The test against end() is needed because a failed
            // EXPECT_TRUE above does not stop the loop, and a missing key must not be
            // dereferenced.
            if (raw != words->end() && raw->second.find("intensity") != std::string::npos) {
                EXPECT_NE(widget->descriptionLabel->text().find('7'), std::string::npos) << widget->descriptionLabel->text();
            }
        }
    }
}

TEST_F(SkillWidgetTest, PreviewColoursMarkWhatImproves) {
    auto* widget = Widget();
    widget->Initialize({Skills::Scratch, std::nullopt, 2, 0}, false);
    // For a cooldown lower is better, so 2 over 3 is green and 4 over 3 is not; an original of 0
    // counts as no cooldown yet, so 3 over 0 is green too. For an intensity higher is better, and
    // equal values stay white in both cases.
    struct Row {
        bool cooldown;
        int preview, original;
        bool green;
    } rows[] = {{true, 3, 0, true}, {true, 3, 3, false}, {true, 2, 3, true}, {true, 4, 3, false},
                {false, 2, 2, false}, {false, 3, 2, true}, {false, 1, 2, false}};
    // The rows run on one widget and green ones are followed by white ones, so the calls must also
    // set the colour back to white and not merely turn it green.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.cooldown ? "cooldown " : "intensity ") + std::to_string(row.preview) + " over " + std::to_string(row.original));
        if (row.cooldown) widget->BetterCooldown(row.preview, row.original);
        else widget->BetterIntensitySkill(row.preview, row.original);
        EXPECT_EQ(widget->titleLabel->color(), row.green ? kGreen : Engine::Color::white());
        EXPECT_EQ(widget->descriptionLabel->color(), row.green ? kGreen : Engine::Color::white());
    }
    // A row for an upgrade: the new card's skills, improvements green, an empty slot hidden.
    auto oldCard = Card("kit01", 0);
    auto newCard = Card("kit01", 4);
    std::vector<SkillWidget*> row{Widget(), Widget(), Widget()};
    // The widgets stand for the card's skill slots by position: widget k shows slot k of the new
    // card.
    SkillWidget::PresentSkillChanges(row, *oldCard, *newCard);
    for (int k = 0; k < 3; ++k) {
        const auto skill = newCard->GetCardSkill(k);
        SCOPED_TRACE(k);
        // A slot that equals a default-made CardSkill is empty, and its widget must be switched
        // off.
        EXPECT_EQ(row[static_cast<std::size_t>(k)]->sceneObject()->activeSelf(), !(skill == CardSkill{}));
        if (skill == CardSkill{}) continue;
        EXPECT_EQ(row[static_cast<std::size_t>(k)]->CardSkill(), skill);
        const bool better = skill.skillIntesity > oldCard->GetCardSkill(k).skillIntesity;
        // A skill with a cooldown may be green because of its cooldown, which the intensity cannot
        // predict. The colour is therefore checked only for skills without one, and there in both
        // directions: green if the intensity rose, not green otherwise.
        if (skill.coolDown == 0) {
            EXPECT_EQ(row[static_cast<std::size_t>(k)]->titleLabel->color() == kGreen, better);
        }
    }
}

TEST_F(SkillWidgetTest, InBattleTheCooldownFillsAndTheSilenceMarkerFollowsThePhase) {
    auto* widget = Widget();
    widget->Initialize({Skills::Heal, std::nullopt, 2, 4}, false);
    // The fill is the part of the cooldown already served: with 1 left of 4 it is (4 - 1) / 4 =
    // 0.75.
    widget->RefreshInCombatLabel(1, false, false);
    EXPECT_FLOAT_EQ(widget->cooldownFillImage->fillAmount(), 0.75f);
    EXPECT_TRUE(Shown(widget->inCombatCooldownLabel.Get()));
    EXPECT_EQ(widget->inCombatCooldownLabel->text(), "1");
    EXPECT_TRUE(Shown(widget->cooldownLabel.Get())) << "until the card is ready the cooldown stays";
    // Nothing is left to wait for, so the fill reaches 1 and both cooldown labels disappear.
    widget->RefreshInCombatLabel(0, false, true);
    EXPECT_FALSE(Shown(widget->inCombatCooldownLabel.Get()));
    EXPECT_FALSE(Shown(widget->cooldownLabel.Get()));
    EXPECT_FLOAT_EQ(widget->cooldownFillImage->fillAmount(), 1.0f);
    EXPECT_EQ(widget->currentCooldown, 0);

    const struct {
        Skills skill;
        bool marker;
    } rows[] = {{Skills::Heal, true}, {Skills::Adapt, false}, {Skills::none, false}};
    for (const auto& row : rows) {
        widget->Initialize({row.skill, std::nullopt, 1, 0}, false);
        // Sets the marker back before each row. Otherwise the Adapt and none rows, which expect no
        // marker, could read the one left by Heal.
        widget->silencedObj->SetActive(false);
        widget->RefreshSilenceStatus(true);
        EXPECT_EQ(widget->silencedObj->activeSelf(), row.marker) << static_cast<int>(row.skill);
    }
}

// The battle refreshes a card's cooldowns every frame of a turn: the number is written (and the
// label redrawn) only when it changes, and always reads the last cooldown.
TEST_F(SkillWidgetTest, InBattleTheCooldownNumberIsRewrittenOnlyWhenItChanges) {
    auto* widget = Widget();
    widget->Initialize({Skills::Heal, std::nullopt, 2, 4}, false);
    auto* label = widget->inCombatCooldownLabel.Get();
    // Stops the test here if the prefab has no such label, since the loop below dereferences it.
    ASSERT_NE(label, nullptr);
    const struct {
        int cooldown;
        bool sicknessOver;
        const char* text;
        // The third step changes only sicknessOver while the cooldown stays 3, so it must not
        // rewrite the label. The last step goes from 0 back up to 4 and must write again, so a
        // rise counts as a change like a fall.
        bool rewritten;
    } steps[] = {{3, false, "3", true}, {3, false, "3", false}, {3, true, "3", false}, {2, true, "2", true},
                 {2, true, "2", false}, {0, true, "0", true},   {0, true, "0", false}, {4, false, "4", true}};
    for (const auto& step : steps) {
        // Read anew before each call, so the comparison covers this one refresh and not the
        // earlier ones.
        const auto version = label->version();
        widget->RefreshInCombatLabel(step.cooldown, false, step.sicknessOver);
        EXPECT_EQ(label->text(), step.text) << step.cooldown;
        EXPECT_EQ(label->version() != version, step.rewritten) << step.cooldown;
        EXPECT_EQ(widget->currentCooldown, step.cooldown);
    }
}

TEST_F(SkillWidgetTest, ATeamSkillBadgeShowsItsSkillAndForgetsTheLastOnesTeam) {
    auto* badge = Make<TeamSkillWidget>("UI/Cards/ui_team_skill_widget");
    // A skill that hits all is drawn with a hexagon 1.2 times as wide and high. The second
    // Initialize below must bring the scale back to 1, since the badge is the same object.
    badge->Initialize({Skills::HealAll, CardTeam::Pirates, 3, 0}, Zeph::Rarity::rare);
    EXPECT_EQ(badge->hexagonImage->transform()->localScale, (Engine::Vector3{1.2f, 1.2f, 1.0f}));
    EXPECT_EQ(SpriteName(badge->hexagonImage.Get()), "hex_all");
    EXPECT_EQ(badge->replacements.at("team"), localizer->Translate("team_pirates_name"));
    EXPECT_EQ(badge->skillFullNameLabel->text(), Text(catalogue->GetSkillData(Skills::HealAll)->teamSkillLocalizationKey,
                                                      localizer->Translate("team_pirates_name"), 3));
    // Boost comes without a team after a skill of the Pirates, so a replacement that was only
    // added to and never removed would still hold their name.
    badge->Initialize({Skills::Boost, std::nullopt, 1, 0}, Zeph::Rarity::rare);
    EXPECT_EQ(badge->hexagonImage->transform()->localScale, (Engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(SpriteName(badge->hexagonImage.Get()), "hex_team");
    EXPECT_FALSE(badge->replacements.contains("team")) << "a skill without a team keeps no team of the earlier skill";
    EXPECT_EQ(badge->numbers.at("intensity"), 1.0);
}

TEST_F(SkillWidgetTest, ATeamSkillSlotAsksForItsAspectWidthPlusSpacing) {
    auto* rect = TestSupport::MakeRect(canvas, "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 100});
    auto* element = rect->sceneObject()->AddComponent<TeamSkillLayoutElement>();
    element->Reset();
    EXPECT_FLOAT_EQ(element->aspectRatio, 0.7f);
    element->normalizedSpacing = 0.2f;
    element->CalculateLayoutInputHorizontal();
    // The spacing is a share of the slot's width, not of its height: 70 + 0.2 × 70 = 84, where a
    // share of the height would give 90.
    EXPECT_FLOAT_EQ(element->preferredWidth(), 84.0f);
    // The calculation gives a value to the preferred width alone; the minimum width and the
    // preferred height stay at -1.
    EXPECT_EQ(element->minWidth(), -1.0f);
    EXPECT_EQ(element->preferredHeight(), -1.0f);
    EXPECT_EQ(element->layoutPriority(), 1);
}

TEST_F(SkillWidgetTest, ACardsSkillsAreFoundAndComparedSlotBySlot) {
    auto* card = Make();
    // Widgets with texts in the card's slots, as the details popup's cards have them.
    card->cardSkillWidgets = {Widget(), Widget(), Widget()};
    // A copy, so that the edits below do not reach the catalogue's own definition.
    auto definition = std::make_shared<Zeph::CardData>(*catalogue->GetCardData("kit01"));
    // The same skill goes into each entry of the slot's list, so it does not matter which entry
    // the card instance reads.
    for (auto& skill : definition->skills1) skill = {Skills::Heal, std::nullopt, 2, 2};
    for (auto& skill : definition->skills2) skill = {Skills::Heal, std::nullopt, 3, 0};
    for (auto& skill : definition->skills3) skill = {Skills::Boost, std::nullopt, 1, 0};
    card->Initialize<ClickPointerBehaviour>(std::make_shared<Zeph::CardInstance>(definition, Zeph::PlayerTeam::HomeTeam, 0),
                                            Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Inactive, {}, false, false);
    // With -1 the first slot holding the skill is found. With a slot number only that slot counts:
    // slot 2 holds Boost, so asking it for Heal gives null although slots 0 and 1 have it.
    EXPECT_EQ(card->FindSkillWidget(Skills::Heal, -1), card->FindSkillWidget(0));
    EXPECT_EQ(card->FindSkillWidget(Skills::Heal, 1), card->FindSkillWidget(1));
    EXPECT_EQ(card->FindSkillWidget(Skills::Heal, 2), nullptr);
    // Only three widgets were put in, so an index past them gives null.
    EXPECT_EQ(card->FindSkillWidget(7), nullptr);
    // Against the same card with a slower first skill, a weaker second and an equal third.
    auto other = std::make_shared<Zeph::CardData>(*definition);
    for (auto& skill : other->skills1) skill.coolDown = 3;
    for (auto& skill : other->skills2) skill.skillIntesity = 2;
    // The other card is a temporary that lives until the end of this statement, so its pointer
    // serves the comparison only. The card on show is the one judged: cooldown 2 against 3, then
    // intensity 3 against 2, then 1 against 1.
    card->HighlightDifferencesBetweenOtherCard(std::make_shared<Zeph::CardInstance>(other, Zeph::PlayerTeam::HomeTeam, 0).get());
    EXPECT_EQ(card->FindSkillWidget(0)->titleLabel->color(), kGreen) << "a shorter cooldown is better";
    EXPECT_EQ(card->FindSkillWidget(1)->titleLabel->color(), kGreen) << "a higher intensity is better";
    EXPECT_EQ(card->FindSkillWidget(2)->titleLabel->color(), Engine::Color::white()) << "equal intensities, no cooldowns";
}

}  // namespace
}  // namespace CardKitTests
