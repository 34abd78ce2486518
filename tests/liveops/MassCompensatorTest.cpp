// The operator's mass compensator exists only in operator builds.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "liveops/operator/MassCustomOfferCompensator.h"
#include "ui/localization/VuLocalizationManager.h"
#include "core/loader/HexlingLoader.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiLayers.h"

#include <fstream>

namespace {

using Hexling::Core::VuReward;
using Zeph::MassCustomOfferCompensator;

// Knows a single offer and answers nullopt for any other id. The custom reward sits between two
// plain ones, so a test can see that dropping it keeps the others and their order.
class FixedPurchaseItems : public Zeph::ICompensatorPurchaseItems {
public:
    std::optional<std::vector<VuReward>> GetPurchaseItemRewards(const std::string& id) const override {
        if (id != "custom_maxed_daily_offer") return std::nullopt;
        VuReward custom("Card", "placeholder", "1");
        // This metadata entry is what sets the reward apart as custom; its category and item play
        // no part in the expected results.
        custom.SetMetaData("isCustom", "true");
        return std::vector<VuReward>{{"Currency", "Hard", "100"}, custom, {"Currency", "Soft", "5"}};
    }
};

class MassCompensator : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        token = MassCustomOfferCompensator::purchaseItems().Install(items);
    }
    void TearDown() override {
        // Drops the installation while items is still alive, so the compensator is not left
        // pointing at a destroyed provider.
        token = {};
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        EngineTest::TearDown();
    }
    FixedPurchaseItems items;
    // Declared after items, so it is destroyed before it even if TearDown did not run.
    Engine::Subscription token;
};

TEST_F(MassCompensator, RequestsBecomeRewardsWithoutTheCustomOnes) {
    struct Case {
        // The request fields are, in order, the player id, the purchase item id, the tuna amount
        // and the card ids. A tuna amount of 25.0 adds a last reward with the whole-number text
        // 25, while 0.0 adds none. An unknown item and an unknown card each contribute nothing, so
        // the third case ends up empty instead of failing.
        MassCustomOfferCompensator::CompRequest request;
        std::vector<std::string> expected;
    } cases[] = {
        {{"p1", "custom_maxed_daily_offer", 0.0, {}}, {"Currency/Hard/100", "Currency/Soft/5"}},
        {{"p2", "custom_maxed_daily_offer", 25.0, {}}, {"Currency/Hard/100", "Currency/Soft/5", "Currency/Upgrade/25"}},
        {{"p3", "unknown", 0.0, {"no_such_card"}}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // Flattens each reward to one string, so a failure prints readable text and the comparison
        // covers order as well as content.
        for (const auto& reward : c.request.ToRewards()) got.push_back(reward.Category + "/" + reward.Item + "/" + reward.Value);
        EXPECT_EQ(got, c.expected) << c.request.playFabID;
    }
}

TEST_F(MassCompensator, ACompensationCarriesItsMailPayload) {
    const MassCustomOfferCompensator::CompRequest request{"p1", "custom_maxed_daily_offer", 0.0, {}};
    const auto compensation = request.ToCompensation();
    EXPECT_EQ(compensation.notes, "Automatic compensation");
    // The guid has to stay below the largest signed 32-bit value.
    EXPECT_LT(compensation.guid, 2147483647u);
    EXPECT_EQ(compensation.rewards.size(), 2u);
    EXPECT_EQ(compensation.payload.at("minimumVersion"), "0.5.0");
    EXPECT_EQ(compensation.payload.at("minimumMailFormatVersion"), "1.1.0");
}

TEST_F(MassCompensator, TextsComeInEveryLanguageAndTheOperatorsLanguageIsRestored) {
    env().UseTemporaryResources();
    // Both languages point to the same file, which holds one block for each. The files must be
    // written before the resource loader starts.
    WriteResource("StaticData/LocalizationCatalogue.json", R"({"catalogue": {"en": "Loc/Texts", "de": "Loc/Texts"}})");
    WriteResource("Loc/Texts.json", R"({
      "en": {"language": "English", "lookup": {"culture": "en-US", "0.5.0 Update Manual Compensation - Title": "Sorry",
             "0.5.0 Update Manual Compensation - Body": "Here you go"}},
      "de": {"language": "Deutsch", "lookup": {"culture": "de-DE", "0.5.0 Update Manual Compensation - Title": "Entschuldigung",
             "0.5.0 Update Manual Compensation - Body": "Bitte sehr"}}})");
    Engine::PlayerPrefs::DeleteAll();
    TestSupport::StartResourceLoader();
    RunFrames(3);
    auto module = Pemble::Unity::VuLocalizationManager::Create();
    module->Initialize();
    // German stands for the operator's own choice. Building the compensation has to gather the
    // texts of every language, and the check after it shows that German is current again.
    module->LoadLanguage("de");
    const MassCustomOfferCompensator::CompRequest request{"p1", "custom_maxed_daily_offer", 0.0, {}};
    const auto payload = request.ToCompensation().payload;
    EXPECT_EQ(Pemble::Unity::VuLocalizationManager::localizer()->currentLanguage(), "de");
    const auto titles = payload.at("titleLocalization");
    ASSERT_TRUE(titles.is_array());
    bool english = false, german = false;
    // Searches the entries instead of indexing them, so the order of the languages does not
    // matter. Each entry pairs a list of language codes with one text.
    for (const auto& entry : titles) {
        english = english || (entry["languages"] == nlohmann::json::array({"en"}) && entry["localization"] == "Sorry");
        german = german || (entry["languages"] == nlohmann::json::array({"de"}) && entry["localization"] == "Entschuldigung");
    }
    EXPECT_TRUE(english && german) << titles.dump();
    module->Dispose();
}

TEST_F(MassCompensator, TheLabelCountsTheRequestsOfTheFile) {
    const auto file = env().root() / "requests.txt";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the component reads it. Two of the entries hold only a player id, which shows that the other
    // fields may be left out.
    std::ofstream(file) << R"([{"playFabID":"a","purchaseItemID":"x","tuna":0,"cardIDs":[]},{"playFabID":"b"},{"playFabID":"c"}])";
    auto* object = Engine::SceneObject::Create("Compensator");
    auto* tool = object->AddComponent<MassCustomOfferCompensator>();
    tool->requestFile = file.string();
    // Nothing calls BuildRequests here: the component reads the file by itself during these
    // frames, which is why requestFile is set before them.
    RunFrames(3);
    EXPECT_EQ(tool->compensationRequests.size(), 3u);
    // Neither sending nor revoking may consume the list of requests.
    tool->SendCompensations();
    tool->RevokeCompensations();
    EXPECT_EQ(tool->compensationRequests.size(), 3u);
    tool->requestFile = (env().root() / "missing.txt").string();
    EXPECT_FALSE(tool->BuildRequests());
}

}  // namespace
#endif
