// The shipped shop data holds together: every reference names something that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/ShippedData.h"
#include "core/text/VuTextTools.h"
#include "ui/localization/VuLocalizer.h"

namespace {

// Returns the parsed value even when the file is missing or malformed. EXPECT rather than ASSERT
// is used because a fatal assertion can't sit in a function that returns a value. A failed open is
// recorded and the test goes on.
nlohmann::json Read(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    // The final false turns parse exceptions off: bad text yields a discarded value, which fails
    // the is_array() check in the test below instead of throwing here.
    return nlohmann::json::parse(file, nullptr, false);
}

nlohmann::json Static(const std::string& name) { return Read(Fixtures::ResourcesFolder() + "/StaticData/" + name + ".json"); }

// An entry without the key adds an empty string, so several such entries collapse into one
// element, just as repeated ids do. Comparing the set's size with the list's therefore catches
// both cases.
std::set<std::string> Ids(const nlohmann::json& list, const char* key) {
    std::set<std::string> out;
    for (const auto& entry : list) out.insert(entry.value(key, ""));
    return out;
}

TEST(ShopData, ShippedFilesReferToEachOtherConsistently) {
    const auto purchaseItems = Static("PurchaseItems");
    const auto shopItems = Static("ShopItems");
    const auto sets = Static("ShopItemSets");
    const auto iaps = Static("IAPs");
    const auto groups = Static("IAPDiscountGroups");
    const auto windows = Static("TimeWindows");
    const auto pools = Static("GachaponPools");
    const auto products = Read(Fixtures::ResourcesFolder() + "/Store/SimulatedStoreProducts.json");
    const auto serverCatalogue = Read(Fixtures::ResourcesFolder() + "/../Server/Catalogs.json");
    // ASSERT ends the test here, so the loops below never walk one of these six values unless it
    // is an array.
    for (const auto* list : {&purchaseItems, &shopItems, &sets, &iaps, &groups, &products}) ASSERT_TRUE(list->is_array());

    const auto itemIds = Ids(purchaseItems, "ID");
    // Three items with ids x, y, x would give a set of 2 against a list of 3 and fail.
    EXPECT_EQ(itemIds.size(), purchaseItems.size()) << "purchase item ids are unique";
    // The accepted currency names are fixed here. A new currency has to be added to this set
    // before data that grants or charges it can pass.
    const std::set<std::string> currencies = {"Soft", "Hard", "Upgrade", "Energy", "MaxEnergy", "Experience", "Ad", "PVPEnergy", "PVP"};
    const auto poolIds = Ids(pools, "id");
    const auto iapIds = Ids(iaps, "masterID");
    for (const auto& item : purchaseItems) {
        // The items are const, and operator[] on a const JSON object requires the key to exist.
        // Optional fields are therefore read through contains() or value().
        const std::string id = item["ID"];
        for (const auto& reward : item["Rewards"]) {
            // Rewards of categories other than Currency and GachaponPull pass without a lookup.
            if (reward["Category"] == "Currency") { EXPECT_TRUE(currencies.count(reward["Item"])) << id; }
            if (reward["Category"] == "GachaponPull") { EXPECT_TRUE(poolIds.count(reward["Item"])) << id; }
        }
        const auto& cost = item["UnmodifiedCost"];
        if (cost.contains("iapID")) { EXPECT_TRUE(iapIds.count(cost["iapID"])) << id << " sells an unknown product"; }
        // Here a cost maps currency names to amounts. Each name must be known and each amount
        // strictly above zero, so a listed price of 0 fails.
        if (cost.contains("_currencies"))
            for (const auto& [currency, amount] : cost["_currencies"].items()) {
                EXPECT_TRUE(currencies.count(currency)) << id;
                EXPECT_GT(amount.get<double>(), 0) << id;
            }
        // A missing RewardBehaviour reads as "Regular" and passes.
        EXPECT_NE(item.value("RewardBehaviour", "Regular"), "RepeatableByCount") << id << ": no grant step handles it";
    }

    std::set<std::string> keys;
    const auto windowIds = Ids(windows, "id");
    for (const auto& entry : shopItems) {
        // A master entry's key is its bare id; a variant's is id and variantID joined by a colon,
        // so id "box" with variant "a" becomes "box:a". An empty variantID counts the same as an
        // absent one.
        const std::string key = entry["id"].get<std::string>() + (entry.value("variantID", "").empty() ? "" : ":" + entry.value("variantID", ""));
        // insert() reports false for a key already present. The same call fills the set that the
        // item set checks below depend on, so this loop has to come first.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate shop key " << key;
        EXPECT_TRUE(itemIds.count(entry.value("purchaseItemID", ""))) << key;
        if (entry.contains("timeWindowID")) { EXPECT_TRUE(windowIds.count(entry["timeWindowID"])) << key; }
    }
    for (const auto& set : sets) {
        // A set must also appear as a shop entry under its own id, and each member is named by the
        // combined key built above, so a variant is listed as "id:variant".
        EXPECT_TRUE(keys.count(set["id"])) << "set " << set["id"] << " has a place in a category";
        EXPECT_GT(set["numberItemsVisibleMax"].get<int>(), 0);
        for (const auto& key : set["shopItemIDs"]) EXPECT_TRUE(keys.count(key)) << key;
    }

    // Both maps index records by id for the checks below. If an id occurred twice, the later
    // record would replace the earlier one.
    std::map<std::string, nlohmann::json> sold;
    for (const auto& product : products) sold[product["storeSpecificId"]] = product;
    std::map<std::string, nlohmann::json> backend;
    for (const auto& item : serverCatalogue["Main"]) backend[item["ItemId"]] = item;
    const auto groupIds = Ids(groups, "id");
    for (const auto& iap : iaps) {
        const std::string master = iap["masterID"];
        // Stops the test on a miss, because operator[] on the map would otherwise insert a null
        // record for the unknown product and carry on with it.
        ASSERT_TRUE(backend.count(master)) << master << " is in the backend catalogue";
        const auto storeIds = backend[master]["StoreIds"];
        for (const auto& record : iap["storeSpecificIDs"]) {
            const std::string storeId = record["iapID"];
            EXPECT_NE(std::find(storeIds.begin(), storeIds.end(), storeId), storeIds.end()) << storeId << " verifies as " << master;
            if (record.contains("discountGroupID")) { EXPECT_TRUE(groupIds.count(record["discountGroupID"])) << storeId; }
            // Records for other stores end here, after their backend and discount group checks,
            // since the product list is consulted just for Google Play ids.
            if (record["storeName"] != "Android:GooglePlay") continue;
            ASSERT_TRUE(sold.count(storeId)) << storeId << " is sold by the store stand-in";
            // The minimum depends on the discount group: a product with a single price passes when
            // its record names a group and fails when it doesn't.
            EXPECT_GE(sold[storeId]["prices"].size(), record.contains("discountGroupID") ? 1u : 2u) << storeId << " has prices in several currencies";
        }
    }
}

} // namespace

