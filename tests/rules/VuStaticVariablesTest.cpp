/*
 * Pins how a table of named texts answers typed reads: integers, floats, doubles, booleans, texts,
 * lists and enums, each parsed from the stored text on its own terms. It also fixes what a missing
 * name or an unreadable text gives back, and whether that is logged. The fixture creates and
 * installs a fresh table for each test and dumps it afterwards, so tests can count the exact
 * number of errors a read produced.
 */
#include "rules/tuning/VuStaticVariables.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/json/VuUnityJsonSerializer.h"
#include "core/math/VuMathTools.h"
#include "tests/support/LogRecorder.h"

using Pemble::Core::VuStaticVariables;

namespace {

// Records log lines and installs the JSON serializer for the duration of a test.
class TuningTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        logged.emplace();
        // The serializer is shared static state. The previous one is remembered so that TearDown
        // can put it back, and the new one must be in place before lists are read.
        m_previousSerializer = Hexling::Core::VuTextTools::jsonSerializer;
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        table = VuStaticVariables::Create();
    }
    void TearDown() override {
        logged.reset();
        Hexling::Core::VuTextTools::jsonSerializer = m_previousSerializer;
        // Uninstalls the table, so the pairs of this test do not reach the next one.
        VuStaticVariables::Dump();
    }
    std::string UnknownKey(const std::string& key) const { return "[StaticVariable] Unknown key \"" + key + "\""; }

    std::shared_ptr<VuStaticVariables> table;
    std::vector<std::string> errors() const { return logged->errors(); }
    std::optional<TestSupport::LogRecorder> logged;

private:
    std::shared_ptr<Hexling::Core::IJsonSerializer> m_previousSerializer;
};

// Marks a failed read in the table below. NaN never equals itself, so the tests ask isnan and do
// not compare.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PairCase {
    const char* text;
    // There is no value for a failed read here: a text that does not start with a number gives 0
    // and logs nothing.
    std::int32_t asInt;
    double asFloat;   // NaN: not a float (logged)
    double asDouble;  // NaN: not a double (logged)
    int asBool;       // -1: not a boolean (logged)
};

// The integer read takes leading digits and stops: "2.5" gives 2, "1e3" and "1,000" give 1, and "
// 3" gives 0 because the space is not skipped. An integer one above the largest wraps to the
// smallest, spelled -2147483647 - 1 because the plain literal does not fit an int. Float and
// double need the whole text to be a number but accept a leading space, grouping commas and
// exponents, so "1,000" gives 1000 and "12abc" fails. Booleans ignore case and surrounding spaces.
const PairCase kPairs[] = {
    {"2.5", 2, 2.5, 2.5, -1},
    {"true", 0, kNaN, kNaN, 1},
    {" False ", 0, kNaN, kNaN, 0},
    {"42", 42, 42, 42, -1},
    {"-7", -7, -7, -7, -1},
    {"2147483648", -2147483647 - 1, 2147483648.0, 2147483648.0, -1},
    {"12abc", 12, kNaN, kNaN, -1},
    {"1,000", 1, 1000, 1000, -1},
    {"1e3", 1, 1000, 1000, -1},
    {" 3", 0, 3, 3, -1},
    {"-", 0, kNaN, kNaN, -1},
    {"", 0, kNaN, kNaN, -1},
    {"[1,2,3]", 0, kNaN, kNaN, -1},
};

}  // namespace

TEST_F(TuningTableTest, ParseRulesOfEveryPair) {
    for (const PairCase& c : kPairs) {
        // The name "x" is reused and the first pair of a name wins, so the old table has to be
        // released and dumped before each case, or AddPair would refuse the new text.
        table = nullptr;
        VuStaticVariables::Dump();
        table = VuStaticVariables::Create();
        ASSERT_TRUE(table->AddPair("x", c.text));
        logged->Clear();
        EXPECT_EQ(table->GetString("x"), std::string(c.text)) << c.text;
        EXPECT_EQ(table->GetInt("x"), c.asInt) << c.text;
        const float f = table->GetFloat("x");
        if (std::isnan(c.asFloat)) EXPECT_TRUE(std::isnan(f)) << c.text;
        else EXPECT_EQ(f, static_cast<float>(c.asFloat)) << c.text;
        const double d = table->GetDouble("x");
        if (std::isnan(c.asDouble)) EXPECT_TRUE(std::isnan(d)) << c.text;
        else EXPECT_EQ(d, c.asDouble) << c.text;
        EXPECT_EQ(table->GetBool("x"), c.asBool == 1) << c.text;
        // One error for each read that failed, and none for the integer: "2.5" logs 1 for the
        // boolean, "true" logs 2 for float and double, "12abc" logs 3.
        const std::size_t expectedErrors =
            (std::isnan(c.asFloat) ? 1 : 0) + (std::isnan(c.asDouble) ? 1 : 0) + (c.asBool < 0 ? 1 : 0);
        EXPECT_EQ(errors().size(), expectedErrors) << c.text;
        for (const auto& e : errors()) EXPECT_EQ(e, UnknownKey("x"));
    }
}

