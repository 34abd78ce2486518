// What a save tells of itself before it is loaded (the save question's panels): its level,
// save number and the paragon in use, read from each format's own keys.
#include <memory>
#include <string>

#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveDatabase.h"
#include "profile/SaveSummary.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

// Builds in-memory saves key by key, reads each through a loading context into a summary, and
// compares the summary with what that save format should give, for good values and for unreadable
// ones.
class SaveSummaryTest : public ProfileTest {};

TEST_F(SaveSummaryTest, TheParagonOfASaveFollowsItsFormat) {
    struct Case {
        const char* name;
        int format;
        const char* deckParagon;      // of the equipped deck; "" for none
        const char* currentParagon;   // the older key; "" for none
        std::optional<std::string> expected;
    } cases[] = {
        {"before decks carried paragons", 35, "par_seabiscuit", "par_whiskerton", "par_whiskerton"},
        {"the equipped deck's paragon", 36, "par_seabiscuit", "par_whiskerton", "par_seabiscuit"},
        {"a deck paragon nobody knows", 36, "par_nobody", "par_whiskerton", "par_whiskerton"},
        {"nothing known", 41, "par_nobody", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto database = std::make_shared<VuSaveDatabase>();
        database->Set("saveFormatVersion", std::to_string(c.format));
        database->Set("saveNumber", "17");
        database->Set("playerLevel", "9");
        database->Set("currentlyEquippedDeckID", "Main");
        // The equipped deck is second in the list, so a summary that took the first deck would
        // show par_lancelurr, which no case expects.
        database->Set("decks", std::string(R"([{"id":"Other","paragonID":"par_lancelurr","cards":[],"deckIndex":0},)") +
                                   R"({"id":"Main","paragonID":")" + c.deckParagon + R"(","cards":[],"deckIndex":1}])");
        // The value is stored as a JSON string, quotes included. For an empty paragon the key is
        // left out altogether, so the last case has neither a known deck paragon nor an older key.
        if (*c.currentParagon) database->Set("currentParagon", std::string("\"") + c.currentParagon + "\"");
        database->Set("paragonEquippedSkins", R"({"par_seabiscuit":2})");
        const auto summary = Zeph::SaveSummary::Of(VuLoadingContext(database));
        EXPECT_EQ(summary.paragonID, c.expected);
        EXPECT_EQ(summary.playerLevel, 9);
        EXPECT_EQ(summary.saveNumber, 17);
        // The skins map names par_seabiscuit alone, so par_whiskerton and a missing paragon both
        // come out as skin 0.
        EXPECT_EQ(summary.paragonSkinID, c.expected == std::optional<std::string>("par_seabiscuit") ? 2 : 0);
    }
}

TEST_F(SaveSummaryTest, AnUnreadableSaveGivesTheDefaults) {
    auto database = std::make_shared<VuSaveDatabase>();
    database->Set("saveFormatVersion", "41");
    // Each value is bad in its own way: a word where a number belongs, broken JSON, and valid JSON
    // of the wrong kind. saveNumber is not set, so its 0 stands for a missing key.
    database->Set("playerLevel", "high");
    database->Set("decks", "{not json");
    database->Set("currentParagon", "[1]");
    const auto summary = Zeph::SaveSummary::Of(VuLoadingContext(database));
    EXPECT_EQ(summary.playerLevel, 1);
    EXPECT_EQ(summary.saveNumber, 0);
    EXPECT_EQ(summary.paragonID, std::nullopt);
}

}  // namespace
}  // namespace ProfileTests
