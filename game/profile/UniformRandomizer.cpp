/*
 * Produces a repeatable number sequence by adding a fixed step to a wrapping counter and reducing
 * the counter to the requested range. The step and the counter are the whole state, so a
 * randomizer rebuilt from both continues where the saved one stopped.
 */
#include "profile/UniformRandomizer.h"

#include <functional>
#include <string>

#include "core/base/Guid.h"

namespace Zeph {
namespace {

// Folds the identifier into 32 bits by XORing its four-byte groups, each read with the lowest byte
// first.
std::int32_t GuidHash(const Hexling::Core::Guid& guid) {
    std::uint32_t hash = 0;
    const auto& bytes = guid.bytes();
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        hash ^= static_cast<std::uint32_t>(bytes[i]) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8) |
                (static_cast<std::uint32_t>(bytes[i + 2]) << 16) | (static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    }
    return static_cast<std::int32_t>(hash);
}

// Keeps the low 32 bits by way of unsigned, since overflowing a signed addition would be
// undefined. 2147483647 plus 7 becomes -2147483642.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

UniformRandomizer::UniformRandomizer(std::int32_t prime) : m_prime(prime), m_lastNumber(0) {
    // A zero step would make the remainder below divide by zero; the counter then stays at 0.
    if (prime == 0) return;
    const std::int32_t h1 = GuidHash(Hexling::Core::Guid::NewGuid());
    const std::int32_t h2 = GuidHash(Hexling::Core::Guid::NewGuid());
    // The start is an offset within one step plus up to nine whole steps. With prime 7 and hashes
    // 15 and 23 it is 1 + 7 * 3 = 22.
    m_lastNumber = Wrap(static_cast<std::int64_t>(h1 % prime) + static_cast<std::int64_t>(prime) * (h2 % 10));
}

UniformRandomizer::UniformRandomizer(std::int32_t prime, std::int32_t lastNumber) : m_prime(prime), m_lastNumber(lastNumber) {}

std::int32_t UniformRandomizer::Next() {
    m_lastNumber = Wrap(static_cast<std::int64_t>(m_lastNumber) + m_prime);
    return m_lastNumber;
}

std::int32_t UniformRandomizer::Range(std::int32_t min, std::int32_t max) {
    // An empty or reversed range returns min without advancing the counter.
    if (max <= min) return min;
    // The unsigned reading keeps the remainder from being negative once the counter has wrapped.
    // With prime 7, counter 10 and range 1 to 7, the step gives 17, 17 % 6 is 5 and the result is
    // 6; max itself is not returned.
    const auto a = static_cast<std::uint32_t>(Next());
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return Wrap(static_cast<std::int64_t>(min) + (a % span));
}

}  // namespace Zeph
