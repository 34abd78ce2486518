// Save database contexts (value forms, readers and their failures) and the
// resolver's decision table.
#include <gtest/gtest.h>

#include "persistence/serialization/SaveValueText.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveResolver.h"
#include "persistence/save/VuSavingContext.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;

class ContextsTest : public PersistenceFixture {
protected:
    // Must stay the first member, because the two contexts below are built from it in declaration
    // order. Both share this one database, so a value written through saving can be read through
    // loading at once.
    VuSaveDatabasePtr database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving{database};
    VuLoadingContext loading{database};
};

TEST_F(ContextsTest, NumbersAreStoredAsInvariantTextAndReadBack) {
    saving.SaveInt("i", -5);
    saving.SaveFloat("f", 2.5f);
    saving.SaveDouble("d", 1234.5678);
    // Needs all 64 bits: at this size neighbouring doubles are 128 apart, so a detour through
    // double would turn the final 123 into 128.
    saving.SaveDateTime("t", DateTime(637000000000000123));
    saving.SaveTimeSpan("s", TimeSpan(-42));
    EXPECT_EQ(database->Find("i")->get<std::string>(), "-5");
    EXPECT_EQ(database->Find("f")->get<std::string>(), "2.5");
    EXPECT_EQ(database->Find("d")->get<std::string>(), "1234.5678");
    EXPECT_EQ(database->Find("t")->get<std::string>(), "637000000000000123");
    EXPECT_EQ(loading.LoadInt("i", 0), -5);
    EXPECT_FLOAT_EQ(loading.LoadFloat("f", 0), 2.5f);
    EXPECT_DOUBLE_EQ(loading.LoadDouble("d", 0), 1234.5678);
    EXPECT_EQ(loading.LoadDateTime("t", DateTime()).Ticks(), 637000000000000123);
    EXPECT_EQ(loading.LoadTimeSpan("s", TimeSpan()).Ticks(), -42);
    // The default is returned only when the key is missing.
    EXPECT_EQ(loading.LoadInt("missing", 7), 7);
    // The stored text 2.5 is also valid JSON, so the generic reader can parse what SaveFloat
    // wrote.
    EXPECT_FLOAT_EQ(loading.LoadObject<float>("f", 0), 2.5f);
}

TEST_F(ContextsTest, TypedReadersFailOnTextThatIsNoNumber) {
    saving.SaveString("word", "abc");
    // The key exists, so the default of 0 does not apply; a typed reader reports unreadable text
    // instead of hiding it.
    EXPECT_THROW(loading.LoadInt("word", 0), SaveValueFormatException);
    EXPECT_THROW(loading.LoadDouble("word", 0), SaveValueFormatException);
    EXPECT_THROW(loading.LoadDateTime("word", DateTime()), SaveValueFormatException);
}

TEST_F(ContextsTest, LoadObjectFallsBackWithAWarningOnBadJson) {
    saving.SaveString("word", "abc");
    saving.SaveObject("list", std::vector<std::string>{"x", "y", "z"});
    // Unlike the typed readers, LoadObject swallows the parse error, logs one warning that names
    // the key and returns the fallback.
    EXPECT_EQ(loading.LoadObject<std::vector<std::string>>("word", {"fallback"}), std::vector<std::string>{"fallback"});
    // The odd spelling is part of the text being matched and has to follow the logged message
    // exactly.
    EXPECT_EQ(CountLogs(LogType::Warning, "Encounted exception while serializing key \"word\""), 1);
    EXPECT_EQ(loading.LoadObject<std::vector<std::string>>("list", {}), (std::vector<std::string>{"x", "y", "z"}));
    // Objects are kept as JSON text, and LoadString hands that text back without parsing it.
    EXPECT_EQ(*loading.LoadString("list"), "[\"x\",\"y\",\"z\"]");
    saving.SaveDateTime("t", DateTime(5));
    EXPECT_EQ(loading.LoadObject<DateTime>("t", DateTime(9)).Ticks(), 9);  // tick text is not a JSON date
}

TEST_F(ContextsTest, RawValuesConvertForEveryReader) {
    saving.SaveRawObject("half", 2.5);
    saving.SaveRawObject("flag", true);
    saving.SaveRawObject("nothing", nullptr);
    saving.SaveRawObject("object", nlohmann::json{{"k", 1}});
    EXPECT_EQ(loading.LoadInt("half", 0), 2);  // halves round to the even neighbour
    EXPECT_EQ(loading.LoadInt("flag", 0), 1);
    // A stored null counts as present, so the result is 0 and not the default 9. Read as a string
    // it becomes empty text.
    EXPECT_EQ(loading.LoadInt("nothing", 9), 0);
    EXPECT_EQ(*loading.LoadString("nothing"), "");
    // An object has no numeric form, so this is an error and not a zero.
    EXPECT_THROW(loading.LoadInt("object", 0), SaveValueFormatException);
}

TEST_F(ContextsTest, MetaDataOfAnEmptyDatabase) {
    // Each stamp has a neutral value when it is absent, so a brand-new database can be examined
    // and resolved without special handling.
    EXPECT_EQ(loading.saveNumber(), 0);
    EXPECT_EQ(loading.saveFormatVersion(), 0u);
    EXPECT_EQ(loading.timestamp().Ticks(), 0);
    EXPECT_FALSE(loading.gameVersion().has_value());
    EXPECT_TRUE(HashedString::IsNullOrEmpty(loading.deviceGuid()));
}

