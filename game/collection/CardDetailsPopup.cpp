// The card details popup.
//   Opening and ending     BeginInitialize, LateTerminate
//   Derived values         canUpgradeCard, upgradeCost, hasNextCard, hasPreviousCard
//   Showing a card         SetupWithCardInstance, ShowOrHideUpgradeButton
//   Stepping               ShowNextCard, ShowPreviousCard, ShowFirstUpgrade
//   Partners               FindFusableCard, FindCardsToFuseWith, HasCardsToFuseWith, IsCardInAnotherDeck
//   Spending               UpgradeCard, FuseFromPopup, Upgrade, FuseAndUpgrade, FusionPopup
#include "collection/CardDetailsPopup.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTools.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// Reads one per-level stat. An entry without a value counts as 0, so the labels in
// SetupWithCardInstance still get a number to format.
int TableValue(const std::vector<NullableInt>& table, int level) {
    const auto entry = NullableAt(table, level);
    return entry.HasValue() ? static_cast<int>(entry) : 0;
}

// The player's balance in the currency that upgrades cost. Without a profile or wallet it is 0, so
// anything with a price above 0 then counts as unaffordable.
double UpgradeBalance() {
    auto profile = PlayerInfo::Get();
    return profile && profile->SecureWallet ? profile->SecureWallet->Get(CurrencyType::Upgrade) : 0.0;
}

// Tint for a stat that is higher on the shown card than on the owned one; other stats stay white.
const Engine::Color kBetter{0.42f, 1.0f, 0.36f, 1.0f};

}  // namespace

// ---- opening and ending ----

void CardDetailsPopup::BeginInitialize() {
    // Two cards matter from here on: originalCardInstance is the one the player owns and
    // currentCardInstance the one on display, which may be a preview several steps ahead. Both
    // start out as the same object.
    VuUIEntityInstance::BeginInitialize();
    if (const auto* value = arguments.Get(ARG_CARD_INSTANCE))
        if (const auto* card = value->As<std::shared_ptr<CardInstance>>()) originalCardInstance = *card;
    // Defaults to false, so a caller that leaves the argument out gets a popup for looking only:
    // canUpgradeCard then refuses whatever card is shown.
    isUpgradable = arguments.GetParameter<bool>(ARG_IS_UPGRADABLE, false);
    cardsToFuseWith.reserve(32);
    UT::SetActive(tunaWallet, isUpgradable);
    UT::SetActive(rightUpgradeObject, isUpgradable);
    CT::Bind(m_subscriptions, nextCardButton, *this, &CardDetailsPopup::ShowNextCard);
    CT::Bind(m_subscriptions, previousCardButton, *this, &CardDetailsPopup::ShowPreviousCard);
    CT::Bind(m_subscriptions, upgradeButton, *this, &CardDetailsPopup::UpgradeCard);
    CT::Bind(m_subscriptions, fusionButton, *this, &CardDetailsPopup::FusionPopup);
    CT::Bind(m_subscriptions, teamSkillButton, *this, &CardDetailsPopup::SpawnTeamSkillInfo);
    CT::Bind(m_subscriptions, fullArtButton, *this, &CardDetailsPopup::ShowCardImageFullscreen);
    // Without the full-art popup in this build the art stays a picture, not a button.
    if (auto* art = fullArtButton.Get()) art->SetInteractable(CT::IsAvailable(FULL_ART_POPUP));
    // Without a card there is nothing to fill in, so setup stops here. Closing is only noted, and
    // LateInitialize carries it out once initialisation has got that far.
    if (!originalCardInstance || !originalCardInstance->data()) {
        VuLogger::LogError("[CardDetailsPopup] Opened without a card; closing");
        m_closeWhenShown = true;
        return;
    }
    SetupWithCardInstance(originalCardInstance);
}

// Unbinds the buttons first, then hands the borrowed card widget back to CardPool. The reference
// is emptied afterwards so the popup can't touch a widget the pool may give to someone else.
void CardDetailsPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    *m_alive = false;
    if (auto* widget = cardUI.Get())
        if (auto* pool = CardPool::Get()) pool->Push(widget);
    cardUI = {};
}

// ---- derived values ----

