// The fusion screen.
//   Opening and loading   BeginInitialize, SlowLoad, LateTerminate
//   The pairs             GetFusableCards, FindFuseMatch, RefreshLabels
//   The recipe area       SelectCardForFusion, SetupRecipePiece, ClearRecipePieces, RemoveCardUIForCardInstance
//   Fusing                FuseCards, OnCardFused, OpenDeckEditor
#include "collection/FusionScreen.h"

#include <algorithm>
#include <map>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuImageTools;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// Accepts null, so callers can pass the result of Get() directly.
void Saturate(CardUI* widget, bool saturated) {
    if (widget != nullptr) widget->SetSaturation(saturated);
}

}  // namespace

// ---- opening and loading ----

void FusionScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // The order matches the authored lists: index 0 is the first ingredient, 1 the second, 2 the
    // output. A list shorter than three leaves the remaining pieces without that root, and later
    // code checks for null before using a container.
    RecipePiece* pieces[] = {&ingredientOnePiece, &ingredientTwoPiece, &outputPiece};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < recipePlaceholders.size()) pieces[i]->placeholderRoot = recipePlaceholders[i];
        if (i < recipeContainers.size()) pieces[i]->cardContainer = recipeContainers[i];
    }
    VuEvents::RegisterEventListener(EVENT_DISABLE_FOR_TUTORIAL, *this, [this] {
        if (auto* scroll = inventoryScrollRect.Get()) scroll->SetEnabled(false);
    });
    VuEvents::RegisterEventListener(EVENT_ENABLE_FOR_TUTORIAL, *this, [this] {
        if (auto* scroll = inventoryScrollRect.Get()) scroll->SetEnabled(true);
    });
    VuEvents::RegisterEventListener("cardDetailsCardFused", *this, [this](const EventParamsInfo& p) { OnCardFused(p); });
    CT::Bind(m_subscriptions, fuseButton, *this, &FusionScreen::FuseCards);
    CT::Bind(m_subscriptions, deckEditorButton, *this, &FusionScreen::OpenDeckEditor);
    // Started last, so the listeners and buttons are in place before any card is loaded.
    StartCoroutine(SlowLoad());
}

