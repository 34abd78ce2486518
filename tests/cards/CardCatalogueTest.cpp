// The catalogue: id scheme and fusion chain, lookups and their logged misses, the tolerance
// of loading to missing files and bad records, team skills by reputation, skill tables.

#include <gtest/gtest.h>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/StoryDeckData.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/LogRecorder.h"

using namespace Zeph;
using CardTest::Card;
using CardTest::CatalogueTest;
using CardTest::Levels;
using TestSupport::LogRecorder;

namespace {

// Three "common" KIT cards, one per fusion level 1 to 3, that share the base id "k9". The last
// argument of `Card` is the number of upgrade levels, so 3 gives levels 0 to 2.
class FusionChainTest : public CatalogueTest {
protected:
    // The cards have to be written before `Load`, since loading with nothing written leaves the
    // tables empty. A test that derives from this fixture finds the catalogue loaded and cannot
    // add cards to that load.
    void SetUp() override {
        CatalogueTest::SetUp();
        WriteCards({{"k9", Card("k9", "KIT", 1, "common", 3)},
                    {"k9-2", Card("k9-2", "KIT", 2, "common", 3)},
                    {"k9-3", Card("k9-3", "KIT", 3, "common", 3)}});
        Load();
    }
};

TEST_F(FusionChainTest, NextAndPreviousWalkTheFusionLevels) {
    auto base = manager->GetCardData("k9");
    auto second = manager->GetCardData("k9-2");
    auto third = manager->GetCardData("k9-3");
    // This has to stop the test when a lookup fails. The neighbour of a null card is null, so with
    // missing cards several of the comparisons below would compare null with null and pass without
    // proving anything.
    ASSERT_TRUE(base && second && third);
    // The comparison is on pointers, so the neighbour must be the same object that `GetCardData`
    // hands out and not an equal copy.
    EXPECT_EQ(manager->GetNextCardData(base), second);
    EXPECT_EQ(manager->GetNextCardData(second), third);
    EXPECT_EQ(manager->GetNextCardData(third), nullptr);
    EXPECT_EQ(manager->GetPreviousCardData(third), second);
    EXPECT_EQ(manager->GetPreviousCardData(second), base);
    EXPECT_EQ(manager->GetPreviousCardData(base), nullptr);
    // Null input is allowed and gives null, so a caller can walk the chain until it ends without a
    // check at each step.
    EXPECT_EQ(manager->GetNextCardData(nullptr), nullptr);
}

TEST_F(FusionChainTest, BaseIdsAndCardPoints) {
    EXPECT_EQ(CharacterManager::GetCardBaseID("k9-2"), "k9");
    EXPECT_EQ(CharacterManager::GetCardBaseID("k9"), "k9");
    EXPECT_TRUE(CharacterManager::DoCardsHaveSameBaseData("k9", "k9-3"));
    EXPECT_FALSE(CharacterManager::DoCardsHaveSameBaseData("k9", "k10"));
    // Same base data exactly when the base ids (before the first "-") are equal.
    struct Case { const char* a; const char* b; bool same; };
    // The pairs cover the edges of the cut at the dash: "k9-" gives "k9", "k9-a-b" also gives "k9"
    // because the first dash counts, and "" and "-x" both give an empty base id. "k" against "k9"
    // and "k9x-1" against "k9" show that a shared prefix is not enough.
    for (const Case c : {Case{"k9-2", "k9-3", true}, Case{"k9", "k9", true}, Case{"k9-", "k9", true},
                         Case{"k9-a-b", "k9-c", true}, Case{"", "", true}, Case{"", "-x", true}, Case{"k", "k9", false},
                         Case{"k9x-1", "k9", false}, Case{"k9", "", false}, Case{"a-k9", "b-k9", false}}) {
        EXPECT_EQ(CharacterManager::DoCardsHaveSameBaseData(c.a, c.b), c.same) << c.a << " / " << c.b;
        // The swapped call checks that the answer does not depend on argument order, and the next
        // line ties it to `GetCardBaseID`, so the two functions cannot drift apart.
        EXPECT_EQ(CharacterManager::DoCardsHaveSameBaseData(c.b, c.a), c.same) << c.b << " / " << c.a;
        EXPECT_EQ(CharacterManager::GetCardBaseID(c.a) == CharacterManager::GetCardBaseID(c.b), c.same) << c.a;
    }
    // Card points depend on the fusion level: 1 point at fusion level 1 and 4 points at fusion
    // level 3.
    EXPECT_EQ(manager->GetCardData("k9")->cardPoints(), 1);
    EXPECT_EQ(manager->GetCardData("k9-3")->cardPoints(), 4);
    // Levels count from 0, so three upgrade levels end at 2.
    EXPECT_EQ(manager->GetCardData("k9")->maxUpgradeLevel(), 2);
}

TEST_F(FusionChainTest, RecordsAreConvertedOnceAndUnknownIdsGiveNone) {
    // Both calls must return the same pointer; converting the record anew on each call would fail
    // here.
    EXPECT_EQ(manager->GetCardData("k9"), manager->GetCardData("k9"));
    EXPECT_EQ(manager->GetCardData("nope"), nullptr);
    // This comes after the failed lookup of "nope" on purpose: asking for an unknown id must not
    // add it to the list.
    EXPECT_EQ(manager->cardIDs(), (std::vector<std::string>{"k9", "k9-2", "k9-3"}));
}

TEST_F(FusionChainTest, UsableInPvpNeedsALevelInsideTheHealthTable) {
    // The recorder has to exist before the calls whose messages it checks.
    LogRecorder log;
    EXPECT_TRUE(manager->IsCardUsableInPVP({"k9", 0}));
    EXPECT_TRUE(manager->IsCardUsableInPVP({"k9", 2}));
    EXPECT_TRUE(log.warnings().empty());
    // The valid levels for "k9" are 0 to 2, so -1 and 3 are the nearest values outside on either
    // side. An unknown card is refused in the same way, and each of the three refusals logs one
    // warning.
    EXPECT_FALSE(manager->IsCardUsableInPVP({"k9", -1}));
    EXPECT_FALSE(manager->IsCardUsableInPVP({"k9", 3}));
    EXPECT_FALSE(manager->IsCardUsableInPVP({"ghost", 0}));
    // The count is asserted so that reading element 0 below is valid. Warnings are kept in call
    // order, so the first belongs to level -1.
    ASSERT_EQ(log.warnings().size(), 3u);
    EXPECT_EQ(log.warnings()[0], "The card 'k9, -1' is not usable in PVP");
}

// Two flags that are easy to confuse: `isHidden` does not bar a card from PVP, while
// `isPlayerUsable` set to false does. Both cards are asked at level 1, inside their two-level
// tables, so the flag alone decides the outcome.
TEST_F(CatalogueTest, HiddenButUsableCardIsUsableInPvp) {
    auto hidden = Card("h1", "KIT", 1, "rare", 2);
    hidden["isHidden"] = true;
    auto locked = Card("l1", "KIT", 1, "rare", 2);
    locked["isPlayerUsable"] = false;
    WriteCards({{"h1", hidden}, {"l1", locked}});
    Load();
    LogRecorder log;
    EXPECT_TRUE(manager->IsCardUsableInPVP({"h1", 1}));
    EXPECT_FALSE(manager->IsCardUsableInPVP({"l1", 1}));
}

TEST_F(CatalogueTest, MissingFilesAreLoggedByNameAndLeaveTablesEmpty) {
    // Created before `Load`, because the errors for missing files are logged while loading.
    LogRecorder log;
    Load();  // no file at all
    EXPECT_TRUE(log.HasError("\"StaticData/CardDataCatalogue\""));
    EXPECT_TRUE(log.HasError("\"StaticData/SkillData\""));
    EXPECT_TRUE(log.HasError("\"StaticData/BannedWords\""));
    EXPECT_TRUE(manager->cardIDs().empty());
    EXPECT_EQ(manager->GetCardData("k9"), nullptr);
    EXPECT_EQ(manager->GetTeamData(CardTeam::KIT), nullptr);
    // The defaults for absent data differ: a team without a record counts as hidden, while a word
    // is not banned when there is no list.
    EXPECT_TRUE(manager->IsTeamHidden("KIT"));
    EXPECT_FALSE(manager->IsWordBanned("anything"));
}

TEST_F(CatalogueTest, UnreadableFileIsLoggedAndTheNextFilesStillLoad) {
    // Raw text is written here because the JSON is cut off in the middle of an object, which a
    // JSON value could not express.
    resources.WriteText("StaticData/CardDataCatalogue", "{ \"catalogue\": { \"k9\": ");
    resources.Write("StaticData/BannedWords", nlohmann::ordered_json::array({"ell"}));
    LogRecorder log;
    Load();
    EXPECT_TRUE(log.HasError("Unable to parse the static data file \"StaticData/CardDataCatalogue\""));
    // One broken file must not end the load: the word list is still read although the catalogue
    // could not be parsed.
    EXPECT_TRUE(manager->IsWordBanned("ell"));
}

TEST_F(CatalogueTest, MissingDataSetFileGivesNoneAndIsReadOnce) {
    // Both ids point to the same absent file, which makes a second read attempt visible as a
    // second error.
    resources.Write("StaticData/CardDataCatalogue", {{"catalogue", {{"a1", "StaticData/Cards/Gone"}, {"a2", "StaticData/Cards/Gone"}}}});
    Load();
    // Started after `Load`, so the single error counted below comes from the lookups. The data set
    // file is therefore read on first use, and the failure is remembered for "a2".
    LogRecorder log;
    EXPECT_EQ(manager->GetCardData("a1"), nullptr);
    EXPECT_EQ(manager->GetCardData("a2"), nullptr);
    EXPECT_EQ(log.Count(LogRecorder::LogType::Error, "\"StaticData/Cards/Gone\""), 1);
}

TEST_F(CatalogueTest, MalformedRecordsAreSkippedAndTheRestLoad) {
    auto bad = Card("b1", "KIT", 1, "common", 2);
    // Text where the health table belongs makes this one record unusable; "g1" next to it must
    // still load.
    bad["health"] = "lots";
    WriteCards({{"b1", bad}, {"g1", Card("g1", "KIT", 1, "common", 2)}});
    // The bad "Pirates" record, with text for a number, stands between two good ones, so finding
    // "Strays" shows that loading goes on after a failure.
    resources.Write("StaticData/TeamData",
                    {{"KIT", {{"team_loc", "team_kit"}, {"order", 1}}}, {"Pirates", {{"order", "first"}}},
                     {"Strays", {{"team_loc", "team_strays"}, {"order", 3}}}});
    // "core" appears twice with different maximums so that the test can tell which entry wins.
    resources.Write("StaticData/CardSets", nlohmann::ordered_json::array({{{"id", "core"}, {"maximumCards", nullptr}},
                                                                          {{"id", "core"}, {"maximumCards", 5}},
                                                                          {{"id", "extra"}, {"maximumCards", 9}}}));
    LogRecorder log;
    Load();
    EXPECT_EQ(manager->GetCardData("b1"), nullptr);
    EXPECT_TRUE(log.HasError("\"b1\""));
    ASSERT_NE(manager->GetCardData("g1"), nullptr);
    EXPECT_NE(manager->GetTeamData(CardTeam::KIT), nullptr);
    EXPECT_EQ(manager->GetTeamData(CardTeam::Pirates), nullptr);
    EXPECT_NE(manager->GetTeamData("Strays"), nullptr);
    EXPECT_TRUE(log.HasError("The card set \"core\" is listed twice"));
    ASSERT_NE(manager->GetCardSetData("core"), nullptr);
    // The first "core" entry is kept: its maximum is null and so has no value. Had the duplicate
    // replaced it, the maximum would be 5.
    EXPECT_FALSE(manager->GetCardSetData("core")->maximumCards.has_value());
    EXPECT_EQ(manager->GetCardSetData("extra")->maximumCards, 9);
}

TEST_F(CatalogueTest, SkillAndAnimationLookupsLogOnlyRealMisses) {
    // "Scratch" is complete and "Heal" is left out on purpose, to be the real miss further down.
    // The recorder starts after `Load`, so messages about "NotASkill" during loading do not count.
    resources.Write("StaticData/SkillData", {{"Scratch", {{"target", "opponent"}, {"duration", "Instant"},
                                                          {"activationPhase", "BeforeCombat"}}},
                                             {"NotASkill", {{"target", "self"}}}});
    resources.Write("StaticData/CombatAnimIDs", {{"REACT_Hit", {{"id", "REACT_Hit"}, {"animName", "REACT_Hit"}}},
                                                 {"REACT_Land", {{"id", "REACT_Land"}, {"animName", ""}}}});
    Load();
    LogRecorder log;
    // `Skills::none` stands for no skill, so asking for it gives null without an error.
    EXPECT_EQ(manager->GetSkillData(Skills::none), nullptr);
    EXPECT_TRUE(log.errors().empty());
    ASSERT_NE(manager->GetSkillData(Skills::Scratch), nullptr);
    EXPECT_EQ(manager->GetSkillData(Skills::Scratch)->id, Skills::Scratch);
    EXPECT_EQ(manager->GetSkillTarget(Skills::Scratch), SkillTarget::opponent);
    EXPECT_EQ(manager->GetSkillDuration(Skills::Scratch), SkillDuration::Instant);
    EXPECT_EQ(manager->GetSkillActivation(Skills::Scratch), CombatPhase::BeforeCombat);
    // For a skill without a record, the target and activation getters fall back to `None` and
    // `Setup` silently. The check for no errors must stay ahead of the `GetSkillData` call for the
    // same skill, because that one does log.
    EXPECT_EQ(manager->GetSkillTarget(Skills::Heal), SkillTarget::None);
    EXPECT_EQ(manager->GetSkillActivation(Skills::Heal), CombatPhase::Setup);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(manager->GetSkillData(Skills::Heal), nullptr);
    EXPECT_TRUE(log.HasError("Skill with id 'Heal' not found"));

    // Drops the "Heal" error, which would otherwise break the next check for an empty log.
    log.Clear();
    // `None` and `Invalid` both give null, but only `Invalid` is reported as a wrong call.
    EXPECT_EQ(manager->GetAnimInfo(CombatAnimID::None), nullptr);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(manager->GetAnimInfo(CombatAnimID::Invalid), nullptr);
    EXPECT_TRUE(log.HasError("Calling GetAnimInfo with CombatAnimID.Invalid"));
    EXPECT_EQ(manager->GetAnimInfo(CombatAnimID::REACT_Death), nullptr);
    EXPECT_TRUE(log.HasError("No entry for REACT_Death in StaticData/CombatAnimIDs spreadsheet"));
    // An entry with an empty animation name is logged yet still returned, so a non-null result
    // does not prove that there is a name to play.
    EXPECT_NE(manager->GetAnimInfo(CombatAnimID::REACT_Land), nullptr);
    EXPECT_TRUE(log.HasError("The entry for REACT_Land in the StaticData/CombatAnimIDs spreadsheet is empty"));
    ASSERT_NE(manager->GetAnimInfo(CombatAnimID::REACT_Hit), nullptr);
    // The entry holds a single name, so the random choice has one possible result and the test is
    // repeatable.
    EXPECT_EQ(manager->GetAnimInfo(CombatAnimID::REACT_Hit)->GetRandomAnimName(), "REACT_Hit");
}

// No fixture is needed, as the three functions are static and give their answers without loaded
// data.
TEST(SkillTables, BaseSkillsCounterpartsAndAllSkills) {
    struct Case { Skills skill; Skills base; std::vector<Skills> counterparts; bool all; };
    // The tables are not mirror images, so one cannot be derived from another. `DeclawAll` is a
    // counterpart of `Declaw` but is its own base skill, while `ScratchAll` has `Scratch` as its
    // base. `Disenchant` has no counterparts even though `DisenchantAll` exists. Counterparts are
    // compared as vectors, so their order matters too.
    const Case cases[] = {
        {Skills::ScratchAll, Skills::Scratch, {}, true},
        {Skills::ForcefieldSelf, Skills::Forcefield, {}, false},
        {Skills::Forcefield, Skills::Forcefield, {Skills::ForcefieldAll, Skills::ForcefieldSelf}, false},
        {Skills::Declaw, Skills::Declaw, {Skills::DeclawAll}, false},
        {Skills::DeclawAll, Skills::DeclawAll, {}, true},
        {Skills::DisenchantAll, Skills::DisenchantAll, {}, true},
        {Skills::Disenchant, Skills::Disenchant, {}, false},
        {Skills::RandomBurn, Skills::Burn, {}, false},
        {Skills::Poison, Skills::Poison, {Skills::RandomPoison}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.skill));
        EXPECT_EQ(CharacterManager::GetBaseSkill(c.skill), c.base);
        EXPECT_EQ(CharacterManager::GetSkillCounterparts(c.skill), c.counterparts);
        EXPECT_EQ(CharacterManager::IsSkillAll(c.skill), c.all);
    }
}