bool CardDetailsPopup::canUpgradeCard() const {
    // True when the shown card is a step up the player could buy, leaving the balance aside.
    // Within one fusion level a higher upgrade level is enough: owned at level 2 and shown at 4
    // passes, shown at 2 does not. Across fusion levels it depends on cardsToFuseWith, so
    // FindCardsToFuseWith must have run for the card now shown.
    if (!isUpgradable || !originalCardInstance || !currentCardInstance || !CT::Unlocked("CardUpgrading")) return false;
    const auto& owned = *originalCardInstance->data();
    const auto& shown = *currentCardInstance->data();
    if (shown.fusionLevel > owned.fusionLevel) return !cardsToFuseWith.empty();
    return shown.fusionLevel == owned.fusionLevel && currentCardInstance->upgradeLevel > originalCardInstance->upgradeLevel;
}

double CardDetailsPopup::upgradeCost() const {
    // Also 0 when the step isn't possible at all, so a cost of 0 alone doesn't mean that the
    // upgrade can be had. Callers pair it with canUpgradeCard.
    if (!canUpgradeCard()) return 0.0;
    auto catalogue = CharacterManager::Get();
    return catalogue ? catalogue->GetCostToUpgrade(originalCardInstance.get(), currentCardInstance->upgradeLevel, currentCardInstance->data()->fusionLevel)
                     : 0.0;
}

// Follows the shown card, not the owned one, so the player can keep stepping through previews
// beyond what they own.
bool CardDetailsPopup::hasNextCard() const { return currentCardInstance && (currentCardInstance->canBeUpgraded() || currentCardInstance->canBeFused()); }

// Stepping back works down to upgrade level 0 of the lowest definition: at level 0 it takes a
// definition that comes before this one.
bool CardDetailsPopup::hasPreviousCard() const {
    if (!currentCardInstance) return false;
    auto catalogue = CharacterManager::Get();
    return currentCardInstance->upgradeLevel > 0 || (catalogue && catalogue->GetPreviousCardData(currentCardInstance->data()));
}

// ---- showing a card ----

