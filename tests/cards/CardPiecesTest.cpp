// The small pieces of the card presentation: the fan of a hand, a card's column of status
// icons, the rarity emblem, a reputation bar segment and the picky sorter.

#include "cards/ui/FannableCard.h"
#include "cards/ui/PickySorter.h"
#include "cards/ui/StatusIcon.h"
#include "tests/cards/CardKitTestSupport.h"

namespace CardKitTests {
namespace {

using Zeph::FannableCard;
using Zeph::StatusIcon;

// Tests the card kit's small widgets and its sorter one at a time, mostly through tables of inputs
// and expected results. The fixture builds a fan or a column of icons from the real templates,
// each under a parent of its own, so the siblings of one group never mix with those of another.
// The icon tests go through one column step by step and depend on the state left by the step
// before. The sorter test needs no widgets: it wraps cards and slots in plain objects and compares
// the returned pointers.
class CardPiecesTest : public CardKitTest {
protected:
    // A fan object with `holders` holders from the fan template.
    std::vector<FannableCard*> Fan(int holders, int itemsInFan = -1, bool clockwise = false) {
        auto* fan = TestSupport::MakeRect(canvas, "Fan")->sceneObject();
        std::vector<FannableCard*> fanned;
        for (int i = 0; i < holders; ++i) {
            auto* holder = Make<FannableCard>("UI/Cards/ui_fannable_card", fan);
            holder->itemsInFan = itemsInFan;
            holder->clockwise = clockwise;
            fanned.push_back(holder);
        }
        // Angles are refreshed only once all holders exist. With itemsInFan at -1 the step follows
        // the number of holders, so refreshing inside the loop would measure a fan that is still
        // growing.
        for (auto* holder : fanned) holder->RefreshAngle();
        return fanned;
    }
    std::vector<StatusIcon*> Column(int count) {
        auto* column = TestSupport::MakeRect(canvas, "Rack")->sceneObject();
        std::vector<StatusIcon*> icons;
        for (int i = 0; i < count; ++i) {
            auto* icon = Make<StatusIcon>("UI/Cards/ui_status_icon", column);
            // Icons start hidden, so a test sees as active only what it has shown itself.
            icon->sceneObject()->SetActive(false);
            icons.push_back(icon);
        }
        return icons;
    }
    static constexpr const char* kPoison = "icon_skill_poison@Art/Icons/Skills";
    static constexpr const char* kBurn = "icon_skill_burn@Art/Icons/Skills";
    static constexpr const char* kFreeze = "icon_skill_freeze@Art/Icons/Skills";
    static constexpr const char* kSilence = "icon_skill_silence@Art/Icons/Skills";
};

TEST_F(CardPiecesTest, HoldersDivideTheFanIntoEqualStepsAroundTheVertical) {
    // The expected angles split 130 degrees into one step more than there are items. Three items
    // give 130 / 4 = 32.5, so the first stands at -65 + 32.5 = -32.5. With itemsInFan at 5 the
    // step is 130 / 6 = 21.667, and three holders fill only the first three places, ending at 0.
    // Clockwise flips the signs.
    struct Row {
        int holders, itemsInFan;
        bool clockwise;
        std::vector<float> angles;
    } rows[] = {{1, -1, false, {0}}, {3, -1, false, {-32.5f, 0, 32.5f}}, {3, -1, true, {32.5f, 0, -32.5f}},
                {3, 5, false, {-43.333f, -21.667f, 0.0f}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.holders) + " in " + std::to_string(row.itemsInFan));
        const auto fan = Fan(row.holders, row.itemsInFan, row.clockwise);
        for (std::size_t i = 0; i < fan.size(); ++i) EXPECT_NEAR(fan[i]->angle(), row.angles[i], 0.01f);
        // The arc: an upright holder sits at (0, displacementY).
        if (row.holders == 1) {
            // Only the single holder has angle 0, which makes its place on the arc known without
            // trigonometry.
            EXPECT_NEAR(fan[0]->transform()->localPosition.x, 0.0f, 0.01f);
            EXPECT_NEAR(fan[0]->transform()->localPosition.y, fan[0]->displacementY, 0.01f);
        }
    }
    // A card put in a holder becomes its first child, keeping its local values.
    const auto fan = Fan(2);
    auto* card = Make();
    // A scale other than 1 shows that the move to the new parent leaves the local values alone.
    card->transform()->localScale = {0.5f, 0.5f, 1};
    fan[1]->Initialize(*card);
    EXPECT_EQ(card->sceneObject()->parent(), fan[1]->sceneObject());
    EXPECT_EQ(card->sceneObject()->GetSiblingIndex(), 0);
    EXPECT_EQ(card->transform()->localScale.x, 0.5f);
    EXPECT_EQ(fan[1]->cardUI(), card);
}

TEST_F(CardPiecesTest, AStatusIconIsFoundByNameReusedWhenFreeAndClonedWhenNoneIs) {
    auto icons = Column(3);
    // No icon carries the name yet, so the search falls back to a free one and takes it from the
    // end of the column.
    auto* poison = StatusIcon::FindStatusIcon(icons, kPoison, false);
    EXPECT_EQ(poison, icons[2]) << "the last free icon takes a new name";
    // Finding an icon does not reserve it; the caller has to mark it as taken, or the next search
    // may hand it out again.
    poison->SetIsFree(false);
    EXPECT_EQ(StatusIcon::FindStatusIcon(icons, kPoison, false), poison);
    EXPECT_EQ(StatusIcon::RemoveStatusIcon(icons, kPoison), poison);
    EXPECT_TRUE(poison->IsFree());
    EXPECT_EQ(StatusIcon::RemoveStatusIcon(icons, kPoison), nullptr) << "a free icon is not removed again";
    // With burn and freeze on the other two icons, poison's is the only free one left, which sets
    // up the next two searches.
    icons[0]->SetIsFree(false);
    icons[0]->SetIcon(kBurn);
    icons[1]->SetIsFree(false);
    icons[1]->SetIcon(kFreeze);
    EXPECT_EQ(StatusIcon::FindStatusIcon(icons, kPoison, false), poison) << "a released icon still answers to its name first";
    // Now all three are taken, so the flag alone decides between no result and a clone.
    poison->SetIsFree(false);
    EXPECT_EQ(StatusIcon::FindStatusIcon(icons, kSilence, false), nullptr) << "none free, none made";
    auto* clone = StatusIcon::FindStatusIcon(icons, kSilence, true);
    ASSERT_TRUE(clone);
    EXPECT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons.back(), clone);
    // The clone is appended to the caller's list, already named but still free and hidden, so it
    // needs the same marking as a found icon.
    EXPECT_TRUE(clone->IsFree());
    EXPECT_FALSE(clone->sceneObject()->activeSelf());
    EXPECT_TRUE(clone->CompareIconName(kSilence));
    EXPECT_EQ(clone->sceneObject()->parent(), icons[0]->sceneObject()->parent());
    // The amount: 0 is shown, below 0 hides the number.
    clone->ChangeAmount(0);
    EXPECT_EQ(clone->mAmountText->text(), "0");
    EXPECT_TRUE(clone->mAmountText->sceneObject()->activeSelf());
    clone->ChangeAmount(-1);
    EXPECT_FALSE(clone->mAmountText->sceneObject()->activeSelf());
}