// Runs across several frames: it shows a wait popup, lets the carousel add the pairs, then
// refreshes the labels and announces that the screen is open. The screen can be closed during any
// wait, so the lambdas hold a Ref and members are touched after the waits only once that Ref has
// been checked.
Engine::Routine FusionScreen::SlowLoad() {
    EventParamsInfo waitArguments;
    waitArguments.Set("titleLocalizationKey", std::string("fusion_screen_title"));
    waitArguments.Set("descriptionLocalizationKey", std::string("loading_cards"));
    waitArguments.Set("title", UT::Translate("fusion_screen_title"));
    waitArguments.Set("description", UT::Translate("loading_cards"));
    m_waitHandle = CT::Spawn("ui_simple_wait_popup", waitArguments);
    const Engine::Ref<FusionScreen> self(this);
    auto* carousel = inventoryCarousel.Get();
    if (carousel) {
        // Each entry is dragged as one piece with its pair; letting go of it puts both of its
        // cards into the recipe area. An entry refreshed again keeps the one handler.
        carousel->onCarouselEntryInitializedOrRefreshed.push_back([self](CardCarouselEntry& entry) {
            auto* draggable = dynamic_cast<DraggableCarouselEntry*>(&entry);
            // Entries that cannot be dragged are skipped, and a non-empty handler list means this
            // entry was already wired. Without that test each refresh would add another handler,
            // and one drop would select the cards several times.
            if (draggable == nullptr || !draggable->onDragEnd().empty()) return;
            draggable->onDragEnd() += [self, ref = Engine::Ref<DraggableCarouselEntry>(draggable)](Engine::Vector2) {
                auto* screen = self.Get();
                auto* dragged = ref.Get();
                if (screen == nullptr || dragged == nullptr) return;
                const auto widgets = dragged->cardUIs();
                if (widgets.empty() || !widgets[0]->instance()) return;
                // The first widget's card becomes the selected one. An entry showing a single card
                // passes null for the second, which SelectCardForFusion replaces with a preview
                // copy.
                screen->SelectCardForFusion(widgets[0]->instance(), widgets.size() > 1 ? widgets[1]->instance() : nullptr);
            };
        });
        carousel->StartCoroutine(carousel->AddCardsCoroutine(GetFusableCards()));
    }
    auto done = Engine::WaitUntil([self] {
        auto* s = self.Get();
        // Also true when the screen or its carousel has gone, so the wait cannot hang on something
        // that no longer exists.
        return !s || !s->inventoryCarousel.Get() || !s->inventoryCarousel.Get()->isBulkAdding();
    });
    co_yield done;
    auto step = Engine::WaitForFixedUpdate{};
    co_yield step;
    // Must come before any use of a member: the coroutine may resume after the screen was
    // destroyed.
    if (self.Get() == nullptr) co_return;
    RefreshLabels();
    if (m_waitHandle && m_waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(m_waitHandle);
    m_waitHandle.reset();
    // Set before the event goes out, so listeners already find the screen marked as loaded.
    loaded = true;
    VuEvents::DispatchEvent(EVENT_FUSION_SCREEN_OPENED);
}

void FusionScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    // The handle is still set here only if the screen closes before SlowLoad finished; otherwise
    // the wait popup would stay up with nobody left to close it.
    if (m_waitHandle && m_waitHandle->isAlive())
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->DespawnHandle(m_waitHandle);
    m_waitHandle.reset();
    // Grey tint and difference highlights are undone before ReleasePiece, because the widgets go
    // back to a shared pool and would carry those marks to their next user.
    if (auto* widget = ingredientTwoPiece.cardUI.Get()) widget->SetSaturation(true);
    if (auto* widget = outputPiece.cardUI.Get()) widget->HighlightDifferencesBetweenOtherCard(nullptr);
    ReleasePiece(ingredientOnePiece);
    ReleasePiece(ingredientTwoPiece);
    ReleasePiece(outputPiece);
    CT::ShowMainMenu();
}

// Clears the reference even when there is no pool to take the widget, so a second call does
// nothing.
void FusionScreen::ReleasePiece(RecipePiece& piece) {
    if (auto* widget = piece.cardUI.Get())
        if (auto* pool = CardPool::Get()) pool->Push(widget);
    piece.cardUI = {};
}

// ---- the pairs ----

CardList FusionScreen::GetFusableCards() const {
    // Pairs lie next to each other in the list, the later card of the inventory first. A card
    // waits under its id and upgrade until an equal one turns up, and the match is then erased so
    // that no card is used twice. With three equal cards A, B and C the result is B, A; C stays
    // waiting and is not listed.
    CardList pairs;
    auto profile = PlayerInfo::Get();
    if (!profile) return pairs;
    std::map<std::pair<std::string, int>, std::shared_ptr<CardInstance>> waiting;
    for (const auto& card : profile->GetCardInventory()) {
        // Cards in a deck are left out, so a pair shown here can be fused without changing any
        // deck.
        if (!card || !card->data() || !card->canBeFused() || profile->IsCardInDeck(card)) continue;
        const auto reference = card->Simplify();
        const auto key = std::make_pair(reference.id, reference.upgrade);
        const auto found = waiting.find(key);
        if (found != waiting.end()) {
            pairs.push_back(card);
            pairs.push_back(found->second);
            waiting.erase(found);
        } else {
            waiting.emplace(key, card);
        }
    }
    return pairs;
}

// The partner is an equal card the inventory holds that no deck uses: fusing here never takes a
// card out of a deck.
std::shared_ptr<CardInstance> FusionScreen::FindFuseMatch(const std::shared_ptr<CardInstance>& card) const {
    auto profile = PlayerInfo::Get();
    if (!profile || !card) return nullptr;
    // Cards are compared by their reduced form, while the pointer test keeps a card from being
    // matched with itself.
    const auto reference = card->Simplify();
    for (const auto& other : profile->GetCardInventory())
        if (other && other != card && other->Simplify() == reference && !profile->IsCardInDeck(other)) return other;
    return nullptr;
}

