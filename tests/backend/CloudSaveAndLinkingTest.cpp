/*
 * Runs the login manager against the local backend to check where a player's cloud save ends up:
 * uploads and their order, copies that cannot be read, and what linking a Google identity does to
 * account and save. A test loads a manager with a list of sign-in sources, saves a small database
 * marked by its gold value and reads it back through a fresh download. Outcomes are judged by the
 * server's call counts, the recorded events and that gold value. A second device is played by
 * resetting the device state and building another manager, while the backend keeps its accounts.
 */
#include "tests/backend/LoginFixture.h"

#include "persistence/save/VuSaveDatabase.h"

namespace {

using namespace LoginTesting;
using Result = Manager::CloudConflictResult;
using Hexling::Core::Serialization::VuSaveContainer;
using Hexling::Core::Serialization::VuSaveDatabase;
using Identity::SimulatedOutcome;

// Builds a save in which only the gold differs from one call to the next, so the gold tells which
// save reached the cloud. It is stored as a string, which is how CloudGold reads it.
std::shared_ptr<VuSaveDatabase> Database(const std::string& gold) {
    return std::make_shared<VuSaveDatabase>(nlohmann::json{{"saveNumber", "4"}, {"gold", gold}, {"deviceGuid", "device-a"}});
}

class CloudSave : public LoginTest {
protected:
    // Saves and waits until the server has counted one more upload. True means the request
    // arrived, not that the client has dealt with the answer.
    bool Upload(Manager& manager, const std::string& gold) {
        // Read before the save, so that even an upload that arrives at once counts as new.
        const int before = server().callCount("UpdateUserData");
        manager.Save(VuSaveContainer{Database(gold), nullptr});
        return WaitFor([&] { return server().callCount("UpdateUserData") > before; }, 5.0);
    }
    // Downloads first, so that the manager reads what the server holds now. No cloud save, a save
    // without a database and a database without gold all come back as nullopt, so a caller cannot
    // tell them apart.
    std::optional<std::string> CloudGold(Manager& manager) {
        EXPECT_TRUE(Run(manager.clientAPI()->DownloadUserDataAsync()));
        auto cloud = manager.Load();
        if (!cloud || !cloud->database || !cloud->database->Find("gold")) return std::nullopt;
        return cloud->database->Find("gold")->get<std::string>();
    }
};

TEST_F(CloudSave, ASaveReadsBackAfterAFreshDownloadAndAClearedOneReadsAsNone) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    ASSERT_TRUE(Upload(manager, "120"));
    EXPECT_EQ(CloudGold(manager), std::optional<std::string>("120"));
    EXPECT_EQ(LastRequest("UpdateUserData")["Permission"], "Private");
    manager.ClearSaveData();
    // The clearing upload has to reach the server before the next download, which could otherwise
    // still read the 120.
    ASSERT_TRUE(WaitFor([&] { return LastRequest("UpdateUserData")["Data"]["save-data"] == ""; }));
    EXPECT_FALSE(CloudGold(manager).has_value()) << "an empty save-data is no cloud save";
}

// The cloud save goes up one upload at a time, so an older save can never land after a newer
// one; saves made while one is in flight wait, and only the newest of them is sent. A call that
// reads the cloud save on the server waits for them: it runs once the server has answered every
// upload, and at once when none is in flight.
TEST_F(CloudSave, UploadsGoOneAtATimeNewestLastAndWorkAfterThemWaitsForTheirAnswers) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    bool idle = false;
    // With nothing to wait for, the work runs inside this call, so the flag is checked without
    // running a frame.
    manager.AfterCloudUploads([&] { idle = true; });
    EXPECT_TRUE(idle) << "nothing in flight";

    const int before = server().callCount("UpdateUserData");
    manager.Save(VuSaveContainer{Database("10"), nullptr});
    manager.Save(VuSaveContainer{Database("50"), nullptr});
    // The save of 10 is already on its way and 50 is waiting; 100 takes the place of 50, so two
    // uploads count as in flight and not three.
    manager.Save(VuSaveContainer{Database("100"), nullptr});
    EXPECT_EQ(manager.cloudUploadsInFlight(), 2) << "one in flight, the newest waiting";
    int seen = -1;
    int runs = 0;
    manager.AfterCloudUploads([&] {
        ++runs;
        // Takes the count at the moment the work runs. Work let go after the first answer would
        // see 1 here instead of 2.
        seen = server().callCount("UpdateUserData") - before;
    });
    EXPECT_EQ(runs, 0) << "uploads in flight";
    ASSERT_TRUE(WaitFor([&] { return runs > 0; }, 5.0));
    // A few more frames, so that work wrongly run a second time would show in the count.
    RunFrames(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, 2) << "the first save, then only the newest of those made meanwhile";
    EXPECT_EQ(manager.cloudUploadsInFlight(), 0);
    EXPECT_EQ(CloudGold(manager), std::optional<std::string>("100"));
}

