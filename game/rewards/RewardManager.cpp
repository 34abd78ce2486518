/*
 * Routes reward records to whatever grants them and feeds confirmed offerwall spends into the same
 * route. Award sends a custom reward through a resolver and passes the results back to itself;
 * other rewards go to the built-in categories first and then to the handlers. The constructor
 * installs the manager behind the profile and ledger seams, and LoadModule fills the static tables
 * before it registers the offerwall listeners. An offerwall balance event leads to a consume
 * request, the consumed event to a ledger query, and the ledger's answer to a currency grant and a
 * save. The alive flag ties those late answers to the manager's lifetime.
 */
#include "rewards/RewardManager.h"

#include "cards/CardInstance.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rewards/OfferwallLedgerClient.h"
#include "rewards/RewardSeams.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/handlers/GachaponFragmentRewardHandler.h"
#include "rewards/handlers/IndexedByTagRewardResolver.h"
#include "rewards/handlers/LastMaxedCardRewardResolver.h"
#include "rewards/handlers/ParagonShardRewardHandler.h"
#include "rewards/handlers/RotatingCardsRewardResolver.h"
#include "rules/gachapon/VuGachaponSystem.h"

ZEPH_REGISTER_TYPE(Zeph::RewardManager, "RewardManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {

// Holds the owning reference to the manager that GetOrConstruct makes. It is returned by reference
// so that GetOrConstruct can fill the slot and Dump can empty it; the function-local static is
// built on first use, which avoids any dependence on static initialization order.
std::shared_ptr<RewardManager>& ConstructedInstance() {
    static std::shared_ptr<RewardManager> owned;
    return owned;
}

// The inventory item file: a list of definitions, or an object of definitions keyed by id.
std::vector<std::pair<InventoryItemData, InventoryItemDisplay>> ReadInventoryItems(const nlohmann::json& json) {
    std::vector<std::pair<InventoryItemData, InventoryItemDisplay>> items;
    // The fallback id applies only when the record has no "inventoryItemID". In an object file it
    // is the record's key, so {"potion": {"icon": "x"}} yields the id "potion"; in a list file it
    // is empty.
    auto readOne = [&items](const nlohmann::json& node, const std::string& fallbackID) {
        if (!node.is_object()) return;
        InventoryItemData item;
        item.inventoryItemID = node.value("inventoryItemID", fallbackID);
        InventoryItemDisplay display;
        display.nameOfBundle = node.value("nameOfBundle", std::string());
        display.description = node.value("description", std::string());
        display.icon = node.value("icon", std::string());
        display.cardTheme = node.value("cardTheme", std::string());
        // An item without a reward list is still kept, with no rewards.
        if (const auto rewards = node.find("rewards"); rewards != node.end() && rewards->is_array()) {
            for (const auto& reward : *rewards) {
                Hexling::Core::VuReward one;
                Hexling::Core::Json::Read(reward, one);
                item.rewards.push_back(std::move(one));
            }
        }
        items.emplace_back(std::move(item), std::move(display));
    };
    if (json.is_array()) {
        for (const auto& node : json) readOne(node, std::string());
    } else if (json.is_object()) {
        for (const auto& [id, node] : json.items()) readOne(node, id);
    }
    return items;
}

// A daily login bonus file: day number (as text) to a reward list.
std::map<int, RewardManager::Rewards> ReadDailyBonuses(const nlohmann::json& json, const char* path) {
    std::map<int, RewardManager::Rewards> table;
    if (!json.is_object()) return table;
    for (const auto& [key, node] : json.items()) {
        // The key "3" becomes day 3, while a key such as "three" is logged and skipped without
        // losing the other days.
        const auto day = Hexling::Core::Serialization::SaveValueText::TryParseInvariantInt(key);
        if (!day || !node.is_array()) {
            VuLogger::LogErrorFormat(RewardManager::LOG_CATEGORY, "[RewardManager] Skipping the unreadable day \"{0}\" of {1}", key, path);
            continue;
        }
        RewardManager::Rewards rewards;
        for (const auto& reward : node) {
            Hexling::Core::VuReward one;
            Hexling::Core::Json::Read(reward, one);
            rewards.push_back(std::move(one));
        }
        // Should two keys parse to the same day, emplace keeps the list read first.
        table.emplace(*day, std::move(rewards));
    }
    return table;
}

}  // namespace