// With zero pairs the instructions switch to the no-cards text and the graphics turn grey.
// FuseCards and OnCardFused call this after the inventory has changed, so the count follows each
// fusion.
void FusionScreen::RefreshLabels() {
    auto profile = PlayerInfo::Get();
    const int pairs = profile ? profile->CountNumberOfFusableCardPairsNotInDeck() : 0;
    const UT::Numbers numbers{{"fusionPairs", static_cast<double>(pairs)}};
    UT::SetText(availableFusionsLabel, UT::Translate("fusion_screen_available_fusions", {}, numbers));
    UT::SetText(instructionsLabel, UT::Translate(pairs > 0 ? "fusion_screen_instructions" : "fusion_screen_instructions_no_cards", {}, numbers));
    for (const auto& graphic : availableFusionGraphics)
        if (auto* g = graphic.Get()) VuImageTools::SetGraphicSaturation(g, pairs > 0, true);
}

// ---- the recipe area ----

void FusionScreen::SelectCardForFusion(std::shared_ptr<CardInstance> firstCard, std::shared_ptr<CardInstance> secondCard) {
    if (!firstCard || !firstCard->data()) return;
    // Empties the area first, which returns the previous choice to the carousel. The new cards are
    // taken out of the carousel further down, so picking the same pair again still ends with both
    // of them out of it.
    ClearRecipePieces();
    selectedCardInstance = firstCard;
    SetupRecipePiece(ingredientOnePiece, firstCard);
    // Without a second card a temporary copy with the same data and upgrade level fills the slot,
    // shown grey. It never enters the inventory, so ClearRecipePieces will not put it in the
    // carousel.
    SetupRecipePiece(ingredientTwoPiece, secondCard ? secondCard : std::make_shared<CardInstance>(firstCard->data(), PlayerTeam::HomeTeam, firstCard->upgradeLevel));
    Saturate(ingredientTwoPiece.cardUI.Get(), secondCard != nullptr);
    if (auto* carousel = inventoryCarousel.Get()) {
        carousel->RemoveAndPoolCard(firstCard);
        if (secondCard) carousel->RemoveAndPoolCard(secondCard);
    }
    auto catalogue = CharacterManager::Get();
    const auto next = catalogue ? catalogue->GetNextCardData(firstCard->data()) : nullptr;
    if (!next) {
        VuLogger::LogWarning("[FusionScreen] The card " + firstCard->data()->id + " has no next fusion level; nothing to preview");
        return;
    }
    // The result is previewed at upgrade level 0, just as FuseCards creates it, whatever upgrades
    // the ingredients had.
    const auto result = std::make_shared<CardInstance>(next, PlayerTeam::HomeTeam, 0);
    SetupRecipePiece(outputPiece, result);
    if (auto* widget = outputPiece.cardUI.Get()) widget->HighlightDifferencesBetweenOtherCard(firstCard.get());
    VuEvents::DispatchEvent(EVENT_CARD_SELECTED_FOR_FUSION);
    // Measured against the first ingredient at its current upgrade level: a result with 12 health
    // against 9 gives 3. The difference can be negative; only an exact zero hides its row.
    const int healthDelta = result->maxHealth() - firstCard->maxHealth();
    const int attackDelta = result->baseAttack() - firstCard->baseAttack();
    const UT::Numbers numbers{{"healthDelta", static_cast<double>(healthDelta)}, {"attackDelta", static_cast<double>(attackDelta)}};
    UT::SetActive(attackPreviewRoot, attackDelta != 0);
    UT::SetText(attackPreviewLabel, UT::Translate("fusion_screen_attack_difference", {}, numbers));
    UT::SetActive(healthPreviewRoot, healthDelta != 0);
    UT::SetText(healthPreviewLabel, UT::Translate("fusion_screen_health_difference", {}, numbers));
    std::vector<SkillWidget*> widgets;
    for (const auto& ref : skillWidgets)
        if (auto* widget = ref.Get()) widgets.push_back(widget);
    SkillWidget::PresentSkillChanges(widgets, *firstCard, *result);
}