void CardDetailsPopup::SetupWithCardInstance(std::shared_ptr<CardInstance> card) {
    // Redraws the popup for one card; opening, stepping and spending all end up here. The order
    // matters: the shown card is set first, then its partners are found, and only then are the
    // arrows, cost and buttons worked out, since those read both. A card without data is ignored
    // and the display stays as it was.
    if (!card || !card->data() || !originalCardInstance) return;
    // The stepping methods build new instances, so walking forward and back gives a copy that
    // equals the owned card but is a different object. It is swapped for the owned instance
    // because other code here compares pointers to tell whether the owned card is on show, such as
    // FindCardsToFuseWith and the next button's highlight.
    if (card != originalCardInstance && card->Simplify() == originalCardInstance->Simplify()) {
        card = originalCardInstance;
        cardsToFuseWith.clear();
    }
    // Upgrade levels of one definition share their art, so it is loaded again only when the
    // definition's id changes.
    const bool definitionChanged = m_shownDefinition != card->data()->id;
    m_shownDefinition = card->data()->id;
    currentCardInstance = card;
    FindCardsToFuseWith();
    if (auto* emblem = emblemWidget.Get()) emblem->Initialize(*card);

    const auto& data = *card->data();
    auto catalogue = CharacterManager::Get();
    const TeamData* team = catalogue ? catalogue->GetTeamData(data.team) : nullptr;
    // The card's name goes in twice: as a replacement for the other texts, and as a text that may
    // itself contain these placeholders. An unknown team shows as "?".
    const UT::Replacements replacements{{"cardName", UT::Translate(data.nameLocalizationKey)},
                                        {"teamName", team ? UT::Translate(team->team_loc) : std::string("?")}};
    UT::SetText(cardNameLabel, UT::Translate(data.nameLocalizationKey, replacements));
    // Indexed by the rarity's number, with slot 0 unused. A rarity outside 1 to 5 leaves the label
    // as it was.
    static const char* const rarities[] = {nullptr, "common_rarity", "uncommon_rarity", "rare_rarity", "epic_rarity", "legendary_rarity"};
    const int rarity = static_cast<int>(data.rarity);
    if (rarity >= 1 && rarity <= 5) UT::SetText(rarityLabel, UT::Translate(rarities[rarity]));
    UT::SetText(teamLabel, UT::Translate("card_detail_team", replacements));
    if (team) UT::SetSprite(cornerIcon, UT::LoadSprite(team->teamIconPathHighQuality));
    if (definitionChanged && catalogue) {
        const std::weak_ptr<bool> alive = m_alive;
        const Engine::Ref<CardDetailsPopup> self(this);
        // The art may arrive after the player has stepped on to another card. The id is kept with
        // the request and compared on arrival, so late art for card A can't replace that of card
        // B.
        const std::string requested = data.id;
        catalogue->LoadCardImage(data, [alive, self, requested](std::shared_ptr<Engine::Sprite> sprite) {
            auto* popup = alive.expired() ? nullptr : self.Get();
            if (popup && sprite && popup->m_shownDefinition == requested) UT::SetSprite(popup->cardImage, sprite);
        });
    }

    // Upgrade levels count from 0 and index the stat tables directly. The player sees them counted
    // from 1, so level 0 appears as 1 in the fusion and upgrade label.
    const int level = card->upgradeLevel;
    const int attack = TableValue(data.attack, level), health = TableValue(data.health, level), delay = TableValue(data.duration, level);
    UT::SetText(attackLabel, UT::FormatN0(attack));
    UT::SetText(healthLabel, UT::FormatN0(health));
    UT::SetText(delayLabel, UT::FormatN0(delay));
    // Colours are set on each call, also back to white, because the labels are reused from card to
    // card and would otherwise keep the tint of the last one.
    const auto colour = [](const Engine::Ref<Engine::UI::Text>& label, bool better) {
        if (auto* text = label.Get()) text->setColor(better ? kBetter : Engine::Color::white());
    };
    // The comparison is strict: owned attack 12 against shown 15 turns green, while 12 against 12
    // stays white. Showing the owned card itself is meant to give no highlights.
    colour(attackLabel, originalCardInstance->baseAttack() < attack);
    colour(healthLabel, originalCardInstance->maxHealth() < health);
    // Every number is marked where the shown level's is higher than the owned card's.
    colour(delayLabel, originalCardInstance->baseSummoningSickness() < delay);

    static const char* const levels[] = {nullptr, "card_level_single", "card_level_dual", "card_level_quad"};
    // Only fusion levels 1 to 3 have a text; for others the label keeps its last content.
    if (data.fusionLevel >= 1 && data.fusionLevel <= 3)
        UT::SetText(cardFusionAndUpgradeLabel, UT::Translate(levels[data.fusionLevel], replacements, {{"upgradeLevel", static_cast<double>(level + 1)}}));

    UT::SetActive(nextArrow, hasNextCard());
    if (auto* next = nextCardButton.Get())
        if (auto* image = dynamic_cast<Engine::UI::Image*>(next->targetGraphic.Get())) {
            // The next button is highlighted only while the owned card itself is on show and still
            // has something to grow into. On a preview it goes back to its plain sprite.
            const bool ownedCanGrow = originalCardInstance->canBeUpgraded() || originalCardInstance->canBeFused();
            const auto& sprite = card == originalCardInstance && ownedCanGrow ? highlightedButton : originalButton;
            if (sprite) image->setSprite(sprite);
        }
    UT::SetActive(previousArrow, hasPreviousCard());
    if (auto* teamButton = teamSkillButton.Get()) teamButton->SetInteractable(ShowsTeamSkillInfo());

    // Empty references are passed on as null instead of being dropped, so each position in the
    // list still matches its place in skillWidgets.
    std::vector<SkillWidget*> skills;
    for (const auto& widget : skillWidgets) skills.push_back(widget.Get());
    SkillWidget::PresentSkillChanges(skills, *originalCardInstance, *card);

    // One widget is borrowed on first use and kept until LateTerminate; later calls only
    // initialise it again. The container is checked before Pop, so no widget leaves the pool
    // without a place to go.
    if (!cardUI.Get())
        if (auto* pool = CardPool::Get(); pool && cardUIContainer.Get())
            if (auto* widget = pool->Pop()) {
                widget->sceneObject()->SetParent(cardUIContainer.Get()->sceneObject(), false);
                cardUI = Engine::Ref<CardUI>(widget);
            }
    if (auto* widget = cardUI.Get()) {
        widget->Initialize<NullPointerBehaviour>(card, AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, false);
        widget->HighlightDifferencesBetweenOtherCard(originalCardInstance.get());
    }

    const double cost = upgradeCost();
    if (auto* button = upgradeButton.Get()) {
        // Both tests are needed. For a card that can't be upgraded the cost is 0, and a balance of
        // 0 or more would cover that and enable the button.
        const bool affordable = canUpgradeCard() && UpgradeBalance() >= cost;
        button->SetInteractable(affordable);
        if (auto* graphic = button->targetGraphic.Get()) graphic->setColor(affordable ? Engine::Color::white() : Engine::Color{0.55f, 0.55f, 0.55f, 1.0f});
    }
    UT::SetText(upgradeCostLabel, cost > 0.0 ? UT::FormatN0(cost) : UT::Translate("cost_free"));
    // Comes last because it reads the state set above. This method decides whether the buttons can
    // be pressed and how they look; the call decides whether they are visible.
    ShowOrHideUpgradeButton();
}

