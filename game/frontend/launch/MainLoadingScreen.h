#pragma once
// MainLoadingScreen: the loading screen on the way back from a battle ("ui_main_loading_screen").
// While it covers the display it frees the card and paragon art the battle no longer needs
// (keeping the art of the cards and paragons that took part), unloads the listed textures on
// devices below the highest art quality, and loads "Scenes/Main". It leaves two frame ends
// after "mainSceneLoaded". A main scene that cannot be loaded is logged and the screen stays.
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/frame/Routine.h"
#include "engine/render/SpriteAtlas.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class MainLoadingScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* MAIN_SCENE = "Scenes/Main";
    std::vector<std::shared_ptr<Engine::SpriteAtlas>> atlases;   // their textures go below "hd", set in the template
    std::vector<std::string> unloadTexturesManually;   // texture names, set in the template

    void BeginInitialize() override;
    void LateTerminate() override;
    void DelayedDespawn();

    // The art of the current battle setup: its decks' card ids, its paragons' view ids and,
    // while "DeckEditor" is locked, the tutorial's paragons (the deck loading screen keeps the same).
    static std::vector<std::string> GetCardIDsInCombat();
    static std::vector<std::string> GetParagonIDsInCombat();
    // Texture object flags that keep a texture loaded whatever its name: not editable (8) and
    // hidden and not saved (61) are bit sets, so any texture carrying those bits is kept.
    static bool IsProtectedTexture(int objectFlags);

    // Below the highest art quality: the atlases' textures and the loaded textures named in
    // unloadTexturesManually (unless protected by their flags) leave the engine's cache.
    Engine::Routine UnloadSpriteAtlases();

private:
    Engine::Routine PreloadPlayerCards();
    Engine::Routine DespawnAfterTwoFrames();
};

}  // namespace Zeph
