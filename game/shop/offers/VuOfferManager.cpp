/*
 * Decides which offers may be given, keeps the given ones as saved states and uses them up as
 * their shop items are bought. LoadModule reads the definitions and listens for completed
 * purchases; InstantiateOffer checks a definition and adds a PersistentOfferState; a successful
 * purchase finds the matching state through GetActiveOfferForShopItem and calls ConsumeOffer.
 * Usage counts, last-given times and the global block date outlive single states and are saved
 * beside them. Cooldowns run on PlayTimeNow while expiry runs on ExpiryNow, so times from the two
 * clocks must not be mixed.
 */
#include "shop/offers/VuOfferManager.h"

#include "rules/time/TimeRestrictions.h"

#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/Version.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/unity/UnityTimeMonitor.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "core/reflection/TypeRegistry.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/offers/VuOfferDebugButtons.h"

namespace Hexling::Unity::Store {

using Hexling::Core::DateTime;
using Hexling::Core::VuLogger;

// ---- the offer definition ----

std::shared_ptr<Hexling::Core::Store::IShopItem> ShopVariantOfferData::shopItem() const {
    // Looked up on first use and then cached; a failed lookup is not cached, so it is tried again
    // on the next call.
    if (!m_shopItem)
        if (auto manager = VuPurchaseManager::GetAsIs()) m_shopItem = manager->GetShopItemData(shopItemID, shopItemVariantID);
    return m_shopItem;
}

bool ShopVariantOfferData::IsUsable(const VuOfferManager& manager, const nlohmann::json& payload) const {
    return !IsOfferExpiredOrConsumed(manager) && IsShopItemUsable(payload) && !IsShopItemSoldOut();
}

bool ShopVariantOfferData::IsOfferExpiredOrConsumed(const VuOfferManager& manager) const {
    const int n = manager.CountNumberTimesOfferConsumedOrChosen(*this);
    // A totalUsesOverLifeTime of 0 or less means no lifetime limit; with a limit of 3, counts 0 to
    // 2 pass and 3 is used up. canOnlyBeUsedOnce ends the offer after the first use whatever that
    // limit says.
    if ((canOnlyBeUsedOnce && n > 0) || (totalUsesOverLifeTime > 0 && n >= totalUsesOverLifeTime)) return true;
    return expirationExact.HasValue() && manager.ExpiryNow().Ticks() >= expirationExact.Value().Ticks();
}

bool ShopVariantOfferData::IsShopItemUsable(const nlohmann::json& payload) const {
    if (!shopItem()) return false;
    return IsVisiblityForced(payload) || IsVisibleInPlayerFacingShop();
}

bool ShopVariantOfferData::IsVisiblityForced(const nlohmann::json& payload) const {
    if (!VuOfferManager::GetPayloadBool(payload, VuOfferManager::PAYLOAD_KEY_IGNORE_SHOP_ITEM_VISIBILITY)) return false;
    auto item = std::dynamic_pointer_cast<ShopItemData>(shopItem());
    // The payload flag does not override ownership: when an excluded item is owned, this returns
    // false and the normal shop visibility decides.
    return item && !item->AreAnyExcludedItemsOwned();
}

bool ShopVariantOfferData::IsVisibleInPlayerFacingShop() const {
    auto item = std::dynamic_pointer_cast<ShopItemData>(shopItem());
    auto game = PurchaseManager::Get();
    return item && item->IsVisibleInShop(true) && game && game->IsVisibleInShopCategories(item->id());
}

bool ShopVariantOfferData::IsShopItemSoldOut() const {
    auto item = std::dynamic_pointer_cast<ShopItemData>(shopItem());
    // An item that is missing or not a ShopItemData counts as sold out, which makes the offer
    // unusable.
    return !item || ShopPurchasePipeline::IsItemSoldOut(*item);
}

// ---- a given offer ----

std::optional<DateTime> VuOfferManager::PersistentOfferState::expireTime() const {
    if (!expirationString) return std::nullopt;
    return DateTime::TryParse(*expirationString);
}

void VuOfferManager::PersistentOfferState::setExpireTime(std::optional<DateTime> time) {
    if (time) expirationString = time->ToString();
    else expirationString.reset();
}

std::shared_ptr<ShopVariantOfferData> VuOfferManager::PersistentOfferState::definition() const {
    auto manager = VuOfferManager::GetAsIs();
    // Looked up by id on each call, so a state saved for an offer that has left the data gives
    // null; callers must check.
    return manager ? manager->GetOfferDefinition(offerID) : nullptr;
}

bool VuOfferManager::PersistentOfferState::isExpired() const {
    auto expiry = expireTime();
    auto manager = VuOfferManager::GetAsIs();
    // A state is still valid at its exact expiry tick, unlike expirationExact in the definition,
    // which ends the offer at that tick. A state without an expiry never expires.
    return expiry && manager && manager->ExpiryNow().Ticks() > expiry->Ticks();
}

void VuOfferManager::PersistentOfferState::ConsumeOffer() {
    auto manager = VuOfferManager::GetAsIs();
    auto offer = definition();
    if (!manager || !offer) return;
    // Counted before any removal, so listeners of the removal event already see the new count.
    manager->IncrementNumberTimesOfferConsumedOrChosen(*offer);
    usesRemaining -= 1;
    if (usesRemaining <= 0) {
        // The last use sends the removal event instead of the consumed one: with 2 uses, the first
        // purchase leaves 1 and sends EVENT_OFFER_CONSUMED, the second removes the state. Removal
        // drops the list's pointer to this object, so the caller must hold its own, and no member
        // is touched afterwards.
        manager->RemoveOfferState(manager->FindOfferState(offerID));
        return;
    }
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_OFFER_CONSUMED, std::string(ARG_OFFER), manager->FindOfferState(offerID));
}