// Chooses between upgrade, combined upgrade and fusion, fusion alone, or no button. Later steps
// override earlier ones, so their order is part of the result. Both card pointers are used
// unchecked, so it may run only after SetupWithCardInstance has set them.
void CardDetailsPopup::ShowOrHideUpgradeButton() {
    const bool can = canUpgradeCard();
    UT::SetActive(upgradeButton, can);
    UT::SetText(upgradeAndFusionLabel, UT::Translate("card_detail_upgrade"));
    const auto& owned = *originalCardInstance;
    const auto& shown = *currentCardInstance;
    if (shown.canBeUpgraded() && !owned.canBeFused()) UT::SetActive(fusionButton, false);
    // The preview lies in a higher fusion level while the owned card still has upgrades left: one
    // purchase covers both, under its own label. HasCardsToFuseWith looks only for a partner at
    // the owned card's own fusion level, whereas `can` covers the whole chain of partners.
    if (shown.data()->fusionLevel > owned.data()->fusionLevel && owned.canBeUpgraded()) {
        UT::SetActive(upgradeButton, can && HasCardsToFuseWith());
        UT::SetActive(fusionButton, false);
        UT::SetText(upgradeAndFusionLabel, UT::Translate("card_detail_upgrade_and_fuse"));
    } else if (!owned.canBeFused() || owned.canBeUpgraded()) {
        UT::SetActive(fusionButton, false);
    } else {
        // The owned card is ready to fuse and has no upgrades left. Both buttons go off here, and
        // the fusion offer below may switch one on again.
        UT::SetActive(upgradeButton, false);
        UT::SetActive(fusionButton, false);
    }
    // Fusion is offered only for the very next step, the following fusion level at upgrade level
    // 0. With an owned card of fusion level 1 that is ready to fuse, a preview at fusion level 2,
    // upgrade level 0 qualifies; level 2 with upgrade level 1, or fusion level 3, does not.
    const bool offerFusion = owned.canBeFused() && shown.upgradeLevel == 0 && shown.data()->fusionLevel == owned.data()->fusionLevel + 1;
    UT::SetActive(fusionLabelObj, offerFusion);
    if (offerFusion) {
        // The fusion popup takes the player on; without it the upgrade button fuses here.
        const bool popupAvailable = CT::IsAvailable("ui_fusion_popup");
        UT::SetActive(fusionButton, popupAvailable);
        if (!popupAvailable && isUpgradable && CT::Unlocked("CardUpgrading")) UT::SetActive(upgradeButton, HasCardsToFuseWith());
        // The offer stays visible without a partner too; the text then states the requirement,
        // naming the owned card.
        UT::SetText(fusionAvailableLabel, UT::Translate(HasCardsToFuseWith() ? "fusion_requirement_met_label" : "fusion_requirement_label",
                                                        {{"cardName", UT::Translate(owned.data()->nameLocalizationKey)}}));
    }
}

// ---- stepping ----

void CardDetailsPopup::ShowNextCard() {
    // Moves one step up: the next upgrade level, or the next definition at level 0 once this one
    // is used up. Steps are shown as new instances, so browsing never changes the owned card.
    if (!currentCardInstance) return;
    auto catalogue = CharacterManager::Get();
    const auto& data = currentCardInstance->data();
    // The last level is the table size minus one: with four attack entries the levels run from 0
    // to 3, and from 3 the step leads to the next definition. If there is none, the shown card
    // stays.
    if (currentCardInstance->upgradeLevel >= static_cast<int>(data->attack.size()) - 1 || currentCardInstance->canBeFused()) {
        auto next = catalogue ? catalogue->GetNextCardData(data) : nullptr;
        if (next) SetupWithCardInstance(std::make_shared<CardInstance>(next, PlayerTeam::HomeTeam, 0));
        return;
    }
    SetupWithCardInstance(std::make_shared<CardInstance>(data, PlayerTeam::HomeTeam, currentCardInstance->upgradeLevel + 1));
}

