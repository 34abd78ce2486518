/*
 * Checks how mail letters are filled, shown, opened, claimed and saved, without a server. Most
 * tests write options as JSON, let VuMailMan::ApplyMailOptionsToLetter copy them onto a letter,
 * and read the letter back. The others cover the letter kinds built from compensations and news,
 * the actions behind links and buttons, and the builder that produces such options. The game
 * version, the event gate and the localizer are global state, so the fixture or a scope object
 * puts them back after use.
 */
#include <gtest/gtest.h>

#include "core/base/HexlingConstants.h"
#include "core/events/VuEventGate.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "liveops/mail/BasicMailLetterBuilder.h"
#include "liveops/mail/DerivedMailLetters.h"
#include "liveops/mail/VuMailMan.h"
#include "tests/liveops/LiveOpsTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::Version;
using Hexling::Core::VuReward;
using Hexling::Core::LiveOps::VuCompensation;
using namespace Hexling::Unity::LiveOps;
using LiveOpsTesting::FixedLocalizer;
using LiveOpsTesting::LocalizerScope;
using LiveOpsTesting::RecordingRewardManager;

class MailLetters : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The version cases below are chosen around 1.5.0, so changing this value changes which
        // letters they hide.
        Hexling::Core::HexlingConstants::SetGameVersion(Version("1.5.0"));
    }
    void TearDown() override {
        Hexling::Core::HexlingConstants::ResetGameVersion();
        // The link test configures the gate for the whole process; the reset keeps its rules from
        // reaching other tests.
        Hexling::Core::VuEventGate::Reset();
        EngineTest::TearDown();
    }
    static MailOptions Options(const char* json) {
        MailOptions options;
        // Malformed text throws here. Broken option values are therefore tested as valid JSON
        // holding an unsuitable value.
        const auto document = nlohmann::json::parse(json);
        for (const auto& [key, value] : document.items()) options[key] = value;
        return options;
    }
    static BasicMailLetter Apply(const char* json, MailRewardOptions rewards = MailRewardOptions::Accept) {
        BasicMailLetter letter;
        const auto options = Options(json);
        VuMailMan::ApplyMailOptionsToLetter(letter, &options, rewards);
        return letter;
    }
};

TEST_F(MailLetters, OptionsDecideVisibilityByFormatVersionPlatformAndGameVersion) {
    struct Case {
        const char* options;
        bool hidden;
        bool titleApplied;
    } cases[] = {
        {R"({"minimumMailFormatVersion":"1.4","title":"T"})", true, false},
        {R"({"minimumMailFormatVersion":"1.3.0","title":"T"})", false, true},
        {R"({"minimumMailFormatVersion":"1.2.9","title":"T"})", false, true},
        {R"({"platforms":[],"title":"T"})", false, true},
        {R"({"platforms":["iOS"],"title":"T"})", true, true},
        {R"({"platforms":"[\"Android\",\"iOS\"]","title":"T"})", false, true},
        {R"({"minimumVersion":"1.5.1","title":"T"})", true, true},
        {R"({"maximumVersion":"1.4.9","title":"T"})", true, true},
        {R"({"minimumVersion":"1.5.0","maximumVersion":"1.5.0","title":"T"})", false, true},
    };
    for (const auto& c : cases) {
        const auto letter = Apply(c.options);
        EXPECT_EQ(letter.isHidden(), c.hidden) << c.options;
        EXPECT_EQ(letter.title().has_value(), c.titleApplied) << c.options;
    }
}