// ---- the manager ----

VuOfferManager::~VuOfferManager() { Hexling::Core::VuEvents::RemoveListener(*this); }

DateTime VuOfferManager::PlayTimeNow() const {
    if (playTimeNow) return playTimeNow();
    if (auto* tracker = Pemble::Unity::VuContinuousTimeTracker::GetAsIs()) return tracker->adjustedTime();
    return DateTime();
}

DateTime VuOfferManager::ExpiryNow() const {
    if (expiryNow) return expiryNow();
    if (auto* monitor = Hexling::Unity::UnityTimeMonitor::Get())
        if (auto server = monitor->currentTime()) return *server;
    return DateTime::Now();
}

void VuOfferManager::AddDefinition(std::shared_ptr<ShopVariantOfferData> definition) {
    if (!definition) return;
    const std::string id = definition->id.value_or("");
    // emplace keeps the entry already there, so the first definition of an id wins. Definitions
    // without an id share the empty key, so only the first of them is kept.
    if (!m_offerDefinitions.emplace(id, definition).second)
        VuLogger::LogError("Offer", "[VuOfferManager] Duplicate offer id \"" + id + "\": the later definition is skipped");
}

Engine::Routine VuOfferManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (!offersAssetPath.empty()) {
        try {
            const bool plainOffers = offersScriptType != SHOP_VARIANT_OFFER_TYPE;
            if (plainOffers) VuLogger::LogError("Offer", "[VuOfferManager] Unable to find or use the type \"" + offersScriptType + "\"");
            if (auto list = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<std::shared_ptr<ShopVariantOfferData>>>(offersAssetPath))
                for (const auto& definition : *list) {
                    if (plainOffers && definition) {
                        definition->shopItemID.clear();
                        definition->shopItemVariantID.clear();
                        definition->promotionalShopItems.clear();
                    }
                    AddDefinition(definition);
                }
        } catch (const std::exception& failure) {
            // A read failure is only logged; the module still reports success, with whatever
            // definitions were added before it.
            VuLogger::LogError("Offer", "[VuOfferManager] Could not read \"" + offersAssetPath + "\": " + failure.what());
        }
    }
    VuOfferDebugButtons::Add(*this);
    // Clears an earlier registration first, so running LoadModule again does not leave two
    // handlers that would each consume a use for one purchase.
    Hexling::Core::VuEvents::RemoveListener(*this);
    Hexling::Core::VuEvents::RegisterEventListener(VuPurchaseManager::COMPLETED_PURCHASE, *this,
                                                   Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo i) { OnCompletedPurchase(i); }));
    context.isSuccessful = true;
    co_return;
}

std::shared_ptr<ShopVariantOfferData> VuOfferManager::GetOfferDefinition(const std::string& id) const {
    auto it = m_offerDefinitions.find(id);
    return it == m_offerDefinitions.end() ? nullptr : it->second;
}

