/*
 * Builds a small, known reward world for each test and takes it down again, so that a test can
 * award something and compare balances, events and log lines with exact numbers. The free helpers
 * put rewards into entries, entries into collections and collections into pools; SetUp hands the
 * results of Pools() and Collections() to the gachapon engine. Tuning values go in before the
 * profile, the engine and the reward manager are made, and the recorders start last. TearDown ends
 * the recorders first and then lets go of the services, which are reached through their classes
 * and so would otherwise be shared with the next test.
 */
#pragma once
// Shared set-up of the reward tests: a fresh engine with the system's JSON serializer, the
// shipped tuning table and card catalogue, a profile loaded from an empty save, a gachapon
// engine holding small pools made for the tests, the bonus manager on a scene object, the
// reward manager, and recorded events and log lines.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/text/VuTextTools.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/ShippedData.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

namespace RewardsTests {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::HashedString;
using Hexling::Core::VuReward;
using Pemble::Unity::Gachapon::VuGachaponCollection;
using Pemble::Unity::Gachapon::VuGachaponEntry;
using Pemble::Unity::Gachapon::VuGachaponPool;
using Pemble::Unity::Gachapon::VuGachaponSystem;

// The amount is text too, as in the shipped files, where "Value" is "1" rather than 1.
inline VuReward Reward(std::string category, std::string item, std::string value) {
    return VuReward(std::move(category), std::move(item), std::move(value));
}

// One entry of cost 1 and weight 1 giving one reward.
inline VuGachaponEntry Entry(const char* collection, int index, VuReward reward, double weight = 1.0) {
    // Within one collection the index is what tells the guids apart, so it must not repeat. A
    // caller can change the weight, but the cost stays 1.
    VuGachaponEntry entry(VuGachaponEntry::ConstructGuid(HashedString(collection), index), 1.0, weight);
    entry.SetRewards({std::move(reward)});
    return entry;
}

// Numbers the entries from 0 in list order and leaves each at weight 1: the five cards of "cardsC"
// get the indices 0 to 4 and weigh the same in a draw.
inline VuGachaponCollection Collection(const char* id, std::vector<VuReward> rewards) {
    VuGachaponCollection collection{HashedString(id), {}, {}};
    int index = 0;
    for (auto& reward : rewards) collection.entries.push_back(Entry(id, index++, std::move(reward)));
    return collection;
}

// Each collection joins at weight 1, and a variant pairs a name with the id of another pool.
// Without metadata the pool gets an empty JSON object rather than null, on which nlohmann's
// value() would throw.
inline VuGachaponPool Pool(std::string id, std::vector<const char*> collections,
                           std::vector<std::pair<std::string, std::string>> variants = {},
                           nlohmann::json metadata = nlohmann::json::object()) {
    VuGachaponPool pool;
    pool.id = std::move(id);
    for (const char* c : collections) pool.collections.emplace_back(HashedString(c), 1.0);
    for (auto& [name, target] : variants) pool.variants.emplace_back(HashedString(name), target);
    pool.metadata = std::move(metadata);
    return pool;
}

// A derived fixture changes the set-up by overriding Pools() or Collections(), or by editing
// tuningOverrides before RewardsTest::SetUp runs, for example in its constructor; later edits are
// not read.
class RewardsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        // The old table goes first: as the first pair of a key wins, a table still holding pairs
        // would ignore the overrides.
        Pemble::Core::VuStaticVariables::Dump();
        auto table = Pemble::Core::VuStaticVariables::Create();
        // Has to run before the shipped file is read. By default "recentlyPulledModifiers" is then
        // already "[]" when the shipped pair of that key arrives, and the shipped one is ignored.
        for (const auto& [key, value] : tuningOverrides) table->AddPair(key, value);   // the first pair of a key wins
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/StaticVariables.json");
        // A file that cannot be read, or a pair without "key" or "value", throws here, so the test
        // fails in set-up instead of running on half a table.
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        catalogue = Zeph::CharacterManager::Create();
        catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Fixtures::ResourcesFolder()));
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        Hexling::Core::Serialization::VuSaveSystem::Create(false);
        profile = Zeph::PlayerInfo::Create();
        Hexling::Core::Serialization::VuLoadingContext empty(
            std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(nlohmann::json::object()));
        profile->Load(empty);
        // A player who owns nothing, so every grant shows as it is.
        profile->cardInventory.clear();
        profile->cardsEverOwned.clear();
        // With these at 0, a test can compare a balance with the granted amount itself: one grant
        // of "Soft" "1" has to read exactly 1.
        for (auto currency : {Zeph::CurrencyType::Soft, Zeph::CurrencyType::Hard, Zeph::CurrencyType::Upgrade})
            profile->SecureWallet->Set(currency, 0);
        profile->amountOfDeckSlots = 0;
        profile->purchasedDeckSlots = 0;
        gachapon = VuGachaponSystem::Create();
        // Both calls are virtual and reach a derived fixture's overrides, since SetUp runs after
        // the whole object is constructed.
        gachapon->SetData(Pools(), Collections());
        Hexling::Core::Serialization::VuLoadingContext gachaponSave;
        gachapon->Load(gachaponSave);   // the finite set exists from the first load on
        // The component belongs to its scene object. The fixture holds a plain pointer that
        // TearDown neither deletes nor resets.
        bonuses = Engine::SceneObject::Create("Bonuses")->AddComponent<Zeph::ModifierManager>();
        manager = Zeph::RewardManager::GetOrConstruct();
        manager->lastGachaponCardInstances = Zeph::RewardManager::CardList{};
        // The recorders start after everything above, so what loading the profile and emptying its
        // wallet caused is not counted in a test.
        logged.emplace();
        events.emplace(std::vector<std::string>{"energyRefilled", "pvpEnergyRefilled", "cardAddedToInventory", "currencyUpdated",
                                                "currencyChangeImposeFailed", "bonusAdded", "fragmentAdded", "receivedContentLock",
                                                "inventoryItemAdded", "STAT_CHANGED_EVENT"});
    }

    void TearDown() override {
        // Ends first, so that nothing the tear-down below causes is recorded.
        events.reset();
        // The log has to be printed before it is reset; a passing test prints nothing.
        if (HasFailure()) std::cerr << logged->Dump();
        logged.reset();
        // Resetting the fixture's pointer and calling Dump belong together: shared_ptr counts its
        // holders, so a pointer kept here would keep the old object alive past the Dump.
        manager.reset();
        Zeph::RewardManager::Dump();
        VuGachaponSystem::Dump();
        gachapon.reset();
        profile.reset();
        Zeph::PlayerInfo::Dump();
        Hexling::Core::Serialization::VuSaveSystem::Dump();
        catalogue.reset();
        Zeph::CharacterManager::Dump();
        Pemble::Core::VuStaticVariables::Dump();
        Pemble::Core::VuStatManager::Dump();
        // Comes after the last Dump, so that it covers each of the services dumped above.
        Hexling::Core::VuSingletonUtility::FlushReleased();
        EngineTest::TearDown();
    }

    // The pools every test can pull from. Card entries never repeat within a pull; the
    // currency entries tell which pool an entry came from (Soft, Hard or Upgrade).
    virtual std::vector<VuGachaponPool> Pools() {
        // "consecutive" itself gives Soft, while its variants lead to "hard" and "upgrade", so the
        // three balances after a pull show which pool was drawn from. A braced list of name and
        // value pairs becomes a JSON object.
        return {
            Pool("cards", {"cardsC"}, {}, {{"EffectsPrefab", "box_cards"}, {"SpineBundleID", "cards_bundle"}, {"Animation", "open_cards"}, {"RewardScale", 0.8}, {"Name", "pool_cards_name"}, {"FragmentSprite", "cards_fragment"}}),
            Pool("soft", {"softC"}),
            Pool("hard", {"hardC"}),
            Pool("upgrade", {"upgradeC"}),
            Pool("consecutive", {"softC"}, {{"ConsequetivePull_5", "hard"}, {"ConsequetivePull_9", "upgrade"}, {"ConsequetivePull_x", "upgrade"}}),
            Pool("nonconsecutive", {"softC"}, {{"NonConsequetivePull_9_10", "hard"}}),
            Pool("finite", {"finiteC"}, {}, {{"IsFinite", true}}),
            Pool("shards", {"shardsC"}),
        };
    }
    // The ids here must match those named in Pools(); a fixture that overrides one of the two has
    // to keep the other in step.
    virtual std::vector<VuGachaponCollection> Collections() {
        return {
            Collection("cardsC", {Reward("Card", "kit01", "0"), Reward("Card", "kit04", "1"), Reward("Card", "kit06", "2"),
                                  Reward("Card", "kit08", "0"), Reward("Card", "kit09", "0")}),
            Collection("softC", {Reward("Currency", "Soft", "1")}),
            Collection("hardC", {Reward("Currency", "Hard", "1")}),
            Collection("upgradeC", {Reward("Currency", "Upgrade", "1")}),
            Collection("finiteC", {Reward("Currency", "Soft", "1"), Reward("Currency", "Hard", "1")}),
            Collection("shardsC", {Reward("ParagonShard", "par_whiskerton", "5"), Reward("ParagonShard", "par_shade", "5"),
                                   Reward("ParagonShard", "par_tempest", "5"), Reward("ParagonShard", "par_unknown", "5")}),
        };
    }

    double Balance(const std::string& currency) const { return profile->SecureWallet->Get(HashedString(currency)); }
    int CountEvents(const std::string& name) const { return events->Count(name); }
    bool Logged(const std::string& text) const { return logged->Has(text); }

    // Tuning values that replace the shipped ones. Recent pulls keep their weight unless a test
    // asks otherwise, so that single-entry pools can be pulled repeatedly.
    std::map<std::string, std::string> tuningOverrides{{"recentlyPulledModifiers", "[]"}};
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    std::shared_ptr<VuGachaponSystem> gachapon;
    Zeph::ModifierManager* bonuses = nullptr;
    std::shared_ptr<Zeph::RewardManager> manager;
    // Optional, so that recording can begin and end inside the fixture's own lifetime.
    std::optional<TestSupport::EventRecorder> events;   // from SetUp to TearDown
    std::optional<TestSupport::LogRecorder> logged;
};

}  // namespace RewardsTests
