// VuJsonNode: navigation over an untyped payload never throws.

#include <gtest/gtest.h>

#include "core/json/VuJsonNode.h"

using Hexling::Core::JsonException;
using Hexling::Core::VuJsonNode;

namespace {

TEST(VuJsonNode, CountsItemsKeysAndValues) {
    const VuJsonNode root(R"({"a":{"b":1,"c":2}})");
    EXPECT_NE(root.JsonObject(), nullptr);
    // The root has a single key yet counts 2, so Count does not give the number of the root's own
    // keys.
    EXPECT_EQ(root.Count(), 2);
    const auto a = root.Item("a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsProperty());
    EXPECT_EQ(a->Key(), "a");
    EXPECT_EQ(a->Count(), 2);
    // A property that holds an object has no text value, while the number in b comes back as the
    // text "1".
    EXPECT_FALSE(a->Value());
    const auto b = a->Item("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Value(), "1");
    EXPECT_EQ(b->AsObject<int>(), 1);
    EXPECT_EQ(a->Item(1)->Key(), "c");
    EXPECT_FALSE(a->Item("B")) << "keys compare exactly";
}

TEST(VuJsonNode, MissingChildrenAndFailedConversionsGiveAbsentOrDefault) {
    const VuJsonNode root(R"({"x":1,"y":"text","z":[10,20]})");
    EXPECT_FALSE(root.Item(5));
    EXPECT_FALSE(root.Item(-1));
    EXPECT_FALSE(root.Item("missing"));
    // A failed conversion gives the default of the requested type, and the original text can still
    // be read.
    EXPECT_EQ(root.Item("y")->AsObject<int>(), 0);
    EXPECT_EQ(root.Item("y")->Value(), "text");
    const auto z = root.Item("z");
    EXPECT_EQ(z->Item(1)->AsObject<int>(), 0) << "array elements are values, not properties";
    EXPECT_EQ(z->Item(1)->JsonObject(), nullptr);
    EXPECT_FALSE(root.Item("x")->Item(0));
    EXPECT_FALSE(root.Key());
    // Construction is where errors surface: both a valid array as root and truncated text throw.
    EXPECT_THROW(VuJsonNode("[1,2]"), JsonException);
    EXPECT_THROW(VuJsonNode("{"), JsonException);
}

} // namespace
