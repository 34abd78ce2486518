// The card widget as screens use it: built from its template, bound to a card in each mode,
// fed by rewards, given back to its pool, and its art arriving (or not) for the right binding.

#include "cards/ui/CardKitText.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "core/base/TextFormat.h"
#include "engine/render/Material.h"
#include "ui/localization/VuCultures.h"
#include "core/events/VuEvents.h"
#include "engine/ui/Mask.h"
#include "persistence/economy/VuReward.h"
#include "tests/cards/CardKitTestSupport.h"
#include "ui/tween/NumberUI.h"

namespace CardKitTests {
namespace {

using Zeph::AnimationMode;
using Zeph::CardMode;
using Zeph::CardUI;
using Zeph::Rarity;

// The tests bind cards directly or through a reward and then read the widget's own parts, such as
// its texts, sprites and active flags.
class CardWidgetTest : public CardKitTest {
protected:
    // Only the card and the mode vary here. The card is moved into the widget, so a test that
    // needs it afterwards has to keep its own pointer.
    void Bind(CardUI& widget, std::shared_ptr<Zeph::CardInstance> card, CardMode mode) {
        widget.Initialize<ClickPointerBehaviour>(std::move(card), AnimationMode::NoSpineAnims, mode, {}, false, false);
    }
    // A missing object counts as not shown, so a panel that was never created passes the same
    // check as a hidden one.
    static bool Active(const Engine::Ref<Engine::SceneObject>& object) { return object && object->activeSelf(); }
    // Handles references to components by asking the object they sit on. For a reference to a
    // SceneObject the plain overload above is preferred.
    template <class C>
    static bool Active(const Engine::Ref<C>& component) { return component && component->sceneObject()->activeSelf(); }
};

// Every mode and rarity, with the bundles (card art arrives) and without a picture anywhere.
TEST_F(CardWidgetTest, EachModeAndRarityShowsItsNumbersFramePanelAndArt) {
    UseBundles();
    struct Row {
        CardMode mode;
        Rarity rarity;
        bool art;
    };
    // Three modes, five rarities, and art or none make 30 rows, each with a widget of its own.
    std::vector<Row> rows;
    for (auto mode : {CardMode::Inactive, CardMode::PreviewCard, CardMode::Combat})
        for (auto rarity : {Rarity::common, Rarity::uncommon, Rarity::rare, Rarity::epic, Rarity::legendary})
            for (bool art : {true, false}) rows.push_back({mode, rarity, art});
    // Looked up by the numeric value of the rarity, so the order of the names has to follow the
    // enum.
    const char* frames[] = {"", "card_green", "card_silver", "card_blue", "card_purple", "card_orange"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.mode)) + "/" + std::to_string(static_cast<int>(row.rarity)) + (row.art ? " art" : " none"));
        auto* widget = Make();
        ASSERT_TRUE(widget);
        auto card = Card(CardOfRarity(row.rarity), 1);
        if (!row.art) {
            // A card whose picture no bundle and no built-in sheet has.
            auto ghost = std::make_shared<Zeph::CardData>(*card->data());
            // Only the id and the picture name change, on a copy. Rarity, numbers and levels stay
            // those of the real card, so the other checks of the row still hold.
            ghost->id = "ghost01";
            ghost->imageSubAssetID = "card_ghost01";
            card = std::make_shared<Zeph::CardInstance>(ghost, Zeph::PlayerTeam::HomeTeam, 1);
        }
        // Read before binding, since binding may start to exchange the sprite.
        const auto placeholder = widget->cardImage->sprite();
        Bind(*widget, card, row.mode);
        EXPECT_EQ(widget->instance(), card);
        EXPECT_EQ(widget->cardMode(), row.mode);
        EXPECT_EQ(widget->attackReadout->text(), std::to_string(card->attack()));
        EXPECT_EQ(widget->healthReadout->text(), std::to_string(card->health()));
        EXPECT_FALSE(widget->catName->text().empty());
        EXPECT_EQ(SpriteName(widget->cardBorder.Get()), frames[static_cast<int>(row.rarity)]);
        EXPECT_EQ(Active(widget->commonRarity), row.rarity == Rarity::common);
        EXPECT_EQ(Active(widget->rareRarity), row.rarity == Rarity::rare);
        EXPECT_EQ(Active(widget->epicRarity), row.rarity == Rarity::epic);
        EXPECT_EQ(Active(widget->legendaryRarity), row.rarity == Rarity::legendary);
        EXPECT_EQ(Active(widget->hologramContainer), row.rarity == Rarity::epic || row.rarity == Rarity::legendary);
        EXPECT_EQ(widget->legendaryParticleInstance.Get() != nullptr, row.rarity == Rarity::legendary);
        // The level-1 card fills two pips of its panel.
        if (auto* panel = row.rarity == Rarity::rare ? widget->rareRarity.Get() : nullptr) {
            // The two indexes lie on either side of the edge: levels count from 0, so level 1
            // fills indexes 0 and 1, and index 2 is the first empty one.
            EXPECT_EQ(SpriteName(panel->upgradePoints[1].Get()), "pip_filled");
            EXPECT_EQ(SpriteName(panel->upgradePoints[2].Get()), "pip_empty");
        }
        // The picture may already have arrived by now, so the covered state is checked only while
        // the load is still open.
        if (!widget->isCardImageLoaded()) {
            EXPECT_EQ(widget->cardBack->alpha, 1.0f) << "the back covers the art until it arrives";
        }
        // The flag turns true in the rows without art as well. It says that the search has ended,
        // not that a picture was found, so the cover goes away either way.
        ASSERT_TRUE(RunRealtime([&] { return widget->isCardImageLoaded(); }));
        EXPECT_EQ(widget->cardBack->alpha, 0.0f);
        if (row.art) EXPECT_EQ(SpriteName(widget->cardImage.Get()), card->data()->imageSubAssetID);
        else EXPECT_EQ(widget->cardImage->sprite(), placeholder) << "no picture anywhere: the placeholder stays";
        // A stencil mask clips the art (the default).
        EXPECT_TRUE(widget->cardImage->sceneObject()->parent()->GetComponent<Engine::UI::Mask>());
        // The widget is removed before the next row, so the rows do not pile up on the canvas.
        Engine::Object::Destroy(widget->sceneObject());
        Step();
    }
}

