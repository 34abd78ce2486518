#pragma once
// Many players at once against one local backend, each on a thread of its own: signing in,
// then rounds of read-modify-write calls on its user data, its currency and its inventory,
// keeping what the server acknowledged and what it only sent; afterwards the server is asked
// whether every acknowledged write is there and the balances add up. The load benchmark and
// the load test (with the server killed in the middle) share it.
//
// One round of a player, six calls, four of them writes:
//   GetUserData "counter" -> UpdateUserData "counter" + 1           (client)
//   GetUserInventory (balance read) -> AddUserVirtualCurrency "GO" 3 (client, then server)
//   GrantItemsToUser "potion" -> ConsumeItem one use of it           (server, then client)
// The catalogue "Main" must hold the consumable "potion" with 3 uses (kLoadCatalogs).
//
// Header-only (cpp-httplib and nlohmann).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace LoadTesting {

inline constexpr const char* kLoadCatalogs = R"({"Main":[{"ItemId":"potion","ItemClass":"Consumable","Consumable":{"UsageCount":3}}]})";
inline constexpr int kGoldPerRound = 3;

struct LoadOptions {
    int port = 0;
    std::string titleSecret;
    int clients = 150;
    int rounds = 4;                              // per player; each round is six calls
    std::string playerPrefix = "load-";          // custom ids: prefix + index
    double timeoutSeconds = 60.0;                // every call
    std::atomic<bool>* stop = nullptr;           // set: every player stops before its next call
    std::atomic<int>* acknowledged = nullptr;    // counts the acknowledged writes as they come
};

// One player's record of its writes: acknowledged (answered with success) and sent (answered or not).
struct PlayerTally {
    std::string playerId;
    std::string ticket;
    int counterAcknowledged = 0;
    int counterSent = 0;
    std::int64_t goldAcknowledged = 0;
    std::int64_t goldSent = 0;
    std::vector<std::string> grantsAcknowledged;     // item instances
    int grantsSent = 0;
    std::vector<std::string> consumesAcknowledged;   // instances with one use consumed
    int staleReads = 0;                              // reads that showed less than was acknowledged
};

struct LoadRun {
    std::vector<PlayerTally> players;
    std::vector<double> latencies;   // seconds, of every answered call
    int failures = 0;                // calls unanswered or answered with an error
    double seconds = 0;              // wall time of the whole run
};

inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

namespace detail {

class Caller {
public:
    Caller(const LoadOptions& options, std::vector<double>& latencies) : m_options(options), m_latencies(latencies) {}

    // The answer's data on success; none (counted as a failure) otherwise.
    std::optional<nlohmann::json> Call(const std::string& path, const httplib::Headers& headers, const nlohmann::json& body, int& failures) {
        httplib::Client http("127.0.0.1", m_options.port);
        http.set_connection_timeout(std::chrono::duration<double>(m_options.timeoutSeconds));
        http.set_read_timeout(std::chrono::duration<double>(m_options.timeoutSeconds));
        http.set_write_timeout(std::chrono::duration<double>(m_options.timeoutSeconds));
        const auto started = std::chrono::steady_clock::now();
        auto res = http.Post(path.c_str(), headers, body.dump(), "application/json");
        if (!res) {
            ++failures;
            return std::nullopt;
        }
        m_latencies.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        auto answer = nlohmann::json::parse(res->body, nullptr, false);
        if (res->status != 200 || !answer.is_object() || !answer.contains("data")) {
            ++failures;
            return std::nullopt;
        }
        return answer["data"];
    }

private:
    const LoadOptions& m_options;
    std::vector<double>& m_latencies;
};

inline void RunPlayer(const LoadOptions& options, int index, PlayerTally& tally, std::vector<double>& latencies, int& failures) {
    Caller caller(options, latencies);
    auto stopped = [&] { return options.stop && options.stop->load(); };
    auto acknowledged = [&] {
        if (options.acknowledged) options.acknowledged->fetch_add(1);
    };
    const httplib::Headers secret{{"X-SecretKey", options.titleSecret}};
    const auto login = caller.Call("/Client/LoginWithCustomID", {},
                                   {{"TitleId", "ZEPH"}, {"CustomId", options.playerPrefix + std::to_string(index)}, {"CreateAccount", true}}, failures);
    if (!login) return;
    tally.playerId = (*login)["PlayFabId"];
    tally.ticket = (*login)["SessionTicket"];
    const httplib::Headers player{{"X-Authorization", tally.ticket}};
    for (int round = 0; round < options.rounds && !stopped(); ++round) {
        // User data: the counter read, then written one higher.
        const auto data = caller.Call("/Client/GetUserData", player, {{"Keys", {"counter"}}}, failures);
        if (!data) continue;
        int counter = 0;
        if ((*data)["Data"].contains("counter")) counter = std::stoi((*data)["Data"]["counter"]["Value"].get<std::string>());
        if (counter < tally.counterAcknowledged) ++tally.staleReads;
        if (stopped()) break;
        tally.counterSent = std::max(tally.counterSent, counter + 1);
        if (caller.Call("/Client/UpdateUserData", player, {{"Data", {{"counter", std::to_string(counter + 1)}}}}, failures)) {
            tally.counterAcknowledged = counter + 1;
            acknowledged();
        }
        // Currency: the balance read, then a grant.
        if (stopped()) break;
        if (const auto inventory = caller.Call("/Client/GetUserInventory", player, nlohmann::json::object(), failures)) {
            const auto& balances = (*inventory)["VirtualCurrency"];
            if ((balances.contains("GO") ? balances["GO"].get<std::int64_t>() : 0) < tally.goldAcknowledged) ++tally.staleReads;
        }
        if (stopped()) break;
        tally.goldSent += kGoldPerRound;
        if (caller.Call("/Server/AddUserVirtualCurrency", secret, {{"PlayFabId", tally.playerId}, {"VirtualCurrency", "GO"}, {"Amount", kGoldPerRound}},
                        failures)) {
            tally.goldAcknowledged += kGoldPerRound;
            acknowledged();
        }
        // Inventory: an item granted, then one of its uses consumed.
        if (stopped()) break;
        ++tally.grantsSent;
        const auto granted = caller.Call("/Server/GrantItemsToUser", secret, {{"PlayFabId", tally.playerId}, {"ItemIds", {"potion"}}}, failures);
        if (!granted) continue;
        const std::string instance = (*granted)["ItemGrantResults"][0]["ItemInstanceId"];
        tally.grantsAcknowledged.push_back(instance);
        acknowledged();
        if (stopped()) break;
        if (caller.Call("/Client/ConsumeItem", player, {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, failures)) {
            tally.consumesAcknowledged.push_back(instance);
            acknowledged();
        }
    }
}

} // namespace detail

// Runs every player to the end of its rounds (or until stop is set); the tallies and timings.
inline LoadRun RunLoad(const LoadOptions& options) {
    LoadRun run;
    run.players.resize(static_cast<std::size_t>(options.clients));
    std::vector<std::vector<double>> latencies(run.players.size());
    std::vector<int> failures(run.players.size(), 0);
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < options.clients; ++i) {
        const auto at = static_cast<std::size_t>(i);
        threads.emplace_back([&, i, at] { detail::RunPlayer(options, i, run.players[at], latencies[at], failures[at]); });
    }
    for (auto& thread : threads) thread.join();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (std::size_t i = 0; i < run.players.size(); ++i) {
        run.latencies.insert(run.latencies.end(), latencies[i].begin(), latencies[i].end());
        run.failures += failures[i];
    }
    return run;
}

