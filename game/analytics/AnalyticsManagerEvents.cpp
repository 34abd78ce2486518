// AnalyticsManager, game-event handlers:
//   1. progress and collection
//   2. economy, purchases and adverts (with the reward summaries)
//   3. account, notification and UI events

#include <cmath>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSeams.h"
#include "analytics/destinations/VuAppsFlyerAPI.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"
#include "core/events/VuEvents.h"
#include "core/store/VuRevenueEvent.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/stats/RaiseStat.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;

namespace {
constexpr const char* kCategory = "Analytics";

// Returns nullopt when the parameter is absent or null, so each handler picks its own fallback
// with value_or. A parameter that is present but holds an empty string still comes back as a
// value, and that fallback is then not used.
std::optional<std::string> Text(const EventParamsInfo& info, const char* name) {
    const auto* value = info.Get(name);
    if (!value || value->IsNull()) return std::nullopt;
    return value->ToString();
}
// The fallback becomes part of what is reported when the parameter is missing, so callers choose
// it with the payload in mind: 0 for a level, 1 for an item quantity, -1 for a PVP rank.
int Int(const EventParamsInfo& info, const char* name, int fallback) { return info.GetParameter<int>(name, fallback); }
bool Bool(const EventParamsInfo& info, const char* name, bool fallback) { return info.GetParameter<bool>(name, fallback); }

// Matches without regard to case, so "Hard" and "hard" both give CurrencyType::Hard. On an unknown
// name it returns false and leaves out untouched, so the caller must test the result before using
// out. A currency missing from this table is treated as unknown even if the enum has it.
bool CurrencyFromName(const std::string& name, CurrencyType& out) {
    static const std::pair<const char*, CurrencyType> kNames[] = {
        {"soft", CurrencyType::Soft}, {"hard", CurrencyType::Hard}, {"upgrade", CurrencyType::Upgrade},
        {"energy", CurrencyType::Energy}, {"maxenergy", CurrencyType::MaxEnergy}, {"experience", CurrencyType::Experience},
        {"ad", CurrencyType::Ad}, {"decksizemaximum", CurrencyType::DeckSizeMaximum}, {"pvpenergy", CurrencyType::PVPEnergy},
        {"maxpvpenergy", CurrencyType::MaxPVPEnergy}, {"pvp", CurrencyType::PVP}};
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& [text, currency] : kNames)
        if (lower == text) {
            out = currency;
            return true;
        }
    return false;
}

// Drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN is caught first
// because converting it to int is undefined.
int Truncated(double quantity) { return std::isnan(quantity) ? 0 : static_cast<int>(quantity); }
} // namespace

// ---- 1. progress and collection ----

