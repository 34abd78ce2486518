#pragma once
// DeckLoadingScreen ("ui_duel_loading_screen"): the full screen shown between the menu and a
// battle. While it covers the display it frees the card and paragon art the battle will not
// need, fans out the player's deck, preloads both paragons' portraits (and the tutorial's while
// the deck editor is locked), releases the sprite atlases nothing else holds (unless the card
// pack is "hd"), loads the battle scene "Scenes/Duel" and then hides and despawns itself.
// Every wait is bounded: a portrait that never arrives is logged and the battle loads anyway.
// Main thread only.
#include <string>
#include <vector>

#include "cards/ui/CardUI.h"
#include "cards/ui/FannableCard.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class DeckLoadingScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* DUEL_SCENE = "Scenes/Duel";
    static constexpr float kSceneLoadTimeout = 30.0f;    // real seconds the battle scene may take

    // Set in the template.
    Engine::Ref<Engine::UI::Text> loadingLabel;
    std::string homeTeamFannableCardPrefab, awayTeamFannableCardPrefab;   // fan item templates
    Engine::Ref<Engine::RectTransform> homeTeamContainer, awayTeamContainer;
    std::vector<std::string> atlases;                    // sprite atlases released before the battle

    // The fanned deck: the widgets taken from the card pool, in the order their set-up finished,
    // and their fan items in the same order. The widgets go back to the pool at termination.
    std::vector<Engine::Ref<CardUI>> cards;
    std::vector<Engine::Ref<FannableCard>> fannableCards;

    void BeginInitialize() override;
    void LateTerminate() override;
    static std::vector<std::string> GetCardIDsInCombat();
    static std::vector<std::string> GetParagonIDsInCombat();
    Engine::Routine UnloadSpriteAtlases();

private:
    Engine::Routine Preload();
    Engine::Routine PreloadParagons();
    bool FanPlayerDeck();                                // true when the fan was built
    void AddToFan(CardUI& widget, FannableCard& item);
};

}  // namespace Zeph