TEST_F(ContextsTest, DeviceStampKeepsItsJsonQuotes) {
    saving.SetDeviceGuid(HashedString("abc"));
    // The guid is stored as JSON text and read back without being parsed, so abc comes back with
    // its quotes. Code that compares a stamp with a plain guid has to allow for that.
    EXPECT_EQ(database->Find("deviceGuid")->get<std::string>(), "\"abc\"");
    EXPECT_EQ(loading.deviceGuid().AsString(), "\"abc\"");
    saving.SaveString("saveNumber", "garbage");
    EXPECT_EQ(loading.saveNumber(), 0);  // an unreadable meta value never throws
}

// ---- resolver ----

struct ResolverCase {
    // The fields fall into local and cloud pairs, one pair for each stamp the resolver looks at.
    std::uint32_t localFormat, cloudFormat;
    const char* localDevice;
    const char* cloudDevice;
    std::int32_t localNumber, cloudNumber;
    SaveResolution expected;
    // A fragment of the info line that has to be logged exactly once; it tells apart rules that
    // lead to the same answer.
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ResolverCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ResolverCase& c, std::ostream* out) {
    *out << "formats " << c.localFormat << "/" << c.cloudFormat << " devices '" << c.localDevice << "'/'" << c.cloudDevice
         << "' numbers " << c.localNumber << "/" << c.cloudNumber;
}

class ResolverTest : public PersistenceFixture, public ::testing::WithParamInterface<ResolverCase> {};

VuLoadingContext Copy(std::uint32_t format, const char* device, std::int32_t number) {
    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext context(database);
    context.SetSaveFormatVersion(format);
    context.SetSaveNumber(number);
    // An empty device text leaves the stamp out altogether, which is how the table expresses an
    // unstamped save.
    if (*device) context.SetDeviceGuid(HashedString(device));
    return VuLoadingContext(database);
}

TEST_P(ResolverTest, DecidesFromMetaData) {
    const ResolverCase& c = GetParam();
    VuSaveResolver resolver;
    auto local = Copy(c.localFormat, c.localDevice, c.localNumber);
    auto cloud = Copy(c.cloudFormat, c.cloudDevice, c.cloudNumber);
    EXPECT_EQ(resolver.ResolveSaves(local, cloud), c.expected);
    // The answer is both returned and kept in the resolver, and the two must agree.
    EXPECT_EQ(resolver.resolution, c.expected);
    EXPECT_EQ(CountLogs(LogType::Info, c.message), 1) << c.message;
}

// The save format decides first: 100 against 101 picks the cloud even with numbers 50 and 1. With
// equal formats and the same device, a higher local number (12 to 9) keeps local, while a lower
// one (9 to 12) asks the user. With different devices, a higher cloud number (5 to 7) takes the
// cloud, and a lower or equal one asks. If the cloud save has no stamp, 7 to 5 keeps local without
// asking.
INSTANTIATE_TEST_SUITE_P(
    DecisionTable, ResolverTest,
    ::testing::Values(
        ResolverCase{100, 101, "me", "me", 50, 1, SaveResolution::useCloud, "newer save format.\nLocal save format: 100, Cloud save format: 101"},
        ResolverCase{101, 100, "me", "me", 1, 50, SaveResolution::useLocal, "older save format"},
        ResolverCase{100, 100, "me", "me", 12, 9, SaveResolution::useLocal, "made by this device.\nLocal save guid: \"me\", Cloud save guid: \"me\""},
        ResolverCase{100, 100, "me", "me", 9, 12, SaveResolution::askUser, "Local save numer: 9, Cloud save number: 12"},
        ResolverCase{100, 100, "me", "other", 5, 7, SaveResolution::useCloud, "has a larger save number.\nLocal save number: 5, Cloud save number: 7"},
        ResolverCase{100, 100, "me", "other", 7, 5, SaveResolution::askUser, "another device but has a smaller save number"},
        ResolverCase{100, 100, "me", "other", 7, 7, SaveResolution::askUser, "Local save number: 7, Cloud save number: 7"},
        ResolverCase{100, 100, "me", "", 7, 5, SaveResolution::useLocal, "is not stamped with a device GUID"},
        ResolverCase{100, 100, "me", "", 5, 7, SaveResolution::useCloud, "(or is not stamped)"},
        ResolverCase{100, 100, "", "other", 5, 7, SaveResolution::useCloud, "(or is not stamped)"},
        ResolverCase{0, 0, "", "", 0, 0, SaveResolution::useLocal, "is not stamped with a device GUID"}));

TEST_F(PersistenceFixture, BaseResolverAnswersCloudWhenAskedToPick) {
    VuSaveResolver resolver;
    VuLoadingContext a, b;
    // Stays empty if the callback is never called. It is checked right after the call, so the
    // resolver has to answer before it returns.
    std::optional<SaveResolution> answer;
    resolver.AskUserToPickSave(a, b, [&](SaveResolution r) { answer = r; });
    EXPECT_EQ(answer, SaveResolution::useCloud);
    EXPECT_EQ(CountLogs(LogType::Error, "AskUserToPickSave is not supported"), 1);
}

} // namespace
} // namespace PersistenceTests
