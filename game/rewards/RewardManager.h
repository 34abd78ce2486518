#pragma once
// RewardManager: the one place where a reward record becomes player state.
//
// Every battle result, quest claim, shop purchase, mail letter, compensation, referral, item
// use, advert reward and gachapon pull pays out through `Award`. A reward marked "isCustom" is
// first rewritten by a custom resolver; the sixteen built-in categories are granted directly
// into the profile and the other services; any other category goes to a reward handler. A
// grant never throws and never reports failure: a refused reward is logged with a message that
// begins "[RewardManager]" and leaves the player's state as it was, and the other rewards of a
// caller's list are still granted. The manager also keeps the bookkeeping of the most recent
// gachapon pull (read by the reveal and by callers that compare the `lastGachaponPull` list
// object before and after a grant), loads the inventory item and daily login bonus tables,
// turns offerwall currency the backend confirms into Hard currency, assembles the rule set of
// every gachapon pull and prediction, and builds the reward reveal requests.
//
// A plain module and the reward manager singleton; installs itself as the profile's reward
// grant while it lives. Main thread only; granting is synchronous: when `Award` returns, the
// profile, the wallet, the bonuses and the last-pull state hold the result and every event it
// raised has been delivered.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "core/base/HashedString.h"
#include "core/loader/ILoadableModule.h"
#include "core/settings/VuProjectSettings.h"
#include "engine/object/Signal.h"
#include "persistence/economy/VuReward.h"
#include "persistence/economy/VuRewardManager.h"
#include "profile/CurrencyType.h"
#include "profile/ProfileSeams.h"
#include "rewards/presentation/GachaResultPopupAnimationData.h"
#include "rewards/presentation/RewardPresentationRequest.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "rules/gachapon/VuGachaponPuller.h"

namespace Zeph {

class CardInstance;
class GachaResultPopup;
class OfferwallLedgerClient;

// How an inventory item shows in the inventory: the profile's item definition carries its id
// and rewards, this the rest of the record of "StaticData/InventoryItems".
struct InventoryItemDisplay {
    std::string nameOfBundle;   // the asset bundle of the icon
    std::string description;    // localization key
    std::string icon;           // sprite name
    std::string cardTheme;      // card theme of its reward card
};

class RewardManager : public Hexling::Core::VuRewardManager, public Hexling::Core::ILoadableModule {
public:
    using VuReward = Hexling::Core::VuReward;
    using Rewards = std::vector<VuReward>;
    using CardList = std::vector<std::shared_ptr<CardInstance>>;
    using GachaponPool = Pemble::Unity::Gachapon::VuGachaponPool;
    using GachaponRules = Pemble::Unity::Gachapon::VuGachaponPuller::Rules;

    static constexpr const char* LOG_CATEGORY = "Store";
    static constexpr const char* GACHAPON_LOG_CATEGORY = "Gachapon";
    static constexpr const char* METADATA_IS_CUSTOM = "isCustom";
    static constexpr const char* METADATA_REASON = "reason";
    static constexpr const char* METADATA_REWARD_FROM_SHOP_SET = "rewardFromShopSet";
    static constexpr const char* EVENT_ENERGY_REFILLED = "energyRefilled";
    static constexpr const char* EVENT_PVP_ENERGY_REFILLED = "pvpEnergyRefilled";
    static constexpr const char* EVENT_CARD_ADDED_TO_INVENTORY = "cardAddedToInventory";
    static constexpr const char* PARAM_CARD_INSTANCE = "cardInstance";
    static constexpr const char* EVENT_TAPJOY_CURRENCY_UPDATED = "tapjoyCurrencyUpdated";
    static constexpr const char* EVENT_TAPJOY_CURRENCY_CONSUMED = "tapjoyCurrencyConsumed";
    static constexpr const char* STAT_PACKS_OPENED = "PacksOpened";
    static constexpr const char* INVENTORY_ITEMS_PATH = "StaticData/InventoryItems";
    static constexpr const char* DAILY_LOGIN_BONUS_MONTHLY_PATH = "StaticData/DailyLoginBonusMonthlyData";
    static constexpr const char* DAILY_LOGIN_BONUS_WEEKLY_PATH = "StaticData/DailyLoginBonusWeeklyData";

