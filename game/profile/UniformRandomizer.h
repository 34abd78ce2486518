#pragma once
// UniformRandomizer: a randomizer that steps a 32-bit counter by a fixed prime, so that
// consecutive draws of one range n visit every value of the range once per n draws (as long as
// n is no multiple of the prime). The profile keeps one per name and saves its state.
// Main thread only.
#include <cstdint>

#include "core/json/JsonRecord.h"
#include "core/math/Randomizers.h"

namespace Zeph {

// The saved form of one uniform randomizer.
struct UniformRandomizerState {
    std::int32_t prime = 0;
    std::int32_t lastNumber = 0;
};
ZEPH_JSON_RECORD(UniformRandomizerState, prime, lastNumber)

class UniformRandomizer : public Hexling::Core::Math::RandomizerBase {
public:
    explicit UniformRandomizer(std::int32_t prime);                   // starts at a random point of the cycle
    UniformRandomizer(std::int32_t prime, std::int32_t lastNumber);  // restores a saved state
    std::int32_t prime() const { return m_prime; }
    std::int32_t lastNumber() const { return m_lastNumber; }
    void setLastNumber(std::int32_t value) { m_lastNumber = value; }
    std::int32_t Next() override;                                     // lastNumber + prime, wrapping
    std::int32_t Range(std::int32_t min, std::int32_t max) override;  // min + unsigned Next() mod (max - min)
    using RandomizerBase::Range;
    UniformRandomizerState state() const { return {m_prime, m_lastNumber}; }

private:
    std::int32_t m_prime;
    std::int32_t m_lastNumber;
};

}  // namespace Zeph
