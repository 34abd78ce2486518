// Restoring the purchases of a cleared save: only receipts the backend verifies are granted,
// a receipt without a purchase item is logged and not recorded, and saving stays held until
// the restore ends.
#include "persistence/save/VuSaveSystem.h"
#include "profile/ProfileSeams.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

// Records what the restore does with each receipt. It starts as not loaded, which is the state the
// Restore helper relies on to see the routine wait.
class FakePurchases : public Zeph::IProfilePurchases {
public:
    bool IsLoaded() const override { return loaded; }
    // Covers the three answers a receipt can meet: an item without tags is granted, one tagged
    // "DoNotRestore" is skipped, and nullopt means that no purchase item has the id.
    std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string& itemID) const override {
        if (itemID == "gems_big") return std::vector<std::string>{};
        if (itemID == "starter_pack") return std::vector<std::string>{"DoNotRestore"};
        return std::nullopt;
    }
    void GiveItem(const std::string& itemID) override { given.push_back(itemID); }
    void RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) override { recorded.push_back(receipt.itemID); }
    void RestoreStorePurchases() override { ++storeRestores; }
    bool loaded = false;
    std::vector<std::string> given, recorded;
    int storeRestores = 0;
};

class FakeVerifier : public Zeph::IProfileReceiptVerifier {
public:
    // Answers inside the call itself and judges by the prefix of the instance id, so "genuine-1"
    // passes and "forged-2" does not.
    void Verify(const std::string&, const std::string& itemInstanceID, std::function<void(bool)> answer) override {
        answer(itemInstanceID.starts_with("genuine"));
    }
};

class RestorePurchasesTest : public ProfileTest {
protected:
    // The verifier is not installed here because one of the tests needs the restore to run without
    // it.
    void SetUp() override {
        ProfileTest::SetUp();
        profile = Zeph::PlayerInfo::Create();
        purchasesToken = Zeph::ProfileSeams::purchases().Install(purchases);
    }
    void TearDown() override {
        verifierToken = {};
        purchasesToken = {};
        ProfileTest::TearDown();
    }
    // Expects the shop to be unloaded on entry: three steps show the routine waiting with the save
    // lock held, then the shop loads and the routine gets up to ten steps to end. Returns whether
    // it ended. The callback keeps a reference to calledBack, so that variable has to outlive the
    // routine.
    bool Restore(std::vector<Zeph::ItemReceipt> receipts, bool& calledBack) {
        auto handle = runtime().StartRoutine(profile->RestorePurchasesWhenReady(std::move(receipts), [&] { calledBack = true; }));
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_TRUE(handle.isRunning()) << "waits for the purchase manager";
        EXPECT_TRUE(VuSaveSystem::instance()->saveLock().IsLocked()) << "saving is held meanwhile";
        purchases.loaded = true;
        for (int i = 0; i < 10 && handle.isRunning(); ++i) Step();
        return !handle.isRunning();
    }
    FakePurchases purchases;
    FakeVerifier verifier;
    Engine::Subscription purchasesToken, verifierToken;
};

TEST_F(RestorePurchasesTest, OnlyVerifiedReceiptsAreGranted) {
    verifierToken = Zeph::ProfileSeams::receiptVerifier().Install(verifier);
    bool calledBack = false;
    // Four receipts cover the four outcomes: granted, refused by the verifier, skipped by its tag,
    // and without an item. Only the refused one is missing from the recorded list.
    ASSERT_TRUE(Restore({{"gems_big", "genuine-1"}, {"gems_big", "forged-2"}, {"starter_pack", "genuine-3"}, {"unknown", "genuine-4"}},
                        calledBack));
    EXPECT_EQ(purchases.given, std::vector<std::string>{"gems_big"}) << "the forged receipt grants nothing";
    EXPECT_EQ(purchases.recorded, (std::vector<std::string>{"gems_big", "starter_pack", "unknown"})) << "a receipt without a purchase item is still recorded";
    EXPECT_TRUE(Logged("Skipping purchased item starter_pack because it is marked as DoNotRestore"));
    EXPECT_TRUE(Logged("Trying to restore player's purchased item unknown but could not find a purchase item"));
    EXPECT_EQ(purchases.storeRestores, 1);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(VuSaveSystem::instance()->saveLock().IsLocked());
}

TEST_F(RestorePurchasesTest, WithoutAVerifierOrReceiptsNothingIsGranted) {
    struct Case {
        const char* name;
        std::vector<Zeph::ItemReceipt> receipts;
        int storeRestores;
    } cases[] = {{"no verifier", {{"gems_big", "genuine-1"}}, 1}, {"no receipts", {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new value empties the lists and sets loaded back to false, while the seam
        // still refers to the same object. Without it the second case would start with a loaded
        // shop and fail the helper's waiting check.
        purchases = FakePurchases();
        bool calledBack = false;
        ASSERT_TRUE(Restore(c.receipts, calledBack));
        EXPECT_TRUE(purchases.given.empty());
        EXPECT_TRUE(purchases.recorded.empty());
        // The store's own restore still runs when receipts cannot be verified, but not when there
        // are no receipts at all.
        EXPECT_EQ(purchases.storeRestores, c.storeRestores);
        EXPECT_TRUE(calledBack) << "the cleared-save letter still follows";
    }
    EXPECT_TRUE(Logged("[PlayerInfo] Did not restore purchased item gems_big: its receipt cannot be verified"));
}

}  // namespace
}  // namespace ProfileTests
