#pragma once
// CardsPreviewPopup ("ui_cards_preview_popup"): the purchase confirmation of a pack whose
// contents are shown as a rotating card list. Before the player buys it lays out one card for
// every reward the pack can give (a gachapon pull expanded into every card its pool can yield,
// alike cards shown once), tells how many copies of a card remain in a finite pack, shows the
// streak bonus of consecutive pulls, the balance of the paying currency and the time left to buy
// ("setItemData": the rotating set it belongs to). Buying works as in every confirmation. Cards
// are built without their art, which each holder loads once it is shown. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/ui/RolodexUI.h"
#include "cards/ui/StatusIcon.h"
#include "engine/frame/Routine.h"
#include "rewards/ui/RewardCardFactory.h"
#include "shop/ui/ConfirmPurchasePopup.h"

namespace Zeph {

class AbstractRewardCardUI;
class ShopItemSet;

class CardsPreviewPopup final : public ConfirmPurchasePopup {
public:
    static constexpr const char* PREVIEW_PROTOTYPE_ID = "ui_cards_preview_popup";
    static constexpr const char* ARG_SET_ITEM_DATA = "setItemData";
    static constexpr float CARD_WAIT_SECONDS = 10.0f;   // the longest wait for the cards being built

    Engine::Ref<Engine::UI::Text> timeLeftLabel;
    Engine::Ref<RolodexUI> rolodex;
    Engine::Ref<Engine::SceneObject> streakRoot;
    Engine::Ref<EmblemWidget> streakEmblemWidget;
    Engine::Ref<Engine::UI::Text> streakLabel;
    Engine::Ref<Engine::UI::Text> playerWalletLabel;
    Engine::Ref<Engine::UI::Image> playerWalletIcon;
    Engine::Ref<Engine::SceneObject> walletObj;
    Engine::Ref<Engine::SceneObject> ribbonObj;
    Engine::Ref<Engine::SceneObject> descriptionContainer;

    std::shared_ptr<ShopItemSet> itemSet;
    bool isFinite() const { return m_finite; }
    int cardsShown() const { return static_cast<int>(m_rewardCardUIs.size()); }

    void BeginInitialize() override;
    void LateTerminate() override;
    void UpdateTimeLeft();

protected:
    void Update() override { UpdateTimeLeft(); }

private:
    Engine::Routine ConstructCards();
    void PrepareGachapon(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool, double budget);
    void PlaceCard(AbstractRewardCardUI& widget);

    std::unique_ptr<RewardCardFactory> m_factory;
    std::vector<Engine::Ref<AbstractRewardCardUI>> m_rewardCardUIs;
    std::map<std::string, int> m_timesCardInRewards;
    bool m_finite = false;
};

}  // namespace Zeph
