// The built-in reward categories: what each grants into the profile and the other services.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTools.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/RewardSeams.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/stats/VuStatManager.h"
#include "ui/localization/VuLocalizationManager.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Core::VuModifier;

namespace {

// Shared log category of the helpers and grants here; the messages about a pull's budget and
// outcome go to GACHAPON_LOG_CATEGORY instead.
const char* LOG = RewardManager::LOG_CATEGORY;

// The quantity truncated towards zero; none (logged) when it is not a number or does not fit.
std::optional<int> IntegerQuantity(const Hexling::Core::VuReward& reward) {
    // Both 2.9 and 2.1 become 2, and -0.5 becomes 0. The range is tested on the double first,
    // because converting an out-of-range double to int is undefined behaviour. The bound itself,
    // 2147483647, is refused as well.
    const double quantity = reward.Quantity();
    if (!std::isfinite(quantity) || std::abs(quantity) >= 2147483647.0) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] The reward [{0}, {1}, {2}] has no usable quantity", reward.Category,
                                 reward.Item, reward.Value);
        return std::nullopt;
    }
    return static_cast<int>(std::trunc(quantity));
}

// The quantity as a whole number of at least 0; none (logged) otherwise.
std::optional<int> NonNegativeQuantity(const Hexling::Core::VuReward& reward) {
    // The sign is tested after truncation, so -0.5 passes as 0 while -1 is refused.
    const auto quantity = IntegerQuantity(reward);
    if (!quantity) return std::nullopt;
    if (*quantity < 0) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] The reward [{0}, {1}, {2}] has a negative quantity", reward.Category,
                                 reward.Item, reward.Value);
        return std::nullopt;
    }
    return quantity;
}

// Without a localizer the key itself is returned, so a popup shows the key rather than an empty
// text.
std::string Translate(const std::string& key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key) : key;
}

// The energy service is the first source; the wallet's stored maximum is read when no service is
// registered. With neither, the maximum is 0 and a refill adds nothing.
double EnergyMaximum(bool pvp) {
    if (const auto* energy = RewardSeams::energy().get()) return pvp ? energy->maxPVPEnergy() : energy->maxEnergy();
    auto profile = PlayerInfo::Get();
    if (!profile || !profile->SecureWallet) return 0.0;
    return profile->SecureWallet->Get(pvp ? CurrencyType::MaxPVPEnergy : CurrencyType::MaxEnergy);
}

}  // namespace

