/*
 * Runs one table of texts, separator sets and empty-part modes through both ways of splitting: the
 * call that returns a new list and the call that fills a list the caller keeps. Both must give the
 * same parts for each row. A second test pins down where reading stops and what counts as a
 * separator.
 */
#include "core/text/TextSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Hexling::Core::EmptyParts;
using Hexling::Core::SplitText;
using Hexling::Core::SplitTextInto;

namespace {

using Parts = std::vector<std::string>;

TEST(TextSplit, CutsAtEverySeparatorAndKeepsOrSkipsTheEmptyParts) {
    const struct Case {
        const char* text;
        const char* separators;
        EmptyParts empty;
        Parts parts;
    } cases[] = {
        {"a,b,c", ",", EmptyParts::Keep, {"a", "b", "c"}},
        {"no separator", ",", EmptyParts::Keep, {"no separator"}},
        {"", ",", EmptyParts::Keep, {""}},
        {",a,,b,", ",", EmptyParts::Keep, {"", "a", "", "b", ""}},
        {"key:value=x", ":=", EmptyParts::Keep, {"key", "value", "x"}},
        {"color red;size", " ;", EmptyParts::Keep, {"color", "red", "size"}},
        {",a,,b,", ",", EmptyParts::Skip, {"a", "b"}},
        {"", ",", EmptyParts::Skip, {}},
        {",,,", ",", EmptyParts::Skip, {}},
        {"abc", "", EmptyParts::Keep, {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" at \"" + c.separators + "\"");
        EXPECT_EQ(SplitText(c.text, c.separators, c.empty), c.parts);
        // Into a kept list: from its start, over texts left from earlier use, or growing it.
        for (Parts into : {Parts{}, Parts{"left", "over", "from", "an", "earlier", "use", "x"}}) {
            // The list may stay longer than the result, so the returned count marks the valid
            // part. With ",a,,b," and Skip the count is 2, and texts from earlier use may still
            // follow in the seven-entry list.
            const std::size_t count = SplitTextInto(c.text, c.separators, into, c.empty);
            ASSERT_LE(count, into.size());
            EXPECT_EQ(Parts(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(count)), c.parts);
        }
    }
}

TEST(TextSplit, ReadsTheGivenSpanOnlyAndSeparatorsArePlainCharacters) {
    const std::string text = "1_2_3_rest";
    // The span is "1_2_3" inside a longer string, so reading on to the terminator would add the
    // part "rest".
    EXPECT_EQ(SplitText(std::string_view(text).substr(0, 5), "_"), (Parts{"1", "2", "3"}));
    // The explicit length 3 keeps the NUL inside the string, as the literal alone would end after
    // "a".
    EXPECT_EQ(SplitText(std::string("a\0b", 3), ","), (Parts{std::string("a\0b", 3)})) << "a NUL byte is no separator";
}

}  // namespace
