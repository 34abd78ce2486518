// Older saves, one sample per handled group of formats, written here from the format rules:
// each loads, repairs, or is cleared (kept aside) with its compensation granted afterwards.
#include "profile/ProfileSeams.h"
#include "profile/SaveMigrator.h"
#include "profile/SaveResolver.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::PlayerInfo;

struct FakePopups : Zeph::IProfilePopups {
    mutable std::vector<std::map<std::string, std::string>> spawned;
    bool IsPopupSpawned(const std::string&) const override { return false; }
    void Spawn(const std::string& id, const std::map<std::string, std::string>& arguments) const override {
        auto copy = arguments;
        copy["prototype"] = id;
        spawned.push_back(copy);
    }
};

struct FakeSequences : Zeph::IProfileSequences {
    std::set<std::string> completed;
    bool AreSequencesDisabled() const override { return false; }
    bool IsSequenceCompleted(const VuLoadingContext&, const std::string& id) override { return completed.contains(id); }
};

class MigrationTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        m_tokens.push_back(Zeph::ProfileSeams::popups().Install(popups));
        m_tokens.push_back(Zeph::ProfileSeams::sequences().Install(sequences));
    }

    // A save of the given format holding a named deck "OLD" with one kit01 and some currency.
    static nlohmann::json OlderSave(const std::string& format) {
        return {{"saveFormatVersion", format},
                {"hasGivenInitialItems", "true"},
                {"wallet-v2", R"({"__currencies":{"Soft":1000,"Upgrade":10}})"},
                {"wallet", R"({"__currencies":{"Soft":1000,"Upgrade":10}})"},
                {"cardInventory", R"([{"simplifiedCard":{"id":"kit01","upgrade":0},"count":1}])"},
                {"decks", R"([{"id":"OLD","paragonID":"par_whiskerton","cards":[{"simplifiedCard":{"id":"kit01","upgrade":0},"count":1}],"deckIndex":0}])"},
                {"currentlyEquippedDeckID", "OLD"},
                {"lastTimeAdsRefilled", "638725392000000000"}};
    }

    PlayerInfo& StartFrom(const nlohmann::json& entries) {
        auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
        disk->validateSave = false;
        disk->Save(Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(entries), nullptr});
        return StartProfile();
    }

    static bool KeptAside() {
        const auto folder = std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path();
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().filename().string().find("load-failed") != std::string::npos) return true;
        }
        return false;
    }

    FakePopups popups;
    FakeSequences sequences;

private:
    std::vector<Engine::Subscription> m_tokens;
};