// ---- profile seams ----

class RewardManager::ProfileAdapter : public IProfileRewards {
public:
    // Keeps a plain reference, which holds because the manager owns its adapter.
    explicit ProfileAdapter(RewardManager& owner) : m_owner(owner) {}
    void Award(const Hexling::Core::VuReward& reward) override { m_owner.Award(reward); }

private:
    RewardManager& m_owner;
};

// Lets the profile look up item definitions without depending on the manager. It hands out copies,
// so a caller's item stays valid when LoadStaticData clears and refills the table.
class RewardManager::InventoryCatalogueAdapter : public IInventoryItemCatalogue {
public:
    explicit InventoryCatalogueAdapter(const RewardManager& owner) : m_owner(owner) {}
    std::optional<InventoryItemData> FindItem(const std::string& itemID) const override {
        const InventoryItemData* found = m_owner.GetInventoryItemData(itemID);
        return found ? std::optional<InventoryItemData>(*found) : std::nullopt;
    }

private:
    const RewardManager& m_owner;
};

// ---- construction and singleton ----

RewardManager::RewardManager() : VuRewardManager(true) {
    // Registration order matters for handlers and resolvers alike: the first one that accepts a
    // reward gets it.
    m_rewardHandlers.push_back(std::make_unique<ParagonShardRewardHandler>());
    m_rewardHandlers.push_back(std::make_unique<GachaponFragmentRewardHandler>());
    m_customRewardResolvers.push_back(std::make_unique<LastMaxedCardRewardResolver>());
    m_customRewardResolvers.push_back(std::make_unique<RotatingCardsRewardResolver>());
    m_customRewardResolvers.push_back(std::make_unique<IndexedByTagRewardResolver>());
    m_profileAdapter = std::make_unique<ProfileAdapter>(*this);
    m_catalogueAdapter = std::make_unique<InventoryCatalogueAdapter>(*this);
    // Each object is created before it is installed. The tokens are declared after the objects
    // they refer to, so members are destroyed tokens first; keep that order in the header.
    m_profileToken = ProfileSeams::rewards().Install(*m_profileAdapter);
    m_catalogueToken = ProfileSeams::itemCatalogue().Install(*m_catalogueAdapter);
    m_offerwallLedger = std::make_unique<OfferwallLedgerClient>();
    m_offerwallLedgerToken = RewardSeams::offerwallLedger().Install(*m_offerwallLedger);
}

// Clears the flag before anything else, so a ledger answer that arrives during teardown finds
// false, and one that arrives later finds the weak pointer expired. The listeners have to go as
// well, because their lambdas capture this.
RewardManager::~RewardManager() {
    *m_alive = false;
    VuEvents::RemoveListener(*this);
}

// Null means either that there is no singleton or that it is a different kind of reward manager;
// GetOrConstruct tells the two apart.
std::shared_ptr<RewardManager> RewardManager::instance() {
    return std::dynamic_pointer_cast<RewardManager>(VuRewardManager::instance());
}

// Returns null instead of replacing a singleton of another type, so callers must check the result.
std::shared_ptr<RewardManager> RewardManager::GetOrConstruct() {
    if (auto existing = instance()) return existing;
    if (VuRewardManager::exists()) {
        VuLogger::LogError(LOG_CATEGORY, "[RewardManager] Another reward manager is the singleton");
        return nullptr;
    }
    ConstructedInstance() = std::make_shared<RewardManager>();
    return ConstructedInstance();
}

void RewardManager::Dump() {
    VuRewardManager::Dump();
    // The slot is emptied and its reference handed on rather than reset here: Dispose calls Dump
    // on the live object, and dropping the last reference at this point would destroy it in the
    // middle of its own method.
    Hexling::Core::VuSingletonUtility::ReleaseLater(std::exchange(ConstructedInstance(), nullptr));
}

