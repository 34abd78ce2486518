#pragma once

// The content bucket's first fill: what the content tool builds from a folder of assets
// (the files, the endpoint's catalogue, the routing file) stored in the bucket once per
// content version, so the game finds its content on the local backend from the start.

#include <cstdint>

#include "server/Database.h"
#include "server/LocalBackendServer.h"

namespace Zeph::Server {

// Stores the built content unless this version was stored before; objects already in the
// bucket (uploads, later edits) are kept. Call inside no transaction; throws on database failure.
void SeedContentBucket(Database& db, const ServerOptions& options, std::int64_t nowMs);

} // namespace Zeph::Server
