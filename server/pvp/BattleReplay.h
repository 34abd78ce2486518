#pragma once
// BattleReplay: the backend's check of a PvP result. It fights the battle again from the two
// decks the backend holds and the seed it handed out, with the game's own combat engine, and
// answers whether the home side (the reporting player) won.
//
// The combat engine uses the game's catalogue, tuning table and event bus, which belong to one
// thread. Embedded in the game, the host hands the replays to its main thread
// (`RunOnMainThread`), and a call thread waits for the answer (up to 10 s); on its own, the
// server replays on the calling thread, one replay at a time, with the catalogue it loaded
// (`LoadCatalogue`).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/frame/DispatchQueue.h"
#include "engine/object/Signal.h"

namespace Zeph::Server {

enum class ReplayOutcome { HomeWon, HomeDidNotWin, Unfightable };

struct ReplayDecks {
    nlohmann::json home;   // the reporting player's record (PVPOpponent JSON form)
    nlohmann::json away;   // the opponent's record
};

class BattleReplay {
public:
    static ReplayOutcome Run(const ReplayDecks& decks, std::uint32_t seed);
    // Checks a record the way the replay will: known paragon, known PvP cards, deck size within
    // the tuning bounds. Same thread rules as Run.
    static bool IsFightable(const nlohmann::json& record);

    // Replays run on the thread that drains this queue (the caller's, now) until the token ends.
    [[nodiscard]] static Engine::Subscription RunOnMainThread(std::shared_ptr<Engine::DispatchQueue> queue);
    // For a server on its own: the catalogue and tuning table read from a resources folder.
    static bool LoadCatalogue(const std::filesystem::path& resourcesFolder);
};

}  // namespace Zeph::Server