// The built-in categories, each with its grant: the one list both the grant and the question
// "is this category granted?" read.
const std::vector<std::pair<std::string_view, RewardManager::BuiltInGrant>>& RewardManager::builtInGrants() {
    using Cards = std::optional<CardList>;
    // Built once, on the first call. The grants receive the manager as a parameter instead of
    // capturing one, so the shared table is not tied to a particular instance. To add a category,
    // add a row here: AwardBuiltIn and CanGrant both pick it up.
    static const std::vector<std::pair<std::string_view, BuiltInGrant>> grants{
        {CATEGORY_ENERGY_REFILL, [](RewardManager& m, const VuReward&, Cards&) { m.AwardEnergyRefill(CurrencyType::Energy, false); }},
        {CATEGORY_PVP_ENERGY_REFILL, [](RewardManager& m, const VuReward&, Cards&) { m.AwardEnergyRefill(CurrencyType::PVPEnergy, true); }},
        {CATEGORY_PARAGON,
         [](RewardManager& m, const VuReward& reward, Cards&) {
             // The paragon is unlocked first, then skin 0 is recorded so that its list of owned
             // skins is not empty.
             if (auto profile = PlayerInfo::Get()) profile->UnlockParagon(reward.Item);
             m.GiveParagonSkin(HashedString(reward.Item), 0);
         }},
        {CATEGORY_CARD, [](RewardManager& m, const VuReward& reward, Cards& cards) { m.AwardCard(reward, cards); }},
        {CATEGORY_CURRENCY, [](RewardManager& m, const VuReward& reward, Cards&) { m.AwardCurrency(reward); }},
        {CATEGORY_ADVANCE_SHOP_ITEM_SETS, [](RewardManager& m, const VuReward& reward, Cards&) { m.AdvanceShopItemSetsForCategory(reward.Item); }},
        {CATEGORY_RATE_US_PROMPT, [](RewardManager& m, const VuReward&, Cards&) { m.AwardRateUsPrompt(); }},
        {CATEGORY_NOTIFICATION_PROMPT, [](RewardManager& m, const VuReward& reward, Cards&) { m.AwardNotificationPrompt(reward); }},
        {CATEGORY_BONUS, [](RewardManager& m, const VuReward& reward, Cards&) { m.AwardBonus(reward); }},
        {CATEGORY_PARAGON_PROFICIENCY_EXP, [](RewardManager& m, const VuReward& reward, Cards&) { m.AwardParagonProficiencyExp(reward); }},
        {CATEGORY_PARAGON_SKIN,
         [](RewardManager& m, const VuReward& reward, Cards&) {
             // For this category the quantity is the number of the skin, not a count: a quantity
             // of 3 gives skin 3 once.
             if (const auto skin = NonNegativeQuantity(reward)) m.GiveParagonSkin(HashedString(reward.Item), *skin);
         }},
        {CATEGORY_INVENTORY_ITEM,
         [](RewardManager&, const VuReward& reward, Cards&) {
             auto profile = PlayerInfo::Get();
             // The quantity is checked before the profile, so an unusable one is logged even when
             // there is no profile to receive the item.
             if (const auto amount = NonNegativeQuantity(reward); amount && profile) {
                 profile->AddInventoryItem(reward.Item, *amount, reward.GetMetaData(METADATA_REASON).value_or(std::string()));
             }
         }},
        {CATEGORY_TUTORIAL_CONTENT,
         [](RewardManager&, const VuReward& reward, Cards&) {
             if (auto profile = PlayerInfo::Get()) profile->UnlockContent(reward.Item);
         }},
        {CATEGORY_GACHAPON_PULL, [](RewardManager& m, const VuReward& reward, Cards& cards) { m.AwardGachaponPull(reward, cards); }},
        {CATEGORY_OFFLINE_PVP_REFILL, [](RewardManager& m, const VuReward& reward, Cards&) { m.AwardOfflinePVPRefill(reward); }},
        {CATEGORY_DECK_SLOT,
         [](RewardManager& m, const VuReward& reward, Cards&) {
             // An empty Item marks the slots as purchased, and they are then counted in a second
             // total as well. With any text in Item they raise just the overall number.
             if (const auto slots = NonNegativeQuantity(reward)) m.AddDeckSlot(*slots, reward.Item.empty());
         }},
    };
    return grants;
}

// True means that the category is in the table, not that something was granted: a grant that
// refuses its reward logs the reason and still ends here with true. The first matching row is the
// one that runs.
bool RewardManager::AwardBuiltIn(const VuReward& reward, std::optional<CardList>& cardInstanceRewards) {
    for (const auto& [category, grant] : builtInGrants()) {
        if (reward.Category != category) continue;
        grant(*this, reward, cardInstanceRewards);
        return true;
    }
    return false;
}

// Answers by category and handler alone, in the order custom resolver, built-in table, registered
// handler. It does not look at Item or the quantity, so a card reward with an unknown card ID
// still gives true.
bool RewardManager::CanGrant(const VuReward& reward) const {
    if (reward.GetMetaData<bool>(METADATA_IS_CUSTOM, false) && GetCustomRewardResolver(reward)) return true;
    const auto& grants = builtInGrants();
    const bool builtIn = std::any_of(grants.begin(), grants.end(), [&reward](const auto& entry) { return reward.Category == entry.first; });
    return builtIn || GetRewardHandler(reward) != nullptr;
}

// Adds a full maximum to what is left: with 30 remaining and a maximum of 100 the wallet is asked
// to hold 130. The clean-up and the event follow the wallet change, so they see the new amount.
// The event is sent even when there is no wallet to change.
void RewardManager::AwardEnergyRefill(CurrencyType currency, bool pvp) {
    auto profile = PlayerInfo::Get();
    if (profile && profile->SecureWallet) {
        // The wallet's own bounds apply, not the energy maximum: a refill over remaining energy goes above it.
        profile->SecureWallet->Set(currency, profile->SecureWallet->Get(currency) + EnergyMaximum(pvp));
    }
    RemoveEnergyRefillPopupsIfHasEnergy();
    VuEvents::DispatchEvent(pvp ? EVENT_PVP_ENERGY_REFILLED : EVENT_ENERGY_REFILLED);
}

