// The number animations of a battle card's readouts: each style's floating numbers, the pop
// of a rising value, two changes in one frame, and the values every animation ends at; and the
// card widget starting them from its card's changes.

#include "cards/ui/CardReadoutNumbers.h"
#include "tests/cards/CardKitTestSupport.h"
#include "ui/tween/NumberUI.h"

namespace CardKitTests {
namespace {

using Zeph::CardReadoutNumbers;
using Zeph::CardUI;
using Zeph::NumberUI;

// The tests call the number functions directly on the health text of one combat widget, and the
// fixture itself holds the slots for the floating numbers.
class CardReadoutTest : public CardKitTest {
protected:
    void SetUp() override {
        CardKitTest::SetUp();
        // The pool must exist and have had a frame to start before a number floats, because
        // finished numbers are handed back through NumberPool::Get().
        auto* pool = Engine::SceneObject::Create("NumberPool")->AddComponent<NumberPool>();
        pool->prefab = Engine::Resources::Load<Engine::Prototype>("UI/Cards/ui_card_number");
        RunFrames(1);
        widget = Make();
        widget->Initialize<ClickPointerBehaviour>(Card("kit06", 1, Zeph::PlayerTeam::HomeTeam), Zeph::AnimationMode::NoSpineAnims,
                                                  Zeph::CardMode::Combat, {}, false, false);
    }
    // Builds a change on the health text. The last member is the release callback: it returns the
    // number to the pool and empties the slot, and does nothing for an index past the end or a
    // slot already empty. The change points into the fixture, so it must not outlive it.
    CardReadoutNumbers::Change Change(int from, int to, std::string style = {}) {
        return {widget, widget->HealthText(), from, to, kStart, kEnd, std::move(style), "health", &slots, [this](int slot) {
                    if (slot < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(slot)]) {
                        NumberPool::Get()->Push(slots[static_cast<std::size_t>(slot)].Get());
                        slots[static_cast<std::size_t>(slot)] = {};
                    }
                }};
    }
    // Null means either that the slot was never created or that it has been emptied; the tests
    // treat both as "no number floating".
    NumberUI* Slot(int i) const { return i < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(i)].Get() : nullptr; }
    float Scale() const { return widget->HealthText()->transform()->localScale.x; }

    // The two colours differ, so an animation that stops before its end colour is noticed.
    static constexpr Engine::Color kStart{1, 0, 0, 1}, kEnd{0, 1, 0, 1};
    CardUI* widget = nullptr;
    CardReadoutNumbers::Slots slots;
};

