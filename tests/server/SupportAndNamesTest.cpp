// The local backend's support tickets and display names: a ticket of a signed-in player is
// stored for the support team (bounded in size and rate, read only with the title secret), and
// a name is checked against the title's rules (length, characters, banned words, taken).
#include "tests/backend/BackendFixture.h"

#include <vector>

namespace {

using BackendTesting::BackendTest;

// Submit and Rename go out as a player, with a session ticket, while stored tickets are read back
// through ServerCall. A check can thus look at what the server kept as well as at what it
// answered.
class SupportAndNames : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The shipped rules' shape, with a shorter length and a banned word of the test's own.
        const nlohmann::json rules = {{"minLength", 3}, {"maxLength", 12},
                                      {"characters", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"},
                                      {"bannedWords", {"admin", "Grumpy"}}};
        // The rules travel as JSON text inside Value, hence dump(). If storing them fails,
        // GoogleTest skips the test body, so no name is judged by other rules.
        ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "DisplayNameRules"}, {"Value", rules.dump()}})["code"], 200);
    }
    // Gives back the whole answer. The script's own verdict sits deeper, under data and
    // FunctionResult, so tests compare its Status and do not stop at the outer code.
    nlohmann::json Submit(const std::string& ticket, const nlohmann::json& parameter) {
        return ClientCall("ExecuteCloudScript", {{"FunctionName", "SubmitSupportTicket"}, {"FunctionParameter", parameter}}, ticket);
    }
    // A ticket the server accepts, which tests then spoil one field at a time. The capitals in the
    // address let a test see it stored in lower case, and the attachment is 6 + 1 + 6 = 13 bytes
    // long.
    static nlohmann::json Ticket(const std::string& body) {
        return {{"email", "Cat@Example.com"}, {"subject", "Stuck"}, {"ticketType", "bug"}, {"body", body}, {"attachment", "line 1\nline 2"}};
    }
    nlohmann::json Rename(const std::string& ticket, const std::string& name) {
        return ClientCall("UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
    }
};

TEST_F(SupportAndNames, ATicketIsStoredForTheSupportTeamAndOnlyTheTitleSecretReadsIt) {
    auto [id, ticket] = SignIn("alice");
    const auto answer = Submit(ticket, Ticket("My cats vanished"));
    ASSERT_EQ(answer["code"], 200) << answer.dump();
    EXPECT_EQ(answer["data"]["FunctionResult"]["Status"], "Stored");

    const auto listed = ServerCall("GetSupportTickets", {{"PlayFabId", id}});
    ASSERT_EQ(listed["code"], 200) << listed.dump();
    const auto& tickets = listed["data"]["Tickets"];
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0]["PlayFabId"], id) << "the player is the session's, not the ticket's word";
    EXPECT_EQ(tickets[0]["Email"], "cat@example.com");
    EXPECT_EQ(tickets[0]["Body"], "My cats vanished");
    EXPECT_EQ(tickets[0]["AttachmentName"], "attachment.txt");
    EXPECT_EQ(tickets[0]["AttachmentBytes"], 13);

    EXPECT_NE(ServerCall("GetSupportTickets", {}, "WRONG")["code"], 200) << "tickets are read with the title secret only";
    EXPECT_NE(Submit("", Ticket("no session"))["code"], 200) << "a ticket needs a signed-in player";
}

