#pragma once
#include <httplib.h>
// The shop's test world: a profile on an empty save system, a local backend on a free port
// with a small catalogue, a signed-in backend client, the simulated purchase service
// selling two packs, the game's purchase manager, the in-app store and the backend
// purchase inventory, and a reward manager that credits currencies to the wallet and
// records every other reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/client/VuPlayFabClient.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "persistence/economy/VuRewardManager.h"
#include "core/store/VuStoreUtility.h"
#include "services/backend/PlayFabSettings.h"
#include "services/store/PurchaseService.h"
#include "shop/PurchaseManager.h"
#include "shop/store/UnityIAPManager.h"
#include "shop/store/VuBackendReceiptValidator.h"
#include "shop/store/VuPurchaseInventories.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/LocalBackend.h"

namespace ShopTests {

using Hexling::Core::Store::PurchaseResultConstants;
using Hexling::Core::Store::VuPurchaseResult;
using Hexling::Unity::Store::UnityIAPManager;
using Hexling::Unity::Store::VuPlayFabInventory;
using Hexling::Unity::Store::VuPurchaseManager;

class TestRewardManager : public Hexling::Core::VuRewardManager {
public:
    void Award(const Hexling::Core::VuReward& reward) override {
        awarded.push_back(reward);
        if (reward.Category == "Currency") {
            auto profile = Zeph::PlayerInfo::GetAsIs();
            profile->SecureWallet->ImposeAddPositiveCurrency(Hexling::Core::HashedString(reward.Item), reward.Quantity());
        }
    }
    std::vector<Hexling::Core::VuReward> awarded;
};

inline constexpr const char* kPurchaseItems = R"([
 {"ID":"gacha_basic_1","Tags":["CountsAsFinitePull"],"RewardBehaviour":"Regular","Rewards":[{"Category":"GachaponPull","Item":"pool_basic","Value":"1"}],
  "UnmodifiedCost":{"_currencies":{"Soft":250}}},
 {"ID":"gems_small","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Hard","Value":"500"}],
  "UnmodifiedCost":{"iapID":"gems_small"}},
 {"ID":"gems_large","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Hard","Value":"1200"}],
  "UnmodifiedCost":{"iapID":"gems_large"}},
 {"ID":"free_gift","RewardBehaviour":"Regular","Rewards":[{"Category":"Currency","Item":"Soft","Value":"10"}],"UnmodifiedCost":{}},
 {"ID":"daily_pass","RewardBehaviour":"RepeatableByDate","Scope":3,"Rewards":[{"Category":"Currency","Item":"Hard","Value":"50","MetaData":{"repeatable":"false"}},
  {"Category":"Currency","Item":"Soft","Value":"20"}],"UnmodifiedCost":{"_currencies":{"Hard":10}}},
 {"ID":"counted_pass","RewardBehaviour":"RepeatableByCount","Rewards":[{"Category":"Currency","Item":"Soft","Value":"5"}],"UnmodifiedCost":{"_currencies":{"Soft":10}}}
])";

inline constexpr const char* kIAPs = R"([
 {"masterID":"gems_small","productType":0,"storeSpecificIDs":[{"storeName":"Android:GooglePlay","iapID":"com.zephyra.gems_small"}]},
 {"masterID":"gems_large","productType":0,"storeSpecificIDs":[{"storeName":"Android:GooglePlay","iapID":"com.zephyra.gems_large"}]}
])";