// The function is chosen by the rising flag and not by the sign of the change. So 4 to 6 can run
// on the falling path, where it still floats to the right but does not pop.
TEST_F(CardReadoutTest, EachStyleFloatsItsChangeAndEndsAtTheNewValue) {
    struct Row {
        const char* name;
        int from, to;
        const char* style;
        bool rising;
        float duration;
        NumberUI::Style floating;   // None: no floating number
        bool pops;                  // grows and settles back to the resting scale
    } rows[] = {
        {"health 10 to 7", 10, 7, "", false, 1.2f, NumberUI::Style::GrowOutLeft, false},
        {"grow before minus", 10, 7, CardReadoutNumbers::STYLE_GROW_BEFORE_MINUS, false, 1.2f, NumberUI::Style::FloatOutLeft, true},
        {"attack 3 to 5", 3, 5, "", true, 1.5f, NumberUI::Style::FloatInRight, true},
        {"a heal on the falling path", 4, 6, "", false, 1.2f, NumberUI::Style::FloatInRight, false},
        {"no change", 5, 5, "", true, 1.5f, NumberUI::Style::None, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RunFrames(1);   // a new frame: no merging with the previous row
        const auto change = Change(row.from, row.to, row.style);
        const float duration = row.rising ? CardReadoutNumbers::PerformNumberUpOnText(change) : CardReadoutNumbers::PerformNumberDownOnText(change);
        EXPECT_FLOAT_EQ(duration, row.duration);
        if (row.floating == NumberUI::Style::None) {
            EXPECT_EQ(Slot(0), nullptr) << "no floating number for no change";
        } else {
            ASSERT_NE(Slot(0), nullptr);
            EXPECT_EQ(Slot(0)->style(), row.floating);
            // The text is the signed difference without a plus: 10 to 7 shows "-3" and 4 to 6
            // shows "2".
            EXPECT_EQ(Slot(0)->numberText->text(), std::to_string(row.to - row.from));
        }
        if (row.pops) {
            EXPECT_EQ(widget->HealthText()->text(), std::to_string(row.from)) << "the old value pops first";
            // 0.7 s falls before the end of both durations, 1.2 s and 1.5 s, at a point where the
            // text has to be clearly enlarged.
            RunFor(0.7f);
            EXPECT_GT(Scale(), 1.5f);
        } else {
            EXPECT_EQ(widget->HealthText()->text(), std::to_string(row.to)) << "a falling value is written at once";
        }
        // Popping rows have already run 0.7 s, so they are checked well past their end: 0.7 + 1.2
        // + 0.2 = 2.1 s for the shorter one.
        RunFor(duration + 0.2f);
        EXPECT_EQ(widget->HealthText()->text(), std::to_string(row.to));
        EXPECT_NEAR(Scale(), CardUI::TEXT_FIXED_SCALE, 1e-3f);
        EXPECT_EQ(widget->HealthText()->color(), kEnd);
        EXPECT_FALSE(CardReadoutNumbers::GetCurrentNumberInfo(widget->HealthText()->sceneObject())) << "the record goes with its animation";
    }
}

// No frame may run between the two calls, because changes merge only within one frame. Merging
// also alters the first number: alone, 10 to 7 would grow out to the left, here it floats in on
// the right.
TEST_F(CardReadoutTest, TwoChangesInOneFrameFloatBothTheSmallerFirst) {
    RunFrames(1);
    CardReadoutNumbers::PerformNumberDownOnText(Change(10, 7));
    const float duration = CardReadoutNumbers::PerformNumberUpOnText(Change(7, 12));
    EXPECT_FLOAT_EQ(duration, 1.5f);
    // An ASSERT, since both slots are dereferenced below.
    ASSERT_TRUE(Slot(0) && Slot(1));
    EXPECT_EQ(Slot(0)->numberText->text(), "-3");
    EXPECT_EQ(Slot(0)->style(), NumberUI::Style::FloatInRight);
    EXPECT_EQ(Slot(1)->numberText->text(), "5");
    EXPECT_EQ(Slot(1)->style(), NumberUI::Style::FloatInLongRight);
    const auto record = CardReadoutNumbers::GetCurrentNumberInfo(widget->HealthText()->sceneObject());
    ASSERT_TRUE(record);
    // The merged record spans from the start of the first change to the end of the second, 10 to
    // 12, although the floating numbers still show -3 and 5.
    EXPECT_EQ(record->prevNum1, 10);
    EXPECT_EQ(record->nextNum, 12);
    RunFor(2.0f);
    EXPECT_EQ(widget->HealthText()->text(), "12");
    EXPECT_NEAR(Scale(), CardUI::TEXT_FIXED_SCALE, 1e-3f);
}

// An unknown style is met in two places. The animation logs it and plays the default, with the
// same 1.2 s and floating style as an empty name, while the widget's setter logs it and keeps the
// style it had.
TEST_F(CardReadoutTest, AnUnknownStyleIsLoggedAndAnimatesAsTheDefault) {
    RunFrames(1);
    EXPECT_FLOAT_EQ(CardReadoutNumbers::PerformNumberDownOnText(Change(6, 2, "NumberStyleWobbly")), 1.2f);
    EXPECT_TRUE(logs().Contains("Unknown number anim style NumberStyleWobbly"));
    EXPECT_EQ(Slot(0)->style(), NumberUI::Style::GrowOutLeft);
    widget->SetNumberAnimStyle("Wobble");
    EXPECT_TRUE(logs().Contains("Unknown command Wobble"));
    EXPECT_EQ(widget->numberStyle(), "NumberStyleDefault") << "kept";
    widget->SetNumberAnimStyle(CardReadoutNumbers::STYLE_GROW_BEFORE_MINUS);
    EXPECT_EQ(widget->numberStyle(), CardReadoutNumbers::STYLE_GROW_BEFORE_MINUS);
}

// A battle card that grows, wilts and dies: the widget animates each change from the card.
class Fighter final : public Zeph::CardInstance {
public:
    using CardInstance::CardInstance;
    // Health and attack are plain fields here, so setting one tells nobody. The test changes the
    // field and then calls the widget's change handler itself.
    int health() const override { return m_health; }
    void setHealth(int value) override { m_health = value; }
    int attack() const override { return m_attack; }
    void setAttack(int value) override { m_attack = value; }
    int m_health = 3, m_attack = 2;
};

TEST_F(CardReadoutTest, TheWidgetAnimatesItsCardsChangesAndStartsItsDeathOnce) {
    // A copy of the catalogue's record, so that setting the health of every level to 4 leaves the
    // shared definition as it was.
    auto definition = std::make_shared<Zeph::CardData>(*catalogue->GetCardData("kit06"));
    for (auto& entry : definition->health) entry = Zeph::NullableInt(4);
    auto card = std::make_shared<Fighter>(definition, Zeph::PlayerTeam::HomeTeam, 0);
    widget->Initialize<ClickPointerBehaviour>(card, Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Combat, {}, false, false);
    RunFrames(1);
    // Healed from 3 to 5 over a maximum of 4: below the maximum before, above it after.
    card->m_health = 5;
    // The handler gets the old values and reads the new one from the card, so the field has to be
    // set first. The text still shows 3 right after the call because a rising value pops the old
    // number before it changes.
    widget->OnHealthChanged(*card, 3, 3, Zeph::DamageType::None);
    EXPECT_EQ(widget->HealthText()->text(), "3");
    RunFor(2.0f);
    EXPECT_EQ(widget->HealthText()->text(), "5");
    // 5 is above the maximum of 4, hence the increase colour.
    EXPECT_EQ(widget->HealthText()->color(), widget->increaseColor);
    card->m_health = 0;
    widget->OnHealthChanged(*card, 5, 5, Zeph::DamageType::None);
    // Set during the call itself, before any frame runs. The second report at zero health then
    // meets a card that is already dying.
    EXPECT_TRUE(widget->HasExploded);
    widget->OnHealthChanged(*card, 0, 0, Zeph::DamageType::None);
    RunFor(2.0f);
    EXPECT_EQ(widget->HealthText()->text(), "0");
    EXPECT_EQ(widget->HealthText()->color(), widget->decreaseColor);
    EXPECT_FALSE(widget->draggableContent()->sceneObject()->GetChild(0)->activeSelf()) << "the visuals go once the death runs";
    // Outside battle modes the numbers are written at once.
    widget->Initialize<ClickPointerBehaviour>(card, Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Inactive, {}, false, false);
    // No frame runs between this change and the check, so an animated number would still show the
    // old value.
    card->m_attack = 9;
    widget->OnAttackChanged(*card, 2, 2);
    EXPECT_EQ(widget->AttackText()->text(), "9");
}

}  // namespace
}  // namespace CardKitTests
