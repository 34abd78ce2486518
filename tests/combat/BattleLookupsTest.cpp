// The battle's definition lookups (`CombatServices::GetSkillData`, `GetTeamSkill`): during a
// battle they answer from the tables its core plays from, through a catalogue reload; outside
// any battle from the catalogue as it is now; with two live battles from the later one, then
// the earlier one again; and per thread.

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bench/combat/replay/BattleReplay.h"
#include "cards/CharacterManager.h"
#include "combat/CombatServices.h"
#include "fixtures/ShippedData.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using Zeph::CardTeam;
using Zeph::CharacterManager;
using Zeph::Skills;
namespace Services = Zeph::CombatServices;

constexpr const char* kReloaded = "reloaded";

// The (level, team) pairs whose team skills the tests compare; the shipped tables give each
// at least one skill.
struct TeamAt {
    int level;
    CardTeam team;
};
constexpr TeamAt kTeamsAt[] = {{1, CardTeam::KIT}, {3, CardTeam::KIT}, {6, CardTeam::KIT}, {2, CardTeam::Pirates}, {4, CardTeam::Medieval}};

std::vector<int> Intensities(const Zeph::TeamSkillSet& skills) {
    std::vector<int> intensities;
    for (const Zeph::TeamSkill& skill : skills) intensities.push_back(skill.intensity);
    return intensities;
}

class BattleLookupsTest : public ReplayWorldTest {
protected:
    void TearDown() override {
        Reload(false);  // the shipped content for the tests after
        ReplayWorldTest::TearDown();
    }

    static CharacterManager& Catalogue() { return world->catalogue(); }

    // Loads the catalogue again, the shipped content or one whose every skill has another
    // primary sound and every team skill 100 more intensity.
    static void Reload(bool changed) {
        const CharacterManager::JsonSource shipped = CharacterManager::FolderSource(Fixtures::ResourcesFolder());
        if (!changed) {
            Catalogue().LoadAll(shipped);
            return;
        }
        Catalogue().LoadAll([shipped](const std::string& path) {
            auto document = shipped(path);
            if (!document) return document;
            if (path == CharacterManager::SKILL_ASSET_PATH) {
                for (auto& skill : *document) skill["sfxPrimary"] = kReloaded;
            } else if (path == CharacterManager::TEAM_SKILL_ASSET_PATH) {
                for (auto& table : *document)
                    for (const char* list : {"teamSkill1", "teamSkill2", "teamSkill3"})
                        if (table.contains(list))
                            for (auto& entry : table[list])
                                if (entry.is_object() && entry.contains("intensity")) entry["intensity"] = entry["intensity"].get<int>() + 100;
            }
            return document;
        });
    }

    // A skipped battle of the seed, built (its core has dealt it), both sides by the standard AI.
    static std::unique_ptr<Zeph::CombatInstance> Build(std::uint64_t seed) {
        auto battle = std::make_unique<Zeph::CombatInstance>(world->Describe(seed),
                                                             std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle->SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        battle->SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        battle->isBattleSkipped = true;
        return battle;
    }

    // What the catalogue answers now, pair by pair.
    static std::vector<std::vector<int>> CatalogueTeamSkills() {
        std::vector<std::vector<int>> answers;
        for (const TeamAt& at : kTeamsAt) answers.push_back(Intensities(Catalogue().GetTeamSkillSet(at.level, at.team)));
        return answers;
    }
    static std::vector<std::vector<int>> LookedUpTeamSkills() {
        std::vector<std::vector<int>> answers;
        for (const TeamAt& at : kTeamsAt) answers.push_back(Intensities(Services::GetTeamSkill(at.level, at.team)));
        return answers;
    }
};

TEST_F(BattleLookupsTest, OutsideAnyBattleTheCatalogueAnswersAsItIsNow) {
    for (const bool changed : {false, true}) {
        Reload(changed);
        const Zeph::SkillData* scratch = Services::GetSkillData(Skills::Scratch);
        ASSERT_NE(scratch, nullptr);
        EXPECT_EQ(scratch, Catalogue().GetSkillData(Skills::Scratch).get());
        EXPECT_EQ(scratch->sfxPrimary == kReloaded, changed);
        EXPECT_EQ(LookedUpTeamSkills(), CatalogueTeamSkills());
        EXPECT_EQ(Services::GetSkillData(Skills::none), nullptr);
        EXPECT_TRUE(Services::GetTeamSkill(3, CardTeam::None).empty());
    }
}

TEST_F(BattleLookupsTest, DuringABattleItsTablesAnswerThroughACatalogueReload) {
    const auto shippedTeamSkills = CatalogueTeamSkills();
    ASSERT_FALSE(shippedTeamSkills.front().empty());
    auto battle = Build(3);
    const Zeph::SkillData* scratch = Services::GetSkillData(Skills::Scratch);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch, Catalogue().GetSkillData(Skills::Scratch).get());
    const std::string shippedSound = scratch->sfxPrimary;