TEST_F(CatalogueTest, SkillColourIsTheLastThresholdReached) {
    CardTest::Tuning::Set("skillColourThresholds",
                         R"([{"intensity":1,"colorCode":"#FF0000"},{"intensity":3,"colorCode":"#00FF00"}])");
    Load();
    // The colour codes become components from 0 to 1 with full alpha, so "#FF0000" is {1, 0, 0,
    // 1}.
    const CardColor red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // An intensity below the first threshold gives white. Intensity 2 has passed 1 but not 3 and
    // stays red; 9 lies beyond the last threshold and keeps green.
    EXPECT_EQ(manager->GetSkillColor(nullptr, 0), CardColor::white());
    EXPECT_EQ(manager->GetSkillColor(nullptr, 1), red);
    EXPECT_EQ(manager->GetSkillColor(nullptr, 2), red);
    EXPECT_EQ(manager->GetSkillColor(nullptr, 3), green);
    EXPECT_EQ(manager->GetSkillColor(nullptr, 9), green);
}

// Team skills by reputation: one table with steps [0, 5, 10] and an empty step.
TEST_F(CatalogueTest, TeamSkillsFollowTheReachedStep) {
    // Builds one team skill entry; `myTeam` is null in all of them.
    auto entry = [](const char* skill, int intensity) {
        return nlohmann::ordered_json{{"myTeam", nullptr}, {"skillID", skill}, {"intensity", intensity}};
    };
    // In KIT the slots start at different steps: `teamSkill1` has an entry at each step,
    // `teamSkill2` begins at 5 with a `none` skill, and `teamSkill3` exists at 10 alone. The
    // second required level of Strays is marked as having no value.
    resources.Write("StaticData/TeamSkillData",
                    {{"KIT",
                      {{"team", "KIT"},
                       {"levelRequired", Levels({0, 5, 10})},
                       {"teamSkill1", {{"0", entry("Heal", 1)}, {"5", entry("Heal", 2)}, {"10", entry("HealAll", 3)}}},
                       {"teamSkill2", {{"5", entry("none", 0)}, {"10", entry("Boost", 1)}}},
                       {"teamSkill3", {{"10", entry("Cleanse", 1)}}}}},
                     {"Strays",
                      {{"levelRequired", nlohmann::ordered_json::array({{{"value", 1}, {"hasValue", true}},
                                                                         {{"value", 0}, {"hasValue", false}}})},
                       {"teamSkill2", {{"1", entry("Poison", 2)}}}}}});
    Load();
    struct Case { int reputation; CardTeam team; std::vector<Skills> skills; };
    // The highest required level not above the reputation picks the step, and a reputation below
    // the first step still gets that step, as -3 shows. For 7 the step is 5: slot 1 gives `Heal`,
    // slot 2 gives `none` and slot 3 has no entry there, so two skills come back.
    const Case cases[] = {
        {-3, CardTeam::KIT, {Skills::Heal}},
        {4, CardTeam::KIT, {Skills::Heal}},
        {5, CardTeam::KIT, {Skills::Heal, Skills::none}},  // GetTeamSkill keeps present entries as they are
        {7, CardTeam::KIT, {Skills::Heal, Skills::none}},
        {10, CardTeam::KIT, {Skills::HealAll, Skills::Boost, Skills::Cleanse}},
        {99, CardTeam::KIT, {Skills::HealAll, Skills::Boost, Skills::Cleanse}},
        {1, CardTeam::Strays, {}},   // an absent required level at the reached step: nothing
        {0, CardTeam::Strays, {}},
        {5, CardTeam::None, {}},
        {5, CardTeam::Pirates, {}},
    };
    // Each case runs through both `GetTeamSkill` and `GetTeamSkillSet`, which must agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reputation) + " " + EnumName(c.team));
        std::vector<Skills> got;
        for (const auto& skill : manager->GetTeamSkill(c.reputation, c.team)) got.push_back(skill.skillID);
        EXPECT_EQ(got, c.skills);
        std::vector<Skills> fromSet;
        for (const auto& skill : manager->GetTeamSkillSet(c.reputation, c.team)) fromSet.push_back(skill.skillID);
        EXPECT_EQ(fromSet, c.skills);
    }
    // Steps 0 and 5 both hold `Heal` in slot 1, so the ids above cannot tell them apart. Intensity
    // 2 proves that step 5 was read.
    EXPECT_EQ(manager->GetTeamSkill(7, CardTeam::KIT)[0].intensity, 2);
    EXPECT_EQ(manager->GetTeamSkillSet(7, CardTeam::KIT)[0].intensity, 2);
    // The level lookup skips `none` entries and reads each map under the exact key.
    EXPECT_EQ(manager->GetTeamSkillsAtLevel(5, CardTeam::KIT).size(), 1u);
    // Level 7 is not a key in the maps, so nothing is found, whereas reputation 7 above falls back
    // to step 5.
    EXPECT_TRUE(manager->GetTeamSkillsAtLevel(7, CardTeam::KIT).empty());
    // The exact key "1" finds `Poison` here, although the lookup by reputation gives nothing for
    // Strays.
    ASSERT_EQ(manager->GetTeamSkillsAtLevel(1, CardTeam::Strays).size(), 1u);
    EXPECT_EQ(manager->GetTeamSkillsAtLevel(1, CardTeam::Strays)[0].skillID, Skills::Poison);
    EXPECT_EQ(manager->AmountOfTeamSkill(CardTeam::KIT), 3);
    // Strays counts as 0 despite its entry in `teamSkill2`; a team without a table gives 0 as
    // well.
    EXPECT_EQ(manager->AmountOfTeamSkill(CardTeam::Strays), 0);
    EXPECT_EQ(manager->AmountOfTeamSkill(CardTeam::Dragon), 0);
}

