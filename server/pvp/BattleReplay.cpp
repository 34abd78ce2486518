// The backend's replay of a PvP battle: the record checks, the battle itself, and where it
// runs (the game's main thread when embedded, the calling thread on its own).
#include "server/pvp/BattleReplay.h"

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "combat/HeadlessBattle.h"
#include "core/json/JsonCodec.h"
#include "engine/platform/Log.h"
#include "rules/tuning/VuStaticVariables.h"
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

// Limits for submitted records, checked in SideOf. Together the two stack limits cap the card
// count at 64 * 64 = 4096, so the sum there cannot overflow.
constexpr std::size_t kMaxStacks = 64;
constexpr int kMaxStackCount = 64;
constexpr int kMaxParagonLevel = 100;

// The thread that replays are handed to, if there is one. The mutex guards the other fields.
struct Host {
    std::mutex mutex;
    // Weak, so being registered here does not keep the queue alive. Once it is gone, replays run
    // on the calling thread.
    std::weak_ptr<Engine::DispatchQueue> queue;
    std::thread::id thread;
    // Rises with each registration, so that an old subscription can tell it has been replaced.
    std::uint64_t generation = 0;
};

Host& TheHost() {
    static Host host;
    return host;
}

// Held by inline replays and by LoadCatalogue, so such a replay does not meet a half-loaded
// catalogue. It is not recursive: work run under it must not call Run or IsFightable.
std::mutex& ReplayMutex() {
    static std::mutex mutex;
    return mutex;
}

int TuningInt(const char* key, int fallback) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    return tuning && tuning->TryGetInt(key, value, fallback) ? value : fallback;
}

// The record as a battle side; none when it is not a fightable, bounded record.
std::optional<HeadlessBattleSide> SideOf(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    HeadlessBattleSide side;
    // Fields of the wrong type make the JSON reads throw, which counts as an unfightable record.
    try {
        side.paragonID = record.value("paragonID", std::string());
        side.paragonLevel = WholeNumberAt<int>(record, "paragonLevel", 0);
        side.paragonSkinID = WholeNumberAt<int>(record, "paragonSkinID", 0);
        const auto deck = record.find("deck");
        if (deck == record.end() || !deck->is_object()) return std::nullopt;
        const auto cards = deck->find("cards");
        // Checked on the raw JSON, before an oversized list is decoded. A missing list passes here
        // and is judged by the card count below.
        if (cards != deck->end() && cards->is_array() && cards->size() > kMaxStacks) return std::nullopt;
        Hexling::Core::Json::Read(*deck, side.deck);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    auto catalogue = CharacterManager::Get();
    if (!catalogue) return std::nullopt;
    const auto paragon = catalogue->GetParagonData(side.paragonID);
    if (!paragon || !paragon->isPlayerUsable) return std::nullopt;
    // A record without a level reads as 0 and is refused here.
    if (side.paragonLevel < 1 || side.paragonLevel > kMaxParagonLevel) return std::nullopt;
    const int skins = static_cast<int>(paragon->skins().size());
    // A skin outside the list does not refuse the record. With 3 skins, 0 to 2 are kept and 3
    // becomes 0.
    if (side.paragonSkinID < 0 || side.paragonSkinID >= skins) side.paragonSkinID = 0;
    int count = 0;
    for (const auto& stack : side.deck.cards) {
        if (stack.count < 1 || stack.count > kMaxStackCount) return std::nullopt;
        if (!catalogue->IsCardUsableInPVP(stack.simplifiedCard)) return std::nullopt;
        // Counts cards, not stacks: stacks of 3 and 2 make 5 towards the deck limits.
        count += stack.count;
    }
    const int minimum = TuningInt("minimumCardsInDeck", 1);
    const int maximum = TuningInt("hardMaximumCardsInDeck", 60);
    if (count < minimum || count > maximum) return std::nullopt;
    // Overwrites whatever the deck itself named, so the battle uses the paragon that was checked
    // above.
    side.deck.paragonID = side.paragonID;
    return side;
}

ReplayOutcome RunHere(const ReplayDecks& decks, std::uint32_t seed) {
    const auto home = SideOf(decks.home);
    const auto away = SideOf(decks.away);
    if (!home || !away) return ReplayOutcome::Unfightable;
    // Not null at this point, because SideOf gives no side without a catalogue.
    auto catalogue = CharacterManager::Get();
    const auto outcome = RunHeadlessBattle(*catalogue, *home, *away, seed, CombatType::PVP);
    if (!outcome) return ReplayOutcome::Unfightable;
    // Any end other than a home win counts as not won.
    return *outcome == CombatPhase::HomeTeamWon ? ReplayOutcome::HomeWon : ReplayOutcome::HomeDidNotWin;
}

// Runs `work` where replays belong: inline on the host thread or without a host, else posted
// to the host's queue and waited for.
template <class Result>
Result OnReplayThread(std::function<Result()> work, Result onTimeout) {
    std::shared_ptr<Engine::DispatchQueue> queue;
    std::thread::id thread;
    {
        // Copies the host's data and lets go of the lock before any work starts, so a long replay
        // does not block registration. The copied pointer keeps the queue alive while posting.
        std::lock_guard lock(TheHost().mutex);
        queue = TheHost().queue.lock();
        thread = TheHost().thread;
    }
    // The host thread must run the work itself: if it posted and waited, it would be waiting for
    // its own queue.
    if (!queue || std::this_thread::get_id() == thread) {
        std::lock_guard lock(ReplayMutex());
        return work();
    }
    // Shared with the posted work, which may still run after this call has timed out and returned.
    auto promise = std::make_shared<std::promise<Result>>();
    auto answer = promise->get_future();
    // Urgent: a main thread blocked waiting for this call's answer runs it meanwhile.
    queue->PostUrgent([promise, work] { promise->set_value(work()); });
    // Bounds the wait if the host thread is stuck. The caller gets onTimeout, and a late result is
    // dropped.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        Engine::Log::Error("[BattleReplay] The game's main thread did not run the replay within 10 s");
        return onTimeout;
    }
    return answer.get();
}

}  // namespace