void AnalyticsManager::RegisterProgressEvents() {
    // The level is reported first and the reward follows as a separate economyReward event.
    // RewardsOf gives nullopt when the level carried no reward, and the second event is then
    // skipped.
    VuEvents::RegisterEventListener("playerLevelUp", *this, [this](EventParamsInfo info) {
        Params p = Params::object();
        p["new_player_level"] = Int(info, "newLevel", 0);
        Send("playerLevelUp", std::move(p));
        AttributionEvent("af_player_level_up");
        if (auto rewards = RewardsOf(info.Get("levelUpReward"))) OnEconomyReward("Player level up", rewards);
    });
    VuEvents::RegisterEventListener("PVPRankChange", *this, [this](EventParamsInfo info) {
        // The -1 keeps a missing rank distinguishable from rank 0 in the payload. The same value
        // is then offered to the HighestPVPRank stat.
        const int rank = Int(info, "ranking_new_rank", -1);
        Params p = Params::object();
        p["new_pvp_rank"] = rank;
        p["new_pvp_rank_league"] = Text(info, "leagueReferenceName").value_or("Unknown");
        Send("pvpRankLevelUp", std::move(p));
        AttributionEvent("af_pvp_rank_up");
        SetStatIfGreater("HighestPVPRank", rank);
        if (auto rewards = RewardsOf(info.Get("rankUpReward"))) OnEconomyReward("PVP rank up", rewards);
    });
    VuEvents::RegisterEventListener("rankingMySeasonRewards", *this, [this](EventParamsInfo info) {
        Params p = Params::object();
        p["pvp_rank"] = Int(info, "leagueIndex", 0);
        p["leaderboard_placement"] = Int(info, "leagueLeaderboardPlacement", 0);
        p["pvp_rank_league"] = Text(info, "leagueReferenceName").value_or("Unknown");
        Send("pvpSeasonEnded", std::move(p));
        // League and leaderboard rewards are reported as two events with different reasons, so one
        // season end can produce up to three events: pvpSeasonEnded plus one for each non-empty
        // list.
        if (auto r = RewardsOf(info.Get("leagueRewards")); r && !r->empty()) OnEconomyReward("PVP EOS League Completion", r);
        if (auto r = RewardsOf(info.Get("leaderboardRewards")); r && !r->empty()) OnEconomyReward("PVP EOS Leaderboard Placement", r);
    });
    VuEvents::RegisterEventListener("coreTutorialCompleted", *this, [](EventParamsInfo) {
        auto profile = PlayerInfo::Get();
        // The profile flag limits this report to one per profile, however often the tutorial event
        // fires. Without a profile there is neither a start time nor a place for the flag, so
        // nothing is sent.
        if (!profile || profile->hasCompletedCoreTutorial) return;
        Params p = Params::object();
        // Whole minutes since the first launch, with the fraction cut off: 12.9 minutes is
        // reported as 12. This is elapsed clock time, not time spent playing.
        p["minutes_since_started"] = static_cast<int>((Hexling::Core::DateTime::Now() - profile->firstLaunchTime).TotalMinutes());
        Send("coreTutorialFinished", std::move(p));
        // Must be set on the path that sends the event, since the check at the top of the handler
        // relies on it to stop a second report.
        profile->hasCompletedCoreTutorial = true;
        AttributionEvent("af_core_tutorial_finished");
    });
    VuEvents::RegisterEventListener("bootstrapCompleted", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["seconds_since_start"] = info.GetParameter<float>("secondsSinceStart", 0.0f);
        p["context"] = "load_game";
        Send("loadComplete", std::move(p));
    });
    VuEvents::RegisterEventListener("campaignScreenLoadCompleted", *this, [this](EventParamsInfo) { RequestDeltaDNAEngagement("PVEloaded"); });
    VuEvents::RegisterEventListener("mapShownNoContent", *this, [this]() { RequestDeltaDNAEngagement("endOfContentViewed"); });
    // Re-dispatches each general completion event under a name that includes the ID, so a listener
    // can wait for one particular item. For example, missionCompleted with id "m7" also raises
    // "missionCompleted:m7". A missing id gives a name ending in the colon.
    for (const char* name : {"mapCompleted", "storyCompleted", "campaignCompleted", "missionCompleted"}) {
        // Capturing name copies only the pointer. That is enough because it points to a string
        // literal, which outlives the listener; a pointer into a temporary string would not.
        VuEvents::RegisterEventListener(name, *this, [name](EventParamsInfo info) {
            VuEvents::DispatchEvent(std::string(name) + ":" + Text(info, "id").value_or(""), std::vector<Hexling::Core::EventParam>{});
        });
    }
    VuEvents::RegisterEventListener("selectedParagon", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["paragon_id"] = Text(info, "paragonID").value_or("");
        // The skin ID is sent as text although the event carries a number, so a missing skin is
        // reported as "0". The skin change handler uses the same form, which keeps the two events
        // comparable.
        p["paragon_skin_id"] = std::to_string(Int(info, "skinID", 0));
        Send("paragonSelected", std::move(p));
        RaiseStat("ParagonChanged", 1);
    });
    VuEvents::RegisterEventListener("changedParagonSkin", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["paragon_id"] = Text(info, "paragonID").value_or("");
        p["paragon_skin_id"] = std::to_string(Int(info, "skinID", 0));
        Send("paragonSkinChanged", std::move(p));
    });
    // Shared by two listeners, so editing a deck and equipping one both send deckEdited and
    // request the same engagement. It captures only this, so copying it into the other lambda is
    // cheap.
    auto deckEdited = [this]() {
        Send("deckEdited", Params::object());
        RequestDeltaDNAEngagement("deckEdited");
    };
    VuEvents::RegisterEventListener("deckEditedOrCreated", *this, [deckEdited](EventParamsInfo info) {
        // A new deck sends deckCreated alone and does not request an engagement. A missing
        // isNewDeck flag counts as an edit.
        if (Bool(info, "isNewDeck", false)) Send("deckCreated", Params::object());
        else deckEdited();
    });
    VuEvents::RegisterEventListener("deckEquipped", *this, deckEdited);
    VuEvents::RegisterEventListener("paragonUnlocked", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["paragon_id"] = Text(info, "paragonID").value_or("");
        Send("paragonUnlocked", std::move(p));
        RaiseStat("ParagonUnlocked", 1);
        // An unlocked paragon counts as level 1, so the stat has a value before the first upgrade.
        // Later upgrades offer their own new level to the same stat.
        SetStatIfGreater("HighestParagonLevel", 1);
    });
    VuEvents::RegisterEventListener("paragonLevelRaised", *this, [](EventParamsInfo info) {
        const int level = Int(info, "newLevel", 0);
        Params p = Params::object();
        p["paragon_id"] = Text(info, "paragonID").value_or("");
        p["new_paragon_level"] = level;
        Send("paragonUpgraded", std::move(p));
        RaiseStat("ParagonUpgraded", 1);
        SetStatIfGreater("HighestParagonLevel", level);
    });
}

// ---- 2. economy ----

bool AnalyticsManager::EconomyReward::isEmpty() const {
    // Every numeric field that should make a reward worth reporting has to be listed here.
    // OnEconomyReward sends nothing when this test finds only zeros, so a field left out would
    // make rewards holding nothing else disappear from the reports.
    const int all[] = {cards, softCurrency, hardCurrency, upgradeCurrency, mediaCurrency, experienceCurrency, energyCurrency,
                       maxEnergyCurrency, pvpEnergyCurrency, maxPvpEnergyCurrency, pvpCurrency, energyRefills, pvpEnergyRefills,
                       paragonShards, paragonsUnlocked, paragonSkinsUnlocked, inventoryItems, gachaponPulls, gachaponFragments};
    for (int value : all)
        if (value != 0) return false;
    return true;
}

