#pragma once

// The fixture of the tests that play seeded battles of the shipped cards: one world of the
// shipped catalogue per test suite (loading it is slow), a fresh tuning table with the shipped
// values before each test and none left behind after it; and the recorded battles those
// tests replay.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/combat/replay/BattleReplay.h"

namespace CombatTest {

class ReplayWorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new CombatReplay::ReplayWorld(); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override {
        Pemble::Core::VuStaticVariables::Dump();
        Pemble::Core::VuStaticVariables::Create();
        CombatReplay::ReplayWorld::LoadShippedTuning();
    }
    void TearDown() override { Pemble::Core::VuStaticVariables::Dump(); }

    static inline CombatReplay::ReplayWorld* world = nullptr;
};

// The recorded battles, one summary per line ('#' lines are comments).
inline std::vector<CombatReplay::BattleSummary> RecordedBattles() {
    std::vector<CombatReplay::BattleSummary> recorded;
    std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/tests/combat/data/RecordedBattles.txt");
    std::string line;
    while (std::getline(file, line)) {
        CombatReplay::BattleSummary summary;
        if (!line.empty() && line[0] != '#' && CombatReplay::BattleSummary::Parse(line, summary))
            recorded.push_back(summary);
    }
    return recorded;
}

}  // namespace CombatTest