// The quantity of a card reward is its upgrade level, not a number of copies, so each reward
// yields one card. The checks come before the card is created, so a refused reward leaves the
// inventory and the card lists untouched and sends no event.
void RewardManager::AwardCard(const VuReward& reward, std::optional<CardList>& cardInstanceRewards) {
    auto catalogue = CharacterManager::Get();
    const auto definition = catalogue ? catalogue->GetCardData(reward.Item) : nullptr;
    if (!definition) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] Unknown card ID `{0}`", reward.Item);
        return;
    }
    const auto level = IntegerQuantity(reward);
    if (!level) return;
    // Levels index the card's attack list from zero. With five entries, levels 0 to 4 pass and 5
    // is refused, which keeps later lookups by level inside the list.
    if (*level < 0 || *level >= static_cast<int>(definition->attack.size())) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] The card ID `{0}` does not have the upgrade level {1}", reward.Item, *level);
        return;
    }
    auto card = std::make_shared<CardInstance>(definition, PlayerTeam::HomeTeam, *level);
    // The existence of lastGachaponCardInstances switches the recording on. While it is null,
    // neither it nor the caller's list receives the card, though the inventory does. The caller's
    // optional is created with the first card, so an unset value means that no card was recorded.
    if (lastGachaponCardInstances) {
        lastGachaponCardInstances->push_back(card);
        if (!cardInstanceRewards) cardInstanceRewards = CardList{};
        cardInstanceRewards->push_back(card);
    }
    if (auto profile = PlayerInfo::Get()) {
        profile->cardInventory.push_back(card);
        // The base ID is stored rather than the full one, and inserting it records ownership apart
        // from the inventory.
        profile->cardsEverOwned.insert(CharacterManager::GetCardBaseID(definition->id));
    }
    VuEvents::DispatchEventWithNamedParameters(EVENT_CARD_ADDED_TO_INVENTORY, PARAM_CARD_INSTANCE, card);
}

// The modifier looked up is named after the currency: an Item of "Hard" asks for "Currency_Hard".
// Without a modifier manager the identity modifier leaves the quantity unchanged.
void RewardManager::AwardCurrency(const VuReward& reward) {
    const VuModifier base = VuModifier::FromFlat(reward.Quantity());
    VuModifier bonus = VuModifier::Identity();
    if (const auto* bonuses = ModifierManager::Get()) bonus = bonuses->GetAggregatedModifier(HashedString("Currency_" + reward.Item));
    const double amount = (bonus * base).result();
    auto profile = PlayerInfo::Get();
    if (profile && profile->SecureWallet) {
        // The wallet refuses a negative or not-a-number amount with "currencyChangeImposeFailed".
        if (!profile->SecureWallet->ImposeAddPositiveCurrency(HashedString(reward.Item), amount)) {
            VuLogger::LogWarningFormat(LOG, "[RewardManager] The currency reward [{0}, {1}] was refused", reward.Item, reward.Value);
        }
    }
    // The currency just added may itself be energy, in which case queued offers to refill it no
    // longer apply.
    RemoveEnergyRefillPopupsIfHasEnergy();
}

void RewardManager::AwardRateUsPrompt() {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString();
    // At most one request per game version once that version has been recorded in the profile.
    if (profile->lastRateUsPromptVersion == version) return;
    if (auto* rateUs = RewardSeams::rateUs().get()) {
        if (!rateUs->shouldPromptRateUs()) rateUs->PromptRateUs();
    } else {
        // The version is recorded together with the queued popup, so another such reward in the
        // same version returns early instead of queueing a second one.
        profile->lastRateUsPromptVersion = version;
        DelayedMainMenuPopupInfo request;
        request.priority = POPUP_PRIORITY_RATE_US;
        request.prototypeID = "ui_rate_us_popup";
        profile->delayedPopupQueue.Enqueue(std::move(request));
    }
    VuLogger::Log(LOG, "Requesting the player see rate us prompt");
}