// Refusals for size or address leave the hourly allowance alone: after three of them, three
// tickets are still stored and the next one is turned away.
TEST_F(SupportAndNames, TicketsAreBoundedInSizeAndRate) {
    auto [id, ticket] = SignIn("bob");
    struct Case {
        const char* what;
        nlohmann::json parameter;
    };
    auto longBody = Ticket(std::string(16 * 1024 + 1, 'x'));
    auto badAddress = Ticket("hello");
    badAddress["email"] = "not an address";
    auto twoAts = Ticket("hello");
    twoAts["email"] = "a@b@c";
    for (const auto& c : std::vector<Case>{{"a body over 16 KiB", longBody}, {"an address with spaces", badAddress}, {"two @", twoAts}}) {
        const auto answer = Submit(ticket, c.parameter);
        // A refusal may come back as a plain error, with no data at all.
        const auto result = answer.value("/data/FunctionResult"_json_pointer, nlohmann::json{});
        // value() with a key throws on JSON that is not an object, so is_object() has to be asked
        // first; a null result then counts as not stored.
        EXPECT_FALSE(result.is_object() && result.value("Status", "") == "Stored") << c.what << ": " << answer.dump();
    }
    EXPECT_TRUE(ServerCall("GetSupportTickets", {{"PlayFabId", id}})["data"]["Tickets"].empty()) << "nothing refused was stored";

    auto huge = Ticket("big log");
    // 307,200 letters and a last line of 15 make 307,215 bytes, which the server cuts to 262,144
    // instead of refusing the ticket.
    huge["attachment"] = std::string(300 * 1024, 'a') + "the newest line";
    EXPECT_EQ(Submit(ticket, huge)["data"]["FunctionResult"]["Status"], "Stored");
    const auto kept = ServerCall("GetSupportTickets", {{"PlayFabId", id}})["data"]["Tickets"];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["AttachmentBytes"], 256 * 1024) << "a long log keeps its newest part";

    EXPECT_EQ(Submit(ticket, Ticket("two"))["data"]["FunctionResult"]["Status"], "Stored");
    EXPECT_EQ(Submit(ticket, Ticket("three"))["data"]["FunctionResult"]["Status"], "Stored");
    EXPECT_EQ(Submit(ticket, Ticket("four"))["data"]["FunctionResult"]["Status"], "TooManyTickets") << "three an hour";
    // One second past the hour, so the three stored tickets no longer count.
    AdvanceWallClock(3601);
    EXPECT_EQ(Submit(ticket, Ticket("an hour later"))["data"]["FunctionResult"]["Status"], "Stored");
    auto [otherId, other] = SignIn("carol");
    EXPECT_EQ(Submit(other, Ticket("mine"))["data"]["FunctionResult"]["Status"], "Stored") << "the rate is each player's own";
}

TEST_F(SupportAndNames, TheServerRefusesNamesAgainstItsRulesAndNamesTakenByOthers) {
    auto [aliceId, alice] = SignIn("alice");
    auto [bobId, bob] = SignIn("bob");
    // Alice takes the name before the table runs; without it the last row would have nothing to
    // clash with.
    ASSERT_EQ(Rename(alice, "Whiskers")["code"], 200);
    struct Case {
        const char* name;
        const char* error;
    };
    // The first two names have 2 and 13 characters against a range of 3 to 12. The next two fit
    // the length but hold a space, or angle brackets and a slash. Banned words are found inside a
    // name and in other letter case, as admin in xAdMinx, and a taken name also clashes across
    // letter case.
    for (const auto& c : std::vector<Case>{{"ab", "InvalidParams"},
                                           {"ThirteenChars", "InvalidParams"},
                                           {"Tom Cat", "InvalidParams"},
                                           {"<b>Tom</b>", "InvalidParams"},
                                           {"xAdMinx", "ProfaneDisplayName"},
                                           {"grumpy_cat", "ProfaneDisplayName"},
                                           {"whiskers", "NameNotAvailable"}}) {
        const auto answer = Rename(bob, c.name);
        EXPECT_EQ(answer["code"], 400) << c.name << ": " << answer.dump();
        EXPECT_EQ(answer["error"], c.error) << c.name;
    }
    const auto own = Rename(alice, "WHISKERS");
    EXPECT_EQ(own["code"], 200) << "a player's own name in other letters is no clash: " << own.dump();
    // Bob's earlier refusals do not stand in the way of a valid name: nine characters, with an
    // underscore and a digit from the allowed set.
    const auto fine = Rename(bob, "Tom_Cat_2");
    ASSERT_EQ(fine["code"], 200) << fine.dump();
    EXPECT_EQ(fine["data"]["DisplayName"], "Tom_Cat_2");
}

}  // namespace
