/*
 * Builds battles from hand-made cards and steps them on a clock the test controls. SetUp empties
 * the tuning table and points CombatClock at the fixture's frame and sceneTime; MakeBattle then
 * puts decks and paragons into a CombatInstance that the fixture owns, and Run advances the clock
 * and the battle together until a predicate holds. The recording observers turn each call into a
 * line of text, so a test compares whole sequences of strings. The catalogue and the list of
 * tuning values are shared by the whole program, while the clock, battle and observers belong to
 * one test.
 */
#pragma once

// Shared fixtures of the combat tests: the shipped catalogue (skill definitions, animation
// table, team skills, paragons) loaded once, tuning values set per test, hand-made card
// definitions, battles between fixed-order decks with a seeded randomizer, and observers
// that record every call in order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "rules/tuning/VuStaticVariables.h"
#include "cards/CharacterManager.h"
#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "core/math/Randomizers.h"
#include "fixtures/ShippedData.h"

namespace CombatTest {

using namespace Zeph;
using Fixtures::ResourcesFolder;
using Fixtures::SampleIds;

// The catalogue of the shipped static data, loaded once for the whole test program.
inline CharacterManager& Catalogue() {
    // The load runs at the first call only, and later callers get the same object, so a test that
    // changed the catalogue would change it for the tests after it.
    static std::shared_ptr<CharacterManager> manager = [] {
        auto m = CharacterManager::Create();
        m->LoadAll(CharacterManager::FolderSource(ResourcesFolder()));
        return m;
    }();
    return *manager;
}

// By default a skill has intensity 1, no cooldown and no team; Skill(Skills::Freeze, 1, 3) adds a
// cooldown of 3 and still names no team.
inline CardSkill Skill(Skills id, int intensity = 1, int coolDown = 0, std::optional<CardTeam> team = std::nullopt) {
    return CardSkill{id, team, intensity, coolDown};
}

// A one-level card definition with up to three skills (none fills the rest).
inline std::shared_ptr<CardData> MakeCard(const std::string& id, CardTeam team, int health, int attack,
                                          int sickness = 0, std::vector<CardSkill> skills = {},
                                          Rarity rarity = Rarity::common) {
    auto card = std::make_shared<CardData>();
    card->id = id;
    card->team = team;
    card->fusionLevel = 1;
    card->rarity = rarity;
    // One entry in each per-level list, in step with the fusionLevel of 1.
    card->health = {NullableInt(health)};
    card->attack = {NullableInt(attack)};
    card->duration = {NullableInt(sickness)};
    // Pads a short list and cuts a long one, so the three reads below stay in bounds. A fourth
    // skill passed in would be dropped silently.
    skills.resize(3);
    card->skills1 = {skills[0]};
    card->skills2 = {skills[1]};
    card->skills3 = {skills[2]};
    return card;
}

inline std::shared_ptr<DeckInstance> MakeDeck(PlayerTeam side, const std::vector<std::shared_ptr<CardData>>& cards,
                                              bool fixedOrder = true) {
    auto deck = std::make_shared<DeckInstance>();
    deck->isOrderFixed = fixedOrder;
    // Every entry gets a CardInstance of its own, so one definition may be listed twice, or in
    // both sides' decks, and still give separate cards.
    for (const auto& c : cards) deck->cards.push_back(std::make_shared<CardInstance>(c, side, 0));
    return deck;
}

inline std::shared_ptr<ParagonInstance> MakeParagon(PlayerTeam side, int index = 0) {
    auto all = Catalogue().GetAllPlayerParagonData();
    // The index wraps around the list: with 4 paragons, index 5 picks entry 1. The list must not
    // be empty, as the modulo divides by its size.
    return std::make_shared<ParagonInstance>(side, all.at(static_cast<std::size_t>(index) % all.size()), 1, 0);
}

// Records every battle notification in order, as one line each.
class RecordingObserver : public ICombatObserver {
public:
    ICombatController* controller() const override { return m_controller; }
    void setController(ICombatController* c) override { m_controller = c; }
    void OnPhaseChanged(CombatPhase phase, CombatInstance&) override { Add("phase " + EnumName(phase)); }
    void OnTurnChanged(PlayerTeam turn, int round) override { Add("turn " + EnumName(turn) + " " + std::to_string(round)); }
    void OnCombatFinished() override { Add("finished"); }
    void OnCombatDisposed() override { Add("disposed"); }
    void OnCombatEvent(CombatEvent& e, CombatInstance&) override {
        std::ostringstream line;
        // Only the first four characters of an identity are written, so the line tells cards apart
        // no better than those characters do.
        line << "event " << ToString(e.kind) << " caster=" << e.caster.AsString().substr(0, 4);
        if (auto* skill = std::get_if<Skills>(&e.context)) line << " skill=" << EnumName(*skill);
        for (const auto& t : e.targets) line << " t=" << t.AsString().substr(0, 4);
        Add(line.str());
        // Each event gets new NullAnimation objects, one for each listed duration; an empty list
        // attaches nothing.
        for (float d : animationDurations) e.animationsDuringExecution.push_back(std::make_shared<NullAnimation>(d, 0));
    }
    void OnPlayerDrewCard(PlayerTeam team, CombatCardInstance& card) override {
        Add("drew " + EnumName(team) + " " + (card.data() ? card.data()->id : std::string()));
    }
    float OnPlayerPlayedCard(PlayerTeam team, CombatCardInstance& card, const WorldPosition&) override {
        Add("played " + EnumName(team) + " " + (card.data() ? card.data()->id : std::string()));
        return landingDelay;
    }