// The text is lower-cased but the list entries are not. "Hello" becomes "hello" and contains
// "ell", while "Caps" becomes "caps" and no longer equals the entry "Caps". A list entry with a
// capital letter therefore cannot match.
TEST_F(CatalogueTest, BannedWordsMatchLowerCasedTextOnly) {
    resources.Write("StaticData/BannedWords", nlohmann::ordered_json::array({"ell", "Caps"}));
    Load();
    EXPECT_TRUE(manager->ContainsBannedWords("Hello"));
    EXPECT_TRUE(manager->IsWordBanned("ELL"));
    EXPECT_FALSE(manager->IsWordBanned("Caps"));
    EXPECT_FALSE(manager->ContainsBannedWords("Caps and more"));
    EXPECT_FALSE(manager->ContainsBannedWords("Whiskers"));
}

class FakeProfile : public ICardModelProfile {
public:
    int level = 0;
    std::vector<std::string> owned;
    int playerLevel() const override { return level; }
    // The requested id is cut to its base id before the search, so `owned` must hold base ids:
    // with "k9" in it, "k9-2" counts as owned too. The second argument is ignored.
    bool IsCardOwned(const std::string& id, int) const override {
        return std::find(owned.begin(), owned.end(), CharacterManager::GetCardBaseID(id)) != owned.end();
    }
    std::vector<std::shared_ptr<CardInstance>> GetOwnedCards() const override { return {}; }
    int GetTeamProficiencyExperience(const std::string&, CardTeam) const override { return 0; }
    int GetParagonLevel(const std::string&) const override { return 1; }
    std::vector<int> proficiencyExperience() const override { return {}; }
};

