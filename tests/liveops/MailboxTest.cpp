/*
 * Drives the mailbox component through its public calls to pin down which letters it accepts,
 * shows, counts, sweeps, saves and forgets. The fixture puts a fresh mailbox on a scene object for
 * each test, and the tests judge it by its query methods and by the events it raises. Persistent
 * and non-persistent letters are matched by guid, and a list of ignored guids keeps removed or
 * expired letters from entering again. Much of the behaviour depends on time, so tests move the
 * wall clock forward instead of waiting.
 */
#include <gtest/gtest.h>

#include "core/json/VuUnityJsonSerializer.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/ShippedData.h"
#include "liveops/ProfileLetters.h"
#include "liveops/mail/DerivedMailLetters.h"
#include "liveops/mail/VuMailMan.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/liveops/LiveOpsTestSupport.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/VuLocalizer.h"

#include <fstream>

namespace {

using Hexling::Core::DateTime;
using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::TimeSpan;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSavingContext;
using namespace Hexling::Unity::LiveOps;
using LiveOpsTesting::EventRecorder;

class Mailbox : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        mail = Engine::SceneObject::Create("Mail")->AddComponent<VuMailMan>();
    }
    // Undoes SetUp in reverse order. The serializer pointer is shared by the whole process, so a
    // value left here would carry over into whichever test runs next.
    void TearDown() override {
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        EngineTest::TearDown();
    }
    // Sets no guid, so the tests rely on every new letter having one of its own; a test that wants
    // two letters to clash copies the guid over with setGuid. Without an expiry argument the
    // letter gets nullopt, meaning no deadline.
    static std::shared_ptr<BasicMailLetter> Letter(const std::string& title, std::optional<DateTime> expiry = std::nullopt) {
        auto letter = std::make_shared<BasicMailLetter>();
        letter->setTitle(title);
        letter->setExpirationTime(expiry);
        return letter;
    }
    // Belongs to the scene object it was added to, so the fixture never deletes it.
    VuMailMan* mail = nullptr;
};

TEST_F(Mailbox, RemovedAndExpiredLettersNeverComeBack) {
    EventRecorder events({VuMailMan::MAIL_ADDED, VuMailMan::MAIL_REMOVED});
    auto letter = Letter("a");
    mail->AddPersistentLetter(letter);
    EXPECT_TRUE(mail->RemoveLetter(letter));
    // RemoveLetter has put the guid on the ignore list, so adding the very same letter again is
    // dropped without an error and without a second MAIL_ADDED.
    mail->AddPersistentLetter(letter);
    EXPECT_TRUE(mail->allSortedMail().empty());

    // A letter that is already past its expiry is refused on arrival and its guid ignored at once.
    // Moving the expiry a day ahead afterwards does not help, because the guid is what is
    // remembered, not the date.
    auto expired = Letter("b", DateTime::Now() - TimeSpan::FromHours(1));
    mail->AddPersistentLetter(expired);
    EXPECT_TRUE(mail->IsIgnored(expired->guid()));
    expired->setExpirationTime(DateTime::Now() + TimeSpan::FromDays(1));
    mail->AddPersistentLetter(expired);
    EXPECT_TRUE(mail->allSortedMail().empty());
    // Four adds and one removal yield just two events: the refused adds stay silent.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{VuMailMan::MAIL_ADDED, VuMailMan::MAIL_REMOVED}));

    // Removing a letter the mailbox never held must return false and must not ignore its guid, or
    // a later delivery of that letter would be lost.
    auto stranger = Letter("c");
    EXPECT_FALSE(mail->RemoveLetter(stranger));
    EXPECT_FALSE(mail->IsIgnored(stranger->guid()));
}

TEST_F(Mailbox, ANewLetterWithTheSameGuidReplacesTheOldOneAndKeepsItsRunningExpiry) {
    auto old = Letter("old");
    old->setExpirationTimespan(TimeSpan::FromDays(1));
    // Opening starts the clock of the one-day timespan, which gives this letter a concrete
    // expiration time for the replacement to inherit.
    old->OnLetterOpened();
    mail->AddPersistentLetter(old);
    // Recording starts after the old letter went in, so its own MAIL_ADDED is not part of the
    // expected list.
    EventRecorder events({VuMailMan::MAIL_ADDED, VuMailMan::MAIL_MARKED_REPLACED});
    auto fresh = std::make_shared<BasicMailLetter>();
    fresh->setGuid(old->guid());
    fresh->setExpirationTime(DateTime::Now() + TimeSpan::FromDays(30));
    mail->AddNonPersistentLetter(fresh);
    EXPECT_EQ(events.Names(), (std::vector<std::string>{VuMailMan::MAIL_MARKED_REPLACED, VuMailMan::MAIL_ADDED}));
    // The replacement was added as non-persistent, so the old letter must also leave the
    // persistent list; otherwise two letters would share a guid.
    EXPECT_TRUE(mail->persistentMail().empty());
    EXPECT_EQ(fresh->openTime(), old->openTime());
    EXPECT_EQ(fresh->expirationTime(), old->expirationTime());

    auto unopened = Letter("span only");
    unopened->setExpirationTimespan(TimeSpan::FromDays(1));
    mail->AddPersistentLetter(unopened);
    auto next = std::make_shared<BasicMailLetter>();
    next->setGuid(unopened->guid());
    next->setExpirationTime(DateTime::Now() + TimeSpan::FromDays(30));
    mail->AddPersistentLetter(next);
    // An unopened letter with only a timespan has no expiration time yet. That absence is taken
    // over as well, so the 30 days set on the new letter are dropped rather than kept.
    EXPECT_FALSE(next->expirationTime().has_value());
}