// The reverse of ShowNextCard. From level 0 it goes to the previous definition at its highest
// level, so one with four attack entries opens at level 3.
void CardDetailsPopup::ShowPreviousCard() {
    if (!currentCardInstance) return;
    auto catalogue = CharacterManager::Get();
    const auto& data = currentCardInstance->data();
    if (currentCardInstance->upgradeLevel < 1) {
        auto previous = catalogue ? catalogue->GetPreviousCardData(data) : nullptr;
        if (previous) SetupWithCardInstance(std::make_shared<CardInstance>(previous, PlayerTeam::HomeTeam, static_cast<int>(previous->attack.size()) - 1));
        return;
    }
    SetupWithCardInstance(std::make_shared<CardInstance>(data, PlayerTeam::HomeTeam, currentCardInstance->upgradeLevel - 1));
}

void CardDetailsPopup::ShowFirstUpgrade() {
    // Goes back to the owned card first, so the result is one step above what the player owns,
    // however far they had browsed. If no further step exists, the owned card stays on show.
    SetupWithCardInstance(originalCardInstance);
    ShowNextCard();
}

// ---- partners ----

std::shared_ptr<CardInstance> CardDetailsPopup::FindFusableCard(int fusionLevel) const {
    // Returns the first inventory card that could be used up at the given fusion level: the same
    // base card, itself ready to fuse, and not the owned card, which can't be its own partner.
    // Null when there is none.
    auto profile = PlayerInfo::Get();
    if (!profile || !originalCardInstance) return nullptr;
    for (const auto& card : profile->GetCardInventory()) {
        if (!card || card == originalCardInstance || !card->data() || card->data()->fusionLevel != fusionLevel || !card->canBeFused()) continue;
        if (CharacterManager::DoCardsHaveSameBaseData(*card->data(), *originalCardInstance->data())) return card;
    }
    return nullptr;
}

// Rebuilds the list of cards a fusion to the shown card would consume. It stays empty when no
// fusion is involved.
void CardDetailsPopup::FindCardsToFuseWith() {
    cardsToFuseWith.clear();
    if (!currentCardInstance || currentCardInstance == originalCardInstance) return;
    const int from = originalCardInstance->data()->fusionLevel, to = currentCardInstance->data()->fusionLevel;
    if (to <= from) return;
    // One partner is needed for each fusion level passed: going from 1 to 3 takes one at level 1
    // and one at level 2. If either can't be found the whole list is emptied, because
    // canUpgradeCard takes a list with anything in it to mean that the full fusion is possible.
    for (int level = from; level < to; ++level) {
        auto partner = FindFusableCard(level);
        if (!partner) {
            cardsToFuseWith.clear();
            return;
        }
        cardsToFuseWith.push_back(partner);
    }
}

// Asks only whether the first fusion step has a partner and searches the inventory afresh, without
// using cardsToFuseWith. For a jump over two fusion levels it can be true while that list is
// empty.
bool CardDetailsPopup::HasCardsToFuseWith() const {
    if (!currentCardInstance || currentCardInstance == originalCardInstance) return false;
    return currentCardInstance->data()->fusionLevel > originalCardInstance->data()->fusionLevel &&
           FindFusableCard(originalCardInstance->data()->fusionLevel) != nullptr;
}

// True when the owned card is in a deck and no fusable copy of it lies outside the decks; copies
// of any fusion level count. The owned card may turn up in the loop too, but it is already known
// to be in a deck and so doesn't change the answer.
bool CardDetailsPopup::IsCardInAnotherDeck() const {
    auto profile = PlayerInfo::Get();
    if (!profile || !originalCardInstance || !profile->IsCardInDeck(originalCardInstance)) return false;
    for (const auto& card : profile->GetCardInventory())
        if (card && card->canBeFused() && CharacterManager::DoCardsHaveSameBaseData(*card->data(), *originalCardInstance->data()) &&
            !profile->IsCardInDeck(card))
            return false;
    return true;
}

// ---- spending ----

