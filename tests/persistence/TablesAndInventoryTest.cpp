// Persistent tables (listener rules, stored forms) and the inventory's round
// trip with an unknown type in the middle.
#include <gtest/gtest.h>

#include "core/reflection/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/economy/VuInventory.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/tables/VuSaveSystemPersistentTable.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;

// Carries two fields and compares by value, so the inventory tests can match a coin against an
// equal one that is a different object, such as the copy built by loading. A test coin needs no
// identity beyond id and amount.
class TestCoin : public VuInventoryItem {
public:
    std::string id;
    int amount = 0;
    // The pointer form of the cast yields null for another item type, so comparing a coin with a
    // gem gives false instead of throwing.
    bool Equals(const VuInventoryItem& other) const override {
        const auto* coin = dynamic_cast<const TestCoin*>(&other);
        return coin && coin->id == id && coin->amount == amount;
    }
    ZEPH_JSON_VIRTUAL()
    ZEPH_JSON_FIELDS(TestCoin, id, amount)
};

// Does not override Equals, unlike TestCoin. The tests therefore find gems by type or position and
// never by comparing one with another.
class TestGem : public VuInventoryItem {
public:
    std::string colour;
    ZEPH_JSON_VIRTUAL()
    ZEPH_JSON_FIELDS(TestGem, colour)
};

// The registered text, not the C++ name, is what a saved inventory writes as "Key". Changing it
// here breaks the expected text in the round-trip test.
ZEPH_REGISTER_TYPE(TestCoin, "PersistenceTests.TestCoin", Bases<VuInventoryItem>());
ZEPH_REGISTER_TYPE(TestGem, "PersistenceTests.TestGem", Bases<VuInventoryItem>());
// Registered without VuInventoryItem among its bases, so its name resolves to a type that the
// inventory still has to reject.
struct NotAnItem {};
ZEPH_REGISTER_TYPE(NotAnItem, "PersistenceTests.NotAnItem");