// The same card at level 2 is bound in all three modes, and each time the readouts must match the
// definition and not the health of 1 set by hand.
TEST_F(CardWidgetTest, APreviewShowsTheDefinitionsNumbersEvenOverALiveValue) {
    auto* pool = Engine::SceneObject::Create("Numbers")->AddComponent<NumberPool>();
    (void)pool;
    struct Row {
        CardMode mode;
        bool definitionValues;
    } rows[] = {{CardMode::PreviewCard, true}, {CardMode::Inactive, false}, {CardMode::Combat, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        auto* widget = Make();
        auto card = Card("kit01", 2);
        card->setHealth(1);   // ignored by an owned card: its numbers are the definition's
        Bind(*widget, card, row.mode);
        // The lists are indexed by level from 0, so level 2 reads the third entry.
        EXPECT_EQ(widget->healthReadout->text(), std::to_string(card->data()->health[2].value));
        EXPECT_EQ(widget->attackReadout->text(), std::to_string(card->data()->attack[2].value));
    }
}

// A reward names a card by id and its upgrade level by quantity; a bad one shows no card, and
// the caller still hears that the widget is ready.
TEST_F(CardWidgetTest, ARewardCardIsBuiltOnlyFromAKnownCardAndAUsableLevel) {
    // The accepted rows include level 0, the lowest one. The refused rows cover an unknown id, a
    // level below the range, one above it, and text that is no number. The last column is a piece
    // of the expected message and tells which check refused the reward.
    struct Row {
        const char* item;
        const char* value;
        bool shown;
        const char* logged;
    } rows[] = {{"kit01", "2", true, nullptr},       {"kit01", "0", true, nullptr},
                {"nope", "1", false, "unknown card"}, {"kit01", "NaN", false, "upgrade level"},
                {"kit01", "-1", false, "upgrade level"}, {"kit01", "99", false, "upgrade level"},
                {"kit01", "many", false, "upgrade level"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.item) + " x " + row.value);
        // Cleared for each row, so that a message from an earlier row cannot satisfy this one.
        logs().Clear();
        auto* widget = Make();
        int ready = 0;
        const Hexling::Core::VuReward reward("Card", row.item, row.value);
        widget->InitializeWithReward(reward, [&](IRewardCardUI& card) {
            ++ready;
            // The callback receives the interface, so the widget is cast to it before the
            // addresses are compared; a base's address can differ from that of the whole object.
            EXPECT_EQ(&card, static_cast<IRewardCardUI*>(widget));
        });
        EXPECT_EQ(ready, 1) << "the callback comes exactly once";
        EXPECT_EQ(widget->instance() != nullptr, row.shown);
        // The reward is remembered even when it is refused and no card is bound.
        EXPECT_EQ(widget->rewardInitializedWith(), reward);
        auto* visuals = widget->draggableContent()->sceneObject()->GetChild(0);
        EXPECT_EQ(visuals->activeSelf(), row.shown);
        if (row.shown) {
            // This is reached only for rows that show a card; for "many" or "NaN" the conversion
            // would throw.
            EXPECT_EQ(widget->instance()->upgradeLevel, std::stoi(row.value));
            // A reward card is bound as a preview, with the low-quality picture and a behaviour
            // that takes clicks.
            EXPECT_EQ(widget->cardMode(), CardMode::PreviewCard);
            EXPECT_TRUE(widget->useLowQualityCardImage);
            EXPECT_TRUE(dynamic_cast<ClickPointerBehaviour*>(widget->pointerBehaviour()));
        } else {
            EXPECT_TRUE(logs().Contains(row.logged)) << logs().Dump();
            EXPECT_TRUE(logs().Contains("The CardUI does not have a CardInstance"));
        }
    }
}