bool VuOfferManager::GetPayloadBool(const nlohmann::json& payload, const char* key) {
    if (!payload.is_object() || !payload.contains(key) || payload[key].is_null()) return false;
    const auto& value = payload[key];
    if (value.is_boolean()) return value.get<bool>();
    // Only these two spellings count as true: the text "TRUE" or "1" gives false, while the number
    // 1 gives true.
    if (value.is_string()) return value.get<std::string>() == "true" || value.get<std::string>() == "True";
    if (value.is_number()) return value.get<double>() != 0;
    VuLogger::LogError("Offer", std::string("[VuOfferManager] The payload value \"") + key + "\" is no boolean");
    return false;
}

int VuOfferManager::CountNumberTimesOfferConsumedOrChosen(const OfferData& offer) const {
    auto it = m_timesOffersConsumedOrChosen.find(offer.id.value_or(""));
    return it == m_timesOffersConsumedOrChosen.end() ? 0 : it->second;
}

void VuOfferManager::IncrementNumberTimesOfferConsumedOrChosen(const OfferData& offer) { m_timesOffersConsumedOrChosen[offer.id.value_or("")] += 1; }

DateTime VuOfferManager::GetLastTimeOfferGiven(const OfferData* offer) const {
    if (!offer) return DateTime();
    auto it = m_lastTimeOffersGiven.find(offer->id.value_or(""));
    return it == m_lastTimeOffersGiven.end() ? DateTime() : it->second;
}

VuOfferManager::StatePtr VuOfferManager::FindOfferState(const std::string& offerID) const {
    for (const auto& state : m_persistentOfferStates)
        if (state && state->offerID == offerID) return state;
    return nullptr;
}

bool VuOfferManager::RemoveOfferState(const StatePtr& state) {
    auto it = std::find(m_persistentOfferStates.begin(), m_persistentOfferStates.end(), state);
    if (!state || it == m_persistentOfferStates.end()) return false;
    // The state is erased before the event goes out, so listeners see the list without it. The
    // argument is read again after the erase, so pass a separate StatePtr, not a reference to the
    // list's own element.
    m_persistentOfferStates.erase(it);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_OFFER_REMOVED, std::string(ARG_OFFER), state->definition());
    return true;
}

bool VuOfferManager::CanUseOfferOnlyUsingFilters(const ShopVariantOfferData* offer, const nlohmann::json& payload) const {
    if (!offer) return false;
    bool usable = offer->IsUsable(*this, payload);
    const auto filters = onFilterOffers;
    // The filter call stands left of &&, so later filters run even after an earlier refusal; an
    // empty filter counts as a pass.
    for (const auto& filter : filters) usable = (filter ? filter(*offer) : true) && usable;
    return usable;
}

bool VuOfferManager::CanUseOfferIncludingFilters(const ShopVariantOfferData* offer, const nlohmann::json& payload) const {
    if (!offer) return false;
    const DateTime now = PlayTimeNow();
    if (now.Ticks() < noMoreOffersUntilDate.Ticks() && !GetPayloadBool(payload, PAYLOAD_KEY_IGNORE_GLOBAL_OFFER_COOLDOWN)) return false;
    if (!GetPayloadBool(payload, PAYLOAD_KEY_IGNORE_SPECIFIC_OFFER_COOLDOWN)) {
        const DateTime given = GetLastTimeOfferGiven(offer);
        // A zero date means never given, so no cooldown applies. With a 24-hour cooldown, an offer
        // given 10 hours ago is refused and one given exactly 24 hours ago passes.
        if (given.Ticks() != 0 && offer->cooldown.HasValue() && (now - given).Ticks() < offer->cooldown.Value().Ticks()) return false;
    }
    // A state still in the list blocks the offer even when it is past its expiry, because
    // FindOfferState does not look at time.
    if (!offer->isRefreshable && FindOfferState(offer->id.value_or(""))) return false;
    return CanUseOfferOnlyUsingFilters(offer, payload);
}