namespace {

class TablesTest : public PersistenceFixture {};

// Each listener is tied to one key and gets an empty optional when that key is cleared. Three sets
// and one clear give four entries, because the repeated set of "a" changes nothing.
TEST_F(TablesTest, ListenersHearOnlyEffectiveChanges) {
    VuSaveSystemPersistentTable table("cloudSettings");
    std::vector<std::string> heard;
    table.SubscribeToValueChanges(HashedString("a"), [&](const HashedString& key, const std::optional<VuPersistentValue>& value) {
        heard.push_back(key.AsString() + (value ? "=set" : "=cleared"));
    });
    table.SubscribeToValueChanges(HashedString("b"), [&](const HashedString& key, const std::optional<VuPersistentValue>& value) {
        heard.push_back(key.AsString() + (value ? "=set" : "=cleared"));
    });
    table.SetBool(HashedString("a"), true);
    table.SetBool(HashedString("a"), true);
    table.SetInt(HashedString("b"), 3);
    // "a" holds a bool, so an int read returns the caller's default of 9, not 1.
    EXPECT_EQ(table.GetInt(HashedString("a"), 9), 9);  // no conversion between kinds
    EXPECT_EQ(table.GetInt(HashedString("b"), 9), 3);
    // Clearing notifies once per stored key. The expected list is order-sensitive: "a" must be
    // reported before "b".
    table.ClearAllValues();
    EXPECT_EQ(heard, (std::vector<std::string>{"a=set", "b=set", "a=cleared", "b=cleared"}));
}

// The exception stays inside the table: SetBool returns normally, the value is stored, and one
// exception is logged. Listeners of the same key registered after the failing one are skipped for
// that change, which is why the counter stays at 0.
TEST_F(TablesTest, AFailingListenerStopsThatNotificationOnly) {
    VuSaveSystemPersistentTable table("cloudSettings");
    int later = 0;
    table.SubscribeToValueChanges(HashedString("a"), [](const auto&, const auto&) { throw std::runtime_error("listener"); });
    const auto id = table.SubscribeToValueChanges(HashedString("a"), [&](const auto&, const auto&) { ++later; });
    table.SetBool(HashedString("a"), true);
    EXPECT_TRUE(table.GetBool(HashedString("a"), false));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(CountExceptions(), 1);
    // This id belongs to the counting listener. No id was kept for the throwing one, so
    // UnsubscribeFromAll is what removes it; the next real change would otherwise raise the
    // exception count to 2.
    table.UnsubscribeFromValueChanges(HashedString("a"), id);
    table.UnsubscribeFromAll();
    table.SetBool(HashedString("a"), false);
    EXPECT_EQ(CountExceptions(), 1);
}

TEST_F(TablesTest, SaveTableTravelsInTheSaveAndLoadsWhenCreatedLate) {
    auto saveSystem = VuSaveSystem::Create(false);
    saveSystem->isReady = true;
    auto database = std::make_shared<VuSaveDatabase>();
    // A save-system table occupies a single database entry: its whole content is one JSON text
    // stored as a string under the table's name.
    database->Set("cloudSettings", "{\"notifications\":true,\"volume\":3,\"name\":\"cat\"}");
    // Stands in memory for both ends of the save. Load hands out the prepared database, while Save
    // keeps just the text of the "cloudSettings" entry and relies on that entry being present in
    // the container.
    struct Source : ISaveDestination {
        SaveContainerType saveContainerType() const override { return SaveContainerType::Raw; }
        void Save(const VuSaveContainer& c) override { saved = c.database->Find("cloudSettings")->get<std::string>(); }
        std::optional<VuSaveContainer> Load() override { return VuSaveContainer{database, nullptr}; }
        void ClearSaveData() override {}
        VuSaveDatabasePtr database;
        std::string saved;
    };
    auto source = std::make_shared<Source>();
    source->database = database;
    // The source has to be in place before Load, since that is where the save system gets the
    // prepared database from.
    saveSystem->localSaveSource = source;
    saveSystem->Load();

    // The table is created after the load has finished, so it must pick up its entry from data
    // that is already there instead of waiting for a load to reach it.
    auto table = VuSaveSystemPersistentTable::Create("cloudSettings");
    EXPECT_TRUE(table->GetBool(HashedString("notifications"), false));
    EXPECT_EQ(table->GetInt(HashedString("volume"), 0), 3);
    EXPECT_EQ(table->GetString(HashedString("name"), ""), "cat");
    table->SetBool(HashedString("notifications"), false);
    saveSystem->Save();
    // The comparison is of exact text: no spaces, and keys in alphabetical order, although the
    // loaded text had them as notifications, volume, name. The two untouched values must be
    // written along with the changed one.
    EXPECT_EQ(source->saved, "{\"name\":\"cat\",\"notifications\":false,\"volume\":3}");
}

TEST_F(TablesTest, PlayerPreferencesTableWritesOncePerChange) {
    // The text must be stored before the table is constructed, because the table shows these
    // values right after construction with no separate load call.
    Engine::PlayerPrefs::SetString("localSettings", "{\"musicEnabled\": true}");
    Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable table("localSettings");
    EXPECT_TRUE(table.GetBool(HashedString("musicEnabled"), false));
    EXPECT_FALSE(table.GetBool(HashedString("other"), false));
    table.SetBool(HashedString("isCreated"), true);
    // SetBool writes through at once, so the new value can be read back without a save call. This
    // stored form has a space after the colon, unlike the compact text of the save-system table.
    const std::string stored = Engine::PlayerPrefs::GetString("localSettings");
    EXPECT_NE(stored.find("\"isCreated\": true"), std::string::npos) << stored;
    // Replacing the text behind the table's back makes a write visible. Setting isCreated to the
    // value it already has must not write, so "untouched" survives.
    Engine::PlayerPrefs::SetString("localSettings", "untouched");
    table.SetBool(HashedString("isCreated"), true);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("localSettings"), "untouched");

    Engine::PlayerPrefs::SetString("brokenSettings", "{not json");
    // Malformed stored text makes the constructor throw. It does not fall back to an empty table,
    // so whoever creates one must be ready for the exception.
    EXPECT_THROW(Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable("brokenSettings"), std::exception);
}

// ---- inventory ----

class InventoryTest : public PersistenceFixture {};

