/*
 * Lets a card test write its own JSON data and read it back through a real CharacterManager. The
 * free functions build records in the shape of the data files, WriteCards stores them beside an
 * index from card id to file, and Load builds a new manager from that folder. Tuning values do not
 * live in the folder but in process-wide tables, so the fixture clears them before and after each
 * test.
 */
#pragma once
// Shared helpers of the card-model tests: a temporary resources folder with small data files,
// and a catalogue loaded from it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/tuning/VuStaticVariables.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"

namespace CardTest {

// A fresh resources folder per test; removed afterwards.
class TempResources {
public:
    TempResources() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // several folders made in one process. Outside a running test there is no test info, and
        // the name falls back to "cards".
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "cards";
        // Names of parameterised tests contain slashes. "Suite/0" would create a nested folder
        // whose parent would stay behind after the removal; it becomes "Suite_0".
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root = std::filesystem::temp_directory_path() /
               ("zeph_cards_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + name);
        std::filesystem::create_directories(root);
    }
    ~TempResources() {
        // With an error code the removal reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const std::string& path, const nlohmann::ordered_json& json) const { WriteText(path, json.dump(1)); }
    // The path is given without its extension and may contain folders: "StaticData/Cards/Set"
    // becomes StaticData/Cards/Set.json under the root. The stream is a temporary, so the file is
    // closed when the statement ends and can be read at once.
    void WriteText(const std::string& path, const std::string& text) const {
        const auto file = root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string folder() const { return root.string(); }

    std::filesystem::path root;
};

// One entry per upgrade level, with the position as the level: Levels({3, 5}) means 3 at level 0
// and 5 at level 1.
inline nlohmann::ordered_json Levels(std::initializer_list<int> values) {
    auto list = nlohmann::ordered_json::array();
    for (int v : values) list.push_back({{"value", v}, {"hasValue", true}});
    return list;
}

inline nlohmann::ordered_json Skill(const char* id, int intensity, int cooldown = 0) {
    return {{"skillID", id}, {"team", nullptr}, {"skillIntesity", intensity}, {"coolDown", cooldown}};
}

// Repeats the same skill for each level; the intensity does not grow with the level.
inline nlohmann::ordered_json SkillList(const char* id, int intensity, int levels, int cooldown = 0) {
    auto list = nlohmann::ordered_json::array();
    for (int i = 0; i < levels; ++i) list.push_back(Skill(id, intensity, cooldown));
    return list;
}

// A card record with `levels` upgrade levels, health h + level, attack a, duration d.
inline nlohmann::ordered_json Card(const std::string& id, const char* team, int fusion, const char* rarity, int levels,
                                   int h = 5, int a = 2, int d = 1) {
    auto health = nlohmann::ordered_json::array(), attack = nlohmann::ordered_json::array(),
         duration = nlohmann::ordered_json::array();
    // Attack rises with the level just as health does, while duration stays flat. With the
    // defaults and three levels, health is 5, 6, 7, attack 2, 3, 4 and duration 1, 1, 1.
    for (int i = 0; i < levels; ++i) {
        health.push_back({{"value", h + i}, {"hasValue", true}});
        attack.push_back({{"value", a + i}, {"hasValue", true}});
        duration.push_back({{"value", d}, {"hasValue", true}});
    }
    return {{"id", id}, {"team", team}, {"fusionLevel", fusion}, {"rarity", rarity}, {"health", health},
            {"attack", attack}, {"duration", duration}, {"skills1", SkillList("none", 0, levels)},
            {"skills2", SkillList("none", 0, levels)}, {"skills3", SkillList("none", 0, levels)},
            {"nameLocalizationKey", "name_" + id}};
}

// Tuning values for one test: every Set rebuilds the tuning table with all values so far.
class Tuning {
public:
    static void Set(const std::string& key, const nlohmann::json& value) {
        // The table takes text. A string is stored bare, because dump() would put quotes around
        // it; other values use their JSON form, so 0.5 becomes "0.5" and true becomes "true".
        Values()[key] = value.is_string() ? value.get<std::string>() : value.dump();
        Rebuild();
    }
    static void Clear() {
        Values().clear();
        Rebuild();
    }

private:
    static std::map<std::string, std::string>& Values() {
        static std::map<std::string, std::string> values;
        return values;
    }
    static void Rebuild() {
        using Pemble::Core::VuStaticVariables;
        // The table is replaced as a whole, so code that fetched it before a Set has to fetch it
        // again.
        VuStaticVariables::Dump();
        auto table = VuStaticVariables::Create();
        for (const auto& [key, text] : Values()) table->AddPair(key, text);
    }
};

// Base fixture: a catalogue over a temporary folder; tests write files, then call Load().
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { Tuning::Clear(); }
    void TearDown() override {
        // The manager goes before the tuning table is replaced, so it never sees the emptied one.
        manager.reset();
        Tuning::Clear();
    }

    // Writes the card catalogue naming every record of `records` in one data-set file.
    void WriteCards(const nlohmann::ordered_json& records, const std::string& file = "StaticData/Cards/Set") {
        nlohmann::ordered_json catalogue = nlohmann::ordered_json::object();
        // The records must be an object keyed by card id, since key() throws on an array. The
        // index is written anew on each call, so after a second call it names only the cards of
        // that call.
        for (auto it = records.begin(); it != records.end(); ++it) catalogue[it.key()] = file;
        resources.Write("StaticData/CardDataCatalogue", {{"catalogue", catalogue}});
        resources.Write(file, records);
    }

    // Each call replaces the manager, so a reference returned by an earlier call is no longer
    // valid.
    Zeph::CharacterManager& Load() {
        manager = std::make_unique<Zeph::CharacterManager>();
        manager->LoadAll(Zeph::CharacterManager::FolderSource(resources.folder()));
        return *manager;
    }

    // Declared before the manager and therefore destroyed after it, so the folder outlives
    // whatever reads from it.
    TempResources resources;
    std::unique_ptr<Zeph::CharacterManager> manager;
};

}  // namespace CardTest