// ---- granting ----

void RewardManager::Award(const VuReward& reward) {
    // Callers of this overload do not need the cards, so the list is dropped on return.
    std::optional<CardList> cards;
    Award(reward, cards);
}

// Tries the custom resolvers, then the built-in categories, then the handlers, and stops at the
// first that takes the reward. A custom reward that no resolver accepts is logged and then still
// tried as an ordinary one.
void RewardManager::Award(const VuReward& reward, std::optional<CardList>& cardInstanceRewards) {
    // Clears what an earlier grant left in a reused list, so an empty optional on return means
    // that this grant reported no cards.
    cardInstanceRewards.reset();
    try {
        if (reward.GetMetaData<bool>(METADATA_IS_CUSTOM, false)) {
            if (ICustomRewardResolver* resolver = GetCustomRewardResolver(reward)) {
                // Checked before resolving, so the outermost custom reward runs at depth 0 and a
                // chain of eight nested ones still resolves; the ninth finds depth 8 and is
                // refused. Without the limit, a reward that resolves into itself would recurse
                // until the stack ran out.
                if (m_resolveDepth >= MAX_RESOLVE_DEPTH) {
                    VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] The reward [{0}, {1}, {2}] resolves into itself; nothing granted",
                                             reward.Category, reward.Item, reward.Value);
                    return;
                }
                // A missing result is a failure and is logged; an empty list is a valid result
                // that grants nothing.
                const auto resolved = resolver->ResolveReward(reward);
                if (!resolved) {
                    VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] The reward [{0}, {1}, {2}] failed to resolve",
                                             reward.Category, reward.Item, reward.Value);
                    return;
                }
                // The guard undoes this increment on every way out of the block, exceptions
                // included. The depth therefore counts nesting and not siblings: a list of twenty
                // resolved rewards runs entirely at one level.
                ++m_resolveDepth;
                struct DepthGuard {
                    int& depth;
                    ~DepthGuard() { --depth; }
                } guard{m_resolveDepth};
                // Each resolved reward goes through the whole route again and catches its own
                // exceptions, so one that fails does not stop the rest. The cards they make are
                // not passed to cardInstanceRewards.
                for (const VuReward& one : *resolved) Award(one);
                return;
            }
            VuLogger::LogErrorFormat(LOG_CATEGORY,
                                     "[RewardManager] The reward [{0}, {1}, {2}] is marked as custom, but no resolver could be found",
                                     reward.Category, reward.Item, reward.Value);
        }
        // Built-in categories come before the handlers, so a handler cannot take over a reward
        // that AwardBuiltIn accepts.
        if (AwardBuiltIn(reward, cardInstanceRewards)) return;
        if (IRewardHandler* handler = GetRewardHandler(reward)) {
            handler->Award(reward);
            return;
        }
        VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] Unknown reward category `{0}`", reward.Category);
    } catch (const std::exception& failure) {
        // A grant never fails its caller: the reward is skipped and the caller's next grant goes on.
        VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] The reward [{0}, {1}, {2}] could not be granted: {3}",
                                 reward.Category, reward.Item, reward.Value, failure.what());
    }
}

// The pointer is borrowed; the manager keeps ownership of the handler.
IRewardHandler* RewardManager::GetRewardHandler(const VuReward& reward) const {
    for (const auto& handler : m_rewardHandlers) {
        if (handler->CanHandleReward(reward)) return handler.get();
    }
    return nullptr;
}

ICustomRewardResolver* RewardManager::GetCustomRewardResolver(const VuReward& reward) const {
    for (const auto& resolver : m_customRewardResolvers) {
        if (resolver->CanResolveReward(reward)) return resolver.get();
    }
    return nullptr;
}

// ---- static tables ----

const InventoryItemData* RewardManager::GetInventoryItemData(const std::string& id) const {
    // The returned pointer refers into the map and stays valid only until LoadStaticData clears
    // it, so do not store it across a reload.
    const auto found = inventoryItems.find(HashedString(id).AsUInt());
    return found == inventoryItems.end() ? nullptr : &found->second;
}

