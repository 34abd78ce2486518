/*
 * Pins the JSON form of modifiers and targeted modifiers: which members are written and what
 * reading the text restores. Both tests pass values through one shared serializer, to text and
 * back.
 */
#include "rules/modifiers/VuModifierGroup.h"

#include <gtest/gtest.h>

#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"

using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuTargetedModifier;
using Flags = VuModifier::BitFlags;

namespace {
// The serializer is built on the first call and then shared, and callers see only its interface.
const Hexling::Core::IJsonSerializer& Serializer() {
    static Hexling::Unity::VuUnityJsonSerializer serializer;
    return serializer;
}
}  // namespace

TEST(VuModifierJson, HoldsExactlyFourMembers) {
    const VuModifier m(1.5, 0.25, 3, Flags::MinIncrementalValue);
    const std::string text = Serializer().Serialize(m);
    // The exact text fixes member names and order as well as number style: a whole factor is
    // written as 3.0, the flags as a plain integer.
    EXPECT_EQ(text, R"({"flat":1.5,"percentIncrementing":0.25,"percentCompounding":3.0,"flags":2})");
    EXPECT_EQ(Serializer().Deserialize<VuModifier>(text), m);
    // Member names fall back to a case-insensitive match; unknown members are skipped,
    // missing ones keep the identity's values.
    EXPECT_EQ(Serializer().Deserialize<VuModifier>(R"({"FLAT": 2, "extra": true})"), VuModifier(2, 0, 1));
}

TEST(VuModifierJson, TargetedModifierRoundTripsWithoutGuid) {
    const VuTargetedModifier entry(HashedString("attack"), HashedString("card_a"), VuModifier(1, 0.5, 2, Flags::MaxFlatValue));
    const std::string text = Serializer().Serialize(entry);
    EXPECT_EQ(text.find("guid"), std::string::npos) << text;
    const auto back = Serializer().Deserialize<VuTargetedModifier>(text);
    EXPECT_EQ(back.kind.AsString(), "attack");
    EXPECT_EQ(back.target.AsString(), "card_a");
    EXPECT_EQ(back.strength, entry.strength);
    EXPECT_FALSE(back.origin.has_value());
    // The guid is not written, so reading makes a new, non-empty one. A loaded entry equals the
    // saved one in content but not in identity.
    EXPECT_NE(back.guid, entry.guid);
    EXPECT_FALSE(back.guid.IsEmpty());
}