    // The catalogue drops the definitions it had; the battle still holds and answers them.
    Reload(true);
    ASSERT_EQ(Catalogue().GetSkillData(Skills::Scratch)->sfxPrimary, kReloaded);
    ASSERT_NE(CatalogueTeamSkills(), shippedTeamSkills);
    battle->Update(0.1f);
    EXPECT_EQ(Services::GetSkillData(Skills::Scratch), scratch);
    EXPECT_EQ(Services::GetSkillData(Skills::Scratch)->sfxPrimary, shippedSound);
    EXPECT_EQ(Services::GetSkillTarget(Skills::Scratch), scratch->target);
    EXPECT_EQ(Services::GetSkillActivation(Skills::Scratch), scratch->activationPhase);
    // Team skills as the tables were made, including those nobody asked for before the reload.
    EXPECT_EQ(LookedUpTeamSkills(), shippedTeamSkills);

    battle.reset();
    EXPECT_EQ(Services::GetSkillData(Skills::Scratch)->sfxPrimary, kReloaded);
    EXPECT_EQ(LookedUpTeamSkills(), CatalogueTeamSkills());
}

TEST_F(BattleLookupsTest, WithTwoLiveBattlesTheLaterAnswersThenTheEarlierAgain) {
    for (const bool laterGoesFirst : {true, false}) {
        SCOPED_TRACE(laterGoesFirst ? "the later battle goes first" : "the earlier battle goes first");
        Reload(false);
        auto earlier = Build(5);
        const std::string shippedSound = Services::GetSkillData(Skills::Scratch)->sfxPrimary;
        Reload(true);
        auto later = Build(6);  // over the tables of the reloaded catalogue
        EXPECT_EQ(Services::GetSkillData(Skills::Scratch), Catalogue().GetSkillData(Skills::Scratch).get());
        EXPECT_EQ(Services::GetSkillData(Skills::Scratch)->sfxPrimary, kReloaded);
        if (laterGoesFirst) {
            later.reset();
            EXPECT_EQ(Services::GetSkillData(Skills::Scratch)->sfxPrimary, shippedSound);
            earlier.reset();
        } else {
            earlier.reset();
            EXPECT_EQ(Services::GetSkillData(Skills::Scratch)->sfxPrimary, kReloaded);
            EXPECT_EQ(LookedUpTeamSkills(), CatalogueTeamSkills());
            later.reset();
        }
        // Both gone: the catalogue again (the reloaded one).
        EXPECT_EQ(Services::GetSkillData(Skills::Scratch), Catalogue().GetSkillData(Skills::Scratch).get());
    }
}

TEST_F(BattleLookupsTest, ABattleAnswersTheLookupsOfItsOwnThreadOnly) {
    auto mainBattle = Build(8);
    const Zeph::SkillData* mainScratch = Services::GetSkillData(Skills::Scratch);
    Reload(true);
    const Zeph::SkillData* outside = nullptr;
    const Zeph::SkillData* duringOwn = nullptr;
    const Zeph::SkillData* afterOwn = nullptr;
    Zeph::CombatPhase ownEnd = Zeph::CombatPhase::Setup;
    std::thread worker([&] {
        outside = Services::GetSkillData(Skills::Scratch);  // no battle on this thread
        auto own = Build(9);
        duringOwn = Services::GetSkillData(Skills::Scratch);
        for (int frame = 0; frame < 100000 && !Zeph::CombatInstance::IsOutcome(own->phase()); ++frame) own->Update(0.1f);
        ownEnd = own->phase();
        own.reset();
        afterOwn = Services::GetSkillData(Skills::Scratch);
    });
    worker.join();
    const Zeph::SkillData* reloaded = Catalogue().GetSkillData(Skills::Scratch).get();
    EXPECT_EQ(outside, reloaded);
    EXPECT_EQ(duringOwn, reloaded);  // the worker's battle was made over the reloaded catalogue
    EXPECT_EQ(afterOwn, reloaded);
    EXPECT_TRUE(Zeph::CombatInstance::IsOutcome(ownEnd));
    EXPECT_EQ(Services::GetSkillData(Skills::Scratch), mainScratch);  // the main thread's battle still answers here
    EXPECT_NE(mainScratch->sfxPrimary, kReloaded);
}

}  // namespace
}  // namespace CombatTest
