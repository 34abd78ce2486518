#pragma once
// Bot accounts for the PvP ladder: on a fresh backend the seed step makes accounts of several
// strengths whose uploaded decks are built from the shipped cards and paragons (the
// resources folder the content is seeded from), so the first opponent query finds someone to
// fight. `zephyra-server --seed-bots N` raises the number of bots to at least N.
#include <cstdint>
#include <filesystem>

#include "server/ServerContext.h"

namespace Zeph::Server::Pvp {

void SetBotCount(int count);                                                    // before Start; default 8
int BotCount();
void SeedBots(Database& db, const ServerOptions& options, std::int64_t nowMs);  // idempotent: tops up to BotCount
int SeedBotsFrom(Database& db, const std::filesystem::path& resourcesFolder, int count, std::int64_t nowMs);   // bots made

}  // namespace Zeph::Server::Pvp