ReplayOutcome BattleReplay::Run(const ReplayDecks& decks, std::uint32_t seed) {
    // Captures copies, since the posted work can outlive the caller's decks. A timeout gives the
    // same answer as an unfightable deck.
    return OnReplayThread<ReplayOutcome>([decks, seed] { return RunHere(decks, seed); }, ReplayOutcome::Unfightable);
}

bool BattleReplay::IsFightable(const nlohmann::json& record) {
    return OnReplayThread<bool>([record] { return SideOf(record).has_value(); }, false);
}

Engine::Subscription BattleReplay::RunOnMainThread(std::shared_ptr<Engine::DispatchQueue> queue) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(TheHost().mutex);
        TheHost().queue = queue;
        // Call this on the thread that drains the queue, because the calling thread is recorded as
        // the host.
        TheHost().thread = std::this_thread::get_id();
        generation = ++TheHost().generation;
    }
    return Engine::Subscription([generation] {
        std::lock_guard lock(TheHost().mutex);
        // If a second host registered as generation 2, ending the first subscription, generation
        // 1, must not remove it.
        if (TheHost().generation != generation) return;
        TheHost().queue.reset();
        TheHost().thread = {};
    });
}

bool BattleReplay::LoadCatalogue(const std::filesystem::path& resourcesFolder) {
    std::lock_guard lock(ReplayMutex());
    auto catalogue = CharacterManager::Get();
    // An existing catalogue is reused and loaded again, not replaced.
    if (!catalogue) catalogue = CharacterManager::Create();
    catalogue->LoadAll(CharacterManager::FolderSource(resourcesFolder.string()));
    auto tuning = Pemble::Core::VuStaticVariables::GetOrConstruct();
    std::ifstream file(resourcesFolder / "StaticData" / "StaticVariables.json");
    const auto pairs = nlohmann::json::parse(file, nullptr, false);
    // A missing or broken tuning file answers false, although the cards have been loaded by then.
    if (!pairs.is_array()) return false;
    for (const auto& pair : pairs)
        if (pair.is_object() && pair.contains("key") && pair.contains("value") && pair["value"].is_string() && pair["key"].is_string())
            tuning->AddPair(pair["key"].get<std::string>(), pair["value"].get<std::string>());
    // Success also needs at least one card, so an empty resources folder is reported as a failure.
    return !catalogue->cardIDs().empty();
}

}  // namespace Zeph::Server
