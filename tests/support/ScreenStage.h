#pragma once
// The screens' stage of a test fixture: the module loader with the resource loader, the texts in
// English, the UI manager with the framework's dialogs and the shipped prototypes a test names
// (from "StaticData/Prototypes"), and a canvas covering the screen with the layers
// Fullscreen/{Screens, Popups, Overlays} and the back-key listener, as the game's canvas has
// them. Paths of the driver start at "Canvas/Fullscreen/". Pictures of the stage are drawn
// off-screen (and kept where ZEPH_TEST_PICTURES points). Header only: the programs that use it
// link the core, UI, engine and fixtures libraries themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "fixtures/ShippedData.h"
#include "tests/support/UiLayers.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUIManager.h"

namespace TestSupport {

class ScreenStage {
public:
    // Builds the stage; `runUntil` runs frames until its predicate holds (the fixture's RunUntil),
    // `step` runs one frame. False when the loader did not finish its first pass.
    bool Start(const std::set<std::string>& prototypes, const std::function<bool(std::function<bool()>)>& runUntil,
               const std::function<void()>& step) {
        loader = StartResourceLoader();
        if (!runUntil([this] { return loader->hasCompletedPrimaryLoad(); })) return false;
        localization = Pemble::Unity::VuLocalizationManager::Create();
        localization->Initialize();
        Pemble::Unity::UI::VuUIFrameworkTemplates::Register();
        manager = Pemble::Unity::UI::VuUIManager::Create();
        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>();
        auto* fullscreen = AddUiLayer("Fullscreen", canvas);
        for (const char* layer : {"Screens", "Popups", "Overlays"}) AddUiLayer(layer, fullscreen->sceneObject());
        Engine::SceneObject::Create("BackActionListener")->AddComponent<Pemble::Unity::UI::VuBackActionListener>();
        step();
        manager->InitializeLayers();
        manager->InitializeWithSettings();
        Register(prototypes);
        return true;
    }

    void Stop() {
        manager.reset();
        Pemble::Unity::UI::VuUIManager::Dump();
        if (localization) localization->Dispose();
        localization.reset();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuTextTools::localizer.reset();
    }

    // The shipped prototypes of these ids.
    void Register(const std::set<std::string>& ids) {
        using Pemble::Unity::UI::VuUIEntityData;
        std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/Prototypes.json");
        for (const auto& entry : nlohmann::json::parse(file)) {
            const std::string id = entry.at("id");
            if (!ids.contains(id)) continue;
            VuUIEntityData data;
            data.id = id;
            data.category = entry.value("category", "");
            data.visibility = entry.value("visibility", "") == "Always" ? VuUIEntityData::Visibility::Always : VuUIEntityData::Visibility::FrontOfLayer;
            data.prefabPath = entry.at("prefabPath");
            data.layerURI = entry.at("layerURI");
            data.contentBlockerURI = entry.value("contentBlockerURI", "");
            manager->RegisterEntityData(data);
        }
    }

    // The stage drawn off-screen at the game's 1080x1920 after `settle` (the fixture's frames
    // for the screens to finish their animations); none, with a test failure, without a renderer.
    std::shared_ptr<Engine::Texture> Picture(const std::string& name, const std::function<void()>& settle) {
        Engine::Screen::SetResolution(1080, 1920);
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
        EXPECT_NE(renderer, nullptr) << error;
        if (!renderer) return nullptr;
        auto installed = renderer->Install();
        settle();
        auto pixels = renderer->ReadPixels();
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); pixels && folder && *folder)
            pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return pixels;
    }

    // The share of a picture's pixels inside a rectangle in screen pixels (origin bottom-left, as
    // worldRect gives it) for which `test` holds; 0 for a rectangle outside the picture.
    static float Share(const Engine::Texture& picture, const Engine::Rect& rect, const std::function<bool(const Engine::Color&)>& test) {
        const int height = picture.height();
        int inside = 0, matching = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); y += 2)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); x += 2) {
                if (x < 0 || y < 0 || x >= picture.width() || y >= height) continue;
                ++inside;
                matching += test(picture.GetPixel(x, height - 1 - y)) ? 1 : 0;
            }
        return inside == 0 ? 0.0f : static_cast<float>(matching) / static_cast<float>(inside);
    }

    template <class T>
    T* Entity(const std::string& id) const {
        auto handle = manager ? manager->GetHandleForID(id) : nullptr;
        return handle ? dynamic_cast<T*>(handle->entity()) : nullptr;
    }

    Hexling::Unity::HexlingLoader* loader = nullptr;
    std::shared_ptr<Pemble::Unity::VuLocalizationManager> localization;
    std::shared_ptr<Pemble::Unity::UI::VuUIManager> manager;
};

}  // namespace TestSupport
