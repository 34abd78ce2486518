// JSON forms of the core value types, through the system's serializer.

#include <gtest/gtest.h>

#include <map>

#include "core/base/HashedString.h"
#include "core/base/Version.h"
#include "core/collections/VuNullable.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/math/VuMathTools.h"

using namespace Hexling::Core;

namespace {

const Hexling::Unity::VuUnityJsonSerializer serializer;

// An absent value is still written with the default 0, so the flag alone tells it from a real 0.
// On reading, a missing flag means absent even when a value such as 7 is given.
TEST(CoreJsonFormsTest, NullableWritesValueAndFlag) {
    EXPECT_EQ(serializer.Serialize(VuNullable<int>(5)), R"({"value":5,"hasValue":true})");
    EXPECT_EQ(serializer.Serialize(VuNullable<int>()), R"({"value":0,"hasValue":false})");
    const auto back = serializer.Deserialize<VuNullable<int>>(R"({"value":7,"hasValue":true})");
    EXPECT_TRUE(back.HasValue());
    EXPECT_EQ(back.Value(), 7);
    EXPECT_FALSE(serializer.Deserialize<VuNullable<int>>(R"({"value":7})").HasValue());
}

TEST(CoreJsonFormsTest, VersionAndHashedStringForms) {
    // The parts are packed into one integer, a byte each from the top: 2 * 16777216 + 5 * 65536 +
    // 2 * 256 = 33882624.
    EXPECT_EQ(serializer.Serialize(Version("2.5.2")), R"({"version":33882624})");
    EXPECT_EQ(serializer.Deserialize<Version>(R"({"version":33882624})"), Version("2.5.2"));
    EXPECT_EQ(serializer.Serialize(HashedString("card_a")), R"("card_a")");
    // A bare number is accepted and kept as its text.
    EXPECT_EQ(serializer.Deserialize<HashedString>("12").AsString(), "12");
    const std::map<HashedString, int> table{{HashedString("gold"), 3}};
    EXPECT_EQ(serializer.Serialize(table), R"({"gold":3})");
}

// As a value the enum is written as its number, but as a table key it is written by name, so the
// two forms are not interchangeable.
TEST(CoreJsonFormsTest, MathOperatorIsItsInteger) {
    EXPECT_EQ(serializer.Serialize(Math::MathOperator::LessThan), "3");
    const std::map<Math::MathOperator, int> byOperator{{Math::MathOperator::Equal, 1}};
    EXPECT_EQ(serializer.Serialize(byOperator), R"({"Equal":1})");
}

}  // namespace