TEST_F(CloudSave, ASourceWithoutCloudSavesNeitherReadsNorOverwritesTheCloudCopy) {
    auto source = CustomSource();
    auto& manager = NewManager(Settings({source}));
    ASSERT_TRUE(Load(manager));
    ASSERT_TRUE(Upload(manager, "120"));
    // Changed only after the first manager has uploaded 120, so there is a cloud copy that the
    // restricted manager must neither read nor replace.
    source["allowCloudSaves"] = false;
    auto& restricted = NewManager(Settings({source}));
    ASSERT_TRUE(Load(restricted));
    EXPECT_FALSE(CloudGold(restricted).has_value());
    // Counted after the login and the download, so only an upload caused by the save below could
    // change it.
    const int uploads = server().callCount("UpdateUserData");
    restricted.Save(VuSaveContainer{Database("1"), nullptr});
    // An upload that must not happen gives nothing to wait for, so some frames are run and the
    // count is compared.
    runtime().RunFrames(5);
    EXPECT_EQ(server().callCount("UpdateUserData"), uploads);
}

TEST_F(CloudSave, ACorruptCloudCopyLoadsAsNone) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    // Goes past the manager's own encoding and writes the raw value through the client. Spaces and
    // the exclamation mark are outside the base64 alphabet, so it cannot be a valid save.
    ASSERT_TRUE(Run(manager.clientAPI()->UploadUserDataAsync({}, Hexling::Unity::VuPlayFabClient::StringTable{{"save-data", "not base64 !"}},
                                                              Hexling::Unity::VuPlayFabClient::UserDataPermission::Private)));
    EXPECT_FALSE(CloudGold(manager).has_value());
}

