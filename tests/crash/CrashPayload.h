#pragma once
// The save the crash harness writes for one generation: its size and every byte follow
// from the generation number, so a load can tell a whole save of generation N from a
// torn or mixed one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "persistence/save/VuSaveDatabase.h"

namespace CrashTest {

struct PayloadSizes {
    std::size_t minimum = 1024;
    std::size_t maximum = 256 * 1024;
};

// The database of generation `generation`.
Hexling::Core::Serialization::VuSaveDatabasePtr SaveOf(std::uint64_t generation, const PayloadSizes& sizes);

// What a loaded database holds.
struct Verdict {
    enum class Kind { Whole, Torn };
    Kind kind = Kind::Torn;
    std::uint64_t generation = 0;
    std::string why;                  // for a torn save
};
Verdict Inspect(const Hexling::Core::Serialization::VuSaveDatabase& database, const PayloadSizes& sizes);

} // namespace CrashTest