// Two bindings of one widget follow each other so closely that the first request is still open
// when the second one starts.
TEST_F(CardWidgetTest, ArtOfAnEarlierBindingNeverReplacesTheCurrentCardsArt) {
    UseBundles();
    auto* widget = Make();
    Bind(*widget, Card("kit01"), CardMode::Inactive);
    // Makes sure the first request has not been answered yet. If it had, no late answer could
    // arrive and the test would prove nothing.
    EXPECT_FALSE(widget->isCardImageLoaded());
    // Pooled and bound to another card before the first answer arrives.
    widget->OnEnterPool();
    Bind(*widget, Card("pir01"), CardMode::Inactive);
    ASSERT_TRUE(RunRealtime([&] { return widget->isCardImageLoaded(); }));
    // The extra frames give the answer for the first card time to arrive after the second one,
    // when it could still overwrite the right picture.
    RunFrames(5);
    EXPECT_EQ(SpriteName(widget->cardImage.Get()), "card_pir01");
}

TEST_F(CardWidgetTest, AWidgetThatMayNotLoadArtAsksOnlyWhenAllowed) {
    UseBundles();
    auto* widget = Make();
    // Set before binding, because binding is what would ask for the picture.
    widget->setCanLoadCardImage(false);
    Bind(*widget, Card("kit02"), CardMode::Inactive);
    RunFrames(30);
    EXPECT_FALSE(widget->isCardImageLoaded());
    // The widget not being loaded could also mean a request that is still waiting. The count of
    // zero shows that none was made.
    EXPECT_EQ(catalogue->artLoadsStarted(), 0);
    // Allowing it is enough: the widget asks for the card it already holds, without being bound
    // again.
    widget->setCanLoadCardImage(true);
    ASSERT_TRUE(RunRealtime([&] { return widget->isCardImageLoaded(); }));
    EXPECT_EQ(SpriteName(widget->cardImage.Get()), "card_kit02");
}