TEST_F(MailLetters, LocalizedTitlesFollowTheLanguageAndFallBackToThePlainTitle) {
    // An entry with an empty language list fits any language. For fr the first entry wins; for de
    // the first is passed over and the second gives hello. Without such a catch-all entry, de
    // falls back to the plain title.
    const char* two = R"({"title":"plain","titleLocalization":[{"languages":["fr"],"localization":"bonjour"},{"languages":[],"localization":"hello"}]})";
    const char* noFallback = R"({"title":"plain","titleLocalization":[{"languages":["fr"],"localization":"bonjour"}]})";
    {
        LocalizerScope scope(std::make_shared<FixedLocalizer>("fr", std::map<std::string, std::string>{}));
        EXPECT_EQ(Apply(two).title(), "bonjour");
    }
    {
        LocalizerScope scope(std::make_shared<FixedLocalizer>("de", std::map<std::string, std::string>{{"mail_key", "übersetzt"}}));
        EXPECT_EQ(Apply(two).title(), "hello");
        EXPECT_EQ(Apply(noFallback).title(), "plain");
        EXPECT_EQ(Apply(R"({"title":"plain","titleLocalizationKey":"mail_key"})").title(), "übersetzt");
    }
    // With no localizer a key cannot be looked up, and a localization value that is not a list is
    // ignored; the plain title stays in both cases.
    LocalizerScope none(nullptr);
    EXPECT_EQ(Apply(R"({"title":"plain","titleLocalizationKey":"mail_key"})").title(), "plain");
    EXPECT_EQ(Apply(R"({"title":"plain","titleLocalization":"not json"})").title(), "plain");
}

TEST_F(MailLetters, RewardsDeletionAndLinksFromOptions) {
    EXPECT_FALSE(Apply(R"({"rewards":[]})").isClaimable());
    EXPECT_TRUE(Apply(R"({"rewards":[{"Category":"Currency","Item":"Soft","Value":"5"}]})").isClaimable());
    // The same rewards count for nothing when the caller asks for them to be ignored, so the
    // letter does not become claimable.
    EXPECT_FALSE(Apply(R"({"rewards":[{"Category":"Currency","Item":"Soft","Value":"5"}]})", MailRewardOptions::Ignore).isClaimable());
    EXPECT_TRUE(Apply(R"({"deletable":"TRUE"})").isDeletable());
    // The text form of true is read without regard to case, but other words such as yes count as
    // false.
    EXPECT_FALSE(Apply(R"({"deletable":"yes"})").isDeletable());

    auto legacy = Apply(R"({"customActionURL":"https://zephyra.example/news"})");
    ASSERT_EQ(legacy.links().size(), 1u);
    EXPECT_EQ(legacy.links()[0].kind, "Legacy");
    EXPECT_TRUE(legacy.links()[0].IsPlatformSupported(Hexling::Core::HashedString("Android")));
    // The single address is used only when there is no links list. With both present, just the
    // entry from the list remains.
    auto both = Apply(R"({"customActionURL":"https://a.example","links":[{"url":"https://b.example","kind":"Web","supportedPlatforms":[]}]})");
    ASSERT_EQ(both.links().size(), 1u);
    EXPECT_EQ(both.links()[0].url, "https://b.example");
    // For a link, an empty platform list means no platform at all, the opposite of the empty
    // platforms option of a letter. The old-style link above has no such list and supports
    // Android.
    EXPECT_FALSE(both.links()[0].IsPlatformSupported(Hexling::Core::HashedString("Android")));

    CallbackMailLetter withAction(std::string("Open"));
    const auto options = Options(R"({"customActionURL":"https://a.example"})");
    VuMailMan::ApplyMailOptionsToLetter(withAction, &options);
    // A letter that has its own action button does not also receive the old-style link.
    EXPECT_TRUE(withAction.links().empty());
}

TEST_F(MailLetters, LinksOpenOnlyWebAddressesAndDispatchOnlyAllowedEvents) {
    // The first list allows events by pattern: navigateOpenShop matches it and giveReward does
    // not.
    Hexling::Core::VuEventGate::Configure({{"navigateOpen*"}, {}});
    // giveReward is recorded too, so that the final check would notice if it were dispatched.
    LiveOpsTesting::EventRecorder events({"navigateOpenShop", "giveReward"});
    std::vector<std::string> opened;
    // Addresses are collected instead of opened, so the test starts no browser.
    auto open = [&](const std::string& url) { opened.push_back(url); };
    struct Case {
        MailLetterLink link;
        MailLinkActions::Outcome outcome;
    } cases[] = {
        {{"https://zephyra.example/x", "Web", std::nullopt, std::nullopt}, MailLinkActions::Outcome::OpenedWebAddress},
        {{"http://zephyra.example", "Legacy", std::nullopt, std::nullopt}, MailLinkActions::Outcome::OpenedWebAddress},
        {{"file:///etc/passwd", "Web", std::nullopt, std::nullopt}, MailLinkActions::Outcome::Refused},
        {{"javascript:alert(1)", "Legacy", std::nullopt, std::nullopt}, MailLinkActions::Outcome::Refused},
        {{"https:///nohost", "Web", std::nullopt, std::nullopt}, MailLinkActions::Outcome::Refused},
        {{"navigateOpenShop?tab=offers", "Event", std::nullopt, std::nullopt}, MailLinkActions::Outcome::DispatchedEvent},
        {{"giveReward", "Event", std::nullopt, std::nullopt}, MailLinkActions::Outcome::Refused},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLinkActions::Perform(c.link, open), c.outcome) << c.link.url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://zephyra.example/x", "http://zephyra.example"}));
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"navigateOpenShop"}));
}

