#pragma once
// VuOfferManager: limited offers. It keeps the offer definitions, the offers given to the
// player (persistent states with their remaining uses and expiry), the per-offer and global
// cooldowns, and answers which offer is active for a shop item. Given times and cooldowns
// run on the play-time clock, which only advances while the game runs; expiry runs on server
// time when it is known (else the device clock) and is stored as invariant ISO-8601 text, so
// moving the device clock forward neither expires nor renews an offer early. A successful
// purchase of an offered shop item consumes one use. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/save/ISavableSystem.h"
#include "persistence/store/VuPurchaseItem.h"

namespace Hexling::Unity::Store {

using Hexling::Core::Store::OfferData;

class VuOfferManager;

// An offer on one variant of one shop catalogue item.
class ShopVariantOfferData : public OfferData {
public:
    std::string shopItemID;
    std::string shopItemVariantID;
    std::map<std::string, std::string> promotionalShopItems;

    std::shared_ptr<Hexling::Core::Store::IShopItem> shopItem() const;
    // Not expired or used up, its item shown (or forced visible), and its item not sold out.
    bool IsUsable(const VuOfferManager& manager, const nlohmann::json& payload) const;
    bool IsOfferExpiredOrConsumed(const VuOfferManager& manager) const;   // used up by its counts, or past its exact expiry
    bool IsShopItemUsable(const nlohmann::json& payload) const;           // forced visible, else shown in the player's shop
    bool IsVisiblityForced(const nlohmann::json& payload) const;          // "ignoreShopItemVisibility", unless an excluded item is owned
    bool IsVisibleInPlayerFacingShop() const;                              // shown and listed in one of the player's categories
    bool IsShopItemSoldOut() const;                                        // also without an item

private:
    mutable std::shared_ptr<Hexling::Core::Store::IShopItem> m_shopItem;
};
ZEPH_JSON_RECORD_DERIVED(ShopVariantOfferData, OfferData, shopItemID, shopItemVariantID, promotionalShopItems)

struct OfferRequestCascade {
    enum class CascadeBehaviour : std::int32_t { firstUsable = 0, leastRecentUsable = 1, mostRecentUsable = 2 };
    CascadeBehaviour cascadeBehaviour = CascadeBehaviour::firstUsable;
    std::string analyticContext;
    std::string minimumVersion;
    std::string maximumVersion;
    std::vector<std::string> offers;
    nlohmann::json payload = nlohmann::json::object();
};
ZEPH_JSON_RECORD(OfferRequestCascade, cascadeBehaviour, analyticContext, minimumVersion, maximumVersion, offers, payload)

class VuOfferManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuOfferManager>,
                       public Hexling::Core::IEventListener,
                       public Hexling::Core::Serialization::ISavableSystem {
public:
    class PersistentOfferState {
    public:
        std::string offerID;
        std::optional<std::string> expirationString;   // ISO-8601; none: never expires
        std::int32_t usesRemaining = 0;
        std::string analyticContext;
        nlohmann::json payload = nlohmann::json::object();

        std::optional<Hexling::Core::DateTime> expireTime() const;
        void setExpireTime(std::optional<Hexling::Core::DateTime> time);
        std::shared_ptr<ShopVariantOfferData> definition() const;
        bool isInvalid() const { return definition() == nullptr; }
        bool isExpired() const;
        void ConsumeOffer();
    };
    using StatePtr = std::shared_ptr<PersistentOfferState>;
    using CanUseOfferDelegate = std::function<bool(const ShopVariantOfferData&)>;

    static constexpr const char* PAYLOAD_KEY_IGNORE_GLOBAL_OFFER_COOLDOWN = "ignoreGlobalOfferCooldown";
    static constexpr const char* PAYLOAD_KEY_IGNORE_SPECIFIC_OFFER_COOLDOWN = "ignoreSpecificOfferCooldown";
    static constexpr const char* PAYLOAD_KEY_IGNORE_SHOP_ITEM_VISIBILITY = "ignoreShopItemVisibility";
    static constexpr const char* PAYLOAD_KEY_FORCE_SHOP_ITEM_VISIBLE = "forceShopItemVisible";
    static constexpr const char* EVENT_OFFER_ADDED = "offerAdded";
    static constexpr const char* EVENT_OFFER_CONSUMED = "offerConsumed";
    static constexpr const char* EVENT_OFFER_REMOVED = "offerRemoved";
    static constexpr const char* ARG_OFFER = "offer";
    static constexpr const char* SAVE_KEY_TIMES_OFFERS_CONSUMED_OR_CHOSEN = "timesOffersConsumedOrChosen";
    static constexpr const char* SAVE_KEY_PERSISTENT_OFFERS = "persistentOffers";
    static constexpr const char* SAVE_KEY_LAST_TIME_OFFERS_GIVEN = "v3:lastTimeOffersGiven";
    static constexpr const char* SAVE_KEY_NO_OFFERS_UNTIL_DATE = "v2:noOffersUntilDate";

    ~VuOfferManager() override;
    std::string offersAssetPath = "StaticData/Offers";
    static constexpr const char* SHOP_VARIANT_OFFER_TYPE = "Hexling.Unity.Store.ShopVariantOfferData";
    // The record type of the definitions; shop-variant offers are the only kind this build reads,
    // so another name is logged and its definitions keep only the plain offer fields.
    std::string offersScriptType = SHOP_VARIANT_OFFER_TYPE;
    int m_loadPriority = 0;
    int loadPriority() const { return m_loadPriority; }

    // The play-time clock and the expiry clock; by default the play-time tracker and server time (else the device clock).
    std::function<Hexling::Core::DateTime()> playTimeNow;
    std::function<Hexling::Core::DateTime()> expiryNow;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

    std::shared_ptr<ShopVariantOfferData> GetOfferDefinition(const std::string& id) const;
    std::vector<StatePtr> GetActiveOfferStates();
    StatePtr GetActiveOfferForShopItem(const Hexling::Core::Store::IShopItem& shopItem);
    int CountNumberTimesOfferConsumedOrChosen(const OfferData& offer) const;
    void IncrementNumberTimesOfferConsumedOrChosen(const OfferData& offer);
    StatePtr InstantiateOffer(const std::shared_ptr<ShopVariantOfferData>& offer, const std::string& analyticContext, const nlohmann::json& payload);
    bool CanUseOfferIncludingFilters(const ShopVariantOfferData* offer, const nlohmann::json& payload) const;
    bool CanUseOfferOnlyUsingFilters(const ShopVariantOfferData* offer, const nlohmann::json& payload) const;
    StatePtr FindOfferState(const std::string& offerID) const;
    bool RemoveOfferState(const StatePtr& state);
    Hexling::Core::DateTime GetLastTimeOfferGiven(const OfferData* offer) const;
    std::shared_ptr<ShopVariantOfferData> PickOfferFromCascade(const OfferRequestCascade& cascade) const;
    bool IsOfferCascadeUsable(const OfferRequestCascade& cascade) const;
    void RemoveExpiredOrInvalidOffers();
    static bool GetPayloadBool(const nlohmann::json& payload, const char* key);
    void AddDefinition(std::shared_ptr<ShopVariantOfferData> definition);

    std::vector<CanUseOfferDelegate> onFilterOffers;
    Hexling::Core::DateTime noMoreOffersUntilDate;
    const std::vector<StatePtr>& persistentOfferStates() const { return m_persistentOfferStates; }
    const std::map<std::string, std::shared_ptr<ShopVariantOfferData>>& offerDefinitions() const { return m_offerDefinitions; }
    Hexling::Core::DateTime ExpiryNow() const;

private:
    Hexling::Core::DateTime PlayTimeNow() const;
    void OnCompletedPurchase(const Hexling::Core::EventParamsInfo& info);

    std::map<std::string, int> m_timesOffersConsumedOrChosen;
    std::map<std::string, Hexling::Core::DateTime> m_lastTimeOffersGiven;
    std::vector<StatePtr> m_persistentOfferStates;
    std::map<std::string, std::shared_ptr<ShopVariantOfferData>> m_offerDefinitions;
};
ZEPH_JSON_RECORD(VuOfferManager::PersistentOfferState, offerID, expirationString, usesRemaining, analyticContext, payload)

} // namespace Hexling::Unity::Store
