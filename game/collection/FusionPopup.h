#pragma once
// Zeph::FusionPopup ("ui_fusion_popup"): the confirmation the card details popup opens before a
// fusion. It shows the card, its partner (grey while the player has none) and the card they
// become, with the level of each and the gains of the result, and warns when the card also sits
// in other decks. The fusion itself is the card details popup's; this popup never changes the
// profile. Main thread only.
#include <memory>
#include <vector>

#include "cards/CardInstance.h"
#include "cards/SimplifiedCardInfo.h"
#include "cards/ui/CardUI.h"
#include "collection/CardDetailsPopup.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class FusionPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_fusion_popup";
    static constexpr const char* ARG_CARD_INSTANCE = "cardInstance";
    static constexpr const char* ARG_FUSED_CARD_INSTANCE = "fusedCardInstance";
    static constexpr const char* ARG_IS_FUSEABLE = "isFuseable";
    static constexpr const char* ARG_CARD_DETAILS_POPUP = "cardDetailsPopup";

    // Authored with the template.
    Engine::Ref<Engine::Transform> leftCardContent, middleCardContent, rightCardContent;
    Engine::Ref<Engine::UI::Button> fusionButton;
    Engine::Ref<Engine::UI::Text> leftCardLabel, middleCardLabel, rightCardLabel, fusionInfoLabel;

    // State.
    std::shared_ptr<CardInstance> cardToFuse, cardCompleted;
    SimplifiedCardInfo simpleCardInfo;
    Engine::Ref<CardUI> leftCard, middleCard, rightCard;
    bool hasMaterial = false;
    Engine::Ref<CardDetailsPopup> cardDetailsPopup;

    void BeginInitialize() override;
    void LateInitialize() override;                      // closes a popup opened without its cards
    void LateTerminate() override;

    void Fuse();                                         // the fusion button
    static void PushCard(Engine::Ref<CardUI>& widget);   // back to the pool; the reference is cleared

private:
    Engine::Ref<CardUI> ShowCard(const std::shared_ptr<CardInstance>& card, const Engine::Ref<Engine::Transform>& content);
    void FuseNow();
    bool m_closeWhenShown = false;
    std::vector<Engine::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
