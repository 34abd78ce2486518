/*
 * Drives the UI controls through simulated pointer, wheel and key input and checks values, layout
 * and callbacks afterwards. The Controls fixture makes a canvas for each test, and objects are
 * built on it by helpers and then addressed by path, such as "Canvas/Name", or by screen point. A
 * box centred on the canvas has its middle at (540, 960) and y grows upwards, which is where the
 * drag coordinates come from. Input that is posted by hand takes effect in the Step that follows,
 * so the tests post, step and then check. Tests that loop over cases restart the runtime and build
 * a new canvas each time.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::KeyCode;
using Engine::RectTransform;
using Engine::Vector2;
using namespace Engine::UI;
using TestSupport::MakeBox;
using TestSupport::MakeButton;
using TestSupport::MakeCanvas;
using TestSupport::MakeRect;

class Controls : public TestSupport::EngineTest {
protected:
    Engine::SceneObject* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakeCanvas();
    }

    // A 400x400 vertical scroll view at the screen's centre over 1200 units of content.
    ScrollRect* MakeScrollView(ScrollRect::MovementType movement, int* clicks = nullptr) {
        auto* view = MakeBox(canvas, "Scroll", {}, {400, 400});
        view->sceneObject()->AddComponent<Image>();
        view->sceneObject()->AddComponent<RectMask2D>();
        auto* content = MakeRect(view->sceneObject(), "Content", {0.5f, 1}, {0.5f, 1}, {400, 1200});
        content->pivot = {0.5f, 1};
        MakeButton(content->sceneObject(), "Item", {0, 500}, {300, 80}, clicks);
        auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = movement;
        Step();
        return scroll;
    }
};

TEST_F(Controls, AShortMoveStillClicksAndADragPastTheThresholdScrollsInstead) {
    struct Case { float move; int clicks; float contentY; };
    // Moves of 0 and 6 count as clicks and are expected to leave the content at 0, whatever
    // contentY lists, because the check below uses contentY only from a move of 10 upwards. The
    // 200 move scrolls by the full 200, with no threshold taken off, and cancels the click.
    const Case cases[] = {{0, 1, 0}, {6, 1, 6}, {200, 0, 200}};
    for (const auto& c : cases) {
        // Restarting gives every case an unscrolled view, and canvas has to be replaced before
        // anything is built on it again.
        RestartRuntime();
        canvas = MakeCanvas();
        int clicks = 0;
        auto* scroll = MakeScrollView(ScrollRect::MovementType::Clamped, &clicks);
        scroll->inertia = false;
        ui().Drag({540, 1060}, {540, 1060 + c.move}, 4);
        EXPECT_EQ(clicks, c.clicks) << c.move;
        // Below the threshold no drag starts, so the content stays put.
        EXPECT_NEAR(scroll->content->anchoredPosition.y, c.move >= 10 ? c.contentY : 0.0f, 0.01f) << c.move;
    }
}

TEST_F(Controls, ClampedScrollingStopsAtTheContentEdges) {
    auto* scroll = MakeScrollView(ScrollRect::MovementType::Clamped);
    // Without inertia the content stops where the drag leaves it, so exact positions can be
    // checked.
    scroll->inertia = false;
    ui().Drag({540, 960}, {540, 660});            // pull the top edge down: refused
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // Three drags of 350 ask for 1050 in total, more than the 800 available, so the content has to
    // stop at 800. The normalized position runs the other way, 1 at the top and 0 at the bottom.
    ui().Drag({540, 800}, {540, 1150}, 2);
    ui().Drag({540, 800}, {540, 1150}, 2);
    ui().Drag({540, 800}, {540, 1150}, 2);        // far past the bottom end
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 800, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 400, 0.01f);

    Engine::InputEvent wheel;
    wheel.kind = Engine::InputEvent::Kind::Scroll;
    wheel.position = {540, 960};
    wheel.scroll = {0, -1};
    // One notch of -1 times 50 moves the content up by 50, from 400 to 450.
    scroll->scrollSensitivity = 50;
    Engine::Input::Post(wheel);
    Step();
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 450, 0.01f);   // the wheel turned down shows what lies below
}

TEST_F(Controls, ElasticScrollingOvershootsWhileDraggedAndSpringsBack) {
    auto* scroll = MakeScrollView(ScrollRect::MovementType::Elastic);
    scroll->inertia = false;
    // The touch is posted event by event because the overshoot has to be read while the finger is
    // still down. The same event object is reused, so the pointer id stays the same from press to
    // release, and the release happens at the last moved position.
    Engine::InputEvent e;
    e.pointer = Engine::InputEvent::kFirstTouch;
    e.kind = Engine::InputEvent::Kind::PointerDown;
    e.position = {540, 960};
    Engine::Input::Post(e);
    Step();
    e.kind = Engine::InputEvent::Kind::PointerMove;
    e.position = {540, 660};
    Engine::Input::Post(e);
    Step();
    const float stretched = scroll->content->anchoredPosition.y;
    EXPECT_LT(stretched, -10.0f);
    EXPECT_GT(stretched, -300.0f);                 // rubber band: less than the finger moved
    e.kind = Engine::InputEvent::Kind::PointerUp;
    Engine::Input::Post(e);
    // With inertia off, the elastic pull alone has to bring the content back to the top within
    // this second.
    RunFor(1.0f);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(Controls, InertiaCarriesAReleasedDragAndThenComesToRest) {
    auto* scroll = MakeScrollView(ScrollRect::MovementType::Elastic);
    ui().Drag({540, 800}, {540, 1000}, 4);
    const float released = scroll->content->anchoredPosition.y;
    // The release leaves an upward speed, and the next Step has to move the content on without any
    // input.
    EXPECT_GT(scroll->velocity().y, 0);
    Step();
    EXPECT_GT(scroll->content->anchoredPosition.y, released);
    RunFor(5.0f);
    // Exact zero is intended: the speed must end, not just shrink towards zero. The position may
    // go no further than the bottom end at 800, with half a unit of tolerance.
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(scroll->content->anchoredPosition.y, 800.5f);
}

TEST_F(Controls, InputFieldTypingFollowsContentTypeLimitAndEditingKeys) {
    struct Case { InputField::ContentType type; int limit; const char* typed; const char* expected; };
    // A limit of 0 means no limit. Refused characters are dropped one at a time and typing goes
    // on: in "-12a3-" the letter and the second minus are lost, and in "1.5.2" only the second
    // dot, leaving 1.52. The last case shows that the limit counts characters and not bytes, since
    // its three accented letters take six bytes in UTF-8.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Mittens 9", "Mittens 9"},
        {InputField::ContentType::Standard, 5, "Whiskers", "Whisk"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.5.2", "1.52"},
        {InputField::ContentType::Alphanumeric, 0, "a_b-c1", "abc1"},
        {InputField::ContentType::Pin, 4, "12345", "1234"},
        {InputField::ContentType::Standard, 3, "ñéü!", "ñéü"},
    };
    for (const auto& c : cases) {
        RestartRuntime();
        canvas = MakeCanvas();
        auto* box = MakeBox(canvas, "Name", {}, {400, 80});
        box->sceneObject()->AddComponent<Image>();
        auto* field = box->sceneObject()->AddComponent<InputField>();
        field->contentType = c.type;
        field->characterLimit = c.limit;
        ASSERT_TRUE(ui().Type("Canvas/Name", c.typed));
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
}

TEST_F(Controls, InputFieldCaretKeysEscapeAndReturn) {
    auto* box = MakeBox(canvas, "Name", {}, {400, 80});
    box->sceneObject()->AddComponent<Image>();
    auto* label = TestSupport::MakeText(box->sceneObject(), "Text", "");
    auto* field = box->sceneObject()->AddComponent<InputField>();
    field->textComponent = label;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    auto driver = ui();
    driver.Type("Canvas/Name", "Tabby");
    // The caret moves from the end to just before the y, so Backspace takes the b on its left.
    driver.PressKey(KeyCode::LeftArrow);
    driver.PressKey(KeyCode::Backspace);              // removes the second b
    EXPECT_EQ(field->text(), "Taby");
    EXPECT_EQ(label->text(), "Taby");
    driver.PressKey(KeyCode::Home);
    // Typing into a field that already has focus goes in at the caret, so after Home the X lands
    // in front.
    driver.Type("Canvas/Name", "X");
    EXPECT_EQ(field->text(), "XTaby");
    driver.PressKey(KeyCode::Escape);                 // back to the text it had when focused
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    driver.Type("Canvas/Name", "Ok");
    driver.PressKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Escape ends the edit too, so the listener hears the restored empty text first and "Ok" after
    // Return.
    EXPECT_EQ(ended, (std::vector<std::string>{"", "Ok"}));
    EXPECT_EQ(driver.ReadText("Canvas/Name"), "Ok");
    field->contentType = InputField::ContentType::Password;
    // The label shows one asterisk for each of the six characters. The content type is set first,
    // so this SetText already refreshes the label masked.
    field->SetText("secret");
    EXPECT_EQ(label->text(), "******");
}

TEST_F(Controls, ToggleGroupKeepsOneOnAndOnlyLetsItOffWhenAllowed) {
    auto* groupObject = MakeBox(canvas, "Tabs", {}, {600, 100});
    auto* group = groupObject->sceneObject()->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        // Centres at -200, 0 and 200 with a width of 150 leave gaps between the tabs, so each tap
        // hits just one toggle.
        auto* rt = MakeBox(groupObject->sceneObject(), "Tab" + std::to_string(i), {-200.0f + 200.0f * static_cast<float>(i), 0}, {150, 80});
        rt->sceneObject()->AddComponent<Image>();
        toggles[i] = rt->sceneObject()->AddComponent<Toggle>();
        toggles[i]->SetGroup(group);
    }
    // Switched on before the listener is added, so the only change recorded is the one the group
    // causes when Tab2 takes over.
    toggles[0]->SetIsOn(true);
    std::vector<bool> changes;
    toggles[0]->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Tap("Canvas/Tabs/Tab2");
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes, std::vector<bool>{false});
    Tap("Canvas/Tabs/Tab2");                           // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    Tap("Canvas/Tabs/Tab2");
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Controls, SliderTakesItsValueFromWhereItIsPressedAndDragged) {
    auto* rt = MakeBox(canvas, "Volume", {}, {400, 40});
    rt->sceneObject()->AddComponent<Image>();
    // Both x anchors start at 0, so the fill begins with no width; the slider widens it by moving
    // anchorMax.x.
    auto* fill = MakeRect(rt->sceneObject(), "Fill", {0, 0}, {0, 1}, {0, 0});
    auto* slider = rt->sceneObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The bar runs from x 340 to 740, so 640 is 300 / 400 = 0.75 of the way, or 7.5 out of 10. The
    // fill follows the rounded value, 0.8, not the pressed point.
    ui().TapPoint({340 + 300, 960});                   // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8);               // 7.5 rounds to a whole number
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.8f);
    ui().Drag({340 + 300, 960}, {340 - 50, 960});      // past the left end
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // Only the first and last callbacks are checked, as the drag may report values in between.
    EXPECT_EQ(heard.front(), 8);
    EXPECT_EQ(heard.back(), 0);
}

TEST_F(Controls, DropdownOpensItsListAndTheTappedItemBecomesTheValue) {
    auto* rt = MakeBox(canvas, "Sort", {0, 300}, {400, 60});
    rt->sceneObject()->AddComponent<Image>();
    auto* caption = TestSupport::MakeText(rt->sceneObject(), "Label", "");
    auto* dropdown = rt->sceneObject()->AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"Rarity", "Power", "Newest"});
    // -1 is no option's index, so a 2 can only have come from the listener.
    int chosen = -1;
    dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
    // Adding options shows the first one in the caption at once, before anything is chosen.
    EXPECT_EQ(caption->text(), "Rarity");
    Tap("Canvas/Sort");
    ASSERT_TRUE(dropdown->expanded());
    // The item's object name joins its zero-based index and its text, so the third option is "Item
    // 2: Newest". The list must be open for this path to be tapped, hence the ASSERT before it.
    EXPECT_EQ(Tap("Canvas/Sort/Dropdown List/Item 2: Newest"), TapResult::Tapped);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->text(), "Newest");
    EXPECT_FALSE(dropdown->expanded());
}

} // namespace

namespace {

TEST_F(Controls, AScrollbarFollowsTheViewAndMovesIt) {
    auto* scroll = MakeScrollView(ScrollRect::MovementType::Clamped);
    auto* barRect = MakeBox(canvas, "Bar", {300, 0}, {20, 400});
    barRect->sceneObject()->AddComponent<Image>();
    auto* handle = MakeRect(barRect->sceneObject(), "Handle", {0, 0}, {1, 1}, {0, 0});
    auto* bar = barRect->sceneObject()->AddComponent<Scrollbar>();
    // Bottom to top makes the bar's value 1 at the upper end, in line with the view's normalized
    // position.
    bar->direction = Scrollbar::Direction::BottomToTop;
    bar->handleRect = handle;
    // The bar is assigned while the view is disabled, so that enabling it again runs with the bar
    // already in place.
    scroll->SetEnabled(false);
    scroll->verticalScrollbar = bar;
    scroll->SetEnabled(true);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4);
    // The handle's size is the visible share of the content, one third, which leaves two thirds of
    // the bar to travel. At value 0.25 its lower edge is therefore at 0.25 * 2/3, about 0.167.
    EXPECT_NEAR(bar->size(), 400.0f / 1200.0f, 1e-4);
    EXPECT_NEAR(handle->anchorMin.y, 0.25f * (1 - 1.0f / 3.0f), 1e-4);
    // The link works both ways: here the bar is set and the view has to follow, from 600 back to
    // 0.
    bar->SetValue(1.0f);                                // the top of the content
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
}

} // namespace
