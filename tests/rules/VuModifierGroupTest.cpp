/*
 * Pins how a group folds the entries of one kind into a single strength, which entries a target
 * list selects, how the minimum and maximum bounds apply, and what removal takes away. The tests
 * build entries through Entry, add them to a fresh group and mostly read the outcome through
 * Strength; both helpers are tied to the kind "attack". With plain flat entries the expected
 * number is the sum of those selected, which a flag or a bound may then change.
 */
#include "rules/modifiers/VuModifierGroup.h"

#include <gtest/gtest.h>


#include <vector>

using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuModifierGroup;
using Pemble::Core::VuTargetedModifier;
using Flags = VuModifier::BitFlags;

namespace {

const HashedString kAttack("attack");
const HashedString kNoTarget;

// No guid is passed, so the entry gets an identity of its own: copies of one result share it,
// while a second call makes a distinct entry. The removal test depends on this difference.
VuTargetedModifier Entry(const VuModifier& strength, HashedString target = kNoTarget) {
    return VuTargetedModifier(kAttack, std::move(target), strength);
}

double Strength(const VuModifierGroup& group, std::vector<HashedString> targets = {}) {
    return group.GetModifierStrength(kAttack, targets);
}

}  // namespace

// The flag stays with the combined value, so an entry added later is compared and not added: after
// max 5, a plain 1 gives max(5, 1) = 5 and not 6. Entries added before the flag are summed first
// and compared once it arrives.
TEST(VuModifierGroup, MaxFlagHoldsWhateverTheInsertionOrder) {
    const VuTargetedModifier three = Entry(VuModifier::FromFlat(3));
    const VuTargetedModifier fiveMax = Entry(VuModifier(5, 0, 1, Flags::MaxFlatValue));
    const VuTargetedModifier one = Entry(VuModifier::FromFlat(1));

    struct Case {
        const char* name;
        std::vector<VuTargetedModifier> order;
    };
    const Case cases[] = {
        {"3 then max 5", {three, fiveMax}},
        {"max 5 then 3", {fiveMax, three}},
        {"then 1 after", {three, fiveMax, one}},
        {"1 before: 0+1+3=4 then max(4,5)", {one, three, fiveMax}},
    };
    for (const Case& c : cases) {
        // Each case needs its own group, since the 5 left by the previous order would hide a wrong
        // result.
        VuModifierGroup group;
        for (const auto& e : c.order) group.AddModifier(e);
        EXPECT_DOUBLE_EQ(Strength(group), 5.0) << c.name;
    }
}

// Strength is flat * (1 + increment) * factor. Without a flat part this is 0 * 1.5 * 2 = 0; with a
// base of 10 it is 10 * 1.5 * 2 = 30.
TEST(VuModifierGroup, PercentOnlyKindHasZeroStrengthUnlessBaseBringsAFlat) {
    VuModifierGroup group;
    group.AddModifier(Entry(VuModifier::FromPercentIncremental(0.5)));
    group.AddModifier(Entry(VuModifier::FromPercentCompounding(2)));
    EXPECT_DOUBLE_EQ(Strength(group), 0.0);
    std::vector<HashedString> none;
    EXPECT_DOUBLE_EQ(group.GetModifierStrength(kAttack, VuModifier::FromFlat(10), none), 30.0);
    // The raw combination still carries both percentages, so the zero above comes from the missing
    // flat part and not from lost entries.
    EXPECT_EQ(group.GetModifierWithoutPostProcessing(kAttack, none), VuModifier(0, 0.5, 2));
}

TEST(VuModifierGroup, TargetsSelectEntries) {
    const HashedString cardA("card_a"), cardB("card_b");
    VuModifierGroup group;
    group.AddModifier(Entry(VuModifier::FromFlat(2), cardA));
    group.AddModifier(Entry(VuModifier::FromFlat(7), HashedString("")));  // empty text: untargeted

    struct Case {
        std::vector<HashedString> targets;
        double expected;
    };
    // The untargeted 7 counts for each list, the 2 only when card_a is among the targets: card_b
    // alone gives 7, both cards give 2 + 7 = 9. The last case builds a new key with the same text,
    // so matching goes by text and not by object.
    const Case cases[] = {{{cardB}, 7}, {{cardA, cardB}, 9}, {{}, 7}, {{HashedString("card_a")}, 9}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Strength(group, c.targets), c.expected);
}