TEST_F(Mailbox, VisibilityUnreadCountsAndOrder) {
    auto due = Letter("due");
    auto later = Letter("later");
    later->setEarliestDeliveryDate(DateTime::Now() + TimeSpan::FromHours(2));
    auto hidden = Letter("hidden");
    hidden->setIsHidden(true);
    auto tiePersistent = Letter("tie persistent");
    auto tieRun = std::make_shared<BasicMailLetter>();
    // Equal sent times force a tie, so the order checked at the end can only come from the rule
    // that persistent letters go before non-persistent ones.
    tieRun->setSentTime(tiePersistent->sentTime());
    for (const auto& l : {due, later, hidden, tiePersistent}) mail->AddPersistentLetter(l);
    mail->AddNonPersistentLetter(tieRun);

    // Of the five letters, one is not yet deliverable and one is hidden, which leaves due and the
    // two tie letters.
    EXPECT_EQ(mail->allVisibleMail().size(), 3u);
    EXPECT_EQ(mail->unreadMailCount(), 3);
    mail->MarkLetterAsRead(due);
    EventRecorder reads({VuMailMan::MAIL_MARKED_READ});
    // Marking a read letter again changes nothing and raises no event, so the unread count drops
    // by one, from 3 to 2, and not by two.
    mail->MarkLetterAsRead(due);
    EXPECT_TRUE(reads.events().empty());
    EXPECT_EQ(mail->unreadMailCount(), 2);
    mail->RemoveLetter(due);
    // The read mark goes away with the letter.
    EXPECT_FALSE(mail->IsRead(due->guid()));

    AdvanceWallClock(3 * 3600.0);
    // Removing due left two visible letters; after three hours the one held back for two hours
    // joins them, which makes three again.
    EXPECT_EQ(mail->allVisibleMail().size(), 3u);   // shows up without an event
    const auto sorted = mail->allSortedMail();
    const auto tieFirst = std::find(sorted.begin(), sorted.end(), std::static_pointer_cast<IMailLetter>(tiePersistent));
    const auto tieSecond = std::find(sorted.begin(), sorted.end(), std::static_pointer_cast<IMailLetter>(tieRun));
    EXPECT_LT(tieFirst, tieSecond);
}

TEST_F(Mailbox, TheSweepKeepsTheLetterTheInboxShows) {
    auto open = Letter("open", DateTime::Now() + TimeSpan::FromMinutes(1));
    auto other = Letter("other", DateTime::Now() + TimeSpan::FromMinutes(1));
    mail->AddPersistentLetter(open);
    mail->AddPersistentLetter(other);
    AdvanceWallClock(120.0);
    // Both letters ran out a minute ago. The list passed to the sweep names letters to spare, so a
    // player looking at one does not lose it, while the other is removed and ignored.
    const std::vector<std::shared_ptr<IMailLetter>> showing{open};
    mail->RemoveExpiredLetters(&showing);
    ASSERT_EQ(mail->allSortedMail().size(), 1u);
    EXPECT_EQ(mail->allSortedMail()[0], showing[0]);
    EXPECT_TRUE(mail->IsIgnored(other->guid()));
}

TEST_F(Mailbox, SavedLettersComeBackAsStandardLettersAndPendingOnesStay) {
    Hexling::Core::LiveOps::VuCompensation compensation;
    compensation.guid = 42;
    compensation.rewards = {{"Currency", "Soft", "5"}};
    auto compensationLetter = std::make_shared<VuPlayFabCompensationLetter>(compensation);
    mail->AddPersistentLetter(compensationLetter);
    auto gone = Letter("gone");
    mail->AddPersistentLetter(gone);
    mail->RemoveLetter(gone);
    mail->MarkLetterAsRead(compensationLetter);

    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    mail->Save(saving);

    auto second = Engine::SceneObject::Create("Mail2");
    // The first mailbox goes away with its scene object, so saving has to be finished by now and
    // mail must not be used below this point.
    Engine::Object::Destroy(mail->sceneObject());
    RunFrames(1);
    auto* reloaded = second->AddComponent<VuMailMan>();
    // Added before Load on purpose: loading has to merge with what is already there. The two
    // letters expected below are this one and the restored compensation; the removed one stays
    // out.
    auto pending = Letter("arrived before the save was read");
    reloaded->AddPersistentLetter(pending);
    VuLoadingContext loading(database);
    reloaded->Load(loading);

    const auto letters = reloaded->allSortedMail();
    ASSERT_EQ(letters.size(), 2u);
    auto restored = std::dynamic_pointer_cast<BasicMailLetter>(reloaded->FindLetterWithGuid(compensationLetter->guid()));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->letterSource().ToString(), "PlayFabCompensation");
    EXPECT_EQ(restored->rewards().size(), 1u);
    // The source name, the rewards and the ban on local rewards have to survive the change of
    // letter type.
    EXPECT_FALSE(restored->localRewardsAllowed());
    EXPECT_TRUE(reloaded->FindLetterWithGuid(pending->guid()));
    EXPECT_TRUE(reloaded->IsIgnored(gone->guid()));
    EXPECT_TRUE(reloaded->IsRead(compensationLetter->guid()));
}