// Tests whether a text was set, not whether it has content. A card with an empty ID therefore
// still makes the reward non-empty. The numeric summary is checked last and covers currencies,
// which have no text fields.
bool AnalyticsManager::DetailedEconomyReward::isEmpty() const {
    const std::optional<std::string>* all[] = {&cardIDs, &cardValues, &gachaponIDs, &gachaponValues, &inventoryItemIDs, &inventoryItemValues,
                                               &gachaponFragmentIDs, &gachaponFragmentValues, &paragonShardIDs, &paragonShardValues,
                                               &paragonSkinIDs, &paragonSkinValues, &paragonUnlockIDs};
    for (const auto* text : all)
        if (text->has_value()) return false;
    return simpleReward.isEmpty();
}

// Some categories count entries and others add up quantities. One Card entry with quantity 3 adds
// 1 to cards, while Soft entries of 100 and 50.5 add 150 to softCurrency. A category matching no
// branch is skipped without a log line.
AnalyticsManager::EconomyReward AnalyticsManager::ConstructEconomyReward(const Rewards& rewards) {
    EconomyReward r;
    for (const auto& reward : rewards) {
        // Truncation happens per entry, before the sum, so two entries of 0.5 add 0 rather than 1.
        const int quantity = Truncated(reward.Quantity());
        const auto& category = reward.Category;
        if (category == "Card") ++r.cards;
        else if (category == "Currency") {
            // The starting value is only a placeholder. CurrencyFromName either overwrites it or
            // fails, and on failure the entry is skipped before the switch can count it as soft
            // currency.
            CurrencyType currency = CurrencyType::Soft;
            if (!CurrencyFromName(reward.Item, currency)) {
                // An unknown currency is not counted as any currency.
                VuLogger::LogError(kCategory, "[AnalyticsManager] Unknown currency \"" + reward.Item + "\" in a reward; not counted");
                continue;
            }
            switch (currency) {
            case CurrencyType::Soft: r.softCurrency += quantity; break;
            case CurrencyType::Hard: r.hardCurrency += quantity; break;
            case CurrencyType::Upgrade: r.upgradeCurrency += quantity; break;
            case CurrencyType::Energy: r.energyCurrency += quantity; break;
            case CurrencyType::MaxEnergy: r.maxEnergyCurrency += quantity; break;
            case CurrencyType::Experience: r.experienceCurrency += quantity; break;
            case CurrencyType::Ad: r.mediaCurrency += quantity; break;
            case CurrencyType::PVPEnergy: r.pvpEnergyCurrency += quantity; break;
            case CurrencyType::MaxPVPEnergy: r.maxPvpEnergyCurrency += quantity; break;
            case CurrencyType::PVP: r.pvpCurrency += quantity; break;
            // A known currency without a counter in the summary. It is accepted here without an
            // error log, and a reward made up of nothing else stays empty and is not reported.
            case CurrencyType::DeckSizeMaximum: break;
            }
        } else if (category == "EnergyRefill") ++r.energyRefills;
        else if (category == "PVPEnergyRefill") ++r.pvpEnergyRefills;
        else if (category == "Paragon") ++r.paragonsUnlocked;
        else if (category == "ParagonSkin") ++r.paragonSkinsUnlocked;
        else if (category == "ParagonShard") r.paragonShards += quantity;
        else if (category == "InventoryItem") r.inventoryItems += quantity;
        else if (category == "GachaponPull") ++r.gachaponPulls;
        else if (category == "GachaponFragment") r.gachaponFragments += quantity;
    }
    return r;
}

// Builds a semicolon-separated list in place: unset plus "a" gives "a", and adding "b" gives
// "a;b". An empty string is treated like an unset one, so the result never gains a separator in
// front of the first text. Values containing a semicolon are not escaped.
void AnalyticsManager::AppendToDelimitedString(std::optional<std::string>& original, const std::string& appendedValue) {
    if (!original || original->empty()) original = appendedValue;
    else *original += ";" + appendedValue;
}