bool CardDetailsPopup::CheckCanSpend() {
    // The gate before currency or cards are used up. It runs again when the warning dialog closes,
    // since things may have changed while that was open. Some refusals open a dialog for the
    // player; the others are only logged or silent.
    if (!canUpgradeCard()) {
        VuLogger::LogError("This card is not upgradable");
        return false;
    }
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    const bool fusing = currentCardInstance->data()->fusionLevel != originalCardInstance->data()->fusionLevel;
    // Only the partners reduce the inventory, as the fused card takes the owned card's place. With
    // a minimum of 20, an inventory of 21 and two partners would leave 19, so the fusion is
    // refused.
    if (fusing && static_cast<int>(profile->GetCardInventory().size()) - static_cast<int>(cardsToFuseWith.size()) < DeckBuilderScreen::deckCardMin()) {
        EventParamsInfo arguments;
        arguments.Set("titleLocalizationKey", std::string("fuse_too_much_title"));
        arguments.Set("descriptionLocalizationKey", std::string("fuse_too_much_description"));
        arguments.Set("title", UT::Translate("fuse_too_much_title"));
        arguments.Set("description", UT::Translate("fuse_too_much_description"));
        CT::Spawn("ui_simple_okay_popup", arguments);
        return false;
    }
    // SetupWithCardInstance already disables the upgrade button in this case; the check here
    // covers a balance that has changed since, and the path through FuseFromPopup.
    if (UpgradeBalance() < upgradeCost()) {
        VuLogger::LogError("Unable to upgrade: Not enough currency");
        return false;
    }
    if (fusing && !FuseKeepsDecksLegal()) {
        CT::ShowOkay("fuse_deck_too_small_title", "fuse_deck_too_small_description");
        return false;
    }
    return true;
}

// The equipped and the defend deck keep at least the minimum: a partner they hold would leave
// them, and the fused card replaces only the owned card itself.
bool CardDetailsPopup::FuseKeepsDecksLegal() const {
    auto profile = PlayerInfo::Get();
    if (!profile) return false;
    const int minimum = DeckBuilderScreen::deckCardMin();
    for (const auto* deck : {profile->GetCurrentDeck(), profile->GetDefendingDeck()}) {
        if (deck == nullptr) continue;
        const int before = static_cast<int>(deck->cards.size());
        int lost = 0;
        for (const auto& partner : cardsToFuseWith) lost += static_cast<int>(std::count(deck->cards.begin(), deck->cards.end(), partner));
        // Only a deck that this fusion would push below the minimum blocks it. With a minimum of
        // 8, a deck of 8 losing one partner refuses, a deck of 9 losing one passes, and a deck
        // already at 7 doesn't stand in the way.
        if (lost > 0 && before >= minimum && before - lost < minimum) return false;
    }
    return true;
}

// The upgrade button's action. Within one fusion level it upgrades at once; otherwise it fuses,
// after asking the player first if another deck is affected.
void CardDetailsPopup::UpgradeCard() {
    if (!CheckCanSpend()) return;
    if (currentCardInstance->data()->fusionLevel == originalCardInstance->data()->fusionLevel) {
        Upgrade();
        return;
    }
    const int position = OwnedPosition();
    if (position < 0) return;
    auto profile = PlayerInfo::Get();
    // The decks are searched for the owned definition at its highest level: with four health
    // entries that is level 3.
    const SimplifiedCardInfo maxed{originalCardInstance->data()->id, static_cast<int>(originalCardInstance->data()->health.size()) - 1};
    std::string decks;
    for (const auto& [id, deck] : profile->decks) {
        // The deck in use is left out of the warning, which lists only the ids of the others,
        // joined by commas.
        if (profile->currentDeckInUse && *profile->currentDeckInUse == id) continue;
        if (!deck.IsCardInDeck(maxed)) continue;
        decks += (decks.empty() ? "" : ", ") + id;
    }
    if (decks.empty() || profile->decks.size() < 2) {
        FuseAndUpgrade(position);
        return;
    }
    EventParamsInfo arguments;
    arguments.Set("title", UT::Translate("fuse_warning_title"));
    arguments.Set("description", UT::Translate("fusion_warning_desc", {{"decks", decks}}));
    auto dialog = CT::Spawn("ui_simple_yesno_popup", arguments);
    // If the dialog can't be opened the player was never asked, so nothing is fused.
    if (!dialog) return;
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<CardDetailsPopup> self(this);
    dialog->AddOnDespawned([alive, self, position](Pemble::Unity::UI::VuUIHandleBase& dead) {
        auto* yesNo = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* popup = alive.expired() ? nullptr : self.Get();
        // The fusion goes ahead only on a yes, with the popup still there and the conditions met
        // again. The position was taken before the dialog opened, so FuseAndUpgrade checks it once
        // more.
        if (yesNo && yesNo->result && popup && popup->CheckCanSpend()) popup->FuseAndUpgrade(position);
    });
}