class ShopTest : public ProfileTests::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Hexling::Core::Store::VuStoreUtility::currentStoreName = Hexling::Core::Store::VuStoreUtility::ANDROID_GOOGLEPLAY;
        WriteResource("StaticData/PurchaseItems.json", kPurchaseItems);
        WriteResource("StaticData/IAPs.json", kIAPs);
        WriteResource("StaticData/IAPDiscountGroups.json", "[]");
        m_resources = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        RunToEnd([&](Hexling::Core::LoadModuleContext& c) { return m_resources->LoadModule(c); });
        StartServer();
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        SignIn("cat-1");
        auto& service = Purchasing::SimulatedPurchaseService::Instance();
        service.Reset();
        service.SetCatalogue({{"com.zephyra.gems_small", "Small gems", "500 gems", {{"USD", 4.99}, {"EUR", 4.49}}},
                              {"com.zephyra.gems_large", "Large gems", "1200 gems", {{"USD", 9.99}, {"EUR", 8.99}}}});
        service.receiptSigner = Hexling::Unity::Store::VuBackendReceiptValidator::SignSimulatedReceipt;
        rewards = std::make_shared<TestRewardManager>();
        StartProfile();
        profile->SetSoftCurrency(1000);
        StartShop();
    }

    void TearDown() override {
        StopShop();
        Purchasing::SimulatedPurchaseService::Instance().Reset();
        Hexling::Core::VuRewardManager::Dump();
        rewards.reset();
        client.reset();
        m_backend.Stop();
        Hexling::Core::Store::VuStoreUtility::currentStoreName.reset();
        m_resources.reset();
        Hexling::Unity::VuUnityResourceAssetLoader::Dump();
        ProfileTest::TearDown();
    }

    template <class Load>
    void RunToEnd(Load load) {
        Hexling::Core::LoadModuleContext context;
        auto routine = load(context);
        while (routine.MoveNext()) {}
        ASSERT_TRUE(context.isSuccessful);
    }

    // A new run of the shop modules, as after a restart of the game (the device's purchase service lives on).
    void StartShop() {
        manager = std::make_shared<PurchaseManager>();
        VuPurchaseManager::Adopt(manager);
        store = std::make_shared<UnityIAPManager>();
        Hexling::Unity::Store::VuBaseIAPStore::Adopt(store);
        store->receiptValidator = std::make_shared<Hexling::Unity::Store::VuBackendReceiptValidator>();
        RunToEnd([&](auto& c) { return store->LoadModule(c); });
        RunToEnd([&](auto& c) { return manager->LoadModule(c); });
        inventory = std::make_shared<VuPlayFabInventory>();
        VuPlayFabInventory::Adopt(inventory);
        inventory->loaderIdleRequired = false;
        RunToEnd([&](auto& c) { return inventory->LoadModule(c); });
        ASSERT_TRUE(RunUntil([&] { return store->isInitialized(); }, 20));
    }

    void StopShop() {
        VuPlayFabInventory::Dump();
        Hexling::Unity::Store::VuBaseIAPStore::Dump();
        VuPurchaseManager::Dump();
        inventory.reset();
        store.reset();
        manager.reset();
    }

    void StartServer(Zeph::Server::SimulatedStore simulatedStore = Zeph::Server::SimulatedStore::Enabled) {
        const auto seed = env().root() / "seed";
        std::filesystem::create_directories(seed);
        std::ofstream(seed / "Catalogs.json") << R"({"Main":[
          {"ItemId":"gems_small","ItemClass":"Gems","Consumable":{"UsageCount":1},"VirtualCurrencyPrices":{"RM":499},"StoreIds":["com.zephyra.gems_small","com.zephyra.gems_small.eu"]},
          {"ItemId":"gems_large","ItemClass":"Gems","Consumable":{"UsageCount":1},"VirtualCurrencyPrices":{"RM":999},"StoreIds":["com.zephyra.gems_large"]},
          {"ItemId":"inventory_pvp_energy_refill","ItemClass":"Refill","Consumable":{"UsageCount":2}}]})";
        TestSupport::LocalBackendOptions options;
        options.simulatedStore = simulatedStore;
        ASSERT_TRUE(m_backend.Start(env().root(), options));
    }

    void SignIn(const std::string& customId) {
        const auto login = m_backend.LogIn(customId, [this](const auto& done) { return WaitFor(done); });
        ASSERT_TRUE(login.has_value());
        client->StartSession(login->SessionTicket, login->PlayFabId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    }

    // Buys an item and waits for the answer; the result code, or -1 when none came.
    int Buy(const std::string& id, double scalar = 1.0) {
        std::optional<VuPurchaseResult> result;
        manager->PurchaseItem(manager->GetPurchaseItem(id), [&](auto, const VuPurchaseResult& r, double) { result = r; }, scalar);
        if (!WaitFor([&] { return result.has_value() && !manager->IsPurchaseInProgress() && !manager->IsRestoringPurchases(); }, 15)) return -1;
        return result->resultCode;
    }

    // Runs a cloud function as the signed-in player; its function result, or none on an error.
    std::optional<nlohmann::json> Cloud(const std::string& name, const nlohmann::json& parameter) {
        bool done = false;
        std::optional<nlohmann::json> out;
        auto routine = client->ExecuteCloudScriptAsync(name, parameter, false, [&](const auto& result, const auto&) {
            done = true;
            if (result && !result->Error) out = result->FunctionResult;
        });
        runtime().StartRoutine(std::move(routine));
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return out;
    }

    double Hard() const { return profile->HardCurrency(); }

    // Runs a server call with the title secret; the answer's "data", or none on an error.
    std::optional<nlohmann::json> ServerCall(const std::string& name, const nlohmann::json& request) {
        const auto body = m_backend.ServerCall(name, request);
        return body.is_object() && body.value("code", 0) == 200 && body.contains("data") ? std::optional<nlohmann::json>(body["data"]) : std::nullopt;
    }

    // A client call straight over HTTP as the signed-in player; the whole answer.
    nlohmann::json ClientCall(const std::string& name, const nlohmann::json& body) {
        return m_backend.ClientCall(name, body, PlayFab::PlayFabSettings::ClientSessionTicket);
    }

    // A fresh server of the given kind (a new database) with the same player signed in again.
    void RestartServer(Zeph::Server::SimulatedStore simulatedStore) {
        m_backend.Stop();
        std::filesystem::remove(env().root() / "server.db");
        StartServer(simulatedStore);
        SignIn("cat-1");
    }

    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
    std::shared_ptr<TestRewardManager> rewards;
    std::shared_ptr<PurchaseManager> manager;
    std::shared_ptr<UnityIAPManager> store;
    std::shared_ptr<VuPlayFabInventory> inventory;

private:
    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> m_resources;
    TestSupport::LocalBackend m_backend;
};

} // namespace ShopTests
