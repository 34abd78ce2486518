#pragma once
// CardDetailsPopup ("ui_card_details_popup"): one card in full, and the card's future levels
// the player steps through (every upgrade level of its fusion level, then the next fusion
// levels). Opened as upgradable from an owned card's widget, it spends the upgrade currency:
// an upgrade within the fusion level, or a fuse-and-upgrade that consumes owned partner cards.
// It changes the profile in memory only (the next save of the game writes it) and raises
// "cardUpgraded", "cardDetailsCardFused" and "newFusedCard" for the carousels and the builder.
//
// A fuse never leaves the equipped or defend deck below the deck minimum, and never runs for a
// card the inventory does not hold. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardInstance.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/StatusIcon.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class CardDetailsPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_card_details_popup";
    static constexpr const char* ARG_CARD_INSTANCE = "cardInstance";
    static constexpr const char* ARG_IS_UPGRADABLE = "isUpgradable";
    static constexpr const char* ARG_FUSED_CARD_INSTANCE = "fusedCardInstance";
    static constexpr const char* ARG_IS_FUSEABLE = "isFuseable";
    static constexpr const char* ARG_CARD_DETAILS_POPUP = "cardDetailsPopup";
    static constexpr const char* TEAM_SKILL_INFO_POPUP = "ui_team_skill_info_popup";
    static constexpr const char* FULL_ART_POPUP = "ui_simple_image_popup";

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> cardNameLabel, rarityLabel, teamLabel, attackLabel, healthLabel, delayLabel;
    Engine::Ref<Engine::UI::Text> upgradeAndFusionLabel, cardFusionAndUpgradeLabel, fusionAvailableLabel, upgradeCostLabel;
    Engine::Ref<Engine::UI::Image> cardImage, cornerIcon;
    Engine::Ref<Engine::Transform> cardUIContainer;
    Engine::Ref<Engine::SceneObject> upgradeParticles, nextArrow, previousArrow, fusionLabelObj, tunaWallet, rightUpgradeObject;
    Engine::Ref<Engine::UI::Button> nextCardButton, previousCardButton, upgradeButton, fusionButton;
    Engine::Ref<Engine::UI::Button> teamSkillButton, fullArtButton;   // SpawnTeamSkillInfo, ShowCardImageFullscreen
    Engine::Ref<EmblemWidget> emblemWidget;
    std::vector<Engine::Ref<SkillWidget>> skillWidgets;
    std::shared_ptr<Engine::Sprite> highlightedButton, originalButton;

    // State.
    std::shared_ptr<CardInstance> originalCardInstance;
    std::shared_ptr<CardInstance> currentCardInstance;
    std::vector<std::shared_ptr<CardInstance>> cardsToFuseWith;
    bool isUpgradable = false;
    Engine::Ref<CardUI> cardUI;

    void BeginInitialize() override;
    void LateInitialize() override;                   // closes a popup opened without what it shows
    void LateTerminate() override;

    // Derived values.
    bool canUpgradeCard() const;
    double upgradeCost() const;
    bool hasNextCard() const;
    bool hasPreviousCard() const;

    void SetupWithCardInstance(std::shared_ptr<CardInstance> card);
    void ShowNextCard();
    void ShowPreviousCard();
    void ShowFirstUpgrade();
    void UpgradeCard();
    void FuseFromPopup();
    void FusionPopup();
    void SpawnTeamSkillInfo();                        // the team's skills, for a card of a real team
    void ShowCardImageFullscreen();                   // the shown card's art over everything
    bool HasCardsToFuseWith() const;
    bool IsCardInAnotherDeck() const;
    std::shared_ptr<CardInstance> FindFusableCard(int fusionLevel) const;
    void FindCardsToFuseWith();

private:
    bool m_closeWhenShown = false;
    bool ShowsTeamSkillInfo() const;                  // the team button leads somewhere for the shown card
    bool CheckCanSpend();                              // the refusals shared by both ways of spending
    void Upgrade();
    void FuseAndUpgrade(int position);
    bool FuseKeepsDecksLegal() const;
    int OwnedPosition() const;                         // the owned card's place in the inventory; -1 (logged) when absent
    void ShowOrHideUpgradeButton();
    void RestartUpgradeEffect();
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::string m_shownDefinition;
};

}  // namespace Zeph