TEST_F(MigrationTest, EachFormatGroupLoadsOrIsClearedAndKeptAside) {
    struct Case {
        const char* format;
        bool keepsDeck;
        const char* popupTitle;   // none when no popup
    } cases[] = {
        {"100", true, nullptr}, {"70", true, nullptr}, {"60", false, "save_cleared_title"},
        {"50", true, nullptr},  {"44", false, "050_save_cleared_title"}, {"18", false, "050_save_cleared_title"},
        {"17", false, "save_cleared_title"}, {"2", false, "save_cleared_title"},
        {"33", false, "save_unknown_version_title"}, {"45", false, "save_unknown_version_title"},
        {"101", false, "save_too_new_title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        popups.spawned.clear();
        DropServices();
        RestartRuntime();
        std::filesystem::remove_all(std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path());
        PrepareServices();
        auto& player = StartFrom(OlderSave(c.format));
        EXPECT_FALSE(player.isLoadingSave);
        EXPECT_EQ(player.GetDeck("OLD") != nullptr, c.keepsDeck);
        EXPECT_EQ(player.GetDeck("DECK") != nullptr, !c.keepsDeck) << "a cleared save starts a new player";
        EXPECT_EQ(KeptAside(), !c.keepsDeck) << "a save the profile clears is kept aside first";
        ASSERT_EQ(popups.spawned.size(), c.popupTitle ? 1u : 0u);
        if (c.popupTitle) {
            EXPECT_EQ(popups.spawned[0].at("title"), c.popupTitle);
        }
        // A newer save must survive this run untouched: nothing is saved over it.
        EXPECT_EQ(VuSaveSystem::instance()->saveLock().IsLocked(), std::string(c.format) == "101");
    }
}

TEST_F(MigrationTest, FinishedTutorialsUnlockTheirContentOnOlderFormats) {
    sequences.completed = {"seq_paragon", "seq_card_upgrading"};
    auto& fifty = StartFrom(OlderSave("50"));
    EXPECT_TRUE(fifty.IsContentUnlocked("eventQuests", false));
    DropServices();
    RestartRuntime();
    PrepareServices();
    auto& sixty = StartFrom(OlderSave("60"));
    EXPECT_NE(sixty.GetDeck("OLD"), nullptr);
    EXPECT_TRUE(sixty.IsContentUnlocked("tut_challenge_lock", false));
}

TEST_F(MigrationTest, ABetaSaveIsCompensatedOnceAfterTheClearingPass) {
    auto& player = StartFrom(OlderSave("44"));
    // Soft 1000 -> 5, Upgrade 10 -> 15, kit01 retire value x 1.5 (at least 5), the rest 5 each.
    ASSERT_EQ(popups.spawned.size(), 1u);
    const double comped = std::stod(popups.spawned[0].at("diamondsComped"));
    EXPECT_GE(comped, 50.0);
    EXPECT_EQ(player.HardCurrency(), comped) << "granted into the new player's wallet";
    EXPECT_FALSE(player.pendingMigration.has_value());
}

TEST_F(MigrationTest, TheMigratorFollowsTheConversionTableAndCapsTheTotal) {
    struct Case {
        const char* wallet;
        double total;
    } cases[] = {
        {R"({"__currencies":{}})", 40},
        {R"({"__currencies":{"Soft":1000,"Upgrade":10}})", 50},
        {R"({"__currencies":{"Hard":1000000}})", Zeph::SaveMigrator::DEFAULT_MAXIMUM_COMPENSATION},
    };
    for (const auto& c : cases) {
        VuLoadingContext context(std::make_shared<VuSaveDatabase>(nlohmann::json{{"saveFormatVersion", "44"}, {"wallet-v2", c.wallet}}));
        Zeph::SaveMigrator migrator(context);
        EXPECT_EQ(migrator.ConstructMigrationData_050().TotalHardCurrency(), c.total) << c.wallet;
    }
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

struct FakeConflictPrompt : Zeph::ISaveConflictPrompt {
    int answer = 0;
    int asked = 0;
    void Ask(VuLoadingContext&, VuLoadingContext&, std::function<void(int)> reply) override {
        ++asked;
        reply(answer);
    }
};

TEST(SaveResolverTest, ThePromptResultPicksTheSaveAndWithoutAPromptTheLocalSaveStays) {
    using Hexling::Core::Serialization::SaveResolution;
    Zeph::SaveResolver resolver;
    VuLoadingContext local, cloud;
    std::optional<SaveResolution> picked;
    resolver.AskUserToPickSave(local, cloud, [&picked](SaveResolution r) { picked = r; });
    EXPECT_EQ(picked, SaveResolution::useLocal);

    FakeConflictPrompt prompt;
    auto token = Zeph::ProfileSeams::saveConflictPrompt().Install(prompt);
    const std::pair<int, SaveResolution> cases[] = {{1, SaveResolution::useCloud}, {0, SaveResolution::useLocal}, {7, SaveResolution::useLocal}};
    for (const auto& [answer, expected] : cases) {
        prompt.answer = answer;
        picked.reset();
        resolver.AskUserToPickSave(local, cloud, [&picked](SaveResolution r) { picked = r; });
        EXPECT_EQ(picked, expected) << answer;
    }
    EXPECT_EQ(prompt.asked, 3);
}

}  // namespace
}  // namespace ProfileTests