// Takes a widget from the pool only the first time and reuses it for later selections, since
// ClearRecipePieces merely hides the container. ReleasePiece gives it back when the screen closes.
void FusionScreen::SetupRecipePiece(RecipePiece& piece, const std::shared_ptr<CardInstance>& card) {
    if (!piece.cardUI.Get())
        if (auto* pool = CardPool::Get(); pool && piece.cardContainer.Get())
            if (auto* widget = pool->Pop()) {
                widget->sceneObject()->SetParent(piece.cardContainer.Get()->sceneObject(), false);
                piece.cardUI = Engine::Ref<CardUI>(widget);
            }
    UT::SetActive(piece.placeholderRoot, false);
    if (auto* container = piece.cardContainer.Get()) container->sceneObject()->SetActive(true);
    if (auto* widget = piece.cardUI.Get()) {
        widget->sceneObject()->SetActive(true);
        widget->Initialize<ClickPointerBehaviour>(card, AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, false);
    }
    UT::SetActive(instructionsRoot, false);
    UT::SetActive(fusionPreviewRoot, true);
}

void FusionScreen::ClearRecipePieces() {
    Saturate(ingredientTwoPiece.cardUI.Get(), true);
    if (auto* widget = outputPiece.cardUI.Get()) widget->HighlightDifferencesBetweenOtherCard(nullptr);
    auto profile = PlayerInfo::Get();
    auto* carousel = inventoryCarousel.Get();
    // Returns a card to the carousel only if the player still owns it and the carousel does not
    // already show it. The ownership test drops both the temporary copy and cards just consumed by
    // a fusion; the second test prevents duplicates.
    const auto giveBack = [&](const std::shared_ptr<CardInstance>& card) {
        if (!card || !profile || carousel == nullptr) return;
        const auto& inventory = profile->GetCardInventory();
        if (std::find(inventory.begin(), inventory.end(), card) == inventory.end()) return;
        if (carousel->GetCardUI(card) != nullptr) return;
        carousel->initialLoad = false;
        carousel->AddCard(card);
    };
    // The widgets keep their last card while hidden, so the second one is consulted only while a
    // selection is active. That card has no member of its own, which is why it is read from the
    // widget.
    if (selectedCardInstance) {
        giveBack(selectedCardInstance);
        if (auto* widget = ingredientTwoPiece.cardUI.Get()) giveBack(widget->instance());
    }
    selectedCardInstance = nullptr;
    for (auto* piece : {&ingredientOnePiece, &ingredientTwoPiece, &outputPiece}) {
        if (auto* container = piece->cardContainer.Get()) container->sceneObject()->SetActive(false);
        UT::SetActive(piece->placeholderRoot, true);
    }
    UT::SetActive(instructionsRoot, true);
    UT::SetActive(fusionPreviewRoot, false);
}

void FusionScreen::RemoveCardUIForCardInstance(const std::shared_ptr<CardInstance>& card) {
    if (auto* carousel = inventoryCarousel.Get()) carousel->RemoveAndPoolCard(card);
}

// ---- fusing ----