    void Add(std::string line) { calls.push_back(std::move(line)); }
    std::vector<std::string> calls;
    std::vector<float> animationDurations;  // NullAnimations attached to every event
    float landingDelay = 0.0f;

private:
    ICombatController* m_controller = nullptr;
};

// Records the notifications of one card.
class RecordingCardObserver : public ICardObserver {
public:
    void OnHealthChanged(CardInstance&, int previous, int previousTick, DamageType type) override {
        Add("health " + std::to_string(previous) + " " + std::to_string(previousTick) + " " + EnumName(type));
    }
    void OnAttackChanged(CardInstance&, int lastFrame, int previous) override {
        // The new attack is not in the line and has to be read from the card: lowering an attack
        // of 3 to 0 records "attack 3 3".
        Add("attack " + std::to_string(lastFrame) + " " + std::to_string(previous));
    }
    void OnSummoningSicknessChanged(CardInstance&) override { Add("sickness"); }
    void OnDied(CardInstance&) override { Add("died"); }
    void StopFX(const std::string& fx, AnimActionID, bool, AnimHint hint, const std::string&) override {
        // The hint is written as its enum number, so reordering AnimHint changes the expected
        // texts.
        Add("stopfx " + fx + " " + std::to_string(static_cast<int>(hint)));
    }
    void StatusIcon(const std::string& icon, int amount, bool enable) override {
        Add("icon " + icon + " " + std::to_string(amount) + " " + (enable ? "on" : "off"));
    }
    void HasSkill(Skills skill, bool has) override { Add("hasskill " + EnumName(skill) + " " + (has ? "1" : "0")); }
    void SetTeamSkills(CardInstance&, const std::vector<CardSkill>& skills, bool isPlayersTurn) override {
        Add("teamskills " + std::to_string(skills.size()) + " " + (isPlayersTurn ? "1" : "0"));
    }
    void OnSilencedStatusChanged(CardInstance&, bool silenced) override { Add(std::string("silenced ") + (silenced ? "1" : "0")); }
    void OnSkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) override {
        Add("cooldown " + EnumName(skill) + " " + std::to_string(cooldown) + " " + (endOfTurn ? "1" : "0"));
    }
    void Add(std::string line) { calls.push_back(std::move(line)); }
    bool Has(const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. The prefix "attack 3" also finds "attack 30 2".
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> calls;
};

// Base fixture: catalogue, tuning, a controllable frame counter and battle helpers.
class CombatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Catalogue();
        // The list outlives each test. Left filled, it would bring the last test's values back at
        // the first SetTuning, which writes the whole list into the new table.
        tuning().clear();
        Pemble::Core::VuStaticVariables::Dump();
        Pemble::Core::VuStaticVariables::Create();
        SetTuning("startingHandSize", 0);
        SetTuning("teamCardsRequired", 3);
        SetTuning("maxTimesCombatHasNoChange", 5);
        SetTuning("deathDuration", 0.5);
        SetTuning("targetWeight", 1);
        SetTuning("playerOffscreenHandX", 0.0);
        SetTuning("playerOffscreenHandY", 0.0);
        SetTuning("opponentOffscreenHandX", 0.0);
        SetTuning("opponentOffscreenHandY", 0.0);
        frame = 1;
        // The sources read the members at each call, so changing frame or sceneTime is enough to
        // move the clock. They hold this, which is why TearDown has to clear them before the
        // fixture is destroyed.
        CombatClock::SetFrameCountSource([this] { return frame; });
        CombatClock::SetSceneTimeSource([this] { return sceneTime; });
    }
    void TearDown() override {
        // The battle goes first, so that whatever its destruction reads still finds the clock
        // sources and the tuning in place.
        battle.reset();
        CombatClock::SetFrameCountSource(nullptr);
        CombatClock::SetSceneTimeSource(nullptr);
        Pemble::Core::VuStaticVariables::Dump();
    }
    // Replaces or adds a tuning value (authored as text, like the data file).
    static void SetTuning(const std::string& key, const nlohmann::json& value) {
        auto table = Pemble::Core::VuStaticVariables::instance();
        std::vector<std::pair<std::string, std::string>> kept;
        // The new value leads and the loop skips the key's old entry, so each key stays in the
        // list once. dump() writes JSON text: 0.5 becomes the text 0.5, while a string would keep
        // its quotes.
        kept.emplace_back(key, value.dump());
        for (const auto& [k, v] : tuning())
            if (k != key) kept.emplace_back(k, v);
        tuning() = kept;
        Pemble::Core::VuStaticVariables::Dump();
        // The table is made anew and refilled from the list, so the pointer fetched at the top is
        // replaced before the loop uses it.
        table = Pemble::Core::VuStaticVariables::Create();
        for (const auto& [k, v] : kept) table->AddPair(k, v);
    }
    static std::vector<std::pair<std::string, std::string>>& tuning() {
        static std::vector<std::pair<std::string, std::string>> values;
        return values;
    }

    // A battle between two fixed-order decks; the home side moves first unless told.
    CombatInstance& MakeBattle(const std::vector<std::shared_ptr<CardData>>& home,
                               const std::vector<std::shared_ptr<CardData>>& away,
                               std::optional<PlayerTeam> first = PlayerTeam::HomeTeam, std::uint64_t seed = 7) {
        CombatInfo info;
        info.playerParagonInstance = MakeParagon(PlayerTeam::HomeTeam, 0);
        info.opponentParagonInstance = MakeParagon(PlayerTeam::AwayTeam, 1);
        info.playerDeck = MakeDeck(PlayerTeam::HomeTeam, home);
        info.opponentDeck = MakeDeck(PlayerTeam::AwayTeam, away);
        info.startingTeam = first;
        // The new battle is built before the earlier one is destroyed, and references to the
        // earlier one end here. No AI is set; a test that needs one adds it.
        battle = std::make_unique<CombatInstance>(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        return *battle;
    }

    // Steps frames (each its own engine frame) until the predicate holds; false at the limit.
    bool Run(const std::function<bool()>& until, int maxFrames = 2000, float dt = 0.1f) {
        // The predicate is asked before each step, so a condition that already holds costs no
        // frame, and once more after the last step. The defaults allow 2000 frames of 0.1, or 200
        // units of scene time.
        for (int i = 0; i < maxFrames; ++i) {
            if (until()) return true;
            // Frame and scene time move before Update, so the battle sees the new values within
            // the step.
            ++frame;
            sceneTime += dt;
            battle->Update(dt);
        }
        return until();
    }
    bool RunToPhase(CombatPhase phase, int maxFrames = 2000) {
        // Returns at once, without a step, if the battle is already in that phase.
        return Run([&] { return battle->phase() == phase; }, maxFrames);
    }
    // Runs the current side's BeforeCombat events to their end.
    void RunBeforeCombat() {
        battle->setPhase(CombatPhase::BeforeCombat);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(Run([&] { return battle->phase() != CombatPhase::BeforeCombat; }));
    }
    // Runs the current side's Combat events to their end.
    void RunCombat() {
        battle->setPhase(CombatPhase::Combat);
        ASSERT_TRUE(Run([&] { return battle->phase() != CombatPhase::Combat; }));
    }

    // Observers owned by the fixture outlive every battle of the test.
    RecordingObserver& NewObserver() { return observers.emplace_back(); }

    // A deque keeps references to its elements valid when it grows at the end, which NewObserver
    // relies on. It stands before battle, so it is also destroyed after it.
    std::deque<RecordingObserver> observers;
    std::unique_ptr<CombatInstance> battle;
    int frame = 1;
    float sceneTime = 0.0f;
};

}  // namespace CombatTest
