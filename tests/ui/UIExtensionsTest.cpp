/*
 * Checks the widget helpers on small scenes built by hand: choosing a dropdown option by its text,
 * finding the child nearest to an edge of a scroll view, and moving a card out of a layout row
 * while a ghost holds its slot. Null and empty inputs are tried beside the normal ones, because
 * the helpers answer them in different ways.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/VuUIExtensions.h"

namespace UiTests {
namespace {

using namespace Pemble::Unity::UI;

class UIExtensionsTest : public TestSupport::EngineTest {};

TEST_F(UIExtensionsTest, DropdownByTextAndMissingDropdowns) {
    auto* dropdown = Engine::SceneObject::Create("Dropdown")->AddComponent<Engine::UI::Dropdown>();
    // Calico stands at 1 and 2, so the test can tell the first match from a later one.
    dropdown->options = {{"Tabby", nullptr}, {"Calico", nullptr}, {"Calico", nullptr}};
    VuUIExtensions::SetValue(dropdown, "Calico");
    EXPECT_EQ(dropdown->value(), 1) << "the first option of that text";
    // A text that no option has leaves the selection as it was.
    VuUIExtensions::SetValue(dropdown, "Sphynx");
    EXPECT_EQ(VuUIExtensions::GetValue(dropdown), "Calico");
    // A null dropdown throws, while setting the text of a null label below is accepted silently.
    EXPECT_THROW(VuUIExtensions::SetValue(nullptr, "x"), std::invalid_argument);
    VuUIExtensions::SafeSetText(static_cast<Engine::UI::Text*>(nullptr), "nothing happens");
}

TEST_F(UIExtensionsTest, ClosestChildToTheViewsTopLeftAndMovingAChildIntoView) {
    auto* scrollObject = Engine::SceneObject::Create("Scroll");
    auto* viewRect = scrollObject->AddComponent<Engine::RectTransform>();
    viewRect->sizeDelta = Engine::Vector2{400, 200};
    auto* scroll = scrollObject->AddComponent<Engine::UI::ScrollRect>();
    auto* contentObject = Engine::SceneObject::Create("Content", scrollObject);
    auto* content = contentObject->AddComponent<Engine::RectTransform>();
    content->sizeDelta = Engine::Vector2{1000, 200};
    scroll->content = content;
    // Content without children gives -1, which callers must not use as an index.
    EXPECT_EQ(VuUIExtensions::GetChildClosestToEdge(scroll, HorizontalJustification::left, VerticalJustification::top), -1);
    for (int i = 0; i < 3; ++i) {
        auto* child = Engine::SceneObject::Create("C" + std::to_string(i), contentObject)->AddComponent<Engine::RectTransform>();
        child->sizeDelta = Engine::Vector2{100, 100};
        // The x positions come out as -150, 0 and 150, so child 0 is nearest to the left edge and
        // child 2 to the right.
        child->anchoredPosition = Engine::Vector2{-150.0f + 150.0f * i, 50};
    }
    EXPECT_EQ(VuUIExtensions::GetChildClosestToEdge(scroll, HorizontalJustification::left, VerticalJustification::top), 0);
    EXPECT_EQ(VuUIExtensions::GetChildClosestToEdge(scroll, HorizontalJustification::right, VerticalJustification::top), 2);
    EXPECT_EQ(VuUIExtensions::GetHorizontalDisplacementToChildWithPivot(nullptr, 0, 0.5f), 0.0f);
}

TEST_F(UIExtensionsTest, ReparentWithGhostKeepsTheSlotAndThePlace) {
    auto* row = Engine::SceneObject::Create("Row");
    row->AddComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2{300, 100};
    row->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    Engine::SceneObject* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = Engine::SceneObject::Create("Card" + std::to_string(i), row);
        items[i]->AddComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2{80, 80};
        items[i]->AddComponent<Engine::UI::LayoutElement>()->SetPreferredWidth(80);
    }
    // The row has to lay out its cards before the position is read, or the later comparison would
    // use a place the card never had on screen.
    Step();
    const auto before = items[1]->transform()->position();
    auto* overlay = Engine::SceneObject::Create("Overlay");
    overlay->AddComponent<Engine::RectTransform>();
    auto* ghost = VuUIExtensions::ReparentWithGhost(dynamic_cast<Engine::RectTransform*>(items[1]->transform()), overlay->transform());
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name(), "Card1(Ghost)");
    EXPECT_EQ(ghost->parent(), row);
    // The ghost takes index 1 and the width of 80, so Card0 and Card2 have no reason to move.
    EXPECT_EQ(ghost->GetSiblingIndex(), 1);
    EXPECT_EQ(ghost->GetComponent<Engine::UI::LayoutElement>()->preferredWidth(), 80.0f);
    EXPECT_EQ(items[1]->parent(), overlay);
    // The world position is compared, since the local one depends on the new parent.
    EXPECT_NEAR(items[1]->transform()->position().x, before.x, 1e-3f);
    EXPECT_NEAR(items[1]->transform()->position().y, before.y, 1e-3f);
}

} // namespace
} // namespace UiTests
