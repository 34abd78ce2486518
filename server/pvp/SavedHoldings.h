#pragma once
// SavedHoldings: what the player's cloud save ("save-data", the private record the game
// uploads after every save) says the player owns: cards with their upgrade levels, paragons
// with their levels, the paragon skins bought, the wallet's balances and how often each
// purchase item was bought. The backend grants no cards and keeps no wallet itself, so the
// cloud save is the one record of the collection and the balances it holds; a deck the player
// fights with, the shards the player asks for and what the server sells for gems are checked
// against it. Read inside one backend call.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerContext.h"

namespace Zeph::Server::Pvp {

struct SavedHoldings {
    std::map<std::string, std::vector<int>> cardUpgrades;   // card id -> the upgrade level of every owned copy, highest first
    std::map<std::string, int> paragonLevels;               // paragon id -> level (owned when at least 1)
    std::map<std::string, std::set<int>> paragonSkins;      // paragon id -> skins bought
    std::map<std::string, double> wallet;                   // currency ("Hard", "Soft" ...) -> balance
    std::map<std::string, int> timesPurchased;              // purchase item id -> how often the game counted it bought

    // Why the attacking record (PVPOpponent JSON form) is not the player's own, or none when
    // every card, the paragon and its level are owned. Each copy in the deck needs an owned
    // copy of the same card at least as upgraded.
    std::optional<std::string> Refusal(const nlohmann::json& record) const;
    std::set<std::string> OwnedParagons() const;
};

// The holdings of the player's cloud save; none (logged by the caller) when there is no
// cloud save or it does not read. Bounded: the unpacked save may take at most 16 MiB.
std::optional<SavedHoldings> ReadSavedHoldings(Database& db, const std::string& playerId);
// The same from the flat save database (key -> stored value), for the tests and tools.
std::optional<SavedHoldings> HoldingsOfSave(const nlohmann::json& database);

}  // namespace Zeph::Server::Pvp