TEST(VuModifierGroup, BoundsClampAndMaximumWinsOverMinimum) {
    VuModifierGroup group;
    group.AddModifier(Entry(VuModifier::FromFlat(3)));
    group.SetMinimum(kAttack, 4.0);
    EXPECT_DOUBLE_EQ(Strength(group), 4.0);
    // The bounds now contradict each other: the sum 3 is raised to the minimum 4, then cut to the
    // maximum 2. The maximum has to be applied last for this result.
    group.SetMaximum(kAttack, 2.0);
    EXPECT_DOUBLE_EQ(Strength(group), 2.0);
    // Setting a bound again replaces the earlier one, so the old 4 and 2 no longer count.
    group.SetMinimum(kAttack, 1.0);
    group.SetMaximum(kAttack, 0.5);
    EXPECT_DOUBLE_EQ(Strength(group), 0.5);
    group.ClearAllModifiers();
    EXPECT_DOUBLE_EQ(Strength(group), 0.5);  // bounds survive clearing
    // An empty optional takes a bound away. The group holds no entries by now, so the strength
    // drops to the bare sum of 0.
    group.SetMinimum(kAttack, std::nullopt);
    group.SetMaximum(kAttack, std::nullopt);
    EXPECT_DOUBLE_EQ(Strength(group), 0.0);
}

// Identities that differ in a single byte anywhere are different entries.
TEST(VuModifierGroup, RemoveByGuidTellsApartIdentitiesDifferingInOneByte) {
    for (std::size_t differing = 0; differing < 16; ++differing) {
        Hexling::Core::Guid::Bytes a{}, b{};
        // Fills both identities with the same non-zero bytes; the last product, 0x110, is cut to
        // 0x10 by the cast.
        for (std::size_t i = 0; i < 16; ++i) a[i] = b[i] = static_cast<std::uint8_t>(0x11 * (i + 1));
        // Flipping the top bit changes the byte whatever its value, so the two identities differ
        // here and nowhere else.
        b[differing] = static_cast<std::uint8_t>(b[differing] ^ 0x80);
        VuModifierGroup group;
        const VuTargetedModifier first(kAttack, kNoTarget, VuModifier::FromFlat(2), Hexling::Core::Guid(a), std::nullopt);
        const VuTargetedModifier second(kAttack, kNoTarget, VuModifier::FromFlat(5), Hexling::Core::Guid(b), std::nullopt);
        group.AddModifier(first);
        group.AddModifier(second);
        // If the comparison skipped the differing byte, this call would take the second entry too
        // and leave 0 instead of 5.
        group.RemoveModifier(first);
        EXPECT_DOUBLE_EQ(Strength(group), 5.0) << differing;
        group.RemoveModifier(second);
        EXPECT_DOUBLE_EQ(Strength(group), 0.0) << differing;
    }
}

TEST(VuModifierGroup, RemoveByGuidTakesEveryCopyAndKindsStayApart) {
    VuModifierGroup group;
    const VuTargetedModifier entry = Entry(VuModifier::FromFlat(4));
    group.AddModifier(entry);
    // Adding the same entry twice stores it twice, so the sum below is 4 + 4 + 1 = 9, and one
    // removal takes both copies because they share a guid.
    group.AddModifier(entry);
    group.AddModifier(Entry(VuModifier::FromFlat(1)));
    // Stored under another kind, so it never enters the "attack" sums and must outlive the
    // clearing of that kind below.
    group.AddModifier(VuTargetedModifier(HashedString("health"), kNoTarget, VuModifier::FromFlat(50)));
    EXPECT_DOUBLE_EQ(Strength(group), 9.0);
    group.RemoveModifier(entry);
    EXPECT_DOUBLE_EQ(Strength(group), 1.0);
    group.RemoveModifier(entry);  // absent: nothing changes
    EXPECT_DOUBLE_EQ(Strength(group), 1.0);
    group.ClearAllModifiers(kAttack);
    EXPECT_DOUBLE_EQ(Strength(group), 0.0);
    std::vector<HashedString> none;
    EXPECT_DOUBLE_EQ(group.GetModifierStrength(HashedString("health"), none), 50.0);
    EXPECT_DOUBLE_EQ(group.GetModifierStrength(HashedString("never_used"), none), 0.0);
}