const InventoryItemDisplay* RewardManager::GetInventoryItemDisplay(const std::string& id) const {
    const auto found = inventoryItemDisplays.find(HashedString(id).AsUInt());
    return found == inventoryItemDisplays.end() ? nullptr : &found->second;
}

// The ids come out in the order of their hashes, not in file or alphabetical order.
std::vector<std::string> RewardManager::GetAllInventoryItemID() const {
    std::vector<std::string> ids;
    for (const auto& [key, item] : inventoryItems) ids.push_back(item.inventoryItemID);
    return ids;
}

// Replaces the tables on each call, so it can be run again to reload. A file that cannot be loaded
// leaves its table empty instead of keeping the old entries.
void RewardManager::LoadStaticData() {
    inventoryItems.clear();
    inventoryItemDisplays.clear();
    if (auto json = Hexling::Core::VuAssetLoader::LoadJsonData<nlohmann::json>(INVENTORY_ITEMS_PATH)) {
        for (auto& [item, display] : ReadInventoryItems(*json)) {
            const std::uint32_t key = HashedString(item.inventoryItemID).AsUInt();
            // One check guards both maps, which keeps their keys identical. As the key is a hash,
            // two different ids with the same hash would also count as duplicates here.
            if (inventoryItems.contains(key)) {
                VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] Duplicate inventory item id \"{0}\"; the first is kept",
                                         item.inventoryItemID);
                continue;
            }
            inventoryItems.emplace(key, std::move(item));
            inventoryItemDisplays.emplace(key, std::move(display));
        }
    }
    auto monthly = Hexling::Core::VuAssetLoader::LoadJsonData<nlohmann::json>(DAILY_LOGIN_BONUS_MONTHLY_PATH);
    dailyLoginBonusMonthly = monthly ? ReadDailyBonuses(*monthly, DAILY_LOGIN_BONUS_MONTHLY_PATH) : std::map<int, Rewards>{};
    auto weekly = Hexling::Core::VuAssetLoader::LoadJsonData<nlohmann::json>(DAILY_LOGIN_BONUS_WEEKLY_PATH);
    dailyLoginBonusWeekly = weekly ? ReadDailyBonuses(*weekly, DAILY_LOGIN_BONUS_WEEKLY_PATH) : std::map<int, Rewards>{};
}

// An empty record is returned for an id without the prefix and for a pool that cannot be found.
Hexling::Core::VuCurrencyMetaData RewardManager::InterceptCurrencyMetaData(const std::string& currencyID) {
    constexpr std::string_view prefix = "fragment_";
    // The length check keeps the loop below inside the string and the later substr in range.
    if (currencyID.size() < prefix.size()) return {};
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Compares without regard to case, so "Fragment_Gold" matches and looks up the pool "Gold"
        // with its own case kept. The cast is needed because std::tolower is undefined for
        // negative char values.
        if (std::tolower(static_cast<unsigned char>(currencyID[i])) != prefix[i]) return {};
    }
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    const auto pool = system ? system->GetGachaponPool(HashedString(currencyID.substr(prefix.size()))) : nullptr;
    if (!pool) return {};
    Hexling::Core::VuCurrencyMetaData data;
    // One key serves for both the name and the amount; a pool without one yields empty text rather
    // than a failure.
    const std::string name = GachaponExtensions::GetNameLocalizationKey(*pool).value_or(std::string());
    data.nameLocalizationKey = name;
    data.amountLocalizationKey = name;
    const std::string sprite = GachaponExtensions::GetFragmentSpriteID(*pool).value_or(std::string());
    data.singleIconSprite = sprite;
    data.multipleIconSprite = sprite;
    return data;
}

// ---- module ----