    // The built-in categories.
    static constexpr const char* CATEGORY_ENERGY_REFILL = "EnergyRefill";
    static constexpr const char* CATEGORY_PVP_ENERGY_REFILL = "PVPEnergyRefill";
    static constexpr const char* CATEGORY_PARAGON = "Paragon";
    static constexpr const char* CATEGORY_CARD = "Card";
    static constexpr const char* CATEGORY_CURRENCY = "Currency";
    static constexpr const char* CATEGORY_ADVANCE_SHOP_ITEM_SETS = "AdvanceShopItemSets";
    static constexpr const char* CATEGORY_RATE_US_PROMPT = "RateUsPrompt";
    static constexpr const char* CATEGORY_NOTIFICATION_PROMPT = "NotificationPrompt";
    static constexpr const char* CATEGORY_BONUS = "Bonus";
    static constexpr const char* CATEGORY_PARAGON_PROFICIENCY_EXP = "ParagonProficiencyExp";
    static constexpr const char* CATEGORY_PARAGON_SKIN = "ParagonSkin";
    static constexpr const char* CATEGORY_INVENTORY_ITEM = "InventoryItem";
    static constexpr const char* CATEGORY_TUTORIAL_CONTENT = "TutorialContent";
    static constexpr const char* CATEGORY_GACHAPON_PULL = "GachaponPull";
    static constexpr const char* CATEGORY_OFFLINE_PVP_REFILL = "OfflinePVPRefill";
    static constexpr const char* CATEGORY_DECK_SLOT = "DeckSlot";
    static constexpr const char* CATEGORY_PARAGON_SHARD = "ParagonShard";
    static constexpr const char* CATEGORY_GACHAPON_FRAGMENT = "GachaponFragment";
    static constexpr const char* CATEGORY_ROTATING_CARDS = "RotatingCards";

    // Popup priorities of the delayed main-menu queue used here.
    static constexpr int POPUP_PRIORITY_RATE_US = 301;
    static constexpr int POPUP_PRIORITY_NOTIFICATION_PROMPT = 302;
    // Custom rewards may resolve into custom rewards; deeper nesting than this is refused.
    static constexpr int MAX_RESOLVE_DEPTH = 8;

    RewardManager();
    ~RewardManager() override;

    // ---- singleton ----
    static std::shared_ptr<RewardManager> instance();          // the reward manager singleton when it is one
    static std::shared_ptr<RewardManager> GetOrConstruct();    // made on first use
    static void Dump();                                         // forgets the singleton (soft reset, tests)
    void Dispose() override { Dump(); }

    // ---- granting ----
    void Award(const VuReward& reward) override;                                      // every outside caller
    void Award(const VuReward& reward, std::optional<CardList>& cardInstanceRewards);  // also the cards it made
    IRewardHandler* GetRewardHandler(const VuReward& reward) const;                    // first that accepts; none
    // Whether `Award` grants the reward: a built-in category, a handler that accepts it, or (for
    // a reward marked "isCustom") a resolver that accepts it. What it resolves into is not asked.
    bool CanGrant(const VuReward& reward) const;
    ICustomRewardResolver* GetCustomRewardResolver(const VuReward& reward) const;      // first that accepts; none
    const std::vector<std::unique_ptr<IRewardHandler>>& rewardHandlers() const { return m_rewardHandlers; }
    const std::vector<std::unique_ptr<ICustomRewardResolver>>& customRewardResolvers() const { return m_customRewardResolvers; }

    // The steps of the category table, callable alone.
    void GiveParagonSkin(const Hexling::Core::HashedString& paragonID, int paragonSkinID);
    void SetParagonTeamProficiency(const Hexling::Core::HashedString& paragonID, CardTeam team, int desiredProficiency);
    void AddDeckSlot(int quantity, bool isPurchased);
    void AdvanceShopItemSetsForCategory(const std::string& category);
    void RemoveEnergyRefillPopupsIfHasEnergy();

