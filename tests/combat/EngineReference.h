#pragma once

// What the battle engine that came before the battle core made of some seeded battles, per
// check and seed: a hash and a count of the lines a check writes of a battle (bus events,
// cards' end states, event frames, card-widget notifications...). The battle core's battles
// must give the same. Kept in tests/combat/data/EngineReference.txt, one "check seed hash
// count" line each.

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/combat/replay/BattleReplay.h"

namespace CombatTest {

struct ReferenceValue {
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    bool operator==(const ReferenceValue&) const = default;
};

inline ReferenceValue ReferenceOf(const std::vector<std::string>& lines) {
    CombatReplay::ReplayHash hash;
    for (const auto& line : lines) hash.Add(line);
    return {hash.value(), lines.size()};
}

inline ReferenceValue ReferenceOf(std::uint64_t hash, std::uint64_t count) { return {hash, count}; }

class EngineReference {
public:
    static const EngineReference& Get() {
        static const EngineReference reference;
        return reference;
    }
    // None when the check has no value for the seed.
    const ReferenceValue* Find(const std::string& check, std::uint64_t seed) const {
        const auto found = m_values.find({check, seed});
        return found == m_values.end() ? nullptr : &found->second;
    }
    std::size_t size() const { return m_values.size(); }

private:
    EngineReference() {
        std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/tests/combat/data/EngineReference.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream in(line);
            std::string check;
            std::uint64_t seed = 0;
            ReferenceValue value;
            in >> check >> seed >> std::hex >> value.hash >> std::dec >> value.count;
            if (in) m_values[{check, seed}] = value;
        }
    }
    std::map<std::pair<std::string, std::uint64_t>, ReferenceValue> m_values;
};

}  // namespace CombatTest
