#pragma once
// One blocking SNTP exchange over a list of time servers: the worker-thread
// half of the network time source. Servers are tried in order until one gives
// a trustworthy answer. Never call this on the main thread.

#include "core/base/DateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Hexling::Unity {

struct VuSntpResult {
    Hexling::Core::DateTime time;   // the first good answer (kind Utc); none when every host failed
    std::string lastError;          // text of the last failure; empty when no host failed
};

namespace VuSntp {
constexpr std::size_t kPacketSize = 48;
constexpr std::uint16_t kDefaultPort = 123;
constexpr int kReceiveTimeoutMs = 3000;

// The 48-byte client request: LI 0, version 4, mode 3; everything else zero.
std::array<std::byte, kPacketSize> BuildRequest();

// Reads an answer of `received` bytes. Throws std::runtime_error with the text
// the time source logs when the answer cannot be trusted.
Hexling::Core::DateTime ReadAnswer(std::span<const std::byte> buffer, std::size_t received);

// Tries each server in turn; a server is "host" or "host:port" (port 123 by default).
VuSntpResult Query(const std::vector<std::string>& servers, int receiveTimeoutMs = kReceiveTimeoutMs);
} // namespace VuSntp

} // namespace Hexling::Unity
