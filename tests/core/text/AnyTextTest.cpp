/*
 * Checks a holder that reads and writes a text component through a bridge chosen for the
 * component's type. Bridges are static and shared between holders, while the update callback
 * belongs to one holder and follows whichever component it has at the time. The engine fixture
 * supplies real scene objects for the components.
 */
#include "core/text/AnyText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using Hexling::Unity::AnyText;

namespace {
// Adds nothing; it exists to show that a bridge made for the base type also accepts derived
// components.
class FancyText : public Engine::UI::Text {};

class AnyTextTest : public TestSupport::EngineTest {
protected:
    Engine::UI::Text* MakeText(const char* name) {
        return Engine::SceneObject::Create(name)->AddComponent<Engine::UI::Text>();
    }
};
} // namespace

// Resets the shared bridges so that earlier tests have no influence. Without a component, reading
// the text throws, so callers test the holder first.
TEST_F(AnyTextTest, EmptyHolderIsFalseAndLeavesTheBridgesAlone) {
    AnyText::ResetBridgesForTests();
    AnyText holder;
    EXPECT_FALSE(static_cast<bool>(holder));
    EXPECT_THROW(holder.text(), std::logic_error);
    EXPECT_EQ(holder.textBridge(), nullptr);
}

// The component stores whole font sizes, and fractions are cut towards zero: 20.7 becomes 20 and
// -2.5 becomes -2, not -3.
TEST_F(AnyTextTest, ReadsAndWritesThroughThePlainTextBridge) {
    auto* component = Engine::SceneObject::Create("Label")->AddComponent<FancyText>(); // derived kinds count
    AnyText holder(component);
    ASSERT_TRUE(static_cast<bool>(holder));
    holder.setText("Meow");
    EXPECT_EQ(component->text(), "Meow");
    holder.setFontSize(20.7f);
    EXPECT_EQ(holder.fontSize(), 20.0f);
    holder.setFontSize(-2.5f);
    EXPECT_EQ(component->fontSize(), -2);
}

// Three changes count: one through the holder on the first component, one through the holder on
// the second, and one made directly on the second. Changes to the first after the switch, or to
// the second after Dispose, do not.
TEST_F(AnyTextTest, ChangeCallbackFollowsTheComponent) {
    auto* first = MakeText("First");
    auto* second = MakeText("Second");
    AnyText holder(first);
    int updates = 0;
    auto token = holder.AddTextUpdatedListener([&] { ++updates; });
    holder.setText("a");
    EXPECT_EQ(updates, 1);

    holder.setTextComponent(second);
    first->setText("b");
    EXPECT_EQ(updates, 1);        // the old component is no longer watched
    holder.setText("c");
    EXPECT_EQ(updates, 2);
    second->setText("d");
    EXPECT_EQ(updates, 3);

    holder.Dispose();
    second->setText("e");
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(holder.textComponent(), nullptr);
}

TEST_F(AnyTextTest, HoldersShareOneBridge) {
    AnyText a(MakeText("A"));
    AnyText b(MakeText("B"));
    ASSERT_TRUE(static_cast<bool>(a));
    ASSERT_TRUE(static_cast<bool>(b));
    EXPECT_EQ(a.textBridge(), b.textBridge());
    EXPECT_EQ(AnyText::textBridges().size(), 1u);
}

// No frame runs after Destroy, so the holder must notice the pending destruction itself and not
// wait for the pointer to go away.
TEST_F(AnyTextTest, DestroyedComponentCountsAsNone) {
    auto* component = MakeText("Gone");
    AnyText holder(component);
    ASSERT_TRUE(static_cast<bool>(holder));
    Engine::Object::Destroy(component);
    EXPECT_FALSE(static_cast<bool>(holder));
}