VuOfferManager::StatePtr VuOfferManager::InstantiateOffer(const std::shared_ptr<ShopVariantOfferData>& offer, const std::string& analyticContext,
                                                          const nlohmann::json& payload) {
    if (!CanUseOfferIncludingFilters(offer.get(), payload)) {
        VuLogger::LogError("Could not instantiate the offer because it is either null or unusable");
        return nullptr;
    }
    const DateTime now = PlayTimeNow();
    const std::string id = offer->id.value_or("");
    // Only a refreshable offer can get here with an old state. Removing it first avoids two states
    // for one id, and listeners get the removal before the addition.
    if (auto old = FindOfferState(id)) RemoveOfferState(old);
    auto state = std::make_shared<PersistentOfferState>();
    state->offerID = id;
    // The payload is kept because GetActiveOfferStates checks usability again with it; without it,
    // an offer forced past shop visibility could be dropped at the next query.
    state->payload = payload.is_object() ? payload : nlohmann::json::object();
    // With 3 uses per offer, a lifetime limit of 5 and 4 uses already counted, this gives min(3, 5
    // - 4) = 1 use.
    state->usesRemaining = offer->totalUsesOverLifeTime < 1
                               ? offer->totalUsesPerOffer
                               : std::min(offer->totalUsesPerOffer, offer->totalUsesOverLifeTime - CountNumberTimesOfferConsumedOrChosen(*offer));
    // A fixed date wins over a relative one, which counts from ExpiryNow because isExpired
    // compares with that clock.
    if (offer->expirationExact.HasValue()) state->setExpireTime(offer->expirationExact.Value());
    else if (offer->expirationRelative.HasValue())
        state->setExpireTime(Hexling::Core::Time::AddClamped(ExpiryNow(), offer->expirationRelative.Value()));   // data past year 9999 stops there
    state->analyticContext = analyticContext;
    m_persistentOfferStates.push_back(state);
    m_lastTimeOffersGiven[id] = now;
    // An offer given with no uses to spend is counted at once instead of at a purchase.
    if (state->usesRemaining < 1) IncrementNumberTimesOfferConsumedOrChosen(*offer);
    if (offer->blockAdditionalOffersForTime.HasValue())
        noMoreOffersUntilDate = Hexling::Core::Time::AddClamped(now, offer->blockAdditionalOffersForTime.Value());
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_OFFER_ADDED, std::string(ARG_OFFER), state);
    return state;
}

bool VuOfferManager::IsOfferCascadeUsable(const OfferRequestCascade& cascade) const {
    const auto version = Hexling::Core::HexlingConstants::gameVersion();
    // Both bounds are inclusive, and an empty bound is not checked.
    if (!cascade.minimumVersion.empty() && version < Hexling::Core::Version(cascade.minimumVersion)) return false;
    if (!cascade.maximumVersion.empty() && Hexling::Core::Version(cascade.maximumVersion) < version) return false;
    return true;
}

std::shared_ptr<ShopVariantOfferData> VuOfferManager::PickOfferFromCascade(const OfferRequestCascade& cascade) const {
    if (!IsOfferCascadeUsable(cascade)) {
        VuLogger::LogWarning("[VuOfferManager] OfferRequestCascade is not usable on this current platform or version");
        return nullptr;
    }
    std::shared_ptr<ShopVariantOfferData> kept;
    for (const auto& id : cascade.offers) {
        auto definition = GetOfferDefinition(id);
        if (!definition || !CanUseOfferIncludingFilters(definition.get(), cascade.payload)) continue;
        switch (cascade.cascadeBehaviour) {
        case OfferRequestCascade::CascadeBehaviour::firstUsable: return definition;
        case OfferRequestCascade::CascadeBehaviour::leastRecentUsable:
            // An offer never given has the zero date and so comes first here; the strict
            // comparison keeps the earlier entry on a tie. Last-given times of 500, 0 and 300
            // ticks pick the second offer here, and the first under mostRecentUsable.
            if (!kept || GetLastTimeOfferGiven(definition.get()).Ticks() < GetLastTimeOfferGiven(kept.get()).Ticks()) kept = definition;
            break;
        case OfferRequestCascade::CascadeBehaviour::mostRecentUsable:
            if (!kept || GetLastTimeOfferGiven(definition.get()).Ticks() > GetLastTimeOfferGiven(kept.get()).Ticks()) kept = definition;
            break;
        default: return nullptr;
        }
    }
    return kept;
}