TEST_F(CatalogueTest, UsableAvatarsNeedTheLevelAndTheCard) {
    // The keys are deliberately not in alphabetical order, so the results below can show that file
    // order is kept.
    resources.Write("StaticData/PlayerAvatars",
                    {{"z_first", {{"id", "z_first"}, {"levelRequired", 1}}},
                     {"a_five", {{"id", "a_five"}, {"levelRequired", 5}}},
                     {"k9", {{"id", "k9"}, {"levelRequired", 1}, {"requiresCardOwned", true}}}});
    Load();
    FakeProfile profile;
    // The profile is declared before the subscription and so outlives it when the test ends early.
    Engine::Subscription installed = CardModelSeams::profile().Install(profile);
    // Queries the manager anew on each call, so changes made to the profile between calls take
    // effect.
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto* avatar : manager->GetAllUsableAvatars()) out.push_back(avatar->id);
        return out;
    };
    profile.level = 4;
    // At level 4 "a_five" is one level short, and "k9" meets its level but its card is not owned.
    EXPECT_EQ(ids(), (std::vector<std::string>{"z_first"}));
    profile.level = 5;
    profile.owned = {"k9"};
    EXPECT_EQ(ids(), (std::vector<std::string>{"z_first", "a_five", "k9"}));
    installed.Unsubscribe();
    ASSERT_EQ(manager->GetAllPlayerAvatars().size(), 3u);
    EXPECT_EQ(manager->GetAllPlayerAvatars()[0]->id, "z_first");  // file order
}