    // ---- static tables ----
    const InventoryItemData* GetInventoryItemData(const std::string& id) const;   // none for unknown ids
    const InventoryItemDisplay* GetInventoryItemDisplay(const std::string& id) const;   // none for unknown ids
    std::vector<std::string> GetAllInventoryItemID() const;
    int GetAmountOfWeeklyRewardSets() const { return static_cast<int>(dailyLoginBonusWeekly.size()); }
    int GetAmountOfMonthlyRewardSets() const { return static_cast<int>(dailyLoginBonusMonthly.size()); }
    std::map<std::uint32_t, InventoryItemData> inventoryItems;   // by the hash of the item id
    std::map<std::uint32_t, InventoryItemDisplay> inventoryItemDisplays;
    std::map<int, Rewards> dailyLoginBonusMonthly;
    std::map<int, Rewards> dailyLoginBonusWeekly;

    // The display record of a gachapon fragment currency ("fragment_" + pool id); empty otherwise.
    static Hexling::Core::VuCurrencyMetaData InterceptCurrencyMetaData(const std::string& currencyID);

    // ---- module ----
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;  // finishes in its first step
    void LoadStaticData();                                                           // the three tables

    // ---- the most recent gachapon pull ----
    std::shared_ptr<Rewards> lastGachaponPull;                     // a new list per pull; none after an unknown pool
    std::shared_ptr<const GachaponPool> lastUsedGachaponPool;      // none when the pool was unknown
    std::optional<CardList> lastGachaponCardInstances;            // exists from load on
    // The pull budget asked for and the budget spent by every gachapon pull granted since the
    // tally was last reset. A pull that stops short (a box with fewer entries left than its
    // count) or names an unknown pool spends less than it asked; whoever took a price for the
    // pulls resets the tally before the grant and settles the difference after it.
    struct GachaponPullTally {
        double requested = 0;
        double spent = 0;
        double shortfall() const { return requested > spent ? requested - spent : 0.0; }
    };
    GachaponPullTally gachaponPullTally;

    // ---- gachapon pull set-up ----
    static GachaponRules ConstructGachaponRules(const std::shared_ptr<const GachaponPool>& pool, bool isActuallyPulling,
                                                const GachaponRules* extraRules = nullptr);
    // The rules a real pull of the pool would draw its next entry with, marked so that nothing
    // is recorded and without the pull's own randomizer: a prediction (or immutable pulls) with
    // them gives the options, and so the odds, of the player's next pull as it stands now (the
    // repeat reduction of the pull history, the finite box, the cross-pull cycle included).
    static GachaponRules ConstructNextPullRules(const std::shared_ptr<const GachaponPool>& pool);
    static GachaponRules ConstructGachaponRulesForConsequetivePulls(const std::shared_ptr<const GachaponPool>& pool,
                                                                    bool isActuallyPulling);
    static int GetNonConsequetivePullStride(const GachaponPool& pool);           // -1 when none
    static void RefillGachaponIfFiniteAndEmpty(const std::shared_ptr<const GachaponPool>& pool);
    static void ForgetFiniteGachaponPulls(const GachaponPool& pool);

    // ---- presentation and ordering ----
    static const std::vector<std::string>& rewardCategoryPriority();
    static const std::vector<CurrencyType>& rewardCurrencyPriority();
    static const std::vector<std::string>& mergableRewardCategories();

