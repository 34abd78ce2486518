#pragma once
// Seeded whole battles between random decks of the shipped cards, for the equivalence test
// and the replay tool. A seed fixes everything: the two decks, paragons and levels, the AI of
// each side, the battle type, the battle's randomizer and the card identities. The summary
// of a battle is its outcome, final round and paragon health, the number of events and
// attack events it ran and, when watched, a hash of every notification an observer saw.
//
// Card identities in the hash are numbered by first appearance (with the card's id), so the
// hash does not depend on identity text. No test framework here: the replay tool includes it.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CharacterManager.h"
#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "core/base/Guid.h"
#include "core/math/Randomizers.h"
#include "rules/tuning/VuStaticVariables.h"
#include "fixtures/ShippedData.h"

namespace CombatReplay {

// A small fixed-formula generator (SplitMix64), so the drawn decks never depend on the
// standard library's distributions.
class ReplayDraws {
public:
    explicit ReplayDraws(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(Next() % n) : 0; }

private:
    std::uint64_t m_state;
};

// FNV-1a, 64 bits.
class ReplayHash {
public:
    void Add(std::string_view text) {
        for (unsigned char c : text) m_value = (m_value ^ c) * 0x100000001B3ULL;
        m_value = (m_value ^ 0xFFu) * 0x100000001B3ULL;  // separator
    }
    void Add(std::uint64_t number) { Add(std::to_string(number)); }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ULL;
};

struct BattleSummary {
    std::uint64_t seed = 0;
    int outcome = 0;
    int round = 0;
    int homeHealth = 0;
    int awayHealth = 0;
    std::uint64_t events = 0;
    std::uint64_t attacks = 0;
    std::uint64_t eventHash = 0;  // 0 when not watched
    bool operator==(const BattleSummary&) const = default;