TEST_F(CatalogueTest, DelayRestrictionReadsTheLevelOfTheCard) {
    auto card = Card("d1", "KIT", 1, "common", 2);
    // Duration 3 at upgrade level 0 and 2 at upgrade level 1.
    card["duration"] = Levels({3, 2});
    WriteCards({{"d1", card}});
    Load();
    auto definition = manager->GetCardData("d1");
    CardInstance owned(definition, PlayerTeam::HomeTeam, 1);
    // The owned card is at level 1 and has duration 2, which a limit of 2 accepts. The bare
    // definition is judged by its first entry, 3, so it fails a limit of 2 and passes a limit of
    // 3.
    EXPECT_TRUE(DelayRestriction(2).CanUseItem(owned));
    EXPECT_FALSE(DelayRestriction(2).CanUseItem(*definition));
    EXPECT_TRUE(DelayRestriction(3).CanUseItem(*definition));
    owned.upgradeLevel = 5;
    // Level 5 lies outside the table and is refused. Falling back to the last entry, 2, would have
    // let the card through.
    EXPECT_FALSE(DelayRestriction(2).CanUseItem(owned));
}

TEST(StoryDecks, MissionCodes) {
    // The number in a code counts from 1 and the mission index from 0, so index 0 is written as
    // "G1".
    EXPECT_EQ(StoryDeckData::MissionCode(2, 0), "G1");
    EXPECT_EQ(StoryDeckData::ParseCampaignMissionID("G1"), std::make_pair(2, 0));
    // An unknown letter gives campaign -1, but the number is still parsed: 3 becomes index 2.
    EXPECT_EQ(StoryDeckData::ParseCampaignMissionID("X3"), std::make_pair(-1, 2));
    StoryDeckData deck;
    deck.cardLookup["P4"] = {{"k9", 1}};
    // Campaign 4 with index 3 is looked up as "P4". A mission without an entry gives an empty
    // optional and not an empty list, so callers have to check before using the result.
    ASSERT_TRUE(deck.GetCardsForMission(4, 3).has_value());
    EXPECT_EQ(deck.GetCardsForMission(4, 3)->size(), 1u);
    EXPECT_FALSE(deck.GetCardsForMission(0, 0).has_value());
}

}  // namespace