namespace {

// The keys that occur more than once within one object of a JSON text, each once. A JSON reader
// keeps only one of them, so the other is a text nobody sees and an edit to it is lost.
std::vector<std::string> DuplicateKeys(const std::string& text) {
    // Works as a stack: the last set belongs to the innermost open object. In {"a":{"a":"1"}} the
    // inner "a" goes into a fresh set and doesn't clash with the outer one.
    std::vector<std::set<std::string>> open;   // the keys seen so far in each object being read
    std::set<std::string> duplicates;
    // Watches the parser's events because the finished JSON value has already merged repeated
    // keys. The depth argument is ignored, as the stack tracks nesting.
    nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) open.emplace_back();
        if (event == Event::object_end && !open.empty()) open.pop_back();
        // On a key event the parsed value is the key itself, and a refused insert means this
        // object has had it before. A third occurrence changes nothing, since duplicates is a set
        // too.
        if (event == Event::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
            duplicates.insert(parsed.get<std::string>());
        // Returning true keeps what was just read; false would make the parser drop it.
        return true;
    };
    const auto parsed = nlohmann::json::parse(text, watch, false);
    // Malformed text is recorded as a failure, yet the duplicates met before the error are still
    // returned, in sorted order.
    EXPECT_FALSE(parsed.is_discarded()) << "not valid JSON";
    return {duplicates.begin(), duplicates.end()};
}

TEST(ShopData, ADuplicateKeyIsFoundWithinAnObjectButNotAcrossObjects) {
    // Within "lookup" the set grows to {a, b}, then the second "a" is refused. "en" and "lookup"
    // each sit in the set of their own object.
    EXPECT_EQ(DuplicateKeys(R"({"en":{"lookup":{"a":"1","b":"2","a":"3"}}})"), std::vector<std::string>{"a"});
    EXPECT_TRUE(DuplicateKeys(R"({"en":{"lookup":{"a":"1"}},"de":{"lookup":{"a":"1"}}})").empty());
    EXPECT_TRUE(DuplicateKeys(R"({"a":{"a":{"a":"1"}}})").empty());
}