// Goes through the rewards twice, first for the totals and then for the per-item texts. Currencies
// and refills appear only in the totals.
AnalyticsManager::DetailedEconomyReward AnalyticsManager::ConstructDetailedEconomyReward(const Rewards& rewards) {
    DetailedEconomyReward d;
    d.simpleReward = ConstructEconomyReward(rewards);
    for (const auto& reward : rewards) {
        const auto& c = reward.Category;
        // The comma operator keeps both appends inside one branch of the else-if chain; a
        // semicolon in its place would end the if and break the chain. The value text is taken as
        // stored, without the truncation used for the totals.
        if (c == "Card") AppendToDelimitedString(d.cardIDs, reward.Item), AppendToDelimitedString(d.cardValues, reward.Value);
        else if (c == "GachaponPull") AppendToDelimitedString(d.gachaponIDs, reward.Item), AppendToDelimitedString(d.gachaponValues, reward.Value);
        else if (c == "InventoryItem") AppendToDelimitedString(d.inventoryItemIDs, reward.Item), AppendToDelimitedString(d.inventoryItemValues, reward.Value);
        else if (c == "GachaponFragment") AppendToDelimitedString(d.gachaponFragmentIDs, reward.Item), AppendToDelimitedString(d.gachaponFragmentValues, reward.Value);
        else if (c == "ParagonShard") AppendToDelimitedString(d.paragonShardIDs, reward.Item), AppendToDelimitedString(d.paragonShardValues, reward.Value);
        else if (c == "ParagonSkin") AppendToDelimitedString(d.paragonSkinIDs, reward.Item), AppendToDelimitedString(d.paragonSkinValues, reward.Value);
        else if (c == "Paragon") AppendToDelimitedString(d.paragonUnlockIDs, reward.Item);
    }
    return d;
}

void AnalyticsManager::OnEconomyReward(const std::optional<std::string>& reason, const std::optional<Rewards>& rewards) {
    // A missing reward list is treated as an empty one, so callers can pass the result of
    // RewardsOf directly. Both cases end at the isEmpty check and send nothing.
    const auto r = ConstructEconomyReward(rewards.value_or(Rewards{}));
    if (r.isEmpty()) return;
    Params p = Params::object();
    p["reason"] = reason.value_or("");
    // Zero amounts are sent too, so an economyReward event has the same set of keys whatever the
    // reward contained.
    p["cards_received"] = r.cards;
    p["currency_hard_received"] = r.hardCurrency;
    p["currency_media_received"] = r.mediaCurrency;
    p["currency_soft_received"] = r.softCurrency;
    p["currency_upgrade_received"] = r.upgradeCurrency;
    p["experience_received"] = r.experienceCurrency;
    p["max_energy_received"] = r.maxEnergyCurrency;
    p["energy_received"] = r.energyCurrency;
    p["pvp_energy_received"] = r.pvpEnergyCurrency;
    p["pvp_max_energy_received"] = r.maxPvpEnergyCurrency;
    p["paragon_shard_received"] = r.paragonShards;
    p["paragon_unlocked"] = r.paragonsUnlocked;
    p["inventory_item_received"] = r.inventoryItems;
    p["gachapon_received"] = r.gachaponPulls;
    p["currency_pvp_received"] = r.pvpCurrency;
    p["gachapon_fragments_received"] = r.gachaponFragments;
    p["paragon_skins_unlocked"] = r.paragonSkinsUnlocked;
    Send("economyReward", std::move(p));
}

void AnalyticsManager::OnDetailedEconomyReward(const std::optional<std::string>& reason, const std::optional<Rewards>& rewards) {
    // Uses the same empty and missing handling as OnEconomyReward, but the event lists which items
    // were received as well as the currency totals.
    const auto d = ConstructDetailedEconomyReward(rewards.value_or(Rewards{}));
    if (d.isEmpty()) return;
    Params p = Params::object();
    // Unset lists become empty strings, so the keys are present in each event sent from here.
    p["card_id"] = d.cardIDs.value_or("");
    p["card_value"] = d.cardValues.value_or("");
    p["gachapon_id"] = d.gachaponIDs.value_or("");
    p["gachapon_value"] = d.gachaponValues.value_or("");
    p["inventory_item_id"] = d.inventoryItemIDs.value_or("");
    p["inventory_item_value"] = d.inventoryItemValues.value_or("");
    p["gachapon_fragments_id"] = d.gachaponFragmentIDs.value_or("");
    p["gachapon_fragments_value"] = d.gachaponFragmentValues.value_or("");
    p["paragon_shard_id"] = d.paragonShardIDs.value_or("");
    p["paragon_shard_value"] = d.paragonShardValues.value_or("");
    p["paragon_skin_id"] = d.paragonSkinIDs.value_or("");
    p["paragon_skin_value"] = d.paragonSkinValues.value_or("");
    p["paragon_unlocked_id"] = d.paragonUnlockIDs.value_or("");
    const auto& s = d.simpleReward;
    p["currency_soft_received"] = s.softCurrency;
    p["currency_hard_received"] = s.hardCurrency;
    p["currency_media_received"] = s.mediaCurrency;
    p["currency_upgrade_received"] = s.upgradeCurrency;
    p["currency_pvp_received"] = s.pvpCurrency;
    p["experience_received"] = s.experienceCurrency;
    p["energy_received"] = s.energyCurrency;
    p["max_energy_received"] = s.maxEnergyCurrency;
    p["pvp_energy_received"] = s.pvpEnergyCurrency;
    p["pvp_max_energy_received"] = s.maxPvpEnergyCurrency;
    // The reason argument travels under item_id here, whereas OnEconomyReward sends it as reason.
    // Callers should therefore pass the ID of the purchased item.
    p["item_id"] = reason.value_or("");
    Send("purchasedItemContents", std::move(p));
}