TEST_F(CardPiecesTest, ShownStatusIconsStackAroundTheColumnsMiddle) {
    auto icons = Column(3);
    Zeph::CardUIAnimTools::ActivateStatusIcon(icons, kPoison, 2);
    EXPECT_EQ(icons[2]->transform()->localPosition.y, 0.0f) << "one icon sits in the middle";
    Zeph::CardUIAnimTools::ActivateStatusIcon(icons, kBurn, 1);
    Zeph::CardUIAnimTools::ActivateStatusIcon(icons, kFreeze, -1);
    // Three icons 60 apart centred on 0. Freeze counts as one of them although its amount of -1
    // hides its number.
    const float ys[] = {-60, 0, 60};
    std::vector<float> shown;
    for (auto* icon : icons) shown.push_back(icon->transform()->localPosition.y);
    // Sorted first, because which icon takes which height is not part of the check.
    std::sort(shown.begin(), shown.end());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[static_cast<std::size_t>(i)], ys[i], 0.01f);
    const auto before = icons[2]->transform()->localPosition;
    // Poison is already shown, so no second icon is used and the stack is not laid out again.
    Zeph::CardUIAnimTools::ActivateStatusIcon(icons, kPoison, 5);
    EXPECT_EQ(icons[2]->mAmountText->text(), "5") << "showing it again only updates its number";
    EXPECT_EQ(icons[2]->transform()->localPosition, before);
    Zeph::CardUIAnimTools::RemoveStatusIcon(icons, kBurn);
    // Removing burn hides one icon and leaves poison and freeze.
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(), [](StatusIcon* i) { return i->sceneObject()->activeSelf(); }), 2);
    Zeph::CardUIAnimTools::RemoveAllStatusIcons(icons, false);
    EXPECT_TRUE(std::all_of(icons.begin(), icons.end(), [](StatusIcon* i) { return i->IsFree() && !i->sceneObject()->activeSelf(); }));
}