TEST(ShopData, NoLocalizationFileHoldsAKeyTwice) {
    const std::filesystem::path folder = Fixtures::ResourcesFolder() + "/StaticData/Localization";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream file(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // ADD_FAILURE doesn't stop the test, so one run reports the duplicates of all the files.
        for (const auto& key : DuplicateKeys(text)) ADD_FAILURE() << entry.path().filename() << " holds \"" << key << "\" twice";
    }
    // Without this count a folder holding no .json files would pass with nothing checked.
    EXPECT_GE(files, 2) << "the English and German texts were not found";
}

TEST(ShopData, EveryShopTextIsTranslated) {
    const auto items = Static("ShopItems");
    for (const char* language : {"en", "de"}) {
        // The lookup table is copied out of the temporary document. If the language or its
        // "lookup" is missing, the result is null, contains() answers false and each text below is
        // reported.
        const auto texts = Read(Fixtures::ResourcesFolder() + "/StaticData/Localization/" + std::string(language) + ".json")[language]["lookup"];
        for (const auto& item : items)
            for (const char* field : {"titleLocalizationKey", "confirmDescriptionLocalizationKey"})
                if (item.contains(field)) {
                    EXPECT_TRUE(texts.contains(item[field].get<std::string>())) << language << ": " << item[field];
                }
        // This key is checked by name because the loop above covers just the keys that shop
        // entries mention.
        EXPECT_TRUE(texts.contains("purchase_failed_unknown_code")) << language;
    }
}

TEST(ShopData, TheEnergyTuningNamesShopItemsAndRefillItemsThatExist) {
    std::map<std::string, std::string> tuning;
    // Turns the rows into a key-to-value map; a later row with the same key wins.
    for (const auto& row : Static("StaticVariables")) tuning[row.value("key", "")] = row.value("value", "");
    const auto shopIds = Ids(Static("ShopItems"), "id");
    std::map<std::string, nlohmann::json> items;
    for (const auto& item : Static("InventoryItems")) items[item.value("inventoryItemID", "")] = item;
    struct Case { const char* shopKey; const char* itemKey; const char* refillCategory; };
    for (const Case c : {Case{"instantPVEEnergyRefillShopItem", "pve_inventory_item", "EnergyRefill"},
                         Case{"instantPVPEnergyRefillShopItem", "pvp_inventory_item", "PVPEnergyRefill"}}) {
        // An absent tuning key reads as an empty string, so the failure message ends in a bare "=
        // ".
        EXPECT_TRUE(shopIds.count(tuning[c.shopKey])) << c.shopKey << " = " << tuning[c.shopKey];
        // Fatal because the next line indexes the map, which would insert a null item for an
        // unknown id.
        ASSERT_TRUE(items.count(tuning[c.itemKey])) << c.itemKey << " = " << tuning[c.itemKey];
        const auto& rewards = items[tuning[c.itemKey]]["rewards"];
        // One reward of the expected category is enough; the item may grant others besides.
        EXPECT_TRUE(std::any_of(rewards.begin(), rewards.end(), [&](const auto& r) { return r.value("Category", "") == c.refillCategory; })) << c.itemKey;
    }
    // The main screen mirrors the server's refill count into this item, and the server spends it.
    EXPECT_EQ(tuning["pvp_inventory_item"], "inventory_pvp_energy_refill");
    const auto serverCatalogue = Read(Fixtures::ResourcesFolder() + "/../Server/Catalogs.json");
    EXPECT_TRUE(std::any_of(serverCatalogue["Main"].begin(), serverCatalogue["Main"].end(),
                            [](const auto& item) { return item.value("ItemId", "") == "inventory_pvp_energy_refill"; }));
}

TEST(ShopData, TheAdvertCountdownShowsItsNumbersInEveryLanguage) {
    struct Case { const char* language; const char* expected; };
    // Hours are passed as 2.09 and must show as a whole 2, while minutes 5 and seconds 9 must be
    // padded to 05 and 09.
    for (const Case c : {Case{"en", "More adverts in 2:05:09"}, Case{"de", "Neue Werbevideos in 2:05:09"}}) {
        const auto texts = Read(Fixtures::ResourcesFolder() + "/StaticData/Localization/" + std::string(c.language) + ".json")[c.language]["lookup"];
        auto table = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
        for (const auto& [key, value] : texts.items()) (*table)[key] = value.get<std::string>();
        auto localizer = Pemble::Core::Localization::VuLocalizer::Create();
        localizer->SetStringTable(table);
        // Hours are the fractional total, as the advert entry passes them.
        EXPECT_EQ(localizer->Translate("ad_timer", {}, {{"hours", 2.09}, {"minutes", 5}, {"seconds", 9}, {"remaining", 0}}), c.expected) << c.language;
    }
    // This static pointer outlives the test, so it is emptied to keep later tests in the same
    // process from finding a localizer left behind.
    Hexling::Core::VuTextTools::localizer.reset();
}

} // namespace