// Accepts the three shapes in which event senders may pass rewards: a list, a shared pointer to a
// list, or a single reward, which is wrapped into a list of one. The result is a copy, so it does
// not depend on the event's lifetime. Anything else gives nullopt.
std::optional<AnalyticsManager::Rewards> AnalyticsManager::RewardsOf(const Hexling::Core::EventParam* value) {
    if (!value || value->IsNull()) return std::nullopt;
    if (const auto* list = value->As<Rewards>()) return *list;
    // Both the parameter type and the pointer inside it are tested, because a parameter can hold a
    // shared pointer that is itself null. Such a pointer ends in nullopt.
    if (const auto* shared = value->As<std::shared_ptr<Rewards>>(); shared && *shared) return **shared;
    if (const auto* one = value->As<VuReward>()) return Rewards{*one};
    return std::nullopt;
}

void AnalyticsManager::OnAdImpression(const std::string& adProvider, const std::string& placementID, const std::string& placementName,
                                      const std::string& adCompletionStatus, const std::string& placementType) {
    Params p = Params::object();
    p["platform"] = Engine::PlatformName(Engine::Application::platform());
    p["adProvider"] = adProvider;
    p["placementId"] = placementID;
    p["placementName"] = placementName;
    p["adCompletionStatus"] = adCompletionStatus;
    p["placementType"] = placementType;
    Send("adImpression", std::move(p));
}

void AnalyticsManager::OnAdClosed(const EventParamsInfo& info) {
    // A missing flag counts as not successful, so the ad is reported as partial and gives no
    // progress toward loyalty.
    const bool successful = Bool(info, "successful", false);
    const auto context = Text(info, "context");
    if (successful) {
        Params p = Params::object();
        p["context"] = context.value_or("");
        p["ad_type"] = "Rewarded Video";
        Send("adWatchCompleted", std::move(p));
        AttributionEvent("af_ad_watched");
        RaiseStat("AdsWatched", 1);
        if (auto profile = PlayerInfo::Get()) {
            // Incremented before the comparison so that the ad just watched counts. With a
            // threshold of 10 and 9 ads watched so far, this one brings the total to 10 and marks
            // the user. Later ads also pass the test and make the call again.
            ++profile->adsWatchedToDate;
            auto tuning = Pemble::Core::VuStaticVariables::instance();
            if (tuning && profile->adsWatchedToDate >= tuning->GetInt("loyalUserAds")) MarkUserAsLoyal("ad_views");
        }
    }
    // Sent for both outcomes, outside the success branch, so abandoned ads are visible as well.
    // The context doubles as the placement name. The provider is fixed because the
    // IronSourceAdClosed listener is what leads here.
    OnAdImpression("ironsource", Text(info, "placementID").value_or("DefaultRewardedVideo"), context.value_or(""),
                   successful ? "completed" : "partial", "rewarded");
}

void AnalyticsManager::OnIapPurchaseComplete(const EventParamsInfo& info) {
    using Kind = Hexling::Core::Store::VuRevenueEvent::Kind;
    const auto* revenueParam = info.Get("revenueEvent");
    const Hexling::Core::Store::VuRevenueEvent* revenue = revenueParam ? revenueParam->As<Hexling::Core::Store::VuRevenueEvent>() : nullptr;
    // When the event does not state the outcome, the presence of a revenue event decides it: with
    // one the purchase counts as successful, without one as failed. An explicit flag takes
    // precedence.
    const bool successful = Bool(info, "purchaseSuccessful", revenue != nullptr);
    Params p = Params::object();
    // Filled before the branch because both the failure and the success event need it. It is empty
    // when there is no revenue event or no store ID.
    p["iap_id"] = revenue ? revenue->productStoreID.value_or("") : "";
    if (!successful) {
        p["reason"] = Text(info, "purchaseResult").value_or("RESULT_UNKNOWN");
        p["item_id"] = Text(info, "itemID").value_or("Unknown");
        Send("iapFailed", std::move(p));
        return;
    }
    // A success is reported only with revenue data of the Purchase kind. Other kinds, and a
    // success flag without any revenue event, leave here with nothing sent, no revenue logged and
    // no loyalty mark.
    if (!revenue || revenue->kind != Kind::Purchase) return;
    p["origin"] = Text(info, "origin").value_or("Unknown");
    p["reason"] = Text(info, "reason").value_or("Unknown");
    p["item_id"] = Text(info, "itemID").value_or("Unknown");
    Send("iapSuccessful", std::move(p));
    Hexling::Unity::Analytics::VuAppsFlyerAPI::Get()->LogRevenueTransaction(*revenue);
    // A single purchase is enough for loyalty, with no threshold as there is for ads and play
    // time.
    MarkUserAsLoyal("purchase");
    // The flag on the profile lets the first-purchase attribution go out once per profile. Without
    // a profile the purchase itself has still been reported above; only this step is skipped.
    if (auto profile = PlayerInfo::Get(); profile && !profile->hasMadePurchase) {
        AttributionEvent("af_made_first_purchase");
        profile->hasMadePurchase = true;
    }
}