std::vector<VuOfferManager::StatePtr> VuOfferManager::GetActiveOfferStates() {
    std::vector<StatePtr> out;
    for (std::size_t i = 0; i < m_persistentOfferStates.size();) {
        const auto state = m_persistentOfferStates[i];
        auto definition = state ? state->definition() : nullptr;
        // Expired states and those without a definition are passed over but stay in the list;
        // dropping expired ones is left to RemoveExpiredOrInvalidOffers.
        if (!state || !definition || state->isExpired()) {
            ++i;
            continue;
        }
        if (!CanUseOfferOnlyUsingFilters(definition.get(), state->payload)) {
            VuLogger::Log("Offer", "[VuOfferManager] The offer \"" + state->offerID + "\" is no longer usable, removing it");
            // The next state slides into slot i, so the index stays; no removal event is sent on
            // this path.
            m_persistentOfferStates.erase(m_persistentOfferStates.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        out.push_back(state);
        ++i;
    }
    return out;
}

VuOfferManager::StatePtr VuOfferManager::GetActiveOfferForShopItem(const Hexling::Core::Store::IShopItem& shopItem) {
    auto* asData = dynamic_cast<const ShopItemData*>(&shopItem);
    auto purchase = shopItem.purchaseItem();
    for (const auto& state : GetActiveOfferStates()) {
        auto offered = std::dynamic_pointer_cast<ShopItemData>(state->definition()->shopItem());
        if (!offered) continue;
        if (asData && *offered == *asData) return state;
        auto offeredPurchase = offered->purchaseItem();
        // A different shop entry that sells the same purchase also matches the offer; the first
        // match in list order wins.
        if (offeredPurchase && purchase && offeredPurchase->ID == purchase->ID) return state;
    }
    return nullptr;
}

void VuOfferManager::OnCompletedPurchase(const Hexling::Core::EventParamsInfo& info) {
    const auto result = info.GetParameter<Hexling::Core::Store::VuPurchaseResult>(1, Hexling::Core::Store::VuPurchaseResult());
    // The purchase request is the fourth unnamed parameter, so the count is checked before index 3
    // is read; failed purchases use up nothing.
    if (info.UnnamedParameters().size() < 4 || !result.isSuccessful()) return;
    const auto init = info.GetParameter<Hexling::Core::Store::VuPurchaseInit>(3, Hexling::Core::Store::VuPurchaseInit());
    if (!init.shopItem) return;
    // The local pointer keeps the state alive while ConsumeOffer may remove it from the list; at
    // most one offer is used per purchase.
    if (auto state = GetActiveOfferForShopItem(*init.shopItem)) state->ConsumeOffer();
}

void VuOfferManager::RemoveExpiredOrInvalidOffers() {
    std::erase_if(m_persistentOfferStates, [](const StatePtr& state) { return !state || state->isInvalid() || state->isExpired(); });
}

void VuOfferManager::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    context.SaveObject(SAVE_KEY_TIMES_OFFERS_CONSUMED_OR_CHOSEN, m_timesOffersConsumedOrChosen);
    std::vector<PersistentOfferState> states;
    for (const auto& state : m_persistentOfferStates)
        if (state) states.push_back(*state);
    context.SaveObject(SAVE_KEY_PERSISTENT_OFFERS, states);
    context.SaveObject(SAVE_KEY_LAST_TIME_OFFERS_GIVEN, m_lastTimeOffersGiven);
    context.SaveDateTime(SAVE_KEY_NO_OFFERS_UNTIL_DATE, noMoreOffersUntilDate);
}

void VuOfferManager::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    m_timesOffersConsumedOrChosen = context.LoadObject<std::map<std::string, int>>(SAVE_KEY_TIMES_OFFERS_CONSUMED_OR_CHOSEN, {});
    m_persistentOfferStates.clear();
    // Each state becomes a new object, so a StatePtr taken before the load no longer belongs to
    // the list and RemoveOfferState returns false for it.
    for (const auto& state : context.LoadObject<std::vector<PersistentOfferState>>(SAVE_KEY_PERSISTENT_OFFERS, {}))
        m_persistentOfferStates.push_back(std::make_shared<PersistentOfferState>(state));
    m_lastTimeOffersGiven = context.LoadObject<std::map<std::string, DateTime>>(SAVE_KEY_LAST_TIME_OFFERS_GIVEN, {});
    noMoreOffersUntilDate = context.LoadDateTime(SAVE_KEY_NO_OFFERS_UNTIL_DATE, DateTime());
    // Runs after the list is restored and removes states silently, without EVENT_OFFER_REMOVED.
    RemoveExpiredOrInvalidOffers();
}

} // namespace Hexling::Unity::Store

ZEPH_REGISTER_TYPE(Hexling::Unity::Store::VuOfferManager, "Hexling.Unity.Store.VuOfferManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
