// The battle's running modifier strengths against the modifier group they stand in for:
// every read after every change gives the group's own number, and kinds the fold cannot
// follow go back to the group.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "combat/state/BattleModifierSums.h"

namespace CombatTest {
namespace {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuModifierGroup;
using Pemble::Core::VuTargetedModifier;
using Zeph::BattleModifierSums;

// A battle's modifier group with the sums kept beside it, as the battle keeps them.
struct Tracked {
    VuModifierGroup group;
    BattleModifierSums sums;
    // Raised before use, so the first modifier gets id 1 and no two made by one Tracked share a
    // Guid.
    std::uint64_t nextId = 0;

    // Writes the id into bytes 8 to 15 of the Guid, high byte first: id 258 puts 1 in byte 14 and
    // 2 in byte 15. Entries alike in kind, target and strength stay distinct.
    VuTargetedModifier Make(const HashedString& kind, const HashedString& target, VuModifier strength) {
        Guid::Bytes bytes{};
        const std::uint64_t id = ++nextId;
        for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(15 - i)] = static_cast<std::uint8_t>(id >> (8 * i));
        return VuTargetedModifier(kind, target, strength, Guid(bytes), std::nullopt);
    }
    void Add(const VuTargetedModifier& m) {
        group.AddModifier(m);
        sums.Added(m);
    }
    // The group drops the entry first, so the group handed to the sums already holds just what is
    // left.
    void Remove(const VuTargetedModifier& m) {
        group.RemoveModifier(m);
        sums.Removed(m, group);
    }
    double Scan(const HashedString& kind, const HashedString& target) const {
        return group.GetModifierStrength(kind, VuModifierGroup::Targets(&target, 1));
    }
};

const std::vector<HashedString> kKinds = {"damage", "forceField", "icebeam", "invisible"};
const std::vector<HashedString> kCards = {"card#1", "card#2", "card#3", "card#4", "card#5"};

// After each step the 20 pairs of kind and card are read from both. The seed fixes the whole
// sequence, so seed and step are enough to replay a failure.
TEST(ModifierSumsTest, EveryReadMatchesTheGroupThroughSeededAddsAndRemovals) {
    // Whole numbers and fractions (so the order of the fold matters), entries added twice
    // (a removal takes both), removals of entries never added.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Tracked t;
        std::vector<VuTargetedModifier> live;
        std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL;
        // A linear congruential generator that wraps at 64 bits. The shift keeps the upper 31
        // bits, since the low bits of such a generator repeat in short cycles.
        auto draw = [&](std::uint64_t n) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::size_t>((state >> 33) % n);
        };
        for (int step = 0; step < 3000; ++step) {
            const auto& kind = kKinds[draw(kKinds.size())];
            const auto& card = kCards[draw(kCards.size())];
            // 0 to 4 adds, 5 to 8 removes a live entry, 9 removes a stranger; with nothing live,
            // any value adds.
            const std::size_t action = draw(10);
            if (action < 5 || live.empty()) {
                // A whole number from -10 to 10, or a tenth from about -0.3 to 0.3. Tenths are
                // inexact in binary: 0.1 * 3 - 0.3 is about 5.6e-17, not 0.
                const double flat = draw(2) ? static_cast<double>(draw(21)) - 10.0 : 0.1 * static_cast<double>(draw(7)) - 0.3;
                auto m = t.Make(kind, card, VuModifier::FromFlat(flat));
                t.Add(m);
                if (draw(8) == 0) t.Add(m);
                live.push_back(m);
            } else if (action < 9) {
                const std::size_t at = draw(live.size());
                t.Remove(live[at]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                // Make gives a fresh Guid, so the pair may hold entries but not this one, and its
                // strength must not move.
                t.Remove(t.Make(kind, card, VuModifier::FromFlat(1)));
            }
            for (const auto& k : kKinds)
                for (const auto& c : kCards) {
                    double strength = -1;
                    ASSERT_TRUE(t.sums.Find(k.AsUInt(), c.AsUInt(), strength));
                    // Exact equality, with no tolerance: the sums have to agree with the group to
                    // the last bit.
                    ASSERT_EQ(strength, t.Scan(k, c)) << "seed " << seed << " step " << step;
                }
        }
    }
}

TEST(ModifierSumsTest, KindsTheFoldCannotFollowAreAnsweredByTheGroup) {
    struct Case {
        const char* name;
        // A plain function pointer, which takes lambdas without captures only; hence the static
        // target and the kind spelled out in the rows.
        VuTargetedModifier (*make)(Tracked&);
    };
    const HashedString kind("damage");
    static const HashedString target("card#1");
    const Case cases[] = {
        {"percentage", [](Tracked& t) { return t.Make("damage", target, VuModifier::FromPercentIncremental(0.5)); }},
        {"factor", [](Tracked& t) { return t.Make("damage", target, VuModifier::FromPercentCompounding(2)); }},
        {"flag", [](Tracked& t) { return t.Make("damage", target, VuModifier(3, 0, 1, VuModifier::BitFlags::MaxFlatValue)); }},
        {"untargeted", [](Tracked& t) { return t.Make("damage", HashedString(), VuModifier::FromFlat(2)); }},
    };
    for (const auto& c : cases) {
        Tracked t;
        t.Add(t.Make(kind, target, VuModifier::FromFlat(4)));
        t.Add(t.Make("icebeam", target, VuModifier::FromFlat(1)));
        const auto odd = c.make(t);
        t.Add(odd);
        double strength = 0;
        EXPECT_FALSE(t.sums.Find(kind.AsUInt(), target.AsUInt(), strength)) << c.name;
        t.Remove(odd);  // stays with the group for the rest of the battle
        EXPECT_FALSE(t.sums.Find(kind.AsUInt(), target.AsUInt(), strength)) << c.name;
        // The fallback is per kind: icebeam keeps its own sum while damage is left to the group.
        ASSERT_TRUE(t.sums.Find(HashedString("icebeam").AsUInt(), target.AsUInt(), strength)) << c.name;
        EXPECT_EQ(strength, 1.0) << c.name;

        // Both are cleared together. Afterwards damage is followed again, and a pair with no
        // entries is found with strength 0 rather than refused.
        t.group.ClearAllModifiers();
        t.sums.Clear();
        ASSERT_TRUE(t.sums.Find(kind.AsUInt(), target.AsUInt(), strength)) << c.name;
        EXPECT_EQ(strength, 0.0) << c.name;
    }
}

TEST(ModifierSumsTest, GrowsPastItsFirstTableWithoutLosingAPair) {
    Tracked t;
    std::vector<HashedString> targets;
    for (int i = 0; i < 2000; ++i) targets.emplace_back("card#" + std::to_string(i));
    // The 2000 pairs go in before the first is read, so early ones have been through any growth.
    // Strengths cycle from 0 to 6; target 10 holds 3.
    for (std::size_t i = 0; i < targets.size(); ++i)
        t.Add(t.Make("damage", targets[i], VuModifier::FromFlat(static_cast<double>(i % 7))));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        double strength = -1;
        ASSERT_TRUE(t.sums.Find(HashedString("damage").AsUInt(), targets[i].AsUInt(), strength));
        EXPECT_EQ(strength, t.Scan("damage", targets[i]));
    }
}

}  // namespace
}  // namespace CombatTest