// Follows one widget through a whole round: popped, bound and given listeners and a delayed
// action, pushed back, popped again and bound to another card.
TEST_F(CardWidgetTest, ThePoolTakesAWidgetBackUnboundAndReset) {
    auto* poolObject = Engine::SceneObject::Create("CardPool");
    auto* pool = poolObject->AddComponent<CardPool>();
    pool->prefab = Engine::Resources::Load<Engine::Prototype>(CardUI::TEMPLATE_PATH);
    Step();   // the pool starts
    auto* widget = pool->Pop();
    ASSERT_TRUE(widget);
    widget->sceneObject()->SetParent(canvas, false);
    // The test keeps its own pointer to the card, so the observers can still be counted after the
    // widget has let go of it.
    auto card = Card("kit03", 1);
    Bind(*widget, card, CardMode::Combat);
    int deaths = 0;
    widget->onCardDied += [&] { ++deaths; };
    EXPECT_EQ(card->cardObservers().size(), 1u);
    int ran = 0;
    // No time passes before the push, so a count of 1 can only come from the pooling and not from
    // the second running out.
    widget->PerformActionInSeconds(1.0f, [&] { ++ran; });
    pool->Push(widget);
    EXPECT_TRUE(card->cardObservers().empty()) << "a pooled widget observes no card";
    EXPECT_EQ(ran, 1) << "pending delayed actions run when the widget is pooled";
    // Handlers of the previous user must go, or they would be called for the next card shown by
    // the same widget.
    EXPECT_TRUE(widget->onShortClick().empty());
    EXPECT_TRUE(widget->onCardDied.empty());
    EXPECT_FALSE(widget->pointerBehaviour()->isEnabled());
    EXPECT_TRUE(widget->canLoadCardImage());
    auto* rect = dynamic_cast<Engine::RectTransform*>(widget->transform());
    // Size and anchors go back to fixed pooled values, so a layout given by the last screen does
    // not carry over.
    EXPECT_EQ(rect->sizeDelta, (Engine::Vector2{Zeph::AbstractRewardCardUI::POOLED_WIDTH, Zeph::AbstractRewardCardUI::POOLED_HEIGHT}));
    EXPECT_EQ(rect->anchorMin, Engine::Vector2{});
    // Popped again and bound: listeners are held once however often the widget is reused.
    auto* again = pool->Pop();
    EXPECT_EQ(again, widget);
    Bind(*again, Card("kit03"), CardMode::Inactive);
    // The widget has been bound twice by now. If each binding added a listener, the count would be
    // 2 and one event would be handled twice.
    EXPECT_EQ(Hexling::Core::VuEvents::ListenerCount(CardUI::EVENT_DISABLE_CARD_UI_ALL), 1);
    Hexling::Core::VuEvents::DispatchEvent(CardUI::EVENT_DISABLE_CARD_UI_ALL);
    EXPECT_FALSE(again->pointerBehaviour()->isEnabled());
    // The id belongs to another card, so the widget has to ignore the event and stay disabled. The
    // team event after it matches the bound card and enables it.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(CardUI::EVENT_ENABLE_CARD_UI_BY_ID, CardUI::PARAM_ID, std::string("kit99"));
    EXPECT_FALSE(again->pointerBehaviour()->isEnabled());
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(CardUI::EVENT_ENABLE_CARD_UI_BY_TEAM, CardUI::PARAM_TEAM, std::string("KIT"));
    EXPECT_TRUE(again->pointerBehaviour()->isEnabled());
    // Neither pooling nor disabling a card may be reported as its death.
    EXPECT_EQ(deaths, 0);
}

// The battle sends a hand card's team-skill preview every frame of a turn: the badges are
// filled again only when the list or its showing changes, and a new binding starts afresh.
TEST_F(CardWidgetTest, TeamSkillBadgesAreFilledOnlyWhenThePreviewChanges) {
    auto* widget = Make();
    ASSERT_FALSE(widget->teamSkillWidgets.empty());
    auto card = Card("kit01");
    Bind(*widget, card, CardMode::Combat);
    auto* badge = widget->teamSkillWidgets[0].Get();
    ASSERT_TRUE(badge && badge->skillFullNameLabel);
    // Both lists are named variables because the steps below point to them.
    const std::vector<Zeph::CardSkill> heal{{Zeph::Skills::HealAll, Zeph::CardTeam::Pirates, 3, 0}};
    const std::vector<Zeph::CardSkill> boost{{Zeph::Skills::Boost, std::nullopt, 1, 0}};
    // The list last filled in decides. Heal fills, heal again does not, and boost fills. Hidden,
    // neither boost nor heal is written. When heal is shown again it must be filled anew, because
    // the badge still holds boost.
    const struct {
        const std::vector<Zeph::CardSkill>* skills;
        bool playersTurn;
        bool shown;
        bool refilled;
    } steps[] = {{&heal, true, true, true},      {&heal, true, true, false},      {&boost, true, true, true},
                 {&boost, false, false, false}, {&heal, false, false, false},  {&heal, true, true, true}};
    for (const auto& step : steps) {
        // The label's version is read before the call and compared after it, which shows a rewrite
        // even if the new text equals the old one.
        const auto version = badge->skillFullNameLabel->version();
        widget->SetTeamSkills(*card, *step.skills, step.playersTurn);
        EXPECT_EQ(badge->sceneObject()->activeSelf(), step.shown);
        EXPECT_EQ(badge->skillFullNameLabel->version() != version, step.refilled);
        if (step.shown) {
            EXPECT_EQ(badge->CardSkill(), step.skills->front());
        }
    }
    // Bound again (as a pooled widget is), the same preview fills the badges again.
    widget->OnEnterPool();
    Bind(*widget, card, CardMode::Combat);
    widget->SetTeamSkills(*card, heal, true);
    EXPECT_TRUE(badge->sceneObject()->activeSelf());
}

