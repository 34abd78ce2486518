/*
 * Checks text measuring, tag parsing and layout against the default font. Parse cuts marked-up
 * text into spans of one style, and Build places text as runs and lines inside the extents given
 * by TextSettings, filling a TextLayoutResult the caller owns and may pass in again. Expected
 * sizes are mostly derived from the font's own metrics or from SDL_ttf instead of fixed pixel
 * numbers, so the tests hold for any face with ordinary proportions.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

namespace {

using namespace Engine::UI;

const Font& TheFont() { return *Font::Default(); }

TEST(Font, DefaultFaceOpensWithRealMetrics) {
    ASSERT_TRUE(TheFont().usable());
    const auto w = TheFont().Glyph('W', 20, FontStyle::Normal);
    const auto i = TheFont().Glyph('i', 20, FontStyle::Normal);
    EXPECT_GT(w.advance, i.advance);
    // Twice the size should give about twice the advance; 1.8 leaves room for rounding. An advance
    // of 19 at size 20 has to exceed 34.2 at size 40.
    EXPECT_GT(TheFont().Glyph('W', 40, FontStyle::Normal).advance, w.advance * 1.8f);
    EXPECT_GT(TheFont().Glyph('W', 20, FontStyle::Bold).advance, w.advance);
    const auto face = TheFont().Face(20, FontStyle::Normal);
    EXPECT_GT(face.lineHeight, 20.0f);
    EXPECT_GT(face.ascent, face.descent);
}

TEST(TextLayout, PreferredWidthMatchesWhatSdlTtfDrawsForPlainAndKernedText) {
    for (const char* text : {"Hello", "AVATAR WAVE", "Tobby's 1,250 gems"}) {
        int w = 0, h = 0;
        // SDL_ttf is the independent reference and returns 0 on success. It reports whole pixels,
        // hence the tolerance of two below. "AVATAR WAVE" is full of pairs that fonts usually
        // kern.
        ASSERT_EQ(TTF_SizeUTF8(TheFont().Handle(24, FontStyle::Normal), text, &w, &h), 0);
        TextSettings s;
        s.fontSize = 24;
        EXPECT_NEAR(TextLayout::PreferredWidth(text, s, TheFont()), static_cast<float>(w), 2.0f) << text;
    }
}

// The three vectors run in parallel: entry i of each describes span i, so they must have equal
// lengths.
struct ParseCase {
    const char* text;
    std::vector<std::string> spans;
    std::vector<FontStyle> styles;
    std::vector<int> sizes;
};

TEST(TextLayout, RichTextTagsSplitIntoStyledSpansAndBadTagsShowAsWritten) {
    // 14 is the size default settings give. A tag left open runs to the end, while a stray closing
    // tag or an unreadable value stays as literal text. In the last case "</b>" closes the outer
    // tag and ends the size tag inside it too, so "c" is back to Normal at 14.
    const ParseCase cases[] = {
        {"plain", {"plain"}, {FontStyle::Normal}, {14}},
        {"a<b>b</b>c", {"a", "b", "c"}, {FontStyle::Normal, FontStyle::Bold, FontStyle::Normal}, {14, 14, 14}},
        {"<b><i>x</i></b>", {"x"}, {FontStyle::BoldAndItalic}, {14}},
        {"<size=30>big</size>", {"big"}, {FontStyle::Normal}, {30}},
        {"<b>open", {"open"}, {FontStyle::Bold}, {14}},
        {"a</b>c", {"a</b>c"}, {FontStyle::Normal}, {14}},
        {"<size=x>y", {"<size=x>y"}, {FontStyle::Normal}, {14}},
        {"<color=#zzzzzz>y", {"<color=#zzzzzz>y"}, {FontStyle::Normal}, {14}},
        {"1 < 2 > 0", {"1 < 2 > 0"}, {FontStyle::Normal}, {14}},
        {"<b>a<size=20>b</b>c", {"a", "b", "c"}, {FontStyle::Bold, FontStyle::Bold, FontStyle::Normal}, {14, 20, 14}},
    };
    for (const auto& c : cases) {
        const auto spans = TextLayout::Parse(c.text, TextSettings{});
        // Has to stop the test on a mismatch, since the loop indexes the expected vectors by the
        // parsed count.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i]) << c.text;
            EXPECT_EQ(spans[i].style, c.styles[i]) << c.text;
            EXPECT_EQ(spans[i].fontSize, c.sizes[i]) << c.text;
        }
    }
    // Eight hex digits carry alpha last: 0x80 is 128, so alpha is 128/255, about 0.502.
    const auto coloured = TextLayout::Parse("<color=#ff000080>r</color>", TextSettings{});
    ASSERT_EQ(coloured.size(), 1u);
    EXPECT_FLOAT_EQ(coloured[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(coloured[0].color.g, 0.0f);
    EXPECT_NEAR(coloured[0].color.a, 128.0f / 255.0f, 1e-4);
    EXPECT_EQ(TextLayout::StripTags("<b>Win</b> <color=red>3</color>"), "Win 3");
    // The debug console writes its trace headers in purple.
    const auto purple = TextLayout::Parse("<color=purple>Stacktrace:</color>", TextSettings{});
    ASSERT_EQ(purple.size(), 1u);
    EXPECT_EQ(purple[0].text, "Stacktrace:");
    EXPECT_GT(purple[0].color.r, 0.4f);
    EXPECT_FLOAT_EQ(purple[0].color.g, 0.0f);
    EXPECT_GT(purple[0].color.b, 0.4f);
}

// Layouts are built from storage earlier layouts leave behind: each one, built after others of
// other texts (more runs, other tags, plain text), is the layout a first build makes.
TEST(TextLayout, ALayoutBuiltAfterOthersMatchesAFirstBuild) {
    struct Case {
        const char* text;
        RichText rich;
    };
    const Case cases[] = {
        {"<b>Win</b> <color=#00ff00>three</color> <size=30>big</size> words wrapped over lines", RichText::Tags},
        {"plain <b>shown as written</b>", RichText::Plain},
        {"<i>x</i>", RichText::Tags},
        {"", RichText::Tags},
        {"a long line of one style that wraps twice or more in its box", RichText::Tags},
    };
    // At size 20 a width of 160 makes the longer texts wrap, so line data is reused along with
    // runs.
    const auto settingsOf = [](const Case& c) {
        TextSettings s;
        s.fontSize = 20;
        s.extents = {160, 400};
        s.richText = c.rich;
        return s;
    };
    std::vector<TextLayoutResult> firsts;
    for (const auto& c : cases) {
        // Each reference layout gets a result nothing has been built into before.
        firsts.emplace_back();
        TextLayout::Build(c.text, settingsOf(c), TheFont(), firsts.back());
    }
    TextLayoutResult reused;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            // Round 0 goes 0 to 4 and round 1 goes 4 to 0, so most texts follow a different
            // neighbour the second time. The empty text comes after texts with runs both times and
            // must not keep any of theirs.
            const std::size_t i = round == 0 ? k : std::size(cases) - 1 - k;
            TextLayout::Build(cases[i].text, settingsOf(cases[i]), TheFont(), reused);
            const auto& first = firsts[i];
            ASSERT_EQ(reused.runs.size(), first.runs.size()) << cases[i].text;
            ASSERT_EQ(reused.lines.size(), first.lines.size()) << cases[i].text;
            // Exact equality is intended: the same input through the same arithmetic must give the
            // same floats.
            EXPECT_EQ(reused.contentWidth, first.contentWidth) << cases[i].text;
            for (std::size_t r = 0; r < first.runs.size(); ++r) {
                const auto& a = reused.runs[r];
                const auto& b = first.runs[r];
                EXPECT_TRUE(a.text == b.text && a.glyphs.size() == b.glyphs.size() && a.width == b.width && a.x == b.x &&
                            a.baseline == b.baseline && a.line == b.line && a.fontSize == b.fontSize && a.style == b.style &&
                            a.color == b.color)
                    << cases[i].text << ", run " << r;
            }
        }
    }
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsHardBreaks) {
    TextSettings s;
    s.fontSize = 20;
    s.extents = {120, 1000};
    TextLayoutResult out;
    TextLayout::Build("one two three four five six", s, TheFont(), out);
    ASSERT_GT(out.lines.size(), 1u);
    for (const auto& line : out.lines) EXPECT_LE(line.width, 120.0f);
    // Every word is whole on one line.
    std::string joined;
    // The bar marks where runs end, so a word split between two would read "thr|ee" and not be
    // found.
    for (const auto& run : out.runs) joined += run.text + "|";
    EXPECT_NE(joined.find("three"), std::string::npos);

    // With no space to wrap at, more than one line is only possible by breaking inside the word.
    TextLayout::Build("Supercalifragilistic", s, TheFont(), out);
    EXPECT_GT(out.lines.size(), 1u);

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout::Build("one two three four five six", s, TheFont(), out);
    EXPECT_EQ(out.lines.size(), 1u);
    // Horizontal overflow is still set, so only the newlines divide the text: "a", "b", an empty
    // line and "c" make four.
    TextLayout::Build("a\nb\n\nc", s, TheFont(), out);
    EXPECT_EQ(out.lines.size(), 4u);
}

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    struct Case { TextAnchor anchor; float xFactor; float yFactor; };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1},
        {TextAnchor::UpperRight, 1, 0}, {TextAnchor::LowerLeft, 0, 1},
    };
    for (const auto& c : cases) {
        TextSettings s;
        s.fontSize = 20;
        s.extents = {300, 200};
        s.alignment = c.anchor;
        TextLayoutResult out;
        TextLayout::Build("Okay", s, TheFont(), out);
        ASSERT_EQ(out.lines.size(), 1u);
        const auto& line = out.lines[0];
        EXPECT_NEAR(out.runs[0].x, (300 - line.width) * c.xFactor, 0.5f);
        EXPECT_NEAR(line.top, (200 - line.height) * c.yFactor, 0.5f);
        EXPECT_FLOAT_EQ(out.runs[0].baseline, line.baseline);
    }
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    TextSettings s;
    s.fontSize = 20;
    const float lineHeight = TheFont().Face(20, FontStyle::Normal).lineHeight;
    // Two and a half lines of height: two fit whole and the third would be cut, so it is dropped
    // with the fourth.
    s.extents = {1000, lineHeight * 2.5f};
    TextLayoutResult out;
    TextLayout::Build("1\n2\n3\n4", s, TheFont(), out);
    EXPECT_EQ(out.lines.size(), 2u);
    EXPECT_TRUE(out.truncated);
    // The content height still counts all four lines, dropped ones included, so it tells how much
    // room the text wants.
    EXPECT_NEAR(out.contentHeight, lineHeight * 4, 0.5f);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout::Build("1\n2\n3\n4", s, TheFont(), out);
    EXPECT_EQ(out.lines.size(), 4u);
    EXPECT_FALSE(out.truncated);
}

TEST(TextLayout, RunsCarryStyleColourAndGlyphPositions) {
    TextSettings s;
    s.fontSize = 20;
    s.extents = {1000, 100};
    TextLayoutResult out;
    // The tags split the text into three runs, and the last holds a character of two UTF-8 bytes
    // that must become a single glyph.
    TextLayout::Build("ab<color=#00ff00><b>cd</b></color>é", s, TheFont(), out);
    ASSERT_EQ(out.runs.size(), 3u);
    EXPECT_EQ(out.runs[1].text, "cd");
    EXPECT_EQ(out.runs[1].style, FontStyle::Bold);
    EXPECT_FLOAT_EQ(out.runs[1].color.g, 1.0f);
    EXPECT_EQ(out.runs[2].text, "é");
    ASSERT_EQ(out.runs[2].glyphs.size(), 1u);
    EXPECT_EQ(out.runs[2].glyphs[0].codepoint, U'é');
    // Pens advance without gaps across runs.
    EXPECT_NEAR(out.runs[1].x, out.runs[0].x + out.runs[0].width, 1e-3);
    // The same holds inside a run: each glyph starts where the advance of the one before it ends.
    EXPECT_NEAR(out.runs[1].glyphs[1].x, out.runs[1].glyphs[0].x + out.runs[1].glyphs[0].advance, 1e-3);
}

TEST(TextLayout, MalformedUtf8DoesNotOverrunAndShowsReplacement) {
    TextSettings s;
    s.extents = {1000, 100};
    TextLayoutResult out;
    // 0xE2 announces a three-byte sequence, but the string ends after the second byte. Decoding
    // must stop at the end of the text and show U+FFFD for the unfinished character.
    const std::string bad = std::string("ok") + '\xE2' + '\x82';
    TextLayout::Build(bad, s, TheFont(), out);
    ASSERT_FALSE(out.runs.empty());
    EXPECT_EQ(out.runs[0].glyphs.back().codepoint, U'\xFFFD');
}

} // namespace