// Item is optional and serves as the translation key of the description; when it is empty the
// energy text is used. The seen flag is read here but not set, so until it is set elsewhere a
// further reward queues a further popup.
void RewardManager::AwardNotificationPrompt(const VuReward& reward) {
    auto profile = PlayerInfo::Get();
    if (!profile || profile->hasSeenNotificationReminder) return;
    DelayedMainMenuPopupInfo request;
    request.priority = POPUP_PRIORITY_NOTIFICATION_PROMPT;
    request.prototypeID = "ui_notification_yes_no_popup";
    request.arguments["title"] = Translate("notification_prompt_title");
    request.arguments["description"] = Translate(reward.Item.empty() ? std::string("notification_prompt_energy_desc") : reward.Item);
    profile->delayedPopupQueue.Enqueue(std::move(request));
}

void RewardManager::AwardBonus(const VuReward& reward) {
    auto* bonuses = ModifierManager::Get();
    // A missing manager also leaves the definition null. The single check below therefore covers
    // both cases and makes the later use of bonuses valid.
    const auto definition = bonuses ? bonuses->GetBonusData(HashedString(reward.Item)) : nullptr;
    if (!definition) {
        VuLogger::LogErrorFormat(LOG, "Unable to find bonus data with ID \"{0}\"", reward.Item);
        return;
    }
    bonuses->GiveBonus(std::make_shared<BonusInstance>(definition));
}

// Item must read as paragon ID, one '@', team name. The ID is everything before the sign and the
// team everything after it. Text without the sign, or with two of them, is logged and dropped
// before anything is changed.
void RewardManager::AwardParagonProficiencyExp(const VuReward& reward) {
    const std::size_t at = reward.Item.find('@');
    if (at == std::string::npos || reward.Item.find('@', at + 1) != std::string::npos) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] Malformed ParagonProficiencyExp item: `{0}`", reward.Item);
        return;
    }
    const std::string paragonID = reward.Item.substr(0, at);
    // None doubles as the fallback for text that does not parse, so a reward that names None
    // outright is refused as unknown too.
    const CardTeam team = Hexling::Core::VuTextTools::ParseEnum<CardTeam>(reward.Item.substr(at + 1), CardTeam::None);
    if (team == CardTeam::None) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] Unknown team for ParagonProficiencyExp item: `{0}`", reward.Item);
        return;
    }
    const auto experience = NonNegativeQuantity(reward);
    auto profile = PlayerInfo::Get();
    if (!experience || !profile) return;
    // The sum is formed in 64 bits and cut to the int maximum, because the stored experience plus
    // the reward could overflow an int. SetParagonTeamProficiency then applies the limit of the
    // paragon's level.
    const long long desired = static_cast<long long>(profile->GetParagonProficiencyExperience(paragonID, team)) + *experience;
    SetParagonTeamProficiency(HashedString(paragonID), team,
                              static_cast<int>(std::min<long long>(desired, std::numeric_limits<int>::max())));
}

// The reason goes on the profile's pending list before the login check. A player who is not logged
// in keeps it there, and a later claim passes the whole list, including earlier reasons.
void RewardManager::AwardOfflinePVPRefill(const VuReward& reward) {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    profile->pendingListOfReasonsForRewards.push_back(reward.Item);
    auto* claims = RewardSeams::adWatchClaims().get();
    if (claims && claims->IsLoggedIn()) claims->Claim(profile->pendingListOfReasonsForRewards);
}