    static GachaResultPopupAnimationData ConstructGachaponRewardAnimation(
        const Rewards* rewards, bool requiresClick, bool showBox, std::optional<std::string> headerLabel = std::nullopt,
        Engine::Ref<Engine::SceneObject> headerObject = {}, std::optional<std::string> delayHeaderLabel = std::nullopt,
        bool isPVPBox = false);
    static RewardPresentationRequest ConstructDelayedRewardsPopup(
        int priority, const Rewards* rewards, bool requiresClick, bool showBox,
        std::optional<std::string> headerLabel = std::nullopt, std::optional<std::string> delayHeaderLabel = std::nullopt,
        Engine::Ref<Engine::SceneObject> headerObject = {}, Hexling::Core::EventParam questInstance = {},
        int subquestIndex = -1, bool isPvpBox = false, bool delayWalletUIUntilDone = false);
    // Spawns the reveal at once; the handle of the spawned popup (none without a UI manager).
    static Pemble::Unity::UI::VuUIHandlePtr PresentRewards(
        const Rewards* rewards, bool requiresClick, bool showBox, std::optional<std::string> headerLabel = std::nullopt,
        Engine::Ref<Engine::SceneObject> headerObject = {}, std::optional<std::string> delayHeaderLabel = std::nullopt,
        bool delayWalletUIUntilDone = false);
    // Queues a reveal request on the delayed-popup queue (RewardSeams::popupQueue()); dropped,
    // with its hold released, when no queue is installed.
    static void EnqueueRewardsPopup(RewardPresentationRequest request);
    static void ClearLast();
    static std::shared_ptr<HeldBackWalletAmounts> DelayAddingCurrenciesFromRewardsToWalletUI(const Rewards& rewards);
    static void RemoveDelayedCurrenciesFromRewardsToWalletUI(const Rewards& rewards);
    static std::vector<std::pair<CurrencyType, double>> GetCurrenciesInRewards(const Rewards& rewards);
    static int GetRewardPriority(const VuReward& reward);
    static Rewards SortRewardsByHighestPriority(const Rewards& rewards);         // stable, ascending key
    static bool CanMergeStandardFunctor(const VuReward& lhs, const VuReward& rhs);
    static bool MergeOnlyCurrenciesFunctor(const VuReward& lhs, const VuReward& rhs);
    static bool ContainsImportantRewards(const Rewards& rewards);

private:
    class ProfileAdapter;
    class InventoryCatalogueAdapter;
    using BuiltInGrant = void (*)(RewardManager&, const VuReward&, std::optional<CardList>&);
    static const std::vector<std::pair<std::string_view, BuiltInGrant>>& builtInGrants();
    bool AwardBuiltIn(const VuReward& reward, std::optional<CardList>& cardInstanceRewards);
    void AwardCard(const VuReward& reward, std::optional<CardList>& cardInstanceRewards);
    void AwardCurrency(const VuReward& reward);
    void AwardGachaponPull(const VuReward& reward, std::optional<CardList>& cardInstanceRewards);
    void AwardEnergyRefill(CurrencyType currency, bool pvp);
    void AwardRateUsPrompt();
    void AwardNotificationPrompt(const VuReward& reward);
    void AwardBonus(const VuReward& reward);
    void AwardParagonProficiencyExp(const VuReward& reward);
    void AwardOfflinePVPRefill(const VuReward& reward);
    void OnTapjoyCurrencyUpdated(const Hexling::Core::EventParamsInfo& parameters);
    void OnTapjoyCurrencyConsumed(const Hexling::Core::EventParamsInfo& parameters);
    void GrantConfirmedOfferwallCurrency(const std::string& currencyName, int requested, int confirmed);

    std::vector<std::unique_ptr<IRewardHandler>> m_rewardHandlers;
    std::vector<std::unique_ptr<ICustomRewardResolver>> m_customRewardResolvers;
    std::unique_ptr<ProfileAdapter> m_profileAdapter;
    std::unique_ptr<InventoryCatalogueAdapter> m_catalogueAdapter;
    std::unique_ptr<OfferwallLedgerClient> m_offerwallLedger;   // the backend's confirmation of offerwall spends
    Engine::Subscription m_offerwallLedgerToken;
    Engine::Subscription m_profileToken;
    Engine::Subscription m_catalogueToken;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_resolveDepth = 0;   // custom rewards resolving into custom rewards, nested   // offerwall answers after destruction do nothing
};

}  // namespace Zeph