// One device links a Google account; others signing in with it reach that account,
// and each answer of the conflict prompt does what it says.
TEST_F(CloudSave, AGoogleAccountLinkedOnOneDeviceRestoresTheAccountAndItsSaveElsewhere) {
    const auto sources = nlohmann::json{CustomSource(), GoogleSource()};
    auto& first = NewManager(Settings(sources));
    Google(SimulatedOutcome::SignedIn, "whiskers@example.com");
    ASSERT_TRUE(Load(first));
    const auto account = first.playFabID();
    ASSERT_TRUE(Upload(first, "120"));
    // Drops the events of the login and the upload, since the comparison below expects exactly the
    // two that linking raises.
    recorded->Clear();
    ASSERT_TRUE(GoogleSignIn());
    ASSERT_TRUE(WaitFor([&] { return Has("PlayFabAuthenticationSourceLinked"); }));
    EXPECT_EQ(events(), (std::vector<std::string>{"PlayFabReconnectedAccount false", "PlayFabAuthenticationSourceLinked"}));
    EXPECT_EQ(Manager::lastAuthenticationSourceName(), "Google");

    // An answer to the conflict prompt and the state it must lead to. A null reconnected means
    // that no such event is looked for.
    struct Case {
        Result answer;
        const char* reconnected;
        bool onLinkedAccount;
        const char* sourceAfter;
    };
    const Case cases[] = {
        {Result::useCloud, "PlayFabReconnectedAccount true", true, "Google"},
        {Result::useLocal, "PlayFabReconnectedAccount false", true, "Google"},
        {Result::abort, nullptr, false, "CustomID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << static_cast<int>(c.answer));
        // Comes before the new manager, so that its login makes an account of its own; the check
        // that the two ids differ relies on this.
        NewDevice();
        auto& other = NewManager(Settings(sources));
        Google(SimulatedOutcome::SignedIn, "whiskers@example.com");
        ASSERT_TRUE(Load(other));
        const auto own = other.playFabID();
        ASSERT_NE(own, account);
        // Set before the sign-in, because the prompt comes up and is answered while the test is
        // only waiting.
        other.conflictAnswer = c.answer;
        ASSERT_TRUE(GoogleSignIn());
        // The prompt alone is not the end: the account is compared only once the reconnect lock is
        // free again.
        ASSERT_TRUE(WaitFor([&] { return other.conflictPrompts == 1 && !other.reconnectLock()->IsLocked(); }));
        EXPECT_TRUE(Has("PlayFabResolvedCloudSave " + std::to_string(static_cast<int>(c.answer))));
        if (c.reconnected) {
            EXPECT_TRUE(Has(c.reconnected));
        }
        EXPECT_EQ(Manager::lastAuthenticationSourceName(), c.sourceAfter);
        if (c.onLinkedAccount) {
            EXPECT_EQ(other.playFabID(), account);
            // Holds for useLocal as well as useCloud, as this test saves nothing on the second
            // device that could replace the 120.
            EXPECT_EQ(CloudGold(other), std::optional<std::string>("120"));
        } else {
            // The Google identity is signed out and a silent cycle returns to the device's own account.
            ASSERT_TRUE(WaitFor([&] { return other.isLoggedIn(); }));
            EXPECT_EQ(other.playFabID(), own);
            EXPECT_FALSE(Hexling::Unity::VuGoogleSignInAPI::Get()->isLoggedIn());
        }
    }
}

TEST_F(CloudSave, LinkingASourceTheAccountAlreadyHoldsOnlyReportsIt) {
    auto& manager = NewManager(Settings({CustomSource(), GoogleSource()}));
    Google(SimulatedOutcome::SignedIn, "mittens@example.com");
    ASSERT_TRUE(Load(manager));
    ASSERT_TRUE(GoogleSignIn());
    ASSERT_TRUE(WaitFor([&] { return Has("PlayFabAuthenticationSourceLinked"); }));
    // Forgets the first link, so the exact comparison below shows that the second sign-in reports
    // the link without another reconnect event.
    recorded->Clear();
    const int uploads = server().callCount("UpdateUserData");
    ASSERT_TRUE(GoogleSignIn());
    ASSERT_TRUE(WaitFor([&] { return Has("PlayFabAuthenticationSourceLinked"); }));
    EXPECT_EQ(events(), std::vector<std::string>{"PlayFabAuthenticationSourceLinked"});
    EXPECT_EQ(server().callCount("UpdateUserData"), uploads);
}

TEST_F(CloudSave, ALoginThatFailsAfterARefusedLinkLetsSavingGoAndSaysWhy) {
    auto& manager = NewManager(Settings({CustomSource(), GoogleSource()}));
    ASSERT_TRUE(Load(manager));
    // The last source in the settings is the Google one. Its callbacks are built and called
    // directly below, so each outcome can be chosen without a real sign-in.
    const auto source = manager.settings()->authenticationSources.back();
    auto& saveSystem = *Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct();
    struct Case { bool alreadyExists; const char* event; };
    for (const Case& c : {Case{true, "PlayFabUnableToLinkOrLogin"}, Case{false, ""}}) {
        SCOPED_TRACE(c.alreadyExists);
        recorded->Clear();
        const Hexling::Core::NamedLock conflict("PlayFabCloudConflict");
        // The test takes the save lock itself and hands the same named lock to the callback, which
        // has to release it although the login failed; otherwise saving would stay blocked.
        saveSystem.saveLock().Lock(conflict);
        // The final false stands for the failed login. Just the case where the identity already
        // exists on an account raises the event; the locks come free in both.
        manager.ConstructCheckForConflictCallback(source, c.alreadyExists, conflict)(false);
        EXPECT_FALSE(saveSystem.saveLock().IsLocked());
        EXPECT_EQ(Has("PlayFabUnableToLinkOrLogin"), c.alreadyExists);
        EXPECT_FALSE(manager.reconnectLock()->IsLocked());
    }

    // A link that went through: reported as reconnected, then as linked, and saved.
    recorded->Clear();
    manager.ConstructLinkToAccountCallback(source)(true, false);
    EXPECT_EQ(events(), (std::vector<std::string>{"PlayFabReconnectedAccount false", "PlayFabAuthenticationSourceLinked"}));
    EXPECT_EQ(Manager::lastAuthenticationSourceName(), source->name);

    // A question the source could not answer changes nothing.
    recorded->Clear();
    manager.ConstructIsLinkedToAccountCallback(source)(false, false);
    EXPECT_TRUE(events().empty());
}

} // namespace