    // One line: seed outcome round homeHealth awayHealth events attacks eventHash (the hash as 16
    // hex digits). The replay tool hashes one per battle and its instruction count is the
    // battle's, so the line is written with to_chars into a buffer on the stack (`Write`), no
    // string made for it.
    static constexpr std::size_t kLineRoom = 8 * 24;
    std::string_view Write(std::span<char, kLineRoom> room) const {
        char* const first = room.data();
        char* at = first;
        char* const last = first + room.size();
        const auto put = [&](auto number, int base) { at = std::to_chars(at, last, number, base).ptr; };
        put(seed, 10);
        for (const int number : {outcome, round, homeHealth, awayHealth}) {
            *at++ = ' ';
            put(number, 10);
        }
        *at++ = ' ';
        put(events, 10);
        *at++ = ' ';
        put(attacks, 10);
        *at++ = ' ';
        char hex[16];
        const auto end = std::to_chars(hex, hex + sizeof hex, eventHash, 16).ptr;
        const auto digits = static_cast<std::size_t>(end - hex);
        std::memset(at, '0', sizeof hex - digits);
        at += sizeof hex - digits;
        std::memcpy(at, hex, digits);
        at += digits;
        return {first, static_cast<std::size_t>(at - first)};
    }
    std::string Line() const {
        std::array<char, kLineRoom> room;
        return std::string(Write(room));
    }
    static bool Parse(const std::string& line, BattleSummary& out) {
        unsigned long long seed = 0, events = 0, attacks = 0, hash = 0;
        if (std::sscanf(line.c_str(), "%llu %d %d %d %d %llu %llu %llx", &seed, &out.outcome, &out.round, &out.homeHealth,
                        &out.awayHealth, &events, &attacks, &hash) != 8)
            return false;
        out.seed = seed;
        out.events = events;
        out.attacks = attacks;
        out.eventHash = hash;
        return true;
    }
};

// Hashes every notification of one battle in order.
class HashingObserver final : public Zeph::ICombatObserver {
public:
    explicit HashingObserver(Zeph::CombatInstance& battle) : m_battle(battle) {}
    Zeph::ICombatController* controller() const override { return m_controller; }
    void setController(Zeph::ICombatController* c) override { m_controller = c; }
    void OnPhaseChanged(Zeph::CombatPhase phase, Zeph::CombatInstance&) override {
        m_hash.Add("phase");
        m_hash.Add(static_cast<std::uint64_t>(phase));
    }
    void OnTurnChanged(Zeph::PlayerTeam turn, int round) override {
        m_hash.Add("turn");
        m_hash.Add(static_cast<std::uint64_t>(turn));
        m_hash.Add(static_cast<std::uint64_t>(round));
    }
    void OnCombatFinished() override { m_hash.Add("finished"); }
    void OnCombatDisposed() override {}
    void OnCombatEvent(Zeph::CombatEvent& e, Zeph::CombatInstance&) override {
        m_hash.Add("event");
        m_hash.Add(static_cast<std::uint64_t>(e.kind));
        m_hash.Add(Label(e.caster));
        if (auto* skill = std::get_if<Zeph::Skills>(&e.context)) m_hash.Add(static_cast<std::uint64_t>(*skill));
        if (e.context2) m_hash.Add(static_cast<std::uint64_t>(*e.context2));
        for (const auto& t : e.targets) m_hash.Add(Label(t));
    }
    void OnPlayerDrewCard(Zeph::PlayerTeam team, Zeph::CombatCardInstance& card) override {
        m_hash.Add("drew");
        m_hash.Add(static_cast<std::uint64_t>(team));
        m_hash.Add(Label(card.guid()));
    }
    float OnPlayerPlayedCard(Zeph::PlayerTeam team, Zeph::CombatCardInstance& card, const Zeph::WorldPosition&) override {
        m_hash.Add("played");
        m_hash.Add(static_cast<std::uint64_t>(team));
        m_hash.Add(Label(card.guid()));
        return 0.0f;
    }
    std::uint64_t value() const { return m_hash.value(); }

private:
    // "#n" in order of first appearance, with the card's id or "paragon" when first seen.
    std::string Label(const Hexling::Core::HashedString& id) {
        const std::string key = id.AsString();
        auto found = m_labels.find(key);
        if (found != m_labels.end()) return found->second;
        std::string label = "#" + std::to_string(m_labels.size());
        if (auto card = m_battle.FindTargetWithGuid(id); card && card->data())
            label += " " + card->data()->id;
        else if (IsParagon(id))
            label += " paragon";
        m_labels.emplace(key, label);
        return label;
    }
    bool IsParagon(const Hexling::Core::HashedString& id) const {
        for (const Zeph::PlayerTeam team : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
            if (const Zeph::ParagonInstance* paragon = m_battle.paragon(team); paragon && paragon->guid() == id) return true;
        return false;
    }

    Zeph::CombatInstance& m_battle;
    Zeph::ICombatController* m_controller = nullptr;
    ReplayHash m_hash;
    std::unordered_map<std::string, std::string> m_labels;
};

// The shipped catalogue and tuning table, loaded once; every card id of the catalogue.
class ReplayWorld {
public:
    ReplayWorld() {
        m_catalogue = Zeph::CharacterManager::Create();
        m_catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Fixtures::ResourcesFolder()));
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/CardDataCatalogue.json");
        const auto doc = nlohmann::ordered_json::parse(file, nullptr, false);
        if (!doc.is_discarded() && doc.contains("catalogue"))
            for (auto it = doc["catalogue"].begin(); it != doc["catalogue"].end(); ++it)
                if (m_catalogue->GetCardData(it.key())) m_cardIds.push_back(it.key());
        m_paragons = m_catalogue->GetAllPlayerParagonData();
    }
    // Puts the shipped tuning values into the tuning table.
    static void LoadShippedTuning() {
        auto tuning = Pemble::Core::VuStaticVariables::GetOrConstruct();
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/StaticVariables.json");
        const auto pairs = nlohmann::json::parse(file, nullptr, false);
        if (pairs.is_array())
            for (const auto& pair : pairs)
                if (pair.contains("key") && pair.contains("value") && pair["value"].is_string())
                    tuning->AddPair(pair["key"].get<std::string>(), pair["value"].get<std::string>());
    }

    Zeph::CharacterManager& catalogue() { return *m_catalogue; }
    const std::vector<std::string>& cardIds() const { return m_cardIds; }

