// The backend fights a player only with what the player's cloud save holds: a forged attacking
// deck (cards, copies, upgrades or a paragon the save does not show) is refused when the match
// is entered, and shard lists are checked against the same save.
#include "pvp/operations/ServerJson.h"
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

// Sends match entries and shard lists straight to the cloud functions, past the ranking's own
// calls, so that a test can hand in a deck the game would not build. A test readies the ranking,
// takes an opponent from a query, turns the profile's PvP record into JSON and changes either that
// record or the stored save. BattleSeed in the answer means a match was set up. The log gives the
// reason for a refusal, so it is cleared before each try.
class PvpDeckOwnershipTest : public PvpBackendTest {
protected:
    nlohmann::json Enter(const std::string& opponent, const nlohmann::json& deck) {
        return Cloud("DoEnterPVP", {{"clientVersion", "1.4.2"}, {"opponentID", opponent}, {"isChallenge", false}, {"deck", deck}});
    }
    // Returns a reference into the record, so callers edit the deck in place. The search goes by
    // the current ID: once kit02 is renamed to kit03, it is found only as kit03. A missing card
    // throws, so a mistyped case fails instead of testing an unchanged deck.
    static nlohmann::json& Stack(nlohmann::json& record, const std::string& card) {
        for (auto& stack : record["deck"]["cards"])
            if (stack["simplifiedCard"]["id"] == card) return stack;
        throw std::runtime_error("no stack of " + card);
    }
};

TEST_F(PvpDeckOwnershipTest, AForgedAttackingDeckIsRefusedAndTheOwnDeckIsEntered) {
    ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const auto own = Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr));
    // The cases lean on these numbers: upgrade 1 is below the saved 2 and 3 is above it, and 11
    // copies are one more than the ten saved.
    ASSERT_EQ(own["deck"]["cards"].size(), 2u) << "two stacks of ten: kit01 and kit02 at upgrade 2";
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> forge;
        const char* logged;   // the refusal's reason; none: the match is entered
    };
    const Case cases[] = {
        {"the deck as saved", [](nlohmann::json&) {}, nullptr},
        {"copies below their saved upgrade", [](nlohmann::json& r) { Stack(r, "kit01")["simplifiedCard"]["upgrade"] = 1; }, nullptr},
        {"a card the save does not hold", [](nlohmann::json& r) { Stack(r, "kit02")["simplifiedCard"]["id"] = "kit03"; },
         "the card kit03 is not owned that often"},
        {"a card above its saved upgrade", [](nlohmann::json& r) { Stack(r, "kit01")["simplifiedCard"]["upgrade"] = 3; },
         "the card kit01 is above its saved upgrade"},
        {"more copies than saved",
         [](nlohmann::json& r) {
             // 11 and 9 still make 20 cards, so the deck keeps its size and the copy count alone
             // is wrong.
             Stack(r, "kit01")["count"] = 11;
             Stack(r, "kit02")["count"] = 9;
         },
         "the card kit01 is not owned that often"},
        {"a paragon above its saved level", [](nlohmann::json& r) { r["paragonLevel"] = 4; }, "the paragon par_lancelurr is above its saved level"},
        {"a paragon the save does not hold",
         [](nlohmann::json& r) {
             // Both places that name the paragon change together, so the record still agrees with
             // itself and ownership is what gets tested.
             r["paragonID"] = "par_alleymae";
             r["deck"]["paragonID"] = "par_alleymae";
         },
         "the paragon par_alleymae is not owned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one forgery from carrying over into the next.
        auto deck = own;
        c.forge(deck);
        logged->Clear();
        const auto answer = Enter(opponents.front().playFabID, deck);
        if (!c.logged) {
            EXPECT_TRUE(answer.contains("BattleSeed")) << answer.dump();
            continue;
        }
        EXPECT_FALSE(answer.contains("BattleSeed")) << "no match was set up";
        // The default is true, so an answer without CanPlay fails here too.
        EXPECT_EQ(answer.value("CanPlay", true), false);
        EXPECT_TRUE(Logged(c.logged));
    }
}

TEST_F(PvpDeckOwnershipTest, WithoutAReadableCloudSaveNoDeckCanBeChecked) {
    ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    // The last entry packs an array with no closing bracket: even once unpacked, it is not valid
    // JSON.
    const std::string unreadable[] = {"", "not a save !", Hexling::Core::VuTextTools::Zip("[1, 2")};
    for (const auto& save : unreadable) {
        SCOPED_TRACE(save);
        logged->Clear();
        // Replaces the stored save; the assertion makes sure the entry below is not checked
        // against the old one.
        ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", save}}}, {"Permission", "Private"}})["code"], 200);
        // The deck itself is unforged, so the refusal comes from the save alone.
        const auto answer = Enter(opponents.front().playFabID, Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr)));
        EXPECT_FALSE(answer.contains("BattleSeed"));
        EXPECT_TRUE(Logged("no readable cloud save to check the deck against"));
    }
}

TEST_F(PvpDeckOwnershipTest, ShardOwnershipComesFromTheCloudSave) {
    ReadyRanking();
    // No deck has been uploaded: only the cloud save shows that par_lancelurr is owned.
    const auto answer = Cloud("SetShardList", {{"clientVersion", "1.4.2"}, {"Owned", {"par_lancelurr", "par_alleymae"}}, {"NotOwned", {"par_emberly"}}});
    // An answer without IDs becomes an empty list. That would pass the first check below, but the
    // two that expect a count of 1 catch it.
    const auto ids = answer.value("IDs", std::vector<std::string>{});
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "par_lancelurr"), 0) << "owned by the save: no shards of it";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "par_alleymae"), 1) << "claimed but not in the save";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "par_emberly"), 1);
}

}  // namespace
}  // namespace PvpTests
