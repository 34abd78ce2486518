// The game's shipped card data loads cleanly and is consistent: every card's team and skills
// exist, every fusion chain is complete, every skill is used, the tables cover every card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "cards/CardInstance.h"
#include "cards/ParagonData.h"
#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/LogRecorder.h"

using namespace Zeph;
using TestSupport::LogRecorder;

namespace {

// Loads the card tables from disk through CharacterManager and checks them against each other, so
// a failing test can point to the data as well as to the code. The folder comes from
// ZEPH_RESOURCES_DIR when that is set, otherwise from the source tree. Before every test the
// fixture puts the JSON serializer and the tuning table in place, loads all tables, keeps a copy
// of what was logged and collects the cards. The tests then walk that list and ask the manager for
// whatever the cards refer to.
std::string ResourcesFolder() {
    if (const char* dir = std::getenv("ZEPH_RESOURCES_DIR")) return dir;
    return std::string(ZEPH_SOURCE_DIR) + "/data/Resources";
}

// The shipped tuning table when it exists, else the card model's own keys with their
// shipped values.
void CreateTuningTable() {
    using Pemble::Core::VuStaticVariables;
    // Drops any table an earlier test left, so only the pairs added below count.
    VuStaticVariables::Dump();
    auto table = VuStaticVariables::Create();
    std::ifstream file(ResourcesFolder() + "/StaticData/StaticVariables.json");
    if (file) {
        // Text that is not JSON, or an entry lacking key or value, throws here and so fails the
        // test during set-up.
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        return;
    }
    // This list is enough for the card model, but lacks keys such as initialCards and
    // startParagon, so the test of the tuning values depends on the file.
    const std::pair<const char*, const char*> keys[] = {
        {"powerAlgorithm", "vitalityAndSkills"}, {"deckPowerBaseHealth", "10"}, {"deckPowerBaseAttack", "6"},
        {"deckPowerBaseTurns", "8"}, {"teamCardsRequired", "3"}, {"fallbackAvatar", "avatar_tabby"},
        {"skillColourThresholds",
         R"([{"intensity":1,"colorCode":"#FFFFFF"},{"intensity":3,"colorCode":"#7CFC00"},{"intensity":5,"colorCode":"#1E90FF"},{"intensity":8,"colorCode":"#FF8C00"}])"},
        {"proficiencyExperience", "[50,100,200,350,550,800,1100,1500]"},
    };
    for (const auto& [key, value] : keys) table->AddPair(key, value);
}

class ShippedDataTest : public ::testing::Test {
protected:
    // Both are shared by the whole process and would otherwise carry over into the next test.
    void TearDown() override {
        Pemble::Core::VuStaticVariables::Dump();
        Hexling::Core::VuTextTools::jsonSerializer.reset();
    }
    void SetUp() override {
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        CreateTuningTable();
        manager = std::make_unique<CharacterManager>();
        manager->LoadAll(CharacterManager::FolderSource(ResourcesFolder()));
        // Copied right after the load, so that load messages can be told from those logged later
        // by the listing or by a test.
        loadErrors = log.errors();
        loadWarnings = log.warnings();
        // Off only while the cards are listed. It is then set to true whatever it was before, so
        // every test body runs with the flag on.
        Hexling::Core::HexlingConstants::isProductionBuild = false;
        for (const auto& card : manager->DebugGetAllCardData()) {
            // A null entry is left out of the list; the comparison of cards with cardIDs in the
            // first test then shows it as a difference in size.
            if (card) cards.push_back(card);
        }
        Hexling::Core::HexlingConstants::isProductionBuild = true;
    }

    // Being a member, it exists before SetUp runs and so records the whole load.
    LogRecorder log;
    std::unique_ptr<CharacterManager> manager;
    std::vector<std::string> loadErrors, loadWarnings;
    std::vector<CardDataPtr> cards;
};

TEST_F(ShippedDataTest, LoadsWithoutErrorsAndResolvesEveryCard) {
    // The message is built only when the expectation fails, so front() is never called on an empty
    // list. The same pattern is used in the other tests.
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();
    EXPECT_TRUE(loadWarnings.empty()) << loadWarnings.front();
    EXPECT_EQ(cards.size(), manager->cardIDs().size());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    for (const auto& card : cards) {
        const auto& id = card->id;
        // A count of 0 means a card whose own ID is not listed, a count of 2 an ID listed twice.
        EXPECT_EQ(std::count(manager->cardIDs().begin(), manager->cardIDs().end(), id), 1) << id;
    }
}

TEST_F(ShippedDataTest, EveryCardHasItsTeamSkillsAndFullTables) {
    for (const auto& card : cards) {
        SCOPED_TRACE(card->id);
        if (!card->isPlayerUsable) continue;  // the card parts of paragons
        EXPECT_NE(manager->GetTeamData(card->team), nullptr);
        EXPECT_NE(card->rarity, Rarity::none);
        const auto levels = card->health.size();
        // Stops the test here, since a card without any level leaves nothing to compare.
        ASSERT_GE(levels, 1u);
        EXPECT_EQ(card->attack.size(), levels);
        EXPECT_EQ(card->duration.size(), levels);
        for (std::size_t i = 0; i < levels; ++i) {
            EXPECT_TRUE(card->health[i].HasValue() && card->attack[i].HasValue() && card->duration[i].HasValue());
        }
        for (const auto* list : {&card->skills1, &card->skills2, &card->skills3}) {
            // Each skill slot has one entry per level. A level without a skill still has its
            // entry, holding Skills::none, which needs no definition.
            EXPECT_EQ(list->size(), levels);
            for (const auto& skill : *list) {
                if (skill.skillID != Skills::none) {
                    EXPECT_NE(manager->GetSkillData(skill.skillID), nullptr);
                }
            }
        }
        EXPECT_NE(manager->GetCardSetData(card->cardSetID), nullptr);
        // Compares two truth values, so it holds in both directions: a card of fusion level 1 is
        // its own base, and a card of level 2 or above must have a different base ID.
        EXPECT_EQ(CharacterManager::GetCardBaseID(card->id) == card->id, card->fusionLevel == 1);
    }
}

TEST_F(ShippedDataTest, FusionChainsAreCompleteAndPricedThroughout) {
    for (const auto& card : cards) {
        SCOPED_TRACE(card->id);
        if (card->fusionLevel > 1) {
            auto previous = manager->GetPreviousCardData(card);
            ASSERT_NE(previous, nullptr);
            EXPECT_EQ(previous->fusionLevel, card->fusionLevel - 1);
            EXPECT_EQ(previous->team, card->team);
            // The two lookups must undo each other: stepping back from a card and then forward has
            // to return to that same card.
            EXPECT_EQ(manager->GetNextCardData(previous), card);
        }
        // Pricing is done once per chain, starting from its base card; the higher fusion levels
        // are reached from there.
        if (!card->isPlayerUsable || card->fusionLevel != 1) continue;
        // From the first level of the base card to the last level of the last fusion level.
        auto last = card;
        while (auto next = manager->GetNextCardData(last)) last = next;
        CardInstance owned(card, PlayerTeam::HomeTeam, 0);
        // A recorder of its own, made for each chain, so that errors logged while pricing are
        // reported with the card that caused them.
        LogRecorder pricing;
        EXPECT_GT(manager->GetCostToUpgrade(&owned, last->maxUpgradeLevel(), last->fusionLevel), 0);
        EXPECT_TRUE(pricing.errors().empty()) << pricing.errors().front();
        for (auto level = card; level; level = manager->GetNextCardData(level)) {
            // The upper bound is included: a maximum upgrade level of 3 means four values, 0 to 3.
            for (int u = 0; u <= level->maxUpgradeLevel(); ++u) {
                EXPECT_GT(manager->GetDisenchantValue(level->rarity, u, level->fusionLevel), 0) << level->id << " " << u;
            }
        }
    }
}

TEST_F(ShippedDataTest, TunedEstimatesAndColoursWork) {
    for (const auto& card : cards) {
        if (!card->isPlayerUsable) continue;
        for (int u = 0; u <= card->maxUpgradeLevel(); ++u) {
            EXPECT_GT((SimplifiedCardInfo{card->id, u}).estimatedPowerLevel(), 0) << card->id << " " << u;
        }
    }
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_FALSE(manager->skillColourThresholds().empty());
    // White is also the colour of the lowest threshold in the built-in table, #FFFFFF from
    // intensity 1, so intensity 3, which has #7CFC00 there, shows that the thresholds are really
    // used.
    EXPECT_FALSE(manager->GetSkillColor(nullptr, 3) == CardColor::white());
}

TEST_F(ShippedDataTest, ContentCoversEveryTeamRaritySkillAndParagon) {
    std::map<CardTeam, int> baseCards;
    std::set<Rarity> rarities;
    std::set<Skills> used;
    int maxFusion = 0;
    for (const auto& card : cards) {
        if (!card->isPlayerUsable) continue;
        // Only base cards are counted, so a team does not reach its minimum through fusion levels
        // of the same card.
        if (card->fusionLevel == 1) ++baseCards[card->team];
        rarities.insert(card->rarity);
        maxFusion = std::max(maxFusion, card->fusionLevel);
        for (const auto* list : {&card->skills1, &card->skills2, &card->skills3}) {
            // Skills::none gets into the set as well, which does no harm because the check below
            // passes over it.
            for (const auto& skill : *list) used.insert(skill.skillID);
        }
    }
    EXPECT_GE(baseCards.size(), 6u);
    for (const auto& [team, count] : baseCards) {
        SCOPED_TRACE(EnumName(team));
        EXPECT_GE(count, 8);
        EXPECT_FALSE(manager->IsTeamHidden(EnumName(team)));
        EXPECT_GT(manager->AmountOfTeamSkill(team), 0);
        const auto* table = manager->GetTeamSkillData(team);
        ASSERT_NE(table, nullptr);
        for (const auto* map : {&table->teamSkill1, &table->teamSkill2, &table->teamSkill3}) {
            for (const auto& [level, skill] : *map) {
                // A team skill table may have levels with no entry or with none; only real skills
                // need a definition.
                if (skill && skill->skillID != Skills::none) {
                    EXPECT_NE(manager->GetSkillData(skill->skillID), nullptr);
                }
            }
        }
    }
    // Compared as a whole set, so a missing rarity fails and so does an unexpected one such as
    // none.
    EXPECT_EQ(rarities, (std::set<Rarity>{Rarity::common, Rarity::uncommon, Rarity::rare, Rarity::epic, Rarity::legendary}));
    EXPECT_GE(maxFusion, 3);
    // Walks the enum itself. A newly added skill therefore fails here until a usable card carries
    // it and the data defines it.
    EnumForEach<Skills>([&](Skills skill) {
        if (skill == Skills::none) return;
        EXPECT_TRUE(used.contains(skill)) << EnumName(skill) << " is used by no card";
        EXPECT_NE(manager->GetSkillData(skill), nullptr) << EnumName(skill);
    });
    // The same holds for combat animations, apart from the two values that stand for no animation.
    EnumForEach<CombatAnimID>([&](CombatAnimID id) {
        if (id == CombatAnimID::None || id == CombatAnimID::Invalid) return;
        EXPECT_NE(manager->GetAnimInfo(id), nullptr) << EnumName(id);
    });

    const auto paragons = manager->GetAllPlayerParagonData();
    EXPECT_GE(paragons.size(), 12u);
    for (const auto& paragon : paragons) {
        SCOPED_TRACE(paragon->id);
        EXPECT_FALSE(paragon->skins().empty());
        EXPECT_FALSE(paragon->health.empty());
        // Health and cost are both tables by level and must be equally long.
        EXPECT_EQ(paragon->health.size(), paragon->cost().size());
        EXPECT_FALSE(paragon->nameLocalizationKey.empty());
        // Each skin names its paragon, and that name must lead back to the paragon listing it.
        for (const auto& skin : paragon->skins()) EXPECT_EQ(skin.paragonID.AsString(), paragon->id);
    }
    for (const auto& id : manager->campaignParagonIDs()) EXPECT_NE(manager->GetParagonData(id), nullptr) << id;
    for (const auto* avatar : manager->GetAllPlayerAvatars()) {
        // Such an avatar shares its ID with the card that has to be owned, so the card must exist.
        if (avatar->requiresCardOwned) {
            EXPECT_NE(manager->GetCardData(avatar->id), nullptr) << avatar->id;
        }
    }
}

TEST_F(ShippedDataTest, TuningValuesNameShippedCardsAndParagons) {
    using Pemble::Core::VuStaticVariables;
    auto table = VuStaticVariables::instance();
    ASSERT_NE(table, nullptr);
    for (const char* key : {"initialCards", "initialDeck"}) {
        SCOPED_TRACE(key);
        auto text = table->GetString(key);
        ASSERT_TRUE(text.has_value());
        std::vector<SerializedCardsInfo> stacks;
        // The table stores its values as text, so the list is parsed as JSON a second time here.
        Hexling::Core::Json::Read(nlohmann::json::parse(*text), stacks);
        EXPECT_FALSE(stacks.empty());
        for (const auto& stack : stacks) {
            EXPECT_GE(stack.count, 1);
            EXPECT_TRUE(manager->IsCardUsableInPVP(stack.simplifiedCard)) << stack.simplifiedCard.id;
        }
    }
    EXPECT_NE(manager->GetParagonData(table->GetString("startParagon")), nullptr);
    for (const char* key : {"givenParagons", "eventParagonIDs", "preloadedTutorialParagons"}) {
        auto ids = table->GetStringList(key);
        // These three lists must be present. A missing rarityTutorialCards further down is read as
        // an empty list and passes.
        ASSERT_TRUE(ids.has_value()) << key;
        for (const auto& id : *ids) EXPECT_NE(manager->GetParagonData(id), nullptr) << key << " " << id;
    }
    // The paragon screen leaves out the tutorial's preloaded paragons: the starting paragon is
    // never one of them, or a new player could not choose it again.
    const auto preloaded = table->GetStringList("preloadedTutorialParagons").value_or(std::vector<std::string>{});
    EXPECT_EQ(std::count(preloaded.begin(), preloaded.end(), table->GetString("startParagon").value_or("")), 0);
    for (const auto& id : table->GetStringList("rarityTutorialCards").value_or(std::vector<std::string>{})) {
        EXPECT_NE(manager->GetCardData(id), nullptr) << id;
    }
    const auto fallback = table->GetString("fallbackAvatar").value_or("");
    const auto avatars = manager->GetAllPlayerAvatars();
    EXPECT_TRUE(std::any_of(avatars.begin(), avatars.end(), [&](const PlayerAvatar* a) { return a->id == fallback; }));
}

}  // namespace