TEST_F(Mailbox, OldIgnoreEntriesGoOnlyWhenTheirSourceNoLongerListsThem) {
    const HashedString source("PlayFabCompensation");
    const Guid listed = Guid::NewGuid(), dropped = Guid::NewGuid(), young = Guid::NewGuid(), otherSource = Guid::NewGuid();
    mail->AddLetterGuidToIgnoreList(listed, source);
    mail->AddLetterGuidToIgnoreList(dropped, source);
    mail->AddLetterGuidToIgnoreList(otherSource, HashedString("Engagement"));
    // The entries made so far are now 31 days old, past the default retention, while young is
    // added after the jump and has age zero.
    AdvanceWallClock(31 * 86400.0);
    mail->AddLetterGuidToIgnoreList(young, source);
    // An entry goes only if it is too old, comes from the given source and is missing from the
    // passed list. Listed fails the last test, young the first and otherSource the second, so just
    // dropped is removed and the result is 1.
    EXPECT_EQ(mail->PruneIgnoredLetters(source, {listed}), 1);
    EXPECT_TRUE(mail->IsIgnored(listed));
    EXPECT_FALSE(mail->IsIgnored(dropped));
    EXPECT_TRUE(mail->IsIgnored(young));
    EXPECT_TRUE(mail->IsIgnored(otherSource));
}

}  // namespace

namespace {

TEST_F(Mailbox, TheTuningValueSetsHowLongIgnoreEntriesStay) {
    auto tuning = Pemble::Core::VuStaticVariables::Create();
    tuning->AddPair(VuMailMan::IGNORED_LETTER_RETENTION_TUNING, "10");
    const HashedString source("PlayFabNews");
    const Guid old = Guid::NewGuid();
    mail->AddLetterGuidToIgnoreList(old, source);
    // Retention counts in days: at 9 days the entry is within the limit of 10 and stays, and two
    // more days make 11, so it goes.
    AdvanceWallClock(9 * 86400.0);
    EXPECT_EQ(mail->PruneIgnoredLetters(source, {}), 0);
    AdvanceWallClock(2 * 86400.0);
    EXPECT_EQ(mail->PruneIgnoredLetters(source, {}), 1);
    // The mailbox is never handed the tuning object and so reaches it through shared state. The
    // checks above are EXPECTs, which do not leave the test early, so this line runs even when one
    // fails.
    Pemble::Core::VuStaticVariables::Dump();
}

}  // namespace

namespace {

// The profile's letter about a bundle bought before it changed: localized with its texts from
// the shipped English table, deletable, kept with the save.
TEST_F(Mailbox, AProfileLetterWithTextsIsLocalizedWithThem) {
    std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/Localization/en.json");
    const auto lookup = nlohmann::json::parse(file).at("en").at("lookup");
    auto table = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
    for (const auto& [key, text] : lookup.items()) (*table)[key] = text.get<std::string>();
    // Taken before the test's own localizer is created and put back before the first ASSERT, since
    // a failing ASSERT returns at once and would skip the restore.
    const auto previous = Hexling::Core::VuTextTools::localizer;
    auto localizer = Pemble::Core::Localization::VuLocalizer::Create();
    localizer->SetStringTable(table);
    Zeph::ProfileLetters letters;
    letters.AddPersistentLetterWithTexts("paragon_iap_change_title", "paragon_iap_change_body",
                                         {{"shopItemTitle", "Odin Bundle"}, {"paragonName", "Whiskerton"}, {"teamProfChanged", "Scurvy Whiskers"}});
    Hexling::Core::VuTextTools::localizer = previous;
    // The letter was added without naming a mailbox, yet it must turn up in this one. Its title
    // and body are read after the localizer was put back, so the texts have to be filled in when
    // the letter is made.
    const auto persistent = mail->persistentMail();
    ASSERT_EQ(persistent.size(), 1u);
    const auto* letter = dynamic_cast<const BasicMailLetter*>(persistent.front().get());
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->title(), std::optional<std::string>("Your Odin Bundle has changed"));
    const std::string body = letter->body().value_or("");
    for (const char* text : {"Odin Bundle", "Whiskerton", "Scurvy Whiskers"}) EXPECT_NE(body.find(text), std::string::npos) << text;
    EXPECT_TRUE(letter->isDeletable());
}

}  // namespace