TEST_F(CardWidgetTest, TheDelayBadgesFollowTheCardsSummoningSickness) {
    auto* widget = Make();
    // Copied so that the duration can be set for every level without changing the catalogue's
    // record.
    auto definition = std::make_shared<Zeph::CardData>(*catalogue->GetCardData("kit01"));
    for (auto& entry : definition->duration) entry = Zeph::NullableInt(2);
    auto card = std::make_shared<Zeph::CardInstance>(definition, Zeph::PlayerTeam::HomeTeam, 0);
    Bind(*widget, card, CardMode::Combat);
    EXPECT_TRUE(widget->smallDelayObject->activeSelf());
    EXPECT_EQ(widget->durationReadout->text(), "2");
    // A second copy instead of a change to the first, because the card bound above still uses that
    // definition.
    auto noDelay = std::make_shared<Zeph::CardData>(*definition);
    for (auto& entry : noDelay->duration) entry = Zeph::NullableInt(0);
    auto* other = Make();
    Bind(*other, std::make_shared<Zeph::CardInstance>(noDelay, Zeph::PlayerTeam::HomeTeam, 0), CardMode::Combat);
    EXPECT_FALSE(other->smallDelayObject->activeSelf()) << "a card without delay shows no badge";
}

// The kit's whole numbers as the player's culture writes them, small ones included.
TEST_F(CardWidgetTest, NumbersAreWrittenAsThePlayersCultureWritesThem) {
    // The culture travels inside the string table under its own key, so setting the table is
    // enough to switch the number format.
    auto words = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
    (*words)[Pemble::Core::Localization::VuLocalizer::CULTURE_KEY] = "de-DE";
    localizer->SetStringTable(words);
    const auto culture = Pemble::Core::Localization::VuCulture::FromName("de-DE").numbers;
    // German groups thousands with a dot, so 1000 becomes "1.000". The negative values have no
    // text written here and are compared only with the general formatter.
    const std::pair<long long, const char*> cases[] = {{0, "0"},     {7, "7"},         {10, "10"},          {999, "999"},
                                                       {1000, "1.000"}, {123456, "123.456"}, {-3, nullptr}, {-1000, nullptr}};
    for (const auto& [value, written] : cases) {
        // The kit's own number writing must agree with the general formatter for each value, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(Zeph::CardKitText::N0(value), Hexling::Core::FormatNumber(static_cast<std::int64_t>(value), "N0", culture)) << value;
        if (written) {
            EXPECT_EQ(Zeph::CardKitText::N0(value), written);
        }
    }
    // The localizer is a static pointer, so from here on no culture is known. The number is then
    // written without grouping: 1234 stays "1234".
    Hexling::Core::VuTextTools::localizer.reset();
    EXPECT_EQ(Zeph::CardKitText::N0(42), "42") << "without a localizer too";
    EXPECT_EQ(Zeph::CardKitText::N0(1234), "1234");
}

// Greyed and given its colour back: every graphic of the shown card, and only those, changes.
TEST_F(CardWidgetTest, SaturationGreysTheShownGraphicsAndGivesTheirColourBack) {
    auto* widget = Make();
    Bind(*widget, Card("kit01"), CardMode::Inactive);
    // Inactive graphics are included on purpose: they are the ones that must stay untouched.
    const auto graphics = widget->sceneObject()->GetComponentsInChildren<Engine::UI::Graphic>(Engine::FindInactive::Include);
    ASSERT_FALSE(graphics.empty());
    std::size_t shown = 0;
    widget->SetSaturation(false);
    for (auto* graphic : graphics) {
        const bool active = graphic->sceneObject()->activeInHierarchy();
        // Counted so that the test cannot pass with every graphic hidden, where the comparison
        // below would hold without anything being greyed.
        shown += active ? 1 : 0;
        // A material has to be present exactly when the graphic is active along with all its
        // parents; a graphic under a hidden panel counts as hidden.
        EXPECT_EQ(graphic->material != nullptr, active) << graphic->sceneObject()->name();
        if (graphic->material) {
            EXPECT_EQ(graphic->material->shader, Engine::Material::kGrayscaleShader);
        }
    }
    EXPECT_GT(shown, 0u);
    widget->SetSaturation(true);
    // Restoring the colour takes the grey material away again and leaves no other in its place,
    // for shown and hidden graphics alike.
    for (auto* graphic : graphics) EXPECT_FALSE(graphic->material) << graphic->sceneObject()->name();
}

}  // namespace
}  // namespace CardKitTests