    // The battle description of a seed: two random 20-card decks, random paragons and levels,
    // the battle type alternating with the seed.
    Zeph::CombatInfo Describe(std::uint64_t seed) {
        ReplayDraws draws(seed * 0x2545F4914F6CDD1DULL + 17);
        Zeph::CombatInfo info;
        info.playerParagonInstance = Paragon(Zeph::PlayerTeam::HomeTeam, draws);
        info.opponentParagonInstance = Paragon(Zeph::PlayerTeam::AwayTeam, draws);
        info.playerDeck = Deck(Zeph::PlayerTeam::HomeTeam, draws);
        info.opponentDeck = Deck(Zeph::PlayerTeam::AwayTeam, draws);
        info.combatType = seed % 2 ? Zeph::CombatType::PVP : Zeph::CombatType::PVE;
        return info;
    }

    // The combat benchmark's battle: the first 20 "kit"/"pir" cards against the first 20
    // "med"/"str" cards, the first two paragons at level 5, a campaign battle. Made once and
    // shared by every battle, like the benchmark's.
    const Zeph::CombatInfo& BenchmarkBattle() {
        if (m_benchmark || m_paragons.empty()) return m_benchmarkInfo;
        m_benchmark = true;
        auto& info = m_benchmarkInfo;
        info.playerParagonInstance = std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::HomeTeam, m_paragons[0], 5, 0);
        info.opponentParagonInstance =
            std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::AwayTeam, m_paragons[1 % m_paragons.size()], 5, 0);
        info.playerDeck = Deck(Zeph::PlayerTeam::HomeTeam, Fixtures::SampleIds({"kit", "pir"}, 20));
        info.opponentDeck = Deck(Zeph::PlayerTeam::AwayTeam, Fixtures::SampleIds({"med", "str"}, 20));
        info.combatType = Zeph::CombatType::PVE;
        return info;
    }

private:
    std::shared_ptr<Zeph::DeckInstance> Deck(Zeph::PlayerTeam side, const std::vector<std::string>& ids) {
        auto deck = std::make_shared<Zeph::DeckInstance>();
        for (const auto& id : ids)
            if (auto data = m_catalogue->GetCardData(id)) deck->cards.push_back(std::make_shared<Zeph::CardInstance>(data, side, 0));
        return deck;
    }
    std::shared_ptr<Zeph::ParagonInstance> Paragon(Zeph::PlayerTeam side, ReplayDraws& draws) {
        if (m_paragons.empty()) return nullptr;
        const auto& data = m_paragons[draws.Below(m_paragons.size())];
        return std::make_shared<Zeph::ParagonInstance>(side, data, 1 + static_cast<int>(draws.Below(10)), 0);
    }
    std::shared_ptr<Zeph::DeckInstance> Deck(Zeph::PlayerTeam side, ReplayDraws& draws) {
        auto deck = std::make_shared<Zeph::DeckInstance>();
        for (int i = 0; i < 20 && !m_cardIds.empty(); ++i)
            deck->cards.push_back(std::make_shared<Zeph::CardInstance>(
                m_catalogue->GetCardData(m_cardIds[draws.Below(m_cardIds.size())]), side, 0));
        return deck;
    }

    std::shared_ptr<Zeph::CharacterManager> m_catalogue;
    std::vector<std::string> m_cardIds;
    std::vector<Zeph::ParagonDataPtr> m_paragons;
    bool m_benchmark = false;
    Zeph::CombatInfo m_benchmarkInfo;
};

// The AI kind a side plays with in a seed's battle of random decks: the kinds cycle with the
// seed so every pairing appears (the recorded battles were made so).
inline Zeph::AIType SeededAI(std::uint64_t seed, Zeph::PlayerTeam team) {
    return static_cast<Zeph::AIType>((team == Zeph::PlayerTeam::HomeTeam ? seed : seed / 3) % 3);
}

enum class ReplayWatch : int { Unwatched = 0, Watched = 1 };
// Where the battle's card identities come from: the strong default source, a source seeded from
// the battle's seed (set for the battle and cleared after it), or whatever source the caller has
// installed (the replay tool seeds one for its whole run: the summary does not depend on identity
// text, and a source set per battle would count in the battle's instructions).
enum class ReplayIdentities : int { Strong = 0, Seeded = 1, Installed = 2 };