// Finds the owned card by identity, so another copy with the same definition and level doesn't
// match. Returns -1 after logging when it isn't in the inventory.
int CardDetailsPopup::OwnedPosition() const {
    auto profile = PlayerInfo::Get();
    if (profile) {
        const auto& inventory = profile->GetCardInventory();
        const auto found = std::find(inventory.begin(), inventory.end(), originalCardInstance);
        if (found != inventory.end()) return static_cast<int>(found - inventory.begin());
    }
    VuLogger::LogError("[CardDetailsPopup] The card to fuse is not in the inventory; nothing was fused");
    return -1;
}

// Takes the same route as UpgradeCard and makes the same checks, but skips the question about
// other decks.
void CardDetailsPopup::FuseFromPopup() {
    if (!CheckCanSpend()) return;
    if (currentCardInstance->data()->fusionLevel == originalCardInstance->data()->fusionLevel) {
        Upgrade();
        return;
    }
    if (const int position = OwnedPosition(); position >= 0) FuseAndUpgrade(position);
}

void CardDetailsPopup::RestartUpgradeEffect() {
    if (auto* effect = upgradeParticles.Get()) {
        // Switching off first makes the effect start over even if it is still active from the last
        // upgrade.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

// Raises the owned card to the shown level. It relies on CheckCanSpend having passed and uses the
// profile and wallet without testing them.
void CardDetailsPopup::Upgrade() {
    auto profile = PlayerInfo::Get();
    // Cost and old level are read before anything changes: once the owned card has reached the
    // shown level, canUpgradeCard turns false and upgradeCost gives 0.
    const double cost = upgradeCost();
    const int before = originalCardInstance->upgradeLevel;
    RestartUpgradeEffect();
    profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Upgrade, -cost);
    // The owned instance is changed in place, so decks and screens that share it see the new level
    // without a swap.
    originalCardInstance->upgradeLevel = currentCardInstance->upgradeLevel;
    // Recorded only when the card has just run out of upgrades and a further definition exists to
    // fuse it into. The entry is kept by rarity, so a later card of the same rarity replaces it.
    if (!originalCardInstance->canBeUpgraded())
        if (auto catalogue = CharacterManager::Get(); catalogue && catalogue->GetNextCardData(originalCardInstance->data()))
            profile->lastMaxedOutCardsByRarity[originalCardInstance->data()->rarity] = originalCardInstance->Simplify();
    VuEvents::DispatchEventWithNamedParameters("cardUpgraded", std::string("cardInstance"), originalCardInstance, std::string("upgradeCost"), cost,
                                               std::string("originalUpgradeLevel"), before, std::string("newUpgradeLevel"),
                                               originalCardInstance->upgradeLevel);
    // Makes the owned card the shown one again. With no difference left between the two, the
    // upgrade button disappears until the player steps forward.
    SetupWithCardInstance(originalCardInstance);
}

// Replaces the owned card with the shown one, pays, and removes the partners. Like Upgrade, it
// expects CheckCanSpend to have passed.
void CardDetailsPopup::FuseAndUpgrade(int position) {
    auto profile = PlayerInfo::Get();
    auto& inventory = profile->cardInventory;
    // A position taken earlier may be out of date, so the slot must still hold the owned card;
    // otherwise the wrong card would be overwritten.
    if (position < 0 || position >= static_cast<int>(inventory.size()) || inventory[static_cast<std::size_t>(position)] != originalCardInstance) {
        VuLogger::LogError("[CardDetailsPopup] The card to fuse is not in the inventory; nothing was fused");
        return;
    }
    const auto original = originalCardInstance;
    const auto fused = currentCardInstance;
    const double cost = upgradeCost();
    // Must come before the partners are erased, because erasing shifts the positions. With the
    // owned card at 5 and a partner at 2, the fused card ends up at 4.
    inventory[static_cast<std::size_t>(position)] = fused;
    profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Upgrade, -cost);
    bool partnerInOtherDeck = false;
    for (auto& [id, deck] : profile->decks) {
        // Where a deck holds the owned card, the fused card takes over its slot. A deck that holds
        // only a partner gets nothing in return; that case is remembered for the "newFusedCard"
        // event at the end.
        auto it = std::find(deck.cards.begin(), deck.cards.end(), original);
        if (it != deck.cards.end()) *it = fused;
        else
            for (const auto& partner : cardsToFuseWith)
                if (std::find(deck.cards.begin(), deck.cards.end(), partner) != deck.cards.end()) partnerInOtherDeck = true;
    }
    for (const auto& partner : cardsToFuseWith) std::erase(inventory, partner);
    RestartUpgradeEffect();
    // Has to wait until the inventory is final, with the fused card in and the partners out, as
    // the decks are rebuilt from it.
    for (auto& [id, deck] : profile->decks) deck.RebuildDeckFromInventory();
    // A separate copy for the listeners, since SetupWithCardInstance empties the member list
    // below.
    const auto consumed = cardsToFuseWith;
    VuEvents::DispatchEventWithNamedParameters("cardDetailsCardFused", std::string("originalCard"), original, std::string("newCard"), fused,
                                               std::string("consumedCards"), consumed, std::string("upgradeCost"), cost);
    // The fused card becomes the owned one before the redraw, so the popup compares it with itself
    // and shows no partners, cost or upgrade button.
    originalCardInstance = fused;
    SetupWithCardInstance(fused);
    if (partnerInOtherDeck) VuEvents::DispatchEventWithNamedParameters("newFusedCard", std::string("newFusedCard"), fused);
}