void AnalyticsManager::RegisterEconomyEvents() {
    VuEvents::RegisterEventListener("eventDailyReward", *this, [this](EventParamsInfo info) {
        OnEconomyReward(Text(info, "param_daily_reward_reason").value_or("Unknown"), RewardsOf(info.Get("param_daily_reward")));
    });
    VuEvents::RegisterEventListener("inventoryItemAdded", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["item_id"] = Text(info, "itemID").value_or("");
        p["reason"] = Text(info, "reason").value_or("");
        // A sender that leaves out the quantity is taken to have added one item.
        p["amount_received"] = Int(info, "quantity", 1);
        Send("inventoryItemAdded", std::move(p));
    });
    VuEvents::RegisterEventListener("inventoryItemConsumed", *this, [](EventParamsInfo info) {
        const auto item = Text(info, "itemID").value_or("");
        Params p = Params::object();
        p["item_id"] = item;
        Send("inventoryItemConsumed", std::move(p));
        RaiseStat("InventoryItemUsed", 1);
        // Kept beside the overall count so that use of a single item can be tracked. An item ID of
        // "potion" raises both InventoryItemUsed and InventoryItemUsed_potion.
        RaiseStat("InventoryItemUsed_" + item, 1);
    });
    VuEvents::RegisterEventListener("offerwallOpenedWithContext", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["origin"] = Text(info, "origin").value_or("?");
        p["reason"] = Text(info, "placementID").value_or("offerwall");
        Send("offerWallOpened", std::move(p));
    });
    VuEvents::RegisterEventListener("tapjoyCurrencyConsumed", *this, [this](EventParamsInfo info) {
        // Wraps the amount as a hard currency reward so that it passes through the same summary as
        // other rewards. CurrencyFromName ignores case, which is why "Hard" is recognised.
        OnEconomyReward("offerwall_reward", Rewards{VuReward("Currency", "Hard", std::to_string(Int(info, "amount", 0)))});
    });
    VuEvents::RegisterEventListener("IronSourceAdOpened", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["context"] = Text(info, "context").value_or("");
        p["ad_type"] = "Rewarded Video";
        Send("adWatchStarted", std::move(p));
    });
    VuEvents::RegisterEventListener("IronSourceAdClosed", *this, [this](EventParamsInfo info) { OnAdClosed(info); });
    // Separate from the ad-closed handler: that one reports the viewing, this one reports what the
    // player received for it.
    VuEvents::RegisterEventListener("adRewardedVideoRewardGiven", *this, [this](EventParamsInfo info) {
        OnEconomyReward(Text(info, "analyticContext").value_or("Unknown"), RewardsOf(info.Get("rewards")));
    });
    VuEvents::RegisterEventListener("iapPurchaseAttempted", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["iap_id"] = Text(info, "iapID").value_or("");
        p["origin"] = Text(info, "origin").value_or("Unknown");
        p["reason"] = Text(info, "reason").value_or("Unknown");
        p["item_id"] = Text(info, "itemID").value_or("Unknown");
        Send("iapAttemped", std::move(p));
    });
    VuEvents::RegisterEventListener("iapPurchaseComplete", *this, [this](EventParamsInfo info) { OnIapPurchaseComplete(info); });
}

// ---- 3. account, notification and UI ----

void AnalyticsManager::OnUIInteraction(const std::optional<std::string>& action, const std::optional<std::string>& location,
                                       const std::optional<std::string>& name, const std::optional<std::string>& type) {
    Params p = Params::object();
    p["UIAction"] = action.value_or("");
    p["UILocation"] = location.value_or("");
    p["UIName"] = name.value_or("");
    p["UIType"] = type.value_or("");
    Send("uiInteraction", std::move(p));
}

void AnalyticsManager::OnPromptTriggered(const std::optional<std::string>& reason, const std::optional<std::string>& context,
                                         std::optional<float> initialTimeLimitMins, std::optional<float> remainingTimeLimitMins) {
    Params p = Params::object();
    p["reason"] = reason.value_or("");
    p["context"] = context.value_or("");
    // The two time limits are left out of the event when unset instead of being sent as 0, which
    // would read as a limit that has run out.
    if (initialTimeLimitMins) p["time_limit_mins_initial"] = *initialTimeLimitMins;
    if (remainingTimeLimitMins) p["time_limit_mins_remain"] = *remainingTimeLimitMins;
    Send("promptTriggered", std::move(p));
}

void AnalyticsManager::OnUIEntitySpawned(const std::string& identifier, const std::string& uri) {
    // Entities with "Overlay" in their URI never enter the stack, so they do not replace the
    // screen beneath them as the reported location. The match is case-sensitive.
    if (uri.find("Overlay") != std::string::npos) return;
    uiEntityStack.push_back(identifier);
    lastOpenedUIEntity = uiEntityStack.back();
    // With home, shop and deck on the stack, the last opened entity is deck and the second last is
    // shop. The size check is needed because stepping back two places from the end is undefined
    // with a single entry.
    if (uiEntityStack.size() > 1) secondLastOpenedUIEntity = *std::prev(uiEntityStack.end(), 2);
    // These two popups are prompts as well as UI entities, so opening one also sends
    // promptTriggered.
    if (identifier == "ui_rate_us_popup") OnPromptTriggered("rateUsTriggered", "rateUsPopup");
    else if (identifier == "ui_notification_yes_no_popup") OnPromptTriggered("notificationPermissionRequestTriggered", "enableNotificationsPopup");
}

