// The account migration of players from 0.5.0 and older: which saves are migrated, and how the
// transfer's answer is read.
#include "persistence/save/SaveMetaKeys.h"
#include "profile/PlayFabMigrator.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::PlayFabMigrator;

// Two static functions of PlayFabMigrator are called directly, with no profile started: save
// versions go through CheckMigrationNeeded, transfer answers through OnMigratedPlayFabData, where
// the log text is checked beside the returned flag.
class AccountMigrationTest : public ProfileTest {};

TEST_F(AccountMigrationTest, OnlySavesOfVersionZeroFiveZeroOrOlderOrWithoutAVersionAreMigrated) {
    struct Case {
        const char* gameVersion;   // none: the key is missing
        bool migrated;
    } cases[] = {{"0.5.0", true}, {"0.4.9", true}, {"0.5.1", false}, {"1.2.0", false}, {nullptr, true}};   // no version counts as 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameVersion ? c.gameVersion : "no version");
        nlohmann::json entries{{"saveFormatVersion", "44"}};
        // The key is left out, not set to an empty text, so the last row is a save that has
        // entries but no version. That differs from the null database below, which must give
        // false.
        if (c.gameVersion) entries[Hexling::Core::Serialization::VuSaveMetaKeys::GAME_VERSION] = c.gameVersion;
        std::shared_ptr<VuLoadingContext> context;
        Hexling::Core::Version version;
        EXPECT_EQ(PlayFabMigrator::CheckMigrationNeeded(std::make_shared<VuSaveDatabase>(entries), context, version), c.migrated);
    }
    std::shared_ptr<VuLoadingContext> context;
    Hexling::Core::Version version;
    EXPECT_FALSE(PlayFabMigrator::CheckMigrationNeeded(nullptr, context, version)) << "no save file, no migration";
}

TEST_F(AccountMigrationTest, OnlyTheTwoSuccessCodesCountAsAMigration) {
    struct Case {
        // Of these rows only the integers 1 and 2 succeed. The text "2" counts as no code, so a
        // number in quotes must not be converted, and the last row shows that a failed call wins
        // over a good code.
        nlohmann::json answer;
        bool callFailed;
        bool succeeded;
        const char* logged;
    } cases[] = {
        {{{"Code", 2}}, false, true, "Completed migration with code (Succeeded)"},
        {{{"Code", 1}}, false, true, "Completed migration with code (Succeeded_Stats_Only)"},
        {{{"Code", 0}}, false, false, "Failed migration with code (Failed_BadRequest)"},
        {{{"Code", -5}}, false, false, "Failed migration with code (Failed_PlayFabError)"},
        {{{"Code", "2"}}, false, false, "carries no code"},
        {{{"Code", 2}}, true, false, "The migration call failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Emptied for each row, so the expected text has to come from this call.
        logged->Clear();
        EXPECT_EQ(PlayFabMigrator::OnMigratedPlayFabData(&c.answer, c.callFailed), c.succeeded);
        EXPECT_TRUE(Logged(c.logged));
    }
}

}  // namespace
}  // namespace ProfileTests
