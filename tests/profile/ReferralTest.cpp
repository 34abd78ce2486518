// Install referrals: the invitee's rewards are accepted only when they are the game's default
// rewards; inviters are rewarded per new invitee up to the lifetime maximum.
#include "profile/ReferralService.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::ReferralData;
using Zeph::ReferralService;
using Zeph::ReferredUser;

// Each entry in letters or popups is one call with its whole reward list, so the outer size counts
// calls and the inner size counts rewards.
struct FakeReferralRewards : Zeph::IReferralRewards {
    std::vector<std::vector<Hexling::Core::VuReward>> letters, popups;
    bool itemKnown = true;
    void AddReferralLetter(const std::vector<Hexling::Core::VuReward>& rewards) override { letters.push_back(rewards); }
    // Ignores the item id and gives 10 Hard per invitee; nullopt plays the case where the item is
    // not known.
    std::optional<std::vector<Hexling::Core::VuReward>> PurchaseItemRewards(const std::string&) const override {
        if (!itemKnown) return std::nullopt;
        return std::vector<Hexling::Core::VuReward>{Hexling::Core::VuReward("Currency", "Hard", "10")};
    }
    void QueueReferralRewardsPopup(const std::vector<Hexling::Core::VuReward>& rewards) override { popups.push_back(rewards); }
};

class ReferralTest : public ProfileTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that the overrides are there when it runs. The sink is
        // likewise installed before the profile starts.
        tuningOverrides = {{"referreedDefaultRewards", R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])"},
                           {"maxReferralRewards", "3"},
                           {"referralsMustBeNew", "true"}};
        ProfileTest::SetUp();
        m_token = ReferralService::rewards().Install(sink);
        StartProfile();
    }
    // With nullopt the rewards key is left out altogether, while an empty string is stored as an
    // empty value, so "missing" and "empty" are different cases.
    static ReferralData WithRewards(std::optional<std::string> rewards) {
        ReferralData data;
        data.referrerUserId = "inviter";
        data.linkParams = std::map<std::string, std::string>{{"referrer_playfab_id", "inviter"}};
        if (rewards) (*data.linkParams)["rewards"] = *rewards;
        return data;
    }
    // Declared before m_token, so the token is destroyed first and the sink outlives its
    // installation.
    FakeReferralRewards sink;

private:
    Engine::Subscription m_token;
};

// The reward list has to match as a whole. The row with one extra reward repeats the default
// twice, so checking each reward by itself would let it through.
TEST_F(ReferralTest, OnlyTheDefaultRewardsFromALinkAreAccepted) {
    struct Case {
        const char* name;
        std::optional<std::string> rewards;
        bool accepted;
    } cases[] = {
        {"the defaults", R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])", true},
        {"a larger amount", R"([{"Category":"Currency","Item":"Hard","Value":"99999","MetaData":null}])", false},
        {"another item", R"([{"Category":"Paragon","Item":"par_lancelurr","Value":"1","MetaData":null}])", false},
        {"one extra reward", R"([{"Category":"Currency","Item":"Hard","Value":"25"},{"Category":"Currency","Item":"Hard","Value":"25"}])", false},
        {"not JSON", "{{{", false},
        {"empty", "", false},
        {"missing", std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReferralService::GetReferredReward(WithRewards(c.rewards)).has_value(), c.accepted) << c.name;
}

// The first answer uses up the incentive even though it brought no rewards, so the valid rewards
// in the second answer give no letter.
TEST_F(ReferralTest, TheInstallIncentiveIsHandledOncePerProfile) {
    ReferralService::OnReceivedReferralData(WithRewards(std::nullopt));
    EXPECT_TRUE(sink.letters.empty()) << "no rewards in the link, no letter";
    EXPECT_TRUE(profile->hasReceivedInstallIncentive);
    ReferralService::OnReceivedReferralData(WithRewards(R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])"));
    EXPECT_TRUE(sink.letters.empty()) << "a second answer only logs";
    EXPECT_TRUE(Logged("already received their incentive"));
}