// Opens the fusion popup for the owned and the shown card, along with a reference back to this
// popup. It opens without a partner as well; ARG_IS_FUSEABLE carries that answer.
void CardDetailsPopup::FusionPopup() {
    VuLogger::Debug(std::string(HasCardsToFuseWith() ? "True" : "False") + " " + (IsCardInAnotherDeck() ? "True" : "False"));
    EventParamsInfo arguments;
    arguments.Set(ARG_CARD_INSTANCE, originalCardInstance);
    arguments.Set(ARG_FUSED_CARD_INSTANCE, currentCardInstance);
    arguments.Set(ARG_IS_FUSEABLE, HasCardsToFuseWith());
    arguments.Set(ARG_CARD_DETAILS_POPUP, Engine::Ref<CardDetailsPopup>(this));
    CT::Spawn("ui_fusion_popup", arguments);
}

// Used both to enable the button and to guard the click, so the two can't disagree. Cards of None
// and Strays have no team skill popup.
bool CardDetailsPopup::ShowsTeamSkillInfo() const {
    if (!currentCardInstance || !currentCardInstance->data() || !CT::Unlocked("CardDetails")) return false;
    const CardTeam team = currentCardInstance->data()->team;
    return team != CardTeam::None && team != CardTeam::Strays && CT::IsAvailable(TEAM_SKILL_INFO_POPUP);
}

void CardDetailsPopup::SpawnTeamSkillInfo() {
    if (!ShowsTeamSkillInfo()) return;
    EventParamsInfo arguments;
    arguments.Set("team", static_cast<int>(currentCardInstance->data()->team));
    CT::Spawn(TEAM_SKILL_INFO_POPUP, arguments);
}

void CardDetailsPopup::ShowCardImageFullscreen() {
    auto catalogue = CharacterManager::Get();
    if (!catalogue || !currentCardInstance || !currentCardInstance->data()) return;
    // Loading may outlast this popup, so the callback first checks that it is still there. It uses
    // nothing else of the popup, and shows the art of the card on display when the button was
    // pressed, even if the player has since stepped on.
    const std::weak_ptr<bool> alive = m_alive;
    catalogue->LoadCardImage(*currentCardInstance->data(), [alive](std::shared_ptr<Engine::Sprite> sprite) {
        if (alive.expired()) return;
        if (!sprite) {
            VuLogger::LogWarning("[CardDetailsPopup] The card's art did not load; nothing to show full screen");
            return;
        }
        EventParamsInfo arguments;
        arguments.Set("sprite", sprite);
        CT::Spawn(FULL_ART_POPUP, arguments);
    });
}

void CardDetailsPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    // Carries out the close that BeginInitialize noted when it was opened without a usable card.
    if (m_closeWhenShown) Despawn();
}

}  // namespace Zeph