// Installs a GUID source whose bytes follow from the seed alone.
inline void InstallSeededIdentities(std::uint64_t seed) {
    auto counter = std::make_shared<std::uint64_t>(seed * 1000003u + 1);
    Hexling::Core::Guid::SetRandomSource([counter](std::span<std::uint8_t, 16> bytes) {
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>((*counter = *counter * 6364136223846793005ULL + 1442695040888963407ULL) >> 56);
    });
}
enum class ReplayDecks : int { Random = 0, Benchmark = 1 };
// How an unwatched battle is stepped: by RunToOutcome (the game's own path: from wake-up to
// wake-up, the steps in one call while nothing hears them), in fixed frames like a watched
// one, or one Update call per frame from wake-up to wake-up.
enum class ReplayStepping : int { WakeUps = 0, FixedFrames = 1, WakeUpFrames = 2 };

// Runs the battle of a seed to its end: fixed-step frames when watched, the skipped battle's
// wake-up steps when not (by RunToOutcome unless another stepping is asked for). Both sides play by AI: with random decks the AI kinds cycle with
// the seed so every pairing appears; the benchmark's battle uses the standard AI on both
// sides. The clock sources are set for the run and
// cleared after it.
inline BattleSummary RunSeededBattle(ReplayWorld& world, std::uint64_t seed, ReplayWatch watch,
                                     ReplayIdentities identities = ReplayIdentities::Seeded,
                                     ReplayDecks decks = ReplayDecks::Random,
                                     ReplayStepping stepping = ReplayStepping::WakeUps, int* framesRun = nullptr) {
    if (identities == ReplayIdentities::Seeded) InstallSeededIdentities(seed);
    int frame = 1;
    float sceneTime = 0.0f;
    Zeph::CombatClock::SetFrameCountSource([&frame] { return frame; });
    Zeph::CombatClock::SetSceneTimeSource([&sceneTime] { return sceneTime; });

    BattleSummary summary;
    summary.seed = seed;
    {
        const bool random = decks == ReplayDecks::Random;
        const Zeph::CombatInfo info = random ? world.Describe(seed) : world.BenchmarkBattle();  // a copy: the battle keeps one
        Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        battle.SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(random ? CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam) : Zeph::AIType::Standard));
        battle.SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(random ? CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam) : Zeph::AIType::Standard));
        HashingObserver observer(battle);
        if (watch == ReplayWatch::Watched)
            battle.RegisterCombatObserver(&observer);
        else
            battle.isBattleSkipped = true;
        constexpr float step = 0.1f;
        int frames = 0;
        if (watch == ReplayWatch::Unwatched && stepping == ReplayStepping::WakeUps) {
            battle.RunToOutcome(step);
            frames = battle.framesStepped();
        }
        for (; frames < 1000000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frames) {
            // What RunToOutcome steps by, unless fixed frames are asked for.
            const float dt = stepping == ReplayStepping::FixedFrames ? step : battle.StepToNextWakeUp(step);
            ++frame;
            sceneTime += dt;
            battle.Update(dt);
        }
        if (framesRun) *framesRun = frames;
        summary.outcome = static_cast<int>(battle.phase());
        summary.round = battle.round();
        const Zeph::ParagonInstance* home = battle.paragon(Zeph::PlayerTeam::HomeTeam);
        const Zeph::ParagonInstance* away = battle.paragon(Zeph::PlayerTeam::AwayTeam);
        summary.homeHealth = home ? home->health() : 0;
        summary.awayHealth = away ? away->health() : 0;
        summary.events = battle.eventsRun();
        summary.attacks = battle.attacksRun();
        if (watch == ReplayWatch::Watched) {
            summary.eventHash = observer.value();
            battle.RemoveCombatObserver(&observer);
        }
    }
    Zeph::CombatClock::SetFrameCountSource(nullptr);
    Zeph::CombatClock::SetSceneTimeSource(nullptr);
    if (identities == ReplayIdentities::Seeded) Hexling::Core::Guid::SetRandomSource(nullptr);
    return summary;
}

}  // namespace CombatReplay