TEST_F(MailLetters, OpeningShortensTheExpiryToTheSpanButNeverLengthensIt) {
    BasicMailLetter weekAway;
    weekAway.setExpirationTime(DateTime::Now() + TimeSpan::FromDays(7));
    weekAway.setExpirationTimespan(TimeSpan::FromDays(1));
    weekAway.OnLetterOpened();
    // The earlier of two times wins: opening time plus one day comes before the seven days set
    // above. The expected value uses the letter's own opening time, because a fresh Now would
    // differ slightly.
    EXPECT_EQ(*weekAway.expirationTime(), *weekAway.openTime() + TimeSpan::FromDays(1));

    BasicMailLetter hourAway;
    const auto soon = DateTime::Now() + TimeSpan::FromHours(1);
    hourAway.setExpirationTime(soon);
    hourAway.setExpirationTimespan(TimeSpan::FromDays(1));
    hourAway.OnLetterOpened();
    // Here the fixed expiry is one hour away and the span would give a day, so the fixed expiry
    // stays.
    EXPECT_EQ(*hourAway.expirationTime(), soon);
}

TEST_F(MailLetters, AStandardLetterAwardsOnlyWhenItsMakerAllowedIt) {
    RecordingRewardManager rewards;
    const std::vector<VuReward> gift{{"Currency", "Soft", "10"}};

    BasicMailLetter local;
    local.setRewards(gift);
    local.setIsClaimable(true);
    // Being claimable and having rewards is not enough; without this permission the claim is
    // answered with false, as the stored letter below shows.
    local.AllowLocalRewards();
    std::vector<bool> answers;
    local.ClaimLetter([&](bool ok) { answers.push_back(ok); });
    local.ClaimLetter([&](bool ok) { answers.push_back(ok); });
    // The second claim of the same letter is refused and adds no grant, so the rewards are paid
    // once.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(rewards.awarded.size(), 1u);

    // A letter read back from a save or built from outside options grants nothing on its own.
    BasicMailLetter stored;
    const auto options = Options(R"({"rewards":[{"Category":"Currency","Item":"Hard","Value":"999"}]})");
    VuMailMan::ApplyMailOptionsToLetter(stored, &options);
    // Starts as true, so a callback that never runs fails the check as well.
    bool answer = true;
    stored.ClaimLetter([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(rewards.awarded.size(), 1u);
    // A refused claim does not use the letter up.
    EXPECT_TRUE(stored.isClaimable());
}

// A custom action asks every handler in the order they joined and answers the last one's word;
// a handler taken out, also by another handler during the action, is not asked again.
TEST_F(MailLetters, ACustomActionAnswersItsLastHandlersWordAndSkipsRemovedHandlers) {
    CallbackMailLetter letter(std::string("Open"));
    auto perform = [&] {
        // Stays empty if the letter never answers, which the comparisons below treat as a failure,
        // different from an answer of false.
        std::optional<bool> answer;
        letter.PerformCustomAction([&](bool ok) { answer = ok; });
        return answer;
    };
    EXPECT_EQ(perform(), false) << "no handler";

    std::vector<std::string> asked;
    const auto yes = letter.AddCustomActionInvoked([&](CallbackMailLetter&) { asked.push_back("yes"); return true; });
    // The remover captures this variable by reference, because the id it needs exists only once
    // the third handler has been added.
    std::uint64_t last = 0;
    const auto remover = letter.AddCustomActionInvoked([&](CallbackMailLetter& l) {
        asked.push_back("remover");
        l.RemoveCustomActionInvoked(last);
        return true;
    });
    last = letter.AddCustomActionInvoked([&](CallbackMailLetter&) { asked.push_back("no"); return false; });
    EXPECT_EQ(perform(), true) << "the last handler left before it was asked";
    // The third handler was taken out while the action was running, so it is not asked and the
    // true of the remover becomes the answer.
    EXPECT_EQ(asked, (std::vector<std::string>{"yes", "remover"}));

    letter.RemoveCustomActionInvoked(remover);
    letter.AddCustomActionInvoked([&](CallbackMailLetter&) { asked.push_back("no"); return false; });
    // It is added last on purpose: the answer must still come from the handler before it, which
    // says false.
    letter.AddCustomActionInvoked({});   // an empty handler is passed over
    asked.clear();
    EXPECT_EQ(perform(), false);
    EXPECT_EQ(asked, (std::vector<std::string>{"yes", "no"}));
    letter.RemoveCustomActionInvoked(yes);
    letter.RemoveCustomActionInvoked(yes);   // a second removal changes nothing
}

TEST_F(MailLetters, CompensationLettersHaveFixedGuidsAndTheirRewardsDecideClaimAndDelete) {
    // The number fills the first eight hex digits, padded with zeros, and the rest is constant.
    // The same compensation therefore gets the same guid each time, and different numbers get
    // different ones.
    EXPECT_EQ(CompensationLetter::GuidFor(1).ToString(), "00000001-0539-0100-0102-040810204080");
    EXPECT_EQ(CompensationLetter::GuidFor(0xABCDEF12u).ToString(), "abcdef12-0539-0100-0102-040810204080");

    VuCompensation withRewards;
    withRewards.guid = 7;
    withRewards.rewards = {{"Currency", "Soft", "5"}};
    withRewards.titleID = "comp_title";
    // The payload disagrees with the record on purpose. The record wins: the reward stays 5 Soft
    // instead of 999 Hard, and the letter cannot be deleted while it has something to claim.
    withRewards.payload = Options(R"({"deletable":true,"rewards":[{"Category":"Currency","Item":"Hard","Value":"999"}]})");
    LocalizerScope scope(std::make_shared<FixedLocalizer>("en", std::map<std::string, std::string>{{"comp_title", "Sorry!"}}));
    VuPlayFabCompensationLetter letter(withRewards);
    EXPECT_TRUE(letter.isClaimable());
    EXPECT_FALSE(letter.isDeletable());
    EXPECT_EQ(letter.title(), "Sorry!");
    ASSERT_EQ(letter.rewards().size(), 1u);
    EXPECT_EQ(letter.rewards()[0].Value, "5");
    EXPECT_EQ(letter.letterSource().ToString(), "PlayFabCompensation");

    VuCompensation plain;
    plain.guid = 8;
    plain.titleID = "unknown key";
    VuPlayFabCompensationLetter note(plain);
    EXPECT_FALSE(note.isClaimable());
    EXPECT_TRUE(note.isDeletable());
    // A title ID without a translation is shown as it is, not as the bracketed text that
    // FixedLocalizer returns for a missing key.
    EXPECT_EQ(note.title(), "unknown key");
}

TEST_F(MailLetters, ACompensationLettersSavedFormCarriesItsRecordAndReadsBackAsAStandardLetter) {
    VuCompensation compensation;
    compensation.guid = 9;
    compensation.rewards = {{"Currency", "Soft", "5"}};
    compensation.notes = "Automatic compensation";
    // The list holds base class pointers, so the checks below also prove that the fields of the
    // derived letters are written.
    const std::vector<std::shared_ptr<BasicMailLetter>> letters{std::make_shared<CompensationLetter>(compensation),
                                                                std::make_shared<VuPlayFabCompensationLetter>(compensation)};
    const Hexling::Unity::VuUnityJsonSerializer serializer;
    const auto saved = nlohmann::json::parse(serializer.Serialize(letters));
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& form : saved) {
        ASSERT_TRUE(form.contains("compensation"));
        EXPECT_EQ(form["compensation"]["guid"], 9);
        EXPECT_EQ(form["compensation"]["notes"], "Automatic compensation");
        EXPECT_EQ(form["rewards"].size(), 1u);
    }
    EXPECT_FALSE(saved[0].contains("client"));
    ASSERT_TRUE(saved[1].contains("client"));
    // The field exists but is null, because this letter was built without a client.
    EXPECT_TRUE(saved[1]["client"].is_null());

    // The list is read as plain letters. The additional fields do not stop the reading, and the
    // guid and rewards survive.
    const auto read = serializer.Deserialize<std::vector<std::shared_ptr<BasicMailLetter>>>(saved.dump());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->guid(), letters[1]->guid());
    EXPECT_EQ(read[1]->rewards().size(), 1u);
}

