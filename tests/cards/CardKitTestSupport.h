#pragma once
// The card kit's tests: an engine with the shipped catalogue and tuning table, the kit's
// components registered, a screen-sized canvas, and helpers that build widgets from their
// templates the way a screen does.

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/CardUiTemplates.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/base/VuUnityLogger.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "rules/tuning/VuStaticVariables.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/VuLocalizer.h"
#include "tests/support/UiBuilders.h"
#include "ui/tween/GOTweaker.h"

namespace CardKitTests {

class CardKitTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Unity::VuUnityLogger::Install();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Zeph::CardUiTemplates::Register();
        // Pictures by path go through the asset loader, as in the game.
        assets = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        Hexling::Core::LoadModuleContext assetContext;
        RunUntilDone(runtime().StartRoutine(assets->LoadModule(assetContext)));
        auto table = Pemble::Core::VuStaticVariables::Create();
        std::ifstream file(Engine::Resources::folder() / "StaticData/StaticVariables.json");
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        catalogue = Zeph::CharacterManager::Create();
        catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Engine::Resources::folder().string()));
        // The English words, as the game shows them.
        localizer = Pemble::Core::Localization::VuLocalizer::Create();
        std::ifstream english(Engine::Resources::folder() / "StaticData/Localization/en.json");
        auto words = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
        const auto document = nlohmann::json::parse(english);
        for (const auto& [key, text] : document["en"]["lookup"].items())
            if (text.is_string()) (*words)[key] = text.get<std::string>();
        localizer->SetStringTable(words);
        canvas = TestSupport::MakeCanvas();
    }
    void TearDown() override {
        if (Pemble::Unity::VuAssetBundleManager::Exists()) Pemble::Unity::VuAssetBundleManager::Dump();
        Zeph::CharacterManager::Dump();
        if (assets) assets->Dispose();
        Hexling::Core::VuAssetLoader::ClearRegistriesForTests();
        Pemble::Core::VuStaticVariables::Dump();
        Zeph::GOTweaker::ResetGlobalList();
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        Hexling::Core::VuTextTools::localizer.reset();
        localizer.reset();
        Hexling::Unity::VuUnityLogger::Uninstall();
        EngineTest::TearDown();
    }

    // A widget from its template under the canvas (or the given parent).
    template <class T = Zeph::CardUI>
    T* Make(const std::string& path = Zeph::CardUI::TEMPLATE_PATH, Engine::SceneObject* parent = nullptr) {
        auto prototype = Engine::Resources::Load<Engine::Prototype>(path);
        EXPECT_TRUE(prototype) << path;
        auto* object = prototype ? prototype->Instantiate(parent ? parent : canvas) : nullptr;
        return object ? object->GetComponent<T>() : nullptr;
    }

    std::shared_ptr<Zeph::CardInstance> Card(const std::string& id, int level = 0, Zeph::PlayerTeam side = Zeph::PlayerTeam::HomeTeam) {
        auto definition = catalogue->GetCardData(id);
        EXPECT_TRUE(definition) << id;
        return definition ? std::make_shared<Zeph::CardInstance>(definition, side, level) : nullptr;
    }

    // The first card of the catalogue with that rarity (at fusion level 1).
    std::string CardOfRarity(Zeph::Rarity rarity) {
        for (const auto& id : catalogue->cardIDs())
            if (auto definition = catalogue->GetCardData(id); definition && definition->rarity == rarity && definition->fusionLevel == 1)
                return id;
        ADD_FAILURE() << "no card of that rarity";
        return {};
    }

    // The bundle manager on the built-in bundles (data/StreamingAssets).
    void UseBundles() {
        auto manager = Pemble::Unity::VuAssetBundleManager::Create();
        Hexling::Core::LoadModuleContext context;
        auto loading = runtime().StartRoutine(manager->LoadModule(context));
        ASSERT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        ASSERT_TRUE(context.isSuccessful);
    }

    // Short frames with a real pause each, for work on worker threads (bundle files): the
    // simulated clock moves a millisecond a frame, so a loaded machine does not run the art
    // loads into their time-out.
    bool RunRealtime(const std::function<bool()>& done, int frames = 6000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            Step(0.001f);
        }
        return done();
    }

    static std::string SpriteName(const Engine::UI::Image* image) { return image && image->sprite() ? image->sprite()->name : std::string(); }

    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> assets;
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Pemble::Core::Localization::VuLocalizer> localizer;
    Engine::SceneObject* canvas = nullptr;
};

}  // namespace CardKitTests