Engine::Routine RewardManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // An engaged but empty list, so that readers can tell a loaded manager from one that has not
    // run LoadModule.
    lastGachaponCardInstances = CardList{};
    LoadStaticData();
    if (auto settings = Hexling::Core::VuProjectSettings::Current()) {
        // A pointer to a static function, which stays callable after this manager is gone.
        settings->getCurrencyMetaDataIntercept = &RewardManager::InterceptCurrencyMetaData;
    }
    VuEvents::RegisterEventListener(EVENT_TAPJOY_CURRENCY_UPDATED, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo p) { OnTapjoyCurrencyUpdated(p); }));
    VuEvents::RegisterEventListener(EVENT_TAPJOY_CURRENCY_CONSUMED, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo p) { OnTapjoyCurrencyConsumed(p); }));
    // Requested only after both listeners are registered, so an update raised during the request
    // itself is not missed.
    if (auto* offerwall = RewardSeams::offerwall().get()) offerwall->RequestCurrencyBalance();
    context.isSuccessful = true;
    co_return;
}

// ---- offerwall ----

void RewardManager::OnTapjoyCurrencyUpdated(const EventParamsInfo& parameters) {
    // A missing amount reads as 0 and is dropped by the next check, as is a negative one.
    const int amount = parameters.GetParameter<int>("amount", 0);
    if (amount < 1) return;
    VuLogger::LogFormat(LOG_CATEGORY, "[RewardManager] Requesting that TapJoy consumes {0} currency", amount);
    // Only asks for the whole balance to be consumed. Nothing is granted here; that waits for the
    // consumed event.
    if (auto* offerwall = RewardSeams::offerwall().get()) offerwall->ConsumeCurrency(amount);
}

void RewardManager::OnTapjoyCurrencyConsumed(const EventParamsInfo& parameters) {
    const std::string currencyName = parameters.GetParameter<std::string>("currencyName", std::string());
    const int amount = parameters.GetParameter<int>("amount", 0);
    if (amount < 1) return;
    // The event alone is no proof of a spend: only what the backend confirms is granted.
    auto* ledger = RewardSeams::offerwallLedger().get();
    if (!ledger) {
        VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] The offerwall spend of {0} \"{1}\" cannot be confirmed; nothing granted",
                                 amount, currencyName);
        return;
    }
    // The answer may come long after this method returns, so the lambda holds the flag weakly and
    // the other values by copy. It must not touch the manager before the flag has been checked.
    std::weak_ptr<bool> alive = m_alive;
    // Shared by all copies of the callback, so a ledger that answers twice, even through different
    // copies, cannot grant the spend twice.
    auto answered = std::make_shared<bool>(false);
    ledger->ConfirmSpend(currencyName, amount, [this, alive, answered, currencyName, amount](int confirmed) {
        if (*answered) return;   // one answer only
        *answered = true;
        const auto living = alive.lock();
        // The lock alone is not enough: the flag still exists while the destructor runs, but then
        // holds false.
        if (!living || !*living) return;
        GrantConfirmedOfferwallCurrency(currencyName, amount, confirmed);
    });
}

void RewardManager::GrantConfirmedOfferwallCurrency(const std::string& currencyName, int requested, int confirmed) {
    // Caps the grant here too, because the ledger sits behind a seam and may be another
    // implementation. With 50 requested, a confirmation of 30 grants 30 and one of 80 grants 50,
    // while 0 or less is logged and grants nothing.
    const int granted = std::min(requested, confirmed);
    if (granted < 1) {
        VuLogger::LogErrorFormat(LOG_CATEGORY, "[RewardManager] The backend did not confirm the offerwall spend of {0} \"{1}\"",
                                 requested, currencyName);
        return;
    }
    VuLogger::LogFormat(LOG_CATEGORY, "[RewardManager] Successfully spent {0} of the currency \"{1}\"", granted, currencyName);
    // The grant is Hard currency whatever the offerwall's currency is called; currencyName serves
    // only the log here. Going through Award gives it the same route and error handling as other
    // rewards.
    VuReward reward(CATEGORY_CURRENCY, "Hard", std::to_string(granted));
    reward.SetMetaData(METADATA_REASON, "TapJoy");
    Award(reward);
    // Saves at once, since the offerwall currency is already spent and an unsaved grant could be
    // lost with the session.
    if (auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct()) saveSystem->Save();
}

}  // namespace Zeph