// What the server holds against the tallies, read with the title secret: every acknowledged
// write there, nothing beyond what was sent, and (exact) nothing but what was acknowledged. One
// line per problem; empty when all holds.
inline std::vector<std::string> Verify(const LoadRun& run, int port, const std::string& titleSecret, bool exact) {
    std::vector<std::string> problems;
    std::vector<double> ignored;
    LoadOptions options;
    options.port = port;
    detail::Caller caller(options, ignored);
    const httplib::Headers secret{{"X-SecretKey", titleSecret}};
    int failures = 0;
    for (const auto& tally : run.players) {
        if (tally.playerId.empty()) continue;   // never signed in
        const std::string who = "player " + tally.playerId + ": ";
        const auto data = caller.Call("/Server/GetUserData", secret, {{"PlayFabId", tally.playerId}, {"Keys", {"counter"}}}, failures);
        const auto inventory = caller.Call("/Server/GetUserInventory", secret, {{"PlayFabId", tally.playerId}}, failures);
        if (!data || !inventory) {
            problems.push_back(who + "the server does not answer");
            continue;
        }
        const int counter = (*data)["Data"].contains("counter") ? std::stoi((*data)["Data"]["counter"]["Value"].get<std::string>()) : 0;
        if (counter < tally.counterAcknowledged || counter > tally.counterSent || (exact && counter != tally.counterAcknowledged))
            problems.push_back(who + "counter " + std::to_string(counter) + ", acknowledged " + std::to_string(tally.counterAcknowledged) + ", sent " +
                               std::to_string(tally.counterSent));
        const auto& balances = (*inventory)["VirtualCurrency"];
        const std::int64_t gold = balances.contains("GO") ? balances["GO"].get<std::int64_t>() : 0;
        if (gold < tally.goldAcknowledged || gold > tally.goldSent || (exact && gold != tally.goldAcknowledged))
            problems.push_back(who + "balance " + std::to_string(gold) + ", acknowledged " + std::to_string(tally.goldAcknowledged) + ", sent " +
                               std::to_string(tally.goldSent));
        std::map<std::string, std::int64_t> uses;
        for (const auto& item : (*inventory)["Inventory"]) uses[item["ItemInstanceId"]] = item.value("RemainingUses", std::int64_t{-1});
        const auto items = static_cast<int>(uses.size());
        if (items < static_cast<int>(tally.grantsAcknowledged.size()) || items > tally.grantsSent ||
            (exact && items != static_cast<int>(tally.grantsAcknowledged.size())))
            problems.push_back(who + std::to_string(items) + " items, " + std::to_string(tally.grantsAcknowledged.size()) + " grants acknowledged, " +
                               std::to_string(tally.grantsSent) + " sent");
        for (const auto& instance : tally.grantsAcknowledged)
            if (!uses.count(instance)) problems.push_back(who + "the acknowledged grant " + instance + " is gone");
        for (const auto& instance : tally.consumesAcknowledged)
            if (uses.count(instance) && uses[instance] != 2)
                problems.push_back(who + "the item " + instance + " has " + std::to_string(uses[instance]) + " uses after one was consumed");
        if (tally.staleReads > 0) problems.push_back(who + std::to_string(tally.staleReads) + " reads showed less than was acknowledged");
    }
    return problems;
}

} // namespace LoadTesting