void AnalyticsManager::OnUIEntityDespawned(const std::string& identifier) {
    // Searches from the top, so with a duplicate the most recent entry goes: closing a on the
    // stack a, b, a leaves a, b. An identifier that was never pushed, such as an overlay's,
    // removes nothing. Entities may close in any order, not just from the top.
    for (auto it = uiEntityStack.rbegin(); it != uiEntityStack.rend(); ++it)
        if (*it == identifier) {
            // A reverse iterator's base points one element past the one it refers to, so it is
            // advanced by one first to make erase hit the matched entry. The erase invalidates the
            // iterators, hence the break right after it.
            uiEntityStack.erase(std::next(it).base());
            break;
        }
    // With nothing open, the last recorded names are kept, so later UI events still have a
    // location to report. It also protects the back() call below, which is undefined on an empty
    // vector.
    if (uiEntityStack.empty()) return;
    lastOpenedUIEntity = uiEntityStack.back();
    if (uiEntityStack.size() > 1) secondLastOpenedUIEntity = *std::prev(uiEntityStack.end(), 2);
}

void AnalyticsManager::RegisterAccountEvents() {
    VuEvents::RegisterEventListener("notificationSettingsChanged", *this, []() {
        // Reads the stored preference rather than an event parameter, so the listener needs no
        // arguments and reports all six settings together, whichever one changed.
        auto delta = [](const char* key) { return static_cast<int>(BoolToDeltaBoolean(PlayerInfo::GetPlayerPrefNotificationSetting(key))); };
        Params p = Params::object();
        p["notifications_energy"] = delta("energyNotificationEnabled");
        p["notifications_event"] = delta("eventsNotificationEnabled");
        p["notifications_updates"] = delta("gameUpdateNotificationEnabled");
        p["notifications_specials"] = delta("specialNotificationEnabled");
        p["notifications_mailbox"] = delta("mailboxNotificationEnabled");
        p["notifications_guilds"] = delta("guildsNotificationEnabled");
        Send("notificationSettings", std::move(p));
    });
    VuEvents::RegisterEventListener("userClickedNotification", *this, [](EventParamsInfo info) {
        if (Int(info, "notificationKind", 0) != 0) return;   // remote notifications are the push service's to report
        Params p = Params::object();
        p["campaignName"] = "local_notification";
        p["communicationState"] = "OPEN";
        p["notificationLaunch"] = Bool(info, "launchedApp", false);
        p["notificationName"] = Text(info, "notificationID").value_or("");
        Send("notificationOpened", std::move(p));
    });
    // Uses a coroutine, unlike the direct engagement requests in the progress handlers, so this
    // handler returns without waiting for the request.
    VuEvents::RegisterEventListener("playerReceivedInitialItems", *this, [this]() { StartCoroutine(RequestEngagementWhenDDNAReady("newGameStarted")); });
    VuEvents::RegisterEventListener("avatarChange", *this, []() { RaiseStat("AvatarChanged", 1); });
    VuEvents::RegisterEventListener("LanguageChanged", *this, []() {
        const auto* game = AnalyticsSeams::game().get();
        Params p = Params::object();
        // Falls back to "en" both when no game object is available and when it has no language to
        // give.
        p["userLanguage"] = (game ? game->CurrentLanguageISO() : std::nullopt).value_or("en");
        Send("languageSelection", std::move(p));
    });
    VuEvents::RegisterEventListener(Hexling::Core::Serialization::VuSaveSystem::EVENT_CRITICAL_ERROR, *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["context"] = Text(info, "errorKind").value_or("Unknown");
        p["reason"] = Text(info, "errorReason").value_or("Unknown");
        Send("notableError", std::move(p));
    });
    VuEvents::RegisterEventListener("abGroupAssigned", *this, [this](EventParamsInfo info) {
        Params p = Params::object();
        p["test_id"] = Text(info, "testID").value_or("Unknown");
        p["test_group"] = Text(info, "groupID").value_or("Unknown");
        // The parameters are copied here, not moved as in the other handlers, because the
        // coroutine below may need them again.
        Send("abGroupAssigned", p);
        auto ddna = Hexling::Unity::LiveOps::VuDeltaDnaAPI::Get();
        // If DeltaDNA is missing or not ready at this moment, the same event is also handed to a
        // coroutine for later delivery.
        if (!ddna || !ddna->isReady()) StartCoroutine(LogEventWhenReady("abGroupAssigned", p));
    });
    VuEvents::RegisterEventListener("mainSceneLoaded", *this, [this]() {
        auto tracker = Pemble::Unity::VuContinuousTimeTracker::Get();
        auto tuning = Pemble::Core::VuStaticVariables::instance();
        // Reaching the threshold exactly is enough. The check runs when the main scene loads, not
        // on a timer, so a player who passes the limit during play is marked at the next load.
        if (tracker && tuning && tracker->appOpenTime().TotalMinutes() >= tuning->GetDouble("loyalUserMinutes")) MarkUserAsLoyal("play_time");
    });
    VuEvents::RegisterEventListener("outOfEnergyPromptTriggered", *this, [this](EventParamsInfo info) {
        const auto kind = Text(info, "energyKind").value_or("Energy");
        // A missing energyKind counts as "Energy" and is reported as outOfEnergy_PVE. A kind other
        // than the two known ones gives the plain outOfEnergy.
        OnPromptTriggered(kind == "PVPEnergy" ? "outOfEnergy_PVP" : kind == "Energy" ? "outOfEnergy_PVE" : "outOfEnergy", "rewardedAd");
    });
    // Sends the same reason and context as the ui_rate_us_popup case in OnUIEntitySpawned, so the
    // native and in-game rating prompts are reported alike.
    VuEvents::RegisterEventListener("requestedNativeRateUs", *this, [this]() { OnPromptTriggered("rateUsTriggered", "rateUsPopup"); });
    VuEvents::RegisterEventListener("PlayFabResolvedCloudSave", *this, [](EventParamsInfo info) {
        // Read by position, not by name. If the parameter is missing, the fallback of 0 is
        // reported as "local"; a value outside 0 to 2 gives an empty text.
        const int resolution = info.GetParameter<int>(0, 0);
        Params p = Params::object();
        p["resolution"] = resolution == 0 ? "local" : resolution == 1 ? "cloud" : resolution == 2 ? "abort" : "";
        Send("resolvedCloudSave", std::move(p));
    });
    VuEvents::RegisterEventListener("PlayFabIDChanged", *this, [](EventParamsInfo info) {
        const auto oldID = Text(info, "oldPlayFabID");
        const auto newID = Text(info, "newPlayFabID");
        // Only a change from one known ID to another is reported. If either is missing, no event
        // is sent and the AppsFlyer customer ID is not set here.
        if (!oldID || !newID) return;
        Params p = Params::object();
        p["playfab_id"] = *newID;
        p["previous_playfab_id"] = *oldID;
        p["reason"] = Text(info, "reason").value_or("");
        Send("playFabIDChanged", std::move(p));
        Hexling::Unity::Analytics::VuAppsFlyerAPI::Get()->SetCustomerUserID(*newID);
    });
    VuEvents::RegisterEventListener("loginFailedResolved", *this, [](EventParamsInfo info) {
        // The order is the mapping: position 0 stands for resolution value 0, and so on.
        // Reordering the entries would change what is reported, and adding one also means raising
        // the bound in the check below.
        static const char* const kNames[] = {"continueOffline", "retryLastLoggedIn", "retryAny", "panicAndStop"};
        const int value = Int(info, "resolution", 0);
        Params p = Params::object();
        // Values outside the table are sent as their number, so 2 gives "retryAny" and 7 gives
        // "7". The range check also prevents reading past the array.
        p["resolution"] = value >= 0 && value < 4 ? kNames[value] : std::to_string(value);
        Send("resolvedLoginFailed", std::move(p));
    });
    const std::pair<const char*, const char*> kCloudSave[] = {{"loggedIntoFacebook", "connected_Facebook"}, {"loggedOutOfFacebook", "disconnected_Facebook"},
                                                              {"loggedIntoGoogle", "connected_Google"}, {"loggedOutOfGoogle", "disconnected_Google"}};
    for (const auto& [event, context] : kCloudSave) {
        // The context is copied into a string owned by the lambda. The explicit initialiser is
        // needed because structured bindings cannot be captured by name before C++20.
        VuEvents::RegisterEventListener(event, *this, [context = std::string(context)](EventParamsInfo) {
            Params p = Params::object();
            p["context"] = context;
            Send("cloudSaveConnected", std::move(p));
        });
    }
    VuEvents::RegisterEventListener("questPopupLoaded", *this, [this](EventParamsInfo info) {
        // The location is read when the event fires, so it reflects the UI stack at that moment;
        // "?" means that no entity has been recorded yet. The name tells whether the icon was
        // showing an alert, and a missing flag counts as no alert.
        OnUIInteraction("open_quest_popup", lastOpenedUIEntity.value_or("?"), Bool(info, "hasUnseenQuests", false) ? "questIcon_alert" : "questIcon_static", "tap");
    });
    VuEvents::RegisterEventListener("questEntryGoToInvoked", *this, [this](EventParamsInfo) {
        OnUIInteraction("go_to_event", lastOpenedUIEntity.value_or("?"), "subQuestNavButton", "tap");
    });
    VuEvents::RegisterEventListener("referral_popup_opened", *this, [this](EventParamsInfo info) {
        OnUIInteraction("open_referral_popup", lastOpenedUIEntity.value_or("?"),
                        Bool(info, "isFirstTimeSeeing", false) ? "socialIcon_alert" : "socialIcon_static", "tap");
    });
    VuEvents::RegisterEventListener("userRequestedAppQuit", *this, []() { Send("gameEnded", Params::object()); });
}

} // namespace Zeph