// Runs one pull from start to end: book the request, draw, book what was spent, keep the result
// for the reveal, refill an emptied box, advance the pull counter, then award the drawn rewards
// one by one. The result is stored before the awards so that it is in place while they run. The
// early returns grant nothing.
void RewardManager::AwardGachaponPull(const VuReward& reward, std::optional<CardList>& cardInstanceRewards) {
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    const auto pool = system ? system->GetGachaponPool(HashedString(reward.Item)) : nullptr;
    const double asked = reward.Quantity();
    // Booked before the pool is looked up, so a pull from an unknown pool still counts as
    // requested. A quantity that is zero, negative or not finite counts as 1, matching the budget
    // used below.
    gachaponPullTally.requested += asked > 0.0 && std::isfinite(asked) ? asked : 1.0;
    if (!pool) {
        // Both are cleared so that a reveal following this failure does not show the box or prizes
        // of an earlier pull.
        lastUsedGachaponPool = nullptr;
        lastGachaponPull = nullptr;
        VuLogger::LogErrorFormat(LOG, "[RewardManager] Unable to find gachapon pool `{0}`", reward.Item);
        return;
    }
    double budget = reward.Quantity();
    // Written as a negated comparison because NaN fails every ordering test; a plain "budget <= 0"
    // would let it through. Infinity needs the second test.
    if (!(budget > 0.0) || !std::isfinite(budget)) {
        VuLogger::LogErrorFormat(GACHAPON_LOG_CATEGORY, "[RewardManager] A budget of {0} is not valid, using <b>1</b> instead",
                                 reward.Value);
        budget = 1.0;
    }
    std::optional<Rewards> pulled;
    std::optional<Pemble::Unity::Gachapon::VuGachaponSystem::Entries> drawn;
    // The rules read the pull counter while they are being built, so this has to happen before the
    // counter is advanced further down.
    system->PullGachapon(pool, budget, pulled, drawn, ConstructGachaponRules(pool, true, nullptr));
    if (!pulled) {
        // No puller could be built: the last pull stays as it was and nothing is granted.
        VuLogger::LogErrorFormat(GACHAPON_LOG_CATEGORY, "[RewardManager] The gachapon pool `{0}` could not be pulled", reward.Item);
        return;
    }
    // Costs that are negative or not finite count as 0, and the sum is capped at the budget. For a
    // budget of 10, costs of 3 and 4 book 7 and log a shortfall, while costs of 6 and 6 book 10
    // and log nothing.
    double spent = 0;
    if (drawn)
        for (const auto& entry : *drawn) spent += std::isfinite(entry.cost) && entry.cost > 0 ? entry.cost : 0.0;
    spent = std::min(spent, budget);
    gachaponPullTally.spent += spent;
    if (spent < budget)
        VuLogger::LogWarningFormat(GACHAPON_LOG_CATEGORY, "[RewardManager] The gachapon pool `{0}` gave {1} of a pull of {2}", reward.Item,
                                   spent, budget);
    lastUsedGachaponPool = pool;
    // Emptied before the awards below, because AwardCard appends to this list; cards of the
    // previous pull would otherwise stay mixed in with the new ones.
    if (lastGachaponCardInstances) lastGachaponCardInstances->clear();
    // Own copies: marking the reason must not touch the metadata the pool's entries share.
    auto pull = std::make_shared<Rewards>();
    pull->reserve(pulled->size());
    for (const VuReward& one : *pulled) {
        VuReward copy = one.Clone();
        copy.SetMetaData(METADATA_REASON, "Gachapon");
        pull->push_back(std::move(copy));
    }
    lastGachaponPull = pull;
    // Done after the draw, so a box whose last entry has just gone is full again for the next
    // pull.
    RefillGachaponIfFiniteAndEmpty(pool);
    const int stride = GetNonConsequetivePullStride(*pool);
    if (stride > 0) {
        if (auto profile = PlayerInfo::Get()) {
            // The counter advances by the number of rewards drawn, not by the budget, and wraps at
            // the stride: 8 stored plus 5 rewards with a stride of 10 stores 3. Adding in 64 bits
            // avoids overflow before the remainder is taken.
            const long long count = static_cast<long long>(profile->GetNumberOfNormalGachaponPulls(pool->id)) +
                                    static_cast<long long>(pull->size());
            profile->SetNumberOfNormalGachaponPulls(pool->id, static_cast<int>(count % stride));
        }
    }
    // Iterates through the local pointer on purpose. If awarding a reward starts another pull,
    // lastGachaponPull is replaced, and this pointer keeps the list alive until the loop ends.
    for (const VuReward& one : *pull) {
        // A fresh optional for each reward keeps its cards apart until they are appended to the
        // caller's list. That list is created just when there is something to add.
        std::optional<CardList> cards;
        Award(one, cards);
        if (cards) {
            if (!cardInstanceRewards) cardInstanceRewards = CardList{};
            cardInstanceRewards->insert(cardInstanceRewards->end(), cards->begin(), cards->end());
        }
    }
    // The statistic grows by the budget asked for, even when the pool gave less.
    Pemble::Core::VuStatManager::GetOrConstruct()->IncrementStat(STAT_PACKS_OPENED, budget);
}