TEST_F(TuningTableTest, InvariantWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    // With a decimal comma in force, a parser that follows the locale would stop at the point and
    // read 2.
    table->AddPair("energyRechargeMinutes", "2.5");
    EXPECT_EQ(table->GetDouble("energyRechargeMinutes"), 2.5);
    EXPECT_EQ(table->GetFloat("energyRechargeMinutes"), 2.5f);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(TuningTableTest, MissingNamesGiveNeutralValuesAndLog) {
    EXPECT_EQ(table->GetInt("nope"), -842150451);
    EXPECT_TRUE(std::isnan(table->GetFloat("nope")));
    EXPECT_TRUE(std::isnan(table->GetDouble("nope")));
    EXPECT_FALSE(table->GetBool("nope"));
    EXPECT_FALSE(table->GetString("nope"));
    EXPECT_FALSE(table->GetStringList("nope"));
    EXPECT_FALSE(table->GetList<int>("nope"));
    // Seven reads above, one error each.
    ASSERT_EQ(errors().size(), 7u);
    for (const auto& e : errors()) EXPECT_EQ(e, UnknownKey("nope"));

    std::int32_t i = 0;
    std::string s;
    logged->Clear();
    // The Try form reports a missing name through its return value, writes the given fallback and
    // logs nothing.
    EXPECT_FALSE(table->TryGetInt("nope", i, 9));
    EXPECT_EQ(i, 9);
    EXPECT_FALSE(table->TryGetString("nope", s, "fallback"));
    EXPECT_EQ(s, "fallback");
    EXPECT_TRUE(errors().empty());
}

TEST_F(TuningTableTest, InstalledReadsAnswerTheMissingValueWithoutATable) {
    table->AddPair("handSize", "4");
    table->AddPair("delay", "0.5");
    EXPECT_EQ(VuStaticVariables::InstalledInt("handSize"), 4);
    EXPECT_EQ(VuStaticVariables::InstalledFloat("delay"), 0.5f);
    VuStaticVariables::Dump();
    // The static reads go to the installed table, so after Dump they give the missing value,
    // silently, even though the fixture still holds the table.
    EXPECT_EQ(VuStaticVariables::InstalledInt("handSize"), VuStaticVariables::DEFAULT_INT);
    EXPECT_TRUE(std::isnan(VuStaticVariables::InstalledFloat("delay")));
    EXPECT_TRUE(errors().empty());
}

TEST_F(TuningTableTest, FirstPairOfANameWins) {
    EXPECT_TRUE(table->AddPair("maxEnergy", "30"));
    // The refused pair leaves no trace in any type: the double read still gives 30 and not 99.5.
    EXPECT_FALSE(table->AddPair("maxEnergy", "99.5"));
    EXPECT_EQ(table->GetInt("maxEnergy"), 30);
    EXPECT_EQ(table->GetDouble("maxEnergy"), 30.0);
    EXPECT_EQ(table->size(), 1u);
}

TEST_F(TuningTableTest, ListsOfTextsAndOfTypes) {
    table->AddPair("ints", "[1,2,3]");
    table->AddPair("texts", R"(["a","b"])");
    table->AddPair("notJson", "a, b");
    table->AddPair("null", "null");
    EXPECT_EQ(table->GetList<int>("ints"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table->GetStringList("texts"), (std::vector<std::string>{"a", "b"}));
    logged->Clear();
    EXPECT_FALSE(table->GetList<int>("notJson"));
    EXPECT_TRUE(errors().empty());  // an unreadable typed list is silent
    EXPECT_FALSE(table->GetStringList("notJson"));
    ASSERT_EQ(errors().size(), 1u);  // a malformed text list is reported once, not raised
    logged->Clear();
    // The text "null" is valid JSON but yields no list, so it is reported like an unknown key.
    EXPECT_FALSE(table->GetStringList("null"));
    EXPECT_EQ(errors(), std::vector<std::string>{UnknownKey("null")});

    std::optional<std::vector<std::string>> list;
    EXPECT_TRUE(table->TryGetStringList("texts", list));
    EXPECT_FALSE(table->TryGetStringList("null", list));
    std::vector<double> doubles;
    EXPECT_TRUE(table->TryGetType("ints", doubles));
    EXPECT_EQ(doubles.size(), 3u);
    // A failed read overwrites the output with the fallback, so the three numbers from the
    // previous read are gone.
    EXPECT_FALSE(table->TryGetType("notJson", doubles, std::vector<double>{7}));
    EXPECT_EQ(doubles, std::vector<double>{7});
}

TEST_F(TuningTableTest, EnumsByNameInAnyCaseOrByNumber) {
    using Hexling::Core::Math::MathOperator;
    table->AddPair("op", "lessthan");
    table->AddPair("opNumber", "4");
    table->AddPair("opBad", "sideways");
    EXPECT_EQ(table->GetEnum<MathOperator>("op"), MathOperator::LessThan);
    // A text holding a number is taken as the enum's numeric value, here 4 for Equal.
    EXPECT_EQ(table->GetEnum<MathOperator>("opNumber"), MathOperator::Equal);
    logged->Clear();
    // An unreadable text falls back to GreaterThanEqual and logs once; a missing name gives the
    // same value below.
    EXPECT_EQ(table->GetEnum<MathOperator>("opBad"), MathOperator::GreaterThanEqual);
    ASSERT_EQ(errors().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the type name after it open.
    EXPECT_EQ(errors()[0].rfind("[StaticVariable] Unable to convert \"sideways\" to a ", 0), 0u) << errors()[0];
    EXPECT_EQ(table->GetEnum<MathOperator>("missing"), MathOperator::GreaterThanEqual);
}
