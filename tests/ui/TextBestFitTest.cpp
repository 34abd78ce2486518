// Best fit: a text drawn at the largest size, between its minimum and maximum,
// at which all of it fits its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace UiTests {
namespace {

using Engine::UI::Text;

class TextBestFitTest : public TestSupport::EngineTest {
protected:
    // The limits are 10 and 40 whatever fontSize is. Without best fit the text is drawn at
    // fontSize itself, which lets a test try one exact size.
    Text* Label(const std::string& content, int fontSize, bool bestFit, Engine::Vector2 size = {300, 100}) {
        auto* object = Engine::SceneObject::Create("Label");
        object->AddComponent<Engine::RectTransform>()->sizeDelta = size;
        auto* text = object->AddComponent<Text>();
        text->setText(content);
        text->setFontSize(fontSize);
        text->setResizeTextMinSize(10);
        text->setResizeTextMaxSize(40);
        text->setResizeTextForBestFit(bestFit);
        return text;
    }
    // All of the text inside its rectangle, and every word whole on one line.
    static bool Fits(const Text& text) {
        const auto& layout = text.layout();
        const auto size = static_cast<const Engine::RectTransform*>(text.sceneObject()->transform())->size();
        // Half a unit of slack absorbs rounding in the measured sizes.
        if (layout.truncated || layout.contentHeight > size.y + 0.5f || layout.contentWidth > size.x + 0.5f) return false;
        std::vector<std::string> lines(layout.lines.size());
        // Runs of one line are joined first, so a word split over two runs of the same line still
        // counts as whole.
        for (const auto& run : layout.runs) lines[static_cast<std::size_t>(run.line)] += run.text;
        std::istringstream words(text.text());
        for (std::string word; words >> word;) {
            // A word broken across two lines is found in neither of them, so this catches breaks
            // that the size check would let through.
            const bool whole = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(word) != std::string::npos; });
            if (!whole) return false;
        }
        return true;
    }
};

TEST_F(TextBestFitTest, ALongTextShrinksToTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        std::string content;
        // Both bounds are inclusive. 40 to 40 means the maximum is reached, 10 to 10 that the
        // minimum stops the shrinking, and 11 to 39 that the result lies strictly between the
        // limits.
        int expectedAtLeast, expectedAtMost;
        Engine::Vector2 size{300, 100};
    };
    const Case cases[] = {
        {"short", "OK", 40, 40},
        {"sentence", "Replace the save on this device with the one in the cloud?", 11, 39},
        {"one long word", "Donaudampfschifffahrtsgesellschaft", 11, 39},
        {"a word that would break before its comma", "Understood, thank you", 11, 39, {150, 60}},
        {"far too long", std::string(3000, 'w'), 10, 10},
    };
    for (const auto& c : cases) {
        auto* text = Label(c.content, 40, true, c.size);
        const int size = text->drawnFontSize();
        EXPECT_GE(size, c.expectedAtLeast) << c.name;
        EXPECT_LE(size, c.expectedAtMost) << c.name;
        // At the minimum the text may still overflow, so fitting is required only above it.
        if (size > 10) {
            EXPECT_TRUE(Fits(*text)) << c.name << " at " << size;
            for (const auto& run : text->layout().runs) EXPECT_EQ(run.fontSize, size) << c.name << ": drawn at the fitted size";
        }
        // At 40 the maximum decides, not the rectangle, so a larger size might well fit and proves
        // nothing.
        if (size < 40) {
            // Proves the size is the largest: if 23 was chosen, a plain label at 24 must fail the
            // same check.
            EXPECT_FALSE(Fits(*Label(c.content, size + 1, false, c.size))) << c.name << ": one size larger would not fit";
        }
    }
}

TEST_F(TextBestFitTest, WithoutBestFitTheTextKeepsItsSizeAndIsCut) {
    auto* text = Label("Replace the save on this device with the one in the cloud?", 40, false);
    EXPECT_EQ(text->drawnFontSize(), 40);
    EXPECT_TRUE(text->layout().truncated);
}

TEST_F(TextBestFitTest, ItFollowsItsRectangleAndKeepsItsPreferredSize) {
    const std::string content = "Replace the save on this device with the one in the cloud?";
    auto* fitted = Label(content, 40, true);
    auto* plain = Label(content, 40, false);
    const int narrow = fitted->drawnFontSize();
    // Only the rectangle changes and no setter of the text is called, so the next drawnFontSize
    // has to notice the new size itself. There is room to grow, because this sentence needs less
    // than 40 in the default rectangle.
    static_cast<Engine::RectTransform*>(fitted->sceneObject()->transform())->sizeDelta = {900, 300};
    EXPECT_GT(fitted->drawnFontSize(), narrow) << "more room, a larger size";
    // Were the fitted size reported instead, a layout that sizes the rectangle from it would feed
    // the shrinking back into itself.
    EXPECT_FLOAT_EQ(fitted->preferredWidth(), plain->preferredWidth()) << "layout asks for the text's own size";
}

} // namespace
} // namespace UiTests