// The maximum is 3 and "old" already takes one place, leaving two. "re" is skipped because its
// flag marks it as not new, "a" counts once despite appearing twice, "b" takes the last place and
// "c" comes too late.
TEST_F(ReferralTest, InvitersAreRewardedPerNewInviteeUpToTheMaximum) {
    profile->getSocialReferralIDsConsumed = {"old"};
    const std::vector<ReferredUser> users = {{"old", false}, {"re", true}, {"a", false}, {"a", false}, {"b", false}, {"c", false}};
    ReferralService::OnReceivedReferrals(users);
    EXPECT_EQ(profile->getSocialReferralIDsConsumed, (std::set<std::string>{"old", "a", "b"}));
    ASSERT_EQ(sink.popups.size(), 1u);
    // One popup covers the whole call and holds a reward for each of the two invitees, 10 Hard
    // each, which makes the 20 checked next.
    EXPECT_EQ(sink.popups[0].size(), 2u);
    EXPECT_EQ(profile->HardCurrency(), 20.0);
    // The same list again: the three consumed ids fill the maximum, so "c" is still not rewarded.
    ReferralService::OnReceivedReferrals(users);
    EXPECT_EQ(sink.popups.size(), 1u) << "the maximum is reached for good";
}

TEST_F(ReferralTest, InviteesWaitWhileThePurchaseItemIsUnknownAndListenersGetTheRecords) {
    struct Listener : Hexling::Core::IEventListener {
    } listener;
    std::vector<EventParamsInfo> heard;
    // Both events go into one list, so the position shows the order of arrival: the invitee's
    // reward first, then the referral data.
    for (const char* name : {ReferralService::EVENT_RECEIVED_REFERRAL_DATA, ReferralService::EVENT_RECEIVED_REFERRAL_REWARD})
        Hexling::Core::VuEvents::RegisterEventListener(name, listener, Hexling::Core::EventWithMessage([&](EventParamsInfo info) { heard.push_back(info); }));

    sink.itemKnown = false;
    ReferralService::OnReceivedReferrals(std::vector<ReferredUser>{{"a", false}});
    EXPECT_TRUE(profile->getSocialReferralIDsConsumed.empty()) << "not consumed without its rewards";
    EXPECT_TRUE(Logged("is not known; no invitee is rewarded"));

    sink.itemKnown = true;
    // The same invitee is rewarded now, since the failed attempt did not consume the id. That
    // attempt raised no event either, as the total of two heard below shows.
    ReferralService::OnReceivedReferrals(std::vector<ReferredUser>{{"a", false}});
    ReferralService::OnReceivedReferralData(WithRewards(R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])"));
    ASSERT_EQ(heard.size(), 2u);
    const auto* user = heard[0].Get(ReferralService::PARAM_REFERRED_USER);
    const auto* granted = heard[0].Get(ReferralService::PARAM_REWARDS);
    // Get and As give pointers, so a missing parameter or one of another type stops the test here
    // before anything is dereferenced.
    ASSERT_TRUE(user && user->As<ReferredUser>() && granted && granted->As<std::vector<Hexling::Core::VuReward>>());
    EXPECT_EQ(user->As<ReferredUser>()->id, "a");
    EXPECT_EQ(granted->As<std::vector<Hexling::Core::VuReward>>()->size(), 1u);
    const auto* data = heard[1].Get(ReferralService::PARAM_REFERRAL_DATA);
    ASSERT_TRUE(data && data->As<ReferralData>());
    EXPECT_EQ(data->As<ReferralData>()->referrerUserId, "inviter");
    // The callback writes to the local list heard, so it is removed before that list goes away.
    Hexling::Core::VuEvents::RemoveListener(listener);
}

}  // namespace
}  // namespace ProfileTests
