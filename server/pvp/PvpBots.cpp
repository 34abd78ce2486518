/*
 * Fills the PvP ladder with bot accounts by turning the shipped JSON data into ordinary player
 * rows, public deck records and league states. SeedBots compares the wanted number with the bots
 * already stored and hands the shortfall to SeedBotsFrom, which reads the usable cards and
 * paragons once and then writes one bot after another. The number of stored bots is also the index
 * of the first new one, and that index drives name, deck and strength, so a later top-up carries
 * the pattern on instead of repeating it. A data file that is missing or malformed reads as empty
 * and ends in a warning with no bots made.
 */
#include "server/pvp/PvpBots.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>

#include "core/math/Randomizers.h"
#include "engine/platform/Log.h"
#include "server/pvp/PvpStore.h"

namespace Zeph::Server::Pvp {

namespace {

std::atomic<int> g_botCount{8};

// SeedBotsFrom picks from this list with a literal 16, so the list and that number have to change
// together.
const char* const kBotNames[] = {"Whiskers", "Tumble", "Pounce", "Marble", "Biscuit", "Sable", "Juniper", "Clover",
                                 "Pepper", "Ginger", "Soot", "Nutmeg", "Mochi", "Tansy", "Bramble", "Cinder"};

// Gives null for a file that cannot be opened and for one that does not parse, without throwing;
// callers test for an array or object before use.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return nlohmann::json();
    auto document = nlohmann::json::parse(file, nullptr, false);
    return document.is_discarded() ? nlohmann::json() : document;
}

struct Shipped {
    std::vector<std::string> cards;                      // first fusion level, usable by players
    std::vector<std::pair<std::string, int>> paragons;   // usable by players, not the starting one; skins
};

Shipped ReadShipped(const std::filesystem::path& resources) {
    Shipped shipped;
    std::string startParagon;
    const auto tuning = ReadJson(resources / "StaticData" / "StaticVariables.json");
    if (tuning.is_array())
        for (const auto& pair : tuning)
            if (pair.is_object() && pair.value("key", std::string()) == "startParagon") startParagon = pair.value("value", std::string());
    const auto catalogue = ReadJson(resources / "StaticData" / "CardDataCatalogue.json");
    // Many ids can point to the same data file, so parsed files are kept here by path.
    std::map<std::string, nlohmann::json> files;
    if (catalogue.is_object())
        for (const auto& [table, entries] : catalogue.items()) {
            if (!entries.is_object()) continue;
            for (const auto& [id, path] : entries.items()) {
                // An id with a '-' is dropped before its file is opened, which keeps the list to
                // the first fusion level.
                if (!path.is_string() || id.find('-') != std::string::npos) continue;
                auto& file = files[path.get<std::string>()];
                if (file.is_null()) file = ReadJson(resources / (path.get<std::string>() + ".json"));
                const auto card = file.is_object() ? file.find(id) : file.end();
                if (file.is_object() && card != file.end() && card->value("isPlayerUsable", false) && !card->value("isHidden", false))
                    shipped.cards.push_back(id);
            }
        }
    // A paragon without skins is left out because a bot's skin is i % skins, and a count of zero
    // would divide by zero.
    const auto paragons = ReadJson(resources / "StaticData" / "ParagonData.json");
    if (paragons.is_object())
        for (const auto& [id, paragon] : paragons.items())
            if (paragon.is_object() && paragon.value("isPlayerUsable", false) && !paragon.value("isHidden", false) && id != startParagon &&
                paragon.contains("skins") && paragon["skins"].is_array() && !paragon["skins"].empty())
                shipped.paragons.emplace_back(id, static_cast<int>(paragon["skins"].size()));
    // Sorting fixes the order of the draw pool, so a bot's seeded draws depend only on which cards
    // are shipped, not on how the tables group them.
    std::sort(shipped.cards.begin(), shipped.cards.end());
    return shipped;
}

int CountBots(Database& db) {
    auto s = db.Prepare("SELECT COUNT(*) FROM pvp_players WHERE is_bot = 1");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace

void SetBotCount(int count) { g_botCount = std::clamp(count, 0, 100000); }
int BotCount() { return g_botCount; }

void SeedBots(Database& db, const ServerOptions& options, std::int64_t nowMs) {
    std::filesystem::path resources = options.contentFolder;
    if (resources.empty())
        if (const char* folder = std::getenv("ZEPH_RESOURCES_DIR")) resources = folder;
    // With 8 wanted and 3 stored, 5 are made; with more stored than wanted, nothing is removed.
    const int missing = BotCount() - CountBots(db);
    if (missing <= 0) return;
    if (resources.empty()) {
        Engine::Log::Warning("[PvpServer] No resources folder; no PvP bots were made");
        return;
    }
    SeedBotsFrom(db, resources, missing, nowMs);
}

// Bot i of a run: strength grows with i (ranking, paragon level, card upgrades), its deck is
// ten stacks of two cards drawn from the shipped cards with a randomizer seeded by i.
int SeedBotsFrom(Database& db, const std::filesystem::path& resourcesFolder, int count, std::int64_t nowMs) {
    const auto shipped = ReadShipped(resourcesFolder);
    // Ten cards are the least that fill ten stacks with different ids. The check comes before the
    // first write, so a refusal leaves the database as it was.
    if (shipped.cards.size() < 10 || shipped.paragons.empty()) {
        Engine::Log::Warning("[PvpServer] The resources folder holds too few cards or paragons for PvP bots");
        return 0;
    }
    const int first = CountBots(db);
    for (int n = 0; n < count; ++n) {
        const int i = first + n;
        Hexling::Core::Math::VuSystemRandomizer random(static_cast<std::uint64_t>(7919 * (i + 1)));
        std::vector<std::string> pool = shipped.cards;
        nlohmann::json stacks = nlohmann::json::array();
        // For i % 8 from 0 to 7 the upgrade runs 0, 0, 0, 1, 1, 1, 2, 2, and the paragon level
        // below is one higher.
        const int upgrade = std::min(2, (i % 8) / 3);
        for (int stack = 0; stack < 10 && !pool.empty(); ++stack) {
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())));
            stacks.push_back({{"simplifiedCard", {{"id", pool[at]}, {"upgrade", upgrade}}}, {"count", 2}});
            // Taking the drawn card out of the pool keeps one id from filling two stacks.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        }
        const auto& [paragonID, skins] = shipped.paragons[static_cast<std::size_t>(i) % shipped.paragons.size()];
        const int level = 1 + (i % 8) / 3;
        std::string playerId = "B07" + RandomHex(6);
        std::transform(playerId.begin(), playerId.end(), playerId.begin(), ::toupper);
        // Bot 0 is "Whiskers", bot 16 is "Whiskers 2" and bot 33 is "Tumble 3".
        const std::string name = std::string(kBotNames[i % 16]) + (i >= 16 ? " " + std::to_string(i / 16 + 1) : "");
        // The null fields are placeholders that OpponentRecord fills when the deck is offered.
        // Power follows the strength steps: bot 0 gets 250, bot 4 gets 500 and bot 7 gets 750.
        nlohmann::json record{{"paragonID", paragonID},
                              {"avatarID", "avatar_default"},
                              {"paragonLevel", level},
                              {"paragonSkinID", i % skins},
                              {"powerLevel", 200 * (upgrade + 1) + 50 * level},
                              {"deck", {{"id", "BotDeck"}, {"paragonID", paragonID}, {"cards", stacks}, {"deckIndex", 0}}},
                              {"opponentName", nullptr},
                              {"playFabID", nullptr},
                              {"rankValue", 0},
                              {"rewards", nullptr}};
        auto insert = db.Prepare("INSERT INTO players(id, display_name, created) VALUES(?, ?, ?)");
        insert.Bind(1, playerId).Bind(2, name).Bind(3, nowMs).Run();
        WriteUserData(db, playerId, DataKind::User, {{"PVP-Deck", record.dump(2)}, {"MatchMaking-Deck", record.dump(2)}}, "Public",
                      nlohmann::json(), nowMs);
        PlayerState state = LoadPlayer(db, playerId, nowMs);
        state.isBot = true;
        // Bots 0 to 7 spread from 800 to 1220 in steps of 60; each further group of eight sits 10
        // higher, so bot 13 gets 1110.
        state.ranking = 800 + 60 * (i % 8) + 10 * (i / 8);
        state.league = std::min(kLeagueCount - 1, (i % 8) / 2);
        state.deckPower = record["powerLevel"].get<int>();
        SavePlayer(db, state, nowMs);
    }
    Engine::Log::Info("[PvpServer] Made " + std::to_string(count) + " PvP bots");
    return count;
}

}  // namespace Zeph::Server::Pvp
