#pragma once
// Zeph::FusionScreen: the fusion screen ("ui_fusion_screen"). It lists every fusable pair of
// owned cards that sit in no deck, one carousel entry per pair; dragging or tapping a pair puts
// it into the recipe area (two ingredients and the card they become, with the attack, health and
// skill changes), and the fuse button turns the pair into one card of the next fusion level at
// upgrade level 0 and saves the game once.
//
// The partner of a fusion is never a card a deck holds, so the decks are never changed by a
// fusion here. A fusion that would leave the inventory with fewer cards than a deck needs is
// refused. Main thread only.
#include <memory>
#include <vector>

#include "cards/ui/SkillWidget.h"
#include "collection/CardCarousel.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class FusionScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_fusion_screen";
    static constexpr const char* EVENT_CARDS_FUSED = "cardsFused";
    static constexpr const char* EVENT_FUSION_SCREEN_OPENED = "fusionScreenOpened";
    static constexpr const char* EVENT_CARD_SELECTED_FOR_FUSION = "cardSelectedForFusion";
    static constexpr const char* EVENT_DISABLE_FOR_TUTORIAL = "disableUpgradeScreenForTutorial";
    static constexpr const char* EVENT_ENABLE_FOR_TUTORIAL = "enableUpgradeScreenForTutorial";
    static constexpr const char* PARAM_CARD_INSTANCE = "cardInstance";

    // One slot of the recipe area. The slot takes its widget from the pool the first time it
    // shows a card and keeps it, hidden, until the screen ends.
    class RecipePiece {
    public:
        Engine::Ref<Engine::SceneObject> placeholderRoot;      // shown while the slot is empty; optional
        Engine::Ref<Engine::Transform> cardContainer;          // the widget hangs under it
        Engine::Ref<CardUI> cardUI;
    };

    // Authored with the template. The three slots come from the lists below, in the order
    // ingredient one, ingredient two, output.
    std::vector<Engine::Ref<Engine::SceneObject>> recipePlaceholders;
    std::vector<Engine::Ref<Engine::Transform>> recipeContainers;
    Engine::Ref<Engine::UI::ScrollRect> inventoryScrollRect;
    Engine::Ref<CardCarousel> inventoryCarousel;
    Engine::Ref<Engine::SceneObject> instructionsRoot, fusionPreviewRoot;
    Engine::Ref<Engine::UI::Text> availableFusionsLabel, instructionsLabel;
    std::vector<Engine::Ref<Engine::UI::Image>> availableFusionGraphics;
    Engine::Ref<Engine::SceneObject> healthPreviewRoot, attackPreviewRoot;
    Engine::Ref<Engine::UI::Text> healthPreviewLabel, attackPreviewLabel;
    std::vector<Engine::Ref<SkillWidget>> skillWidgets;
    Engine::Ref<Engine::UI::Button> fuseButton, deckEditorButton;

    // State.
    RecipePiece ingredientOnePiece, ingredientTwoPiece, outputPiece;
    std::shared_ptr<CardInstance> selectedCardInstance;
    bool loaded = false;

    void BeginInitialize() override;
    void LateTerminate() override;

    void SelectCardForFusion(std::shared_ptr<CardInstance> firstCard, std::shared_ptr<CardInstance> secondCard);   // second may be none
    void FuseCards();                                    // the fuse button
    void OpenDeckEditor();                               // the deck builder, through the navigator
    std::shared_ptr<CardInstance> FindFuseMatch(const std::shared_ptr<CardInstance>& card) const;   // none without a partner
    CardList GetFusableCards() const;                    // the pairs, the later card of each first
    void ClearRecipePieces();
    void RefreshLabels();
    void SetupRecipePiece(RecipePiece& piece, const std::shared_ptr<CardInstance>& card);
    void RemoveCardUIForCardInstance(const std::shared_ptr<CardInstance>& card);

private:
    Engine::Routine SlowLoad();
    void OnCardFused(const Hexling::Core::EventParamsInfo& parameters);
    void ReleasePiece(RecipePiece& piece);
    std::vector<Engine::Subscription> m_subscriptions;
    Pemble::Unity::UI::VuUIHandlePtr m_waitHandle;
};

}  // namespace Zeph