void FusionScreen::FuseCards() {
    // Each refusal opens a dialog with one button and returns before the inventory or the carousel
    // has been touched.
    const auto refuse = [](const char* descriptionKey) {
        EventParamsInfo arguments;
        arguments.Set("title", UT::Translate("fusion_popup_title"));
        arguments.Set("description", UT::Translate(descriptionKey));
        CT::Spawn("ui_simple_okay_popup", arguments);
    };
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    // Holds its own reference, because ClearRecipePieces resets the member before this method
    // ends.
    const auto selected = selectedCardInstance;
    if (!profile || !selected || !selected->canBeFused()) {
        refuse("fusion_popup_no_card_selected");
        return;
    }
    if (profile->IsCardInDeck(selected)) {
        VuLogger::LogWarning("[FusionScreen] The selected card sits in a deck; fuse it from the card's details instead");
        refuse("fusion_popup_no_card_selected");
        return;
    }
    // The partner is looked up in the inventory now, not taken from the recipe area, where the
    // second card may be just a preview copy.
    const auto partner = FindFuseMatch(selected);
    if (!partner) {
        refuse("fusion_popup_no_pair");
        return;
    }
    // A fusion turns two cards into one, so the inventory shrinks by one. If the minimum were 10,
    // owning 10 cards would leave 9 and is refused, while 11 leaves 10 and is allowed.
    if (static_cast<int>(profile->GetCardInventory().size()) <= DeckBuilderScreen::deckCardMin()) {
        EventParamsInfo arguments;
        arguments.Set("titleLocalizationKey", std::string("fuse_too_much_title"));
        arguments.Set("descriptionLocalizationKey", std::string("fuse_too_much_description"));
        arguments.Set("title", UT::Translate("fuse_too_much_title"));
        arguments.Set("description", UT::Translate("fuse_too_much_description"));
        CT::Spawn("ui_simple_okay_popup", arguments);
        return;
    }
    auto& inventory = profile->cardInventory;
    const auto position = std::find(inventory.begin(), inventory.end(), selected);
    const auto next = catalogue ? catalogue->GetNextCardData(selected->data()) : nullptr;
    // The last check before anything changes: the card must still be found in the inventory and
    // must have a next level to become.
    if (position == inventory.end() || !next) {
        VuLogger::LogError("[FusionScreen] The selected card is no longer owned or has no next fusion level; nothing was fused");
        refuse("fusion_popup_no_card_selected");
        return;
    }
    // Both entries leave the carousel while the old instances are still at hand to find them by.
    RemoveCardUIForCardInstance(selected);
    RemoveCardUIForCardInstance(partner);
    const auto fused = std::make_shared<CardInstance>(next, PlayerTeam::HomeTeam, 0);
    *position = fused;
    // The result has already taken the selected card's slot through the iterator. Erasing the
    // partner shifts elements and can invalidate that iterator, so this must come second.
    std::erase(inventory, partner);
    // Saved once both changes are made and before listeners hear of the fusion, so the save never
    // holds only half of it.
    CT::SaveGame();
    VuEvents::DispatchEventWithNamedParameters(EVENT_CARDS_FUSED, std::string(PARAM_CARD_INSTANCE), fused);
    // Runs after the inventory change, so the consumed cards fail the ownership test and do not
    // return to the carousel.
    ClearRecipePieces();
    RefreshLabels();
    // Must follow RefreshLabels, which writes the general instructions into the same label and
    // would overwrite the success message.
    if (instructionsLabel.Get()) {
        const int pairs = profile->CountNumberOfFusableCardPairsNotInDeck();
        UT::SetText(instructionsLabel, UT::Translate(pairs > 0 ? "fusion_screen_fuse_successful" : "fusion_screen_fuse_successful_no_more",
                                                     {{"fusedCardName", UT::Translate(next->nameLocalizationKey)}}));
    }
}

// Handles a fusion made in the card details popup. The event's parameters are not needed: clearing
// the area gives back just the cards that are still owned, and the labels count the pairs afresh.
void FusionScreen::OnCardFused(const EventParamsInfo&) {
    ClearRecipePieces();
    RefreshLabels();
}

// The builder takes this screen's place: once the navigator has opened it, this screen closes.
void FusionScreen::OpenDeckEditor() {
    VuEvents::DispatchEvent("navigateOpenDeckBuilder");
    // Checked right after the dispatch: if the builder has not been spawned by then, this screen
    // stays open and the player is not left without one.
    if (CT::IsSpawned("ui_deck_builder_screen")) Despawn();
}

}  // namespace Zeph