TEST_F(CardPiecesTest, TheEmblemShowsItsRaritysPipsAndFusionMarks) {
    // Filled pips are the upgrade level plus one, and marks the fusion level minus one: epic at
    // upgrade 2 and fusion 1 has 3 pips and no mark. Uncommon has no root of its own, so its empty
    // name matches none of the four and all stay hidden.
    struct Row {
        Zeph::Rarity rarity;
        int upgrade, fusion;
        const char* shownRoot;
        int filled, marks;
    } rows[] = {{Zeph::Rarity::epic, 2, 1, "Epic", 3, 0}, {Zeph::Rarity::epic, 0, 3, "Epic", 1, 2},
                {Zeph::Rarity::common, 4, 2, "Common", 5, 1}, {Zeph::Rarity::uncommon, 1, 2, "", 0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shownRoot);
        auto* emblem = Make<EmblemWidget>("UI/Cards/ui_emblem_widget");
        emblem->Initialize(row.rarity, row.upgrade, row.fusion);
        for (const char* name : {"Common", "Rare", "Epic", "Legendary"})
            EXPECT_EQ(emblem->sceneObject()->FindChild(name)->activeSelf(), std::string(name) == row.shownRoot) << name;
        if (row.filled > 0) {
            // Knows only the epic and common emblems; a row of another rarity with pips needs its
            // own branch here.
            const auto& context = row.rarity == Zeph::Rarity::epic ? emblem->epicEmblem : emblem->commonEmblem;
            int filled = 0;
            for (const auto& pip : context.pips) filled += SpriteName(pip.Get()) == "pip_filled" ? 1 : 0;
            EXPECT_EQ(filled, row.filled);
        }
        int marks = 0;
        for (const auto& root : emblem->fusionRoots) marks += root->activeSelf() ? 1 : 0;
        EXPECT_EQ(marks, row.marks);
    }
    // A card's emblem also shows its team's icon; Strays have none.
    auto* emblem = Make<EmblemWidget>("UI/Cards/ui_emblem_widget");
    emblem->Initialize(*Card("drg02"));
    EXPECT_TRUE(emblem->factionIcon->sceneObject()->activeSelf());
    EXPECT_EQ(SpriteName(emblem->factionIcon.Get()), "team_icon_dragon");
    // The same emblem is used again, so the dragon's icon has to be switched off and not merely
    // left unset.
    emblem->Initialize(*Card("str02"));
    EXPECT_FALSE(emblem->factionIcon->sceneObject()->activeSelf());
}