TEST_F(MailLetters, NewsLettersReadTheirBodyAsOptionsAndNeverCarryRewards) {
    // The letter's title comes from the JSON in the body and not from the item's own title.
    // Rewards in the body are dropped, so news cannot become a way to hand out currency.
    Hexling::Unity::VuPlayFabClient::TitleNewsItem item{"0f8fad5b-d9cb-469f-a165-70867728950e", "ignored",
                                                        R"({"title":"Cat festival","rewards":[{"Category":"Currency","Item":"Hard","Value":"999"}]})",
                                                        "2026-05-01T10:00:00Z"};
    VuPlayFabNewsLetter news(item);
    EXPECT_EQ(news.title(), "Cat festival");
    EXPECT_FALSE(news.isClaimable());
    EXPECT_FALSE(news.isDeletable());
    EXPECT_EQ(news.guid().ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(news.sentTime().ToUniversalTime(), DateTime(2026, 5, 1, 10, 0, 0, 0, Hexling::Core::DateTimeKind::Utc));

    // Neither body is a JSON object, so no options are applied and the item's own title t is not
    // used instead.
    VuPlayFabNewsLetter odd({"n1", "t", "not an object", "2026-05-01T10:00:00Z"});
    VuPlayFabNewsLetter same({"n1", "t", "[]", "2026-05-01T10:00:00Z"});
    EXPECT_FALSE(odd.title().has_value());
    // The id n1 is not written as a guid, yet both letters get an equal one although their bodies
    // differ.
    EXPECT_EQ(odd.guid(), same.guid());
}

TEST_F(MailLetters, TheBuilderWritesWhatTheParserReads) {
    BasicMailLetterBuilder builder;
    builder.setTitle("Hello");
    builder.setExpiration(DateTime(2030, 1, 2, 3, 4, 5, 0, Hexling::Core::DateTimeKind::Utc));
    builder.setExpirationTimeSpan(TimeSpan::FromHours(36));
    builder.setIsDeletable(true);
    builder.setMinimumApplicationVersion(Version("1.2.3"));
    // An entry without languages fits any language, so it also serves as the body when no
    // localizer is chosen.
    builder.setBodyLocalization({{std::nullopt, "body text"}});
    // No line of this test sets the format version; the builder fills it in by itself.
    EXPECT_EQ(builder.payload["minimumMailFormatVersion"], "1.1.0");
    EXPECT_EQ(builder.payload["minimumVersion"], "1.2.3");

    BasicMailLetter letter;
    // The payload goes to the parser unchanged, so a key or value format altered on one side only
    // shows up in the checks below.
    VuMailMan::ApplyMailOptionsToLetter(letter, &builder.payload);
    EXPECT_EQ(letter.title(), "Hello");
    EXPECT_EQ(letter.body(), "body text");
    EXPECT_EQ(letter.expirationTime()->ToUniversalTime(), DateTime(2030, 1, 2, 3, 4, 5, 0, Hexling::Core::DateTimeKind::Utc));
    EXPECT_EQ(*letter.expirationTimespan(), TimeSpan::FromHours(36));
    EXPECT_TRUE(letter.isDeletable());

    BasicMailLetterBuilder higher;
    higher.SetMinimumFormatVersion(Version("1.2.0"));
    higher.setTitleLocalization({});
    // A later setter does not lower a format version that was set higher before.
    EXPECT_EQ(higher.payload["minimumMailFormatVersion"], "1.2.0");
    // Adding or removing an option key means changing this number too.
    EXPECT_EQ(VuMailMan::supportedMailOptionKeys().size(), 19u);
}

}  // namespace