// Saves three good items, slips two bad pairs into the saved text and loads it into a second
// inventory. The good items must return in their order, and each bad pair must be reported by its
// type name without ending the load.
TEST_F(InventoryTest, RoundTripDropsOnlyTheItemOfAnUnknownType) {
    VuInventory inventory("VuPurchaseManager");
    EXPECT_EQ(inventory.saveKey(), "VuPurchaseManager_items");
    auto coin = std::make_shared<TestCoin>();
    coin->id = "soft";
    coin->amount = 5;
    auto gem = std::make_shared<TestGem>();
    gem->colour = "red";
    auto coin2 = std::make_shared<TestCoin>();
    coin2->id = "hard";
    inventory.AddItem(coin);
    inventory.AddItem(gem);
    inventory.AddItem(coin2);

    auto database = std::make_shared<VuSaveDatabase>();
    VuSavingContext saving(database);
    inventory.Save(saving);
    const std::string text = database->Find("VuPurchaseManager_items")->get<std::string>();
    // Searching backwards from position 0 makes this a starts-with test, so just the first pair is
    // compared. "Value" is JSON text held in a string, which explains the doubled escaping.
    EXPECT_EQ(text.rfind("[{\"Key\":\"PersistenceTests.TestCoin\",\"Value\":\"{\\\"id\\\":\\\"soft\\\",\\\"amount\\\":5}\"}", 0), 0u) << text;

    // Put a pair of a type that does not exist, and one of a registered non-item type, between the good ones.
    auto saved = nlohmann::json::parse(text);
    // After this insertion the order is coin, Missing, gem, coin2. The second insertion at index 2
    // gives coin, Missing, NotAnItem, gem, coin2, so both bad pairs precede two items that must
    // still load.
    saved.insert(saved.begin() + 1, nlohmann::json{{"Key", "Nowhere.Missing"}, {"Value", "{}"}});
    saved.insert(saved.begin() + 2, nlohmann::json{{"Key", "PersistenceTests.NotAnItem"}, {"Value", "{}"}});
    database->Set("VuPurchaseManager_items", saved.dump());

    VuInventory loaded("VuPurchaseManager");
    std::vector<std::string> unknown;
    // The handler has to be attached before Load, as the unknown types are reported during it.
    loaded.onItemWithUnknownType.push_back([&](const std::string&, const std::string& type) { unknown.push_back(type); });
    VuLoadingContext loading(database);
    loaded.Load(loading);

    const auto items = loaded.GetItems();
    // An assertion, not an expectation, because the lines below index items 1 and 2.
    ASSERT_EQ(items.size(), 3u);
    // The loaded coin is a new object, so this succeeds through TestCoin::Equals and not by
    // address.
    EXPECT_TRUE(loaded.DoesItemExist(*coin));
    EXPECT_EQ(dynamic_cast<TestGem&>(*items[1]).colour, "red");
    EXPECT_EQ(dynamic_cast<TestCoin&>(*items[2]).id, "hard");
    EXPECT_EQ(unknown, (std::vector<std::string>{"Nowhere.Missing", "PersistenceTests.NotAnItem"}));
    EXPECT_EQ(CountLogs("[InventoryManager] Load: Could not find the type <i>\"Nowhere.Missing\"</i> to load the item from"), 1);
}

// The two coins are equal by value, both "x" with amount 0, yet distinct objects. That lets the
// test show which one a removal by value takes.
TEST_F(InventoryTest, LookupsAndRemoval) {
    VuInventory inventory("VuPlayFabInventory");
    auto a = std::make_shared<TestCoin>();
    a->id = "x";
    auto b = std::make_shared<TestCoin>();
    b->id = "x";
    inventory.AddItem(a);
    inventory.AddItem(std::make_shared<TestGem>());
    inventory.AddItem(b);
    EXPECT_EQ(inventory.GetItemCount(), 3);
    EXPECT_EQ(inventory.GetItemsOfType<TestCoin>().size(), 2u);
    // A restriction list narrows a count to matching items: of the three stored items just the gem
    // passes.
    const VuInventory::Restrictions gems{std::make_shared<VuInventory::RestrictType<TestGem>>()};
    EXPECT_EQ(inventory.GetItemCount(gems), 1);
    EXPECT_TRUE(inventory.RemoveItem(*b));
    const auto coins = inventory.GetItemsOfType<TestCoin>();
    ASSERT_EQ(coins.size(), 1u);
    // Comparing shared pointers compares addresses, so this tells b from a even though Equals
    // would call them the same. RemoveItem was given b but took a, the earlier match.
    EXPECT_EQ(coins[0], b);  // the first of the two equal items went
    coins[0]->amount = 8;   // a returned item is the stored item
    EXPECT_EQ(inventory.GetItemsOfType<TestCoin>()[0]->amount, 8);
}

} // namespace
} // namespace PersistenceTests
