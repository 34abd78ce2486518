// The battle's definition lookups (`CombatServices::GetSkillData`, `GetTeamSkill`,
// `GetAnimInfo`): during a battle they answer from the tables its core plays from, through a
// catalogue reload; outside any battle from the catalogue as it is now; with two live battles
// from the later one, then the earlier one again; and per thread. A watched battle shows its
// own animations, status icons and effects through a catalogue reload.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bench/combat/replay/BattleReplay.h"
#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"
#include "combat/CombatClock.h"
#include "combat/CombatServices.h"
#include "fixtures/ShippedData.h"
#include "tests/combat/BattleWatcher.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using Zeph::CardTeam;
using Zeph::CharacterManager;
using Zeph::CombatAnimID;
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

// Watches a battle: the animation of every attack shown, as the event comes, and the status
// icons and effects its cards are told of.
class ShownWatcher final : public BattleCardWatcher {
public:
    void OnCombatEvent(Zeph::CombatEvent& e, Zeph::CombatInstance&) override {
        if (e.kind == Zeph::CombatEvent::Kind::Attack && e.actionInfo) attackAnims.push_back(e.actionInfo->actionAnim);
    }
    void StopFX(const std::string& fx, Zeph::AnimActionID, bool, Zeph::AnimHint, const std::string& icon) override {
        texts.push_back(fx);
        texts.push_back(icon);
    }
    void StatusIcon(const std::string& icon, int, bool) override { texts.push_back(icon); }

    std::vector<std::string> attackAnims;
    std::vector<std::string> texts;  // status icons, effects stopped and their icons
};

class BattleLookupsTest : public ReplayWorldTest {
protected:
    void TearDown() override {
        Reload(false);  // the shipped content for the tests after
        ReplayWorldTest::TearDown();
    }

    static CharacterManager& Catalogue() { return world->catalogue(); }

    // Loads the catalogue again, the shipped content or one whose every skill has another
    // primary sound, icon and effect, every team skill 100 more intensity and every animation
    // another name.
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
                for (auto& skill : *document) {
                    skill["sfxPrimary"] = kReloaded;
                    skill["icon"] = kReloaded;
                    skill["reactFXName"] = std::string("REACT_") + kReloaded;
                }
            } else if (path == CharacterManager::TEAM_SKILL_ASSET_PATH) {
                for (auto& table : *document)
                    for (const char* list : {"teamSkill1", "teamSkill2", "teamSkill3"})
                        if (table.contains(list))
                            for (auto& entry : table[list])
                                if (entry.is_object() && entry.contains("intensity")) entry["intensity"] = entry["intensity"].get<int>() + 100;
            } else if (path == CharacterManager::COMBAT_ANIM_IDS_ASSET_PATH) {
                for (auto& animation : *document) animation["animName"] = kReloaded;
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

TEST_F(BattleLookupsTest, AWatchedBattleShowsItsOwnAnimationsAndTextsThroughACatalogueReload) {
    const std::string shippedAttack = Catalogue().GetAnimInfo(CombatAnimID::ATTACK_CardAhead)->animName;
    const std::string shippedParagonAttack = Catalogue().GetAnimInfo(CombatAnimID::ATTACK_Paragon)->animName;
    int frame = 1;
    float sceneTime = 0.0f;
    Zeph::CombatClock::SetFrameCountSource([&frame] { return frame; });
    Zeph::CombatClock::SetSceneTimeSource([&sceneTime] { return sceneTime; });
    ShownWatcher watcher;
    std::size_t attacksBeforeReload = 0;
    std::size_t textsBeforeReload = 0;
    Zeph::CombatPhase end = Zeph::CombatPhase::Setup;
    {
        Zeph::CombatInstance battle(world->Describe(4), std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(4));
        battle.SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        battle.SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
        battle.RegisterCombatObserver(&watcher);
        const auto step = [&] {
            ++frame;
            sceneTime += 0.1f;
            battle.Update(0.1f);
        };
        // The catalogue loads again once the battle has shown an attack: its old entries are gone.
        for (int frames = 0; frames < 100000 && watcher.attackAnims.empty() && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames)
            step();
        attacksBeforeReload = watcher.attackAnims.size();
        textsBeforeReload = watcher.texts.size();
        Reload(true);
        ASSERT_EQ(Catalogue().GetAnimInfo(CombatAnimID::ATTACK_CardAhead)->animName, kReloaded);
        const Zeph::CombatAnimInfo* looked = Services::GetAnimInfo(CombatAnimID::ATTACK_CardAhead);
        ASSERT_NE(looked, nullptr);
        EXPECT_EQ(looked->animName, shippedAttack);
        EXPECT_EQ(Services::GetAnimInfo(CombatAnimID::None), nullptr);
        for (int frames = 0; frames < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames) step();
        end = battle.phase();
        battle.RemoveCombatObserver(&watcher);
        for (Zeph::PlayerInstance* side : {battle.homeTeam(), battle.awayTeam()}) side->RemoveAllObservers();
    }
    Zeph::CombatClock::SetFrameCountSource(nullptr);
    Zeph::CombatClock::SetSceneTimeSource(nullptr);
    EXPECT_TRUE(Zeph::CombatInstance::IsOutcome(end));
    ASSERT_EQ(attacksBeforeReload, 1u);
    ASSERT_GT(watcher.attackAnims.size(), attacksBeforeReload + 5);
    for (const std::string& anim : watcher.attackAnims) EXPECT_TRUE(anim == shippedAttack || anim == shippedParagonAttack) << anim;
    ASSERT_GT(watcher.texts.size(), textsBeforeReload + 5);
    for (const std::string& text : watcher.texts) EXPECT_EQ(text.find(kReloaded), std::string::npos) << text;
    // The battle gone, the catalogue answers as it is now.
    EXPECT_EQ(Services::GetAnimInfo(CombatAnimID::ATTACK_CardAhead)->animName, kReloaded);
}

}  // namespace
}  // namespace CombatTest