TEST_F(CardPiecesTest, AReputationSegmentFillsInProportion) {
    auto* object = TestSupport::MakeRect(canvas, "Segment")->sceneObject();
    auto* segment = object->AddComponent<Zeph::ReputationBarSegment>();
    segment->border = object->AddComponent<Engine::UI::Image>();
    auto* fillObject = TestSupport::MakeRect(object, "Fill")->sceneObject();
    segment->greenFill = fillObject->AddComponent<Engine::UI::Image>();
    segment->greenFill->setType(Engine::UI::Image::Type::Filled);
    // The fill is rep / needed, as in 7 / 10 = 0.7. A segment below the current standing is full
    // whatever its numbers, so 2 of 10 gives 1.0, and a need of 0 gives 0 instead of a division by
    // zero.
    const struct {
        bool higher;
        int needed, rep;
        bool green;
        float fill;
    } rows[] = {{false, 10, 7, false, 0.7f}, {false, 10, 10, true, 1.0f}, {true, 10, 2, false, 1.0f}, {false, 0, 3, false, 0.0f}, {false, 4, 1, false, 0.25f}};
    for (const auto& row : rows) {
        // One segment serves all rows, so each call must also overwrite what the previous row
        // left, such as 1.0 followed by 0.0.
        segment->FillSegment(row.higher, row.needed, row.rep, row.green);
        EXPECT_FLOAT_EQ(segment->greenFill->fillAmount(), row.fill) << row.rep << " of " << row.needed;
        EXPECT_EQ(segment->border->color(), row.green ? segment->endSegmentColor : segment->regularSegmentColor);
        EXPECT_EQ(segment->maxFillAmount, row.needed);
        EXPECT_EQ(segment->currentRepAmount, row.rep);
    }
}

TEST_F(CardPiecesTest, ThePickySorterGivesEachSlotACardItsArtPrefers) {
    using Zeph::CardMaskPreference;
    auto card = [&](int mask) {
        // Copies the definition before changing its mask; the catalogue's own card stays as it
        // was, and the test cards differ in nothing but the mask.
        auto definition = std::make_shared<Zeph::CardData>(*catalogue->GetCardData("kit01"));
        definition->maskPreference = static_cast<CardMaskPreference>(mask);
        return std::make_shared<PickyCardInstance>(std::make_shared<Zeph::CardInstance>(definition, Zeph::PlayerTeam::HomeTeam));
    };
    // In the third row slot 0 takes card 0, the only one with mask 4. Slot 2 then takes card 1,
    // which suits it, and slot 1 gets the leftover card 2. Preferences are thus served before
    // leftovers, even for a later slot.
    struct Row {
        const char* name;
        std::vector<int> cards, slots;
        std::vector<int> expected;   // the card index each slot gets; -1 none
    } rows[] = {
        {"each card to its mask", {8, 1, 2, 4}, {1, 2, 4, 8}, {1, 2, 3, 0}},
        {"a slot nobody accepts takes a leftover", {1, 2, 1}, {1, 2, 8}, {0, 1, 2}},
        {"two slots only one card accepts: the earlier slot wins", {4, 0, 0}, {4, 4, 0}, {0, 2, 1}},
        {"more cards than slots", {1, 2, 4}, {2}, {1, -1, -1}},
        {"more slots than cards: refused", {1}, {1, 2}, {-1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::shared_ptr<PickyCardInstance>> cards;
        // These are plain pointers into the shared objects above, which must outlive both the sort
        // and the comparison of its result.
        std::vector<Pemble::Unity::Experimental::VuPickyItem*> items;
        for (int mask : row.cards) {
            cards.push_back(card(mask));
            items.push_back(cards.back().get());
        }
        // Each slot is allocated separately, so its address stays valid for the pointer list while
        // this vector grows.
        std::vector<std::unique_ptr<PickableCardContainer>> slots;
        std::vector<Pemble::Unity::Experimental::VuPickableContainer*> containers;
        for (int mask : row.slots) {
            slots.push_back(std::make_unique<PickableCardContainer>(static_cast<CardMaskPreference>(mask)));
            containers.push_back(slots.back().get());
        }
        const auto result = Pemble::Unity::Experimental::VuPickySorter::Sort(items, containers);
        // The result has one place per card, not per slot; places beyond the slots are null. It is
        // asserted because the loop below indexes by the expected list, which has the same length
        // in every row.
        ASSERT_EQ(result.size(), items.size());
        for (std::size_t p = 0; p < row.expected.size(); ++p)
            EXPECT_EQ(result[p], row.expected[p] < 0 ? nullptr : items[static_cast<std::size_t>(row.expected[p])]) << "slot " << p;
    }
    // Comes from the last row, where two slots met one card and the sorter assigned nothing.
    EXPECT_TRUE(logs().Contains("containers for 1 items"));
}

}  // namespace
}  // namespace CardKitTests