// ---- the steps of the table ----

void RewardManager::GiveParagonSkin(const HashedString& paragonID, int paragonSkinID) {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    // The index operator creates the paragon's list on first use. Skin 0 goes in first, so giving
    // skin 3 to a paragon without a list stores 0 and 3. A skin that is already owned is not added
    // twice.
    auto& skins = profile->paragonsOwnedSkins[paragonID.AsString()];
    if (skins.empty()) skins.push_back(0);
    if (std::find(skins.begin(), skins.end(), paragonSkinID) == skins.end()) skins.push_back(paragonSkinID);
}

// Limits the desired value before storing it: below the current experience the current value is
// kept, and above the maximum the maximum is taken. With 50 stored and a maximum of 100, asking
// for 30 stores 50 and asking for 130 stores 100.
void RewardManager::SetParagonTeamProficiency(const HashedString& paragonID, CardTeam team, int desiredProficiency) {
    auto catalogue = CharacterManager::Get();
    const auto definition = catalogue ? catalogue->GetParagonData(paragonID.AsString()) : nullptr;
    if (!definition) {
        VuLogger::LogErrorFormat(LOG, "[RewardManager] The paragon \"{0}\" doesn't exist", paragonID.AsString());
        return;
    }
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    const int current = profile->GetParagonProficiencyExperience(paragonID.AsString(), team);
    // The maximum depends on the paragon's current level as well as the team, so it is asked for
    // anew on each call.
    const int maximum =
        profile->GetMaxmimumAccessibleTeamProficiencyExp(*definition, profile->GetParagonLevel(paragonID.AsString()), team);
    int value = desiredProficiency;
    if (desiredProficiency < current) value = current;
    else if (desiredProficiency > maximum) value = maximum;
    profile->SetParagonProficiencyExperience(paragonID.AsString(), team, value);
}

void RewardManager::AddDeckSlot(int quantity, bool isPurchased) {
    auto profile = PlayerInfo::Get();
    if (!profile || quantity < 0) return;
    // Purchased slots are counted in both totals, so the second number is a share of the first and
    // not an addition to it.
    profile->amountOfDeckSlots += quantity;
    if (isPurchased) profile->purchasedDeckSlots += quantity;
}

// Item sets that do not move to a next rotation are passed over without a message, as are null
// entries in the shop's answer. Without a shop the reward has no effect.
void RewardManager::AdvanceShopItemSetsForCategory(const std::string& category) {
    auto* shop = RewardSeams::shop().get();
    if (!shop) return;
    for (IRewardShopItemSet* set : shop->GetShopItemSetsWithCategory(category)) {
        if (set && set->AdvanceToNextTimeRotation()) VuLogger::LogFormat(LOG, "Advancing item set \"{0}\"", set->id());
    }
}

// Energy is read from the service if there is one and from the wallet otherwise. The two kinds are
// judged separately: regular energy above 0 removes the first popup and PvP energy above 0 the
// second. With neither source both stay at 0 and the queue is left alone.
void RewardManager::RemoveEnergyRefillPopupsIfHasEnergy() {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    double energy = 0.0, pvpEnergy = 0.0;
    if (const auto* manager = RewardSeams::energy().get()) {
        energy = manager->currentEnergy();
        pvpEnergy = manager->currentPVPEnergy();
    } else if (profile->SecureWallet) {
        energy = profile->SecureWallet->Get(CurrencyType::Energy);
        pvpEnergy = profile->SecureWallet->Get(CurrencyType::PVPEnergy);
    }
    if (energy > 0) profile->RemoveEnqueuedPopupsByPrototype("ui_media_popup");
    if (pvpEnergy > 0) profile->RemoveEnqueuedPopupsByPrototype("ui_pvp_ad_popup");
}

}  // namespace Zeph
