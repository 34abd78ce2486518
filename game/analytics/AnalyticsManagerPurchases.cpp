// AnalyticsManager, purchase, skill and quest events:
//   1. soft-currency purchases (attempt, outcome, awarded item) and spending
//   2. skills and paragon proficiency
//   3. tutorial steps and referrals

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSeams.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/store/VuWallet.h"
#include "engine/platform/PlayerPrefs.h"
#include "profile/PlayerInfo.h"
#include "profile/ReferralService.h"
#include "rules/stats/RaiseStat.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;
using Hexling::Core::Store::Cost;
using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Core::Store::VuPurchaseResult;

namespace {
// Event payloads may carry an object as a shared pointer, a shared pointer to const, or the object
// itself, so the three forms are tried in turn. A missing argument and an empty shared pointer
// both give null, which is why callers test the result. The pointer is not owned: it points into
// what the event info holds and must not outlive the handler.
template <class T> const T* ObjectAt(const EventParamsInfo& info, int index) {
    const auto* value = info.Get(index);
    if (!value) return nullptr;
    if (const auto* shared = value->As<std::shared_ptr<T>>()) return shared->get();
    if (const auto* sharedConst = value->As<std::shared_ptr<const T>>()) return sharedConst->get();
    return value->As<T>();
}
// A missing and a null parameter both come back as no value, so each caller picks its own fallback
// with value_or, such as "None" for a team or "Unknown" for a channel.
std::optional<std::string> Text(const EventParamsInfo& info, const char* name) {
    const auto* value = info.Get(name);
    if (!value || value->IsNull()) return std::nullopt;
    return value->ToString();
}
// Without an installed game the battle counts as PVE. The text becomes part of stat names below,
// so changing it would start new counters.
std::string BattleMode() {
    const auto* game = AnalyticsSeams::game().get();
    return game && game->IsCurrentBattlePvp() ? "PVP" : "PVE";
}
// An item without an unmodified cost is not treated as IAP, so it still goes through the
// soft-currency events.
bool IsIap(const VuPurchaseItem& item) { return item.UnmodifiedCost && item.UnmodifiedCost->kind() == Cost::Kind::IAP; }
// An event without a playerTeam parameter counts as not the home team and is dropped by the skill
// handlers.
bool IsHomeTeam(const EventParamsInfo& info) {
    const auto* team = info.Get("playerTeam");
    return team && team->ToString() == "HomeTeam";
}
} // namespace

// ---- 1. purchases ----

void AnalyticsManager::AddCosts(Params& parameters, const Cost& cost) {
    // Every currency of the cost is reported: "currency_type" and "cost" name the first,
    // "currency_types" lists all and "cost_<currency>" gives each amount.
    std::string types;
    // Which currency is "first" follows the iteration order of currencies(). With gold 100 then
    // gems 5 the result is currency_type gold, cost 100, currency_types "gold;gems", cost_gold 100
    // and cost_gems 5.
    bool first = true;
    for (const auto& [currency, amount] : cost.currencies()) {
        if (first) {
            parameters["currency_type"] = currency;
            parameters["cost"] = amount;
            first = false;
        }
        types += (types.empty() ? "" : ";") + currency;
        parameters["cost_" + currency] = amount;
    }
    // A cost without currencies adds no key, rather than an empty list.
    if (!types.empty()) parameters["currency_types"] = types;
}

// Sends one event per outcome. A success reports what was really spent, taken from the result; a
// failure falls back to the item's unmodified cost multiplied by scale, together with the name of
// the result code.
void AnalyticsManager::OnEconomyTransactionCompleted(const VuPurchaseItem& item, const VuPurchaseResult& result, double scale) {
    Params p = Params::object();
    p["item_id"] = item.ID.value_or("");
    p["context"] = item.AnalyticsContext.value_or("");
    if (result.isSuccessful()) {
        AddCosts(p, result.currencySpent);
        Send("economyTransactionSuccessful", std::move(p));
        return;
    }
    if (item.UnmodifiedCost) AddCosts(p, *item.UnmodifiedCost * scale);
    p["reason"] = Hexling::Core::Store::PurchaseResultConstants::GetResultCodeName(result.resultCode);
    Send("economyTransactionFailed", std::move(p));
}

// Registers the listeners with this object as their owner. Purchase and wallet events pass their
// arguments by position, the others by name, so the indexes and names used here must match those
// of the code that raises the events.
void AnalyticsManager::RegisterPurchaseAndBattleEvents() {
    VuEvents::RegisterEventListener("STARTPURCHASE", *this, [](EventParamsInfo info) {
        const auto* item = ObjectAt<VuPurchaseItem>(info, 0);
        // The completion handler applies the same IAP test, so an item left out of the attempts is
        // left out of the outcomes too.
        if (!item || IsIap(*item)) return;
        const auto* request = ObjectAt<VuPurchaseInit>(info, 1);
        Params p = Params::object();
        p["item_id"] = item->ID.value_or("");
        p["context"] = item->AnalyticsContext.value_or("");
        // A missing request does not suppress the attempt; only its origin becomes "Unknown".
        p["origin"] = request && !request->purchaseOrigin.empty() ? request->purchaseOrigin : "Unknown";
        // The attempt carries the unscaled cost, while a failed outcome carries the scaled one, so
        // the two amounts can differ for one purchase.
        if (item->UnmodifiedCost) AddCosts(p, *item->UnmodifiedCost);
        Send("economyTransactionAttempted", std::move(p));
    });
    VuEvents::RegisterEventListener("COMPLETEDPURCHASE", *this, [this](EventParamsInfo info) {
        const auto* item = ObjectAt<VuPurchaseItem>(info, 0);
        const auto* result = ObjectAt<VuPurchaseResult>(info, 1);
        if (!item || !result || IsIap(*item)) return;
        // Without a third argument the scale is 1.0, which leaves the reported cost of a failure
        // unchanged.
        OnEconomyTransactionCompleted(*item, *result, info.GetParameter<double>(2, 1.0));
    });
    // Unlike the two handlers above, this one also counts IAP items in the stats.
    VuEvents::RegisterEventListener("PURCHASEITEMAWARDED", *this, [this](EventParamsInfo info) {
        const auto* item = ObjectAt<VuPurchaseItem>(info, 0);
        if (!item) return;
        int packs = 0;
        if (item->Rewards)
            for (const auto& reward : *item->Rewards)
                if (reward.Category == "GachaponPull") {
                    // The quantity is read once, so the test and the conversion below see the same
                    // value even if a reward works it out anew on each call.
                    const double q = reward.Quantity();
                    // q == q is false only for NaN, which then adds 0 instead of going through an
                    // undefined conversion to int. Fractions are cut off: 2.9 adds 2. Several pull
                    // rewards add up, so 10 and 1 make 11 packs.
                    packs += q == q ? static_cast<int>(q) : 0;
                }
        if (packs > 0) RaiseStat("PacksBought", packs);
        RaiseStat("BoughtItem", 1);
        RaiseStat("Bought_" + item->ID.value_or(""), 1);
        // Tag stats count packs where there are some and purchases otherwise: an item with 10
        // packs raises each of its tags by 10, an item without packs by 1. BoughtItem above rises
        // by 1 in both cases.
        for (const auto& tag : item->Tags) RaiseStat("BoughtItemWithTag_" + tag, std::max(1, packs));
        // The reward list is optional and is dereferenced here, hence the second test.
        if (IsIap(*item) && item->Rewards) OnDetailedEconomyReward(item->ID, *item->Rewards);
    });
    VuEvents::RegisterEventListener("currencyUpdated", *this, [](EventParamsInfo info) {
        // A missing change reads as 0 and is ignored below together with gains, since only
        // negative changes are spending.
        const double change = info.GetParameter<double>(2, 0.0);
        const auto* currency = info.Get(1);
        const auto* wallet = info.Get(0);
        // The wallet travels as a raw interface pointer, so raw points to that pointer. The test
        // below compares addresses, casting the profile's wallet to the same interface so that
        // both sides have one type.
        const auto* raw = wallet ? wallet->As<Hexling::Core::Store::IWallet<Hexling::Core::HashedString>*>() : nullptr;
        auto profile = PlayerInfo::Get();
        // Only the player's own wallet counts: shops and rewards keep wallets of their own.
        if (change >= 0 || !currency || !raw || !profile || !profile->SecureWallet ||
            *raw != static_cast<Hexling::Core::Store::IWallet<Hexling::Core::HashedString>*>(profile->SecureWallet.get()))
            return;
        // The currency may arrive as a hashed string or as another value; either way its text
        // completes the stat name.
        const auto* hashed = currency->As<Hexling::Core::HashedString>();
        // The change is negative here and the stat must grow, so a change of -50 raises it by 50.
        RaiseStat("Spent_" + (hashed ? hashed->ToString() : currency->ToString()), -change);
    });

    // ---- 2. skills and paragons ----
    VuEvents::RegisterEventListener("cardCastSkill", *this, [](EventParamsInfo info) {
        if (!IsHomeTeam(info)) return;
        const auto skill = Text(info, "skillID").value_or("");
        const std::string mode = BattleMode();
        // One cast raises four counters: the total, the total per mode, the skill, and the skill
        // per mode. In a PVP battle the second is SkillUsedInPVP, and the fourth adds an
        // underscore and the skill's identifier to that name.
        RaiseStat("SkillUsed", 1);
        RaiseStat("SkillUsedIn" + mode, 1);
        RaiseStat("SkillUsed_" + skill, 1);
        RaiseStat("SkillUsedIn" + mode + "_" + skill, 1);
    });
    // Feeds a separate SkillCast family from its own event. It keeps counters per skill only,
    // without the totals that cardCastSkill has.
    VuEvents::RegisterEventListener("cardCombatCastSkill", *this, [](EventParamsInfo info) {
        if (!IsHomeTeam(info)) return;
        const auto skill = Text(info, "skillID").value_or("");
        RaiseStat("SkillCast_" + skill, 1);
        RaiseStat("SkillCastIn" + BattleMode() + "_" + skill, 1);
    });
    VuEvents::RegisterEventListener("paragonProficiencyLevelRaised", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["paragon_id"] = Text(info, "paragonID").value_or("");
        p["new_paragon_proficiency_level"] = info.GetParameter<int>("newLevel", 0);
        // No team filter applies here, so the team is sent along to tell the sides apart.
        p["team"] = Text(info, "team").value_or("None");
        Send("paragonProficiencyLevelUp", std::move(p));
    });

    // ---- 3. tutorial steps and referrals ----
    VuEvents::RegisterEventListener("simpleSequenceClipCompleted", *this, [this](EventParamsInfo info) {
        const auto clip = Text(info, "clipID").value_or("");
        const auto sequence = Text(info, "sequenceID").value_or("");
        const bool firstTime = info.GetParameter<bool>("isFirstTime", false);
        const auto* game = AnalyticsSeams::game().get();
        // A repeated clip is dropped when its persistent flag is set, unless the event says it is
        // the first time. Without a game the flag cannot be read and the step is reported.
        // Returning here also skips the engagement request below.
        if (game && game->GetControllerPersistentFlagValue(sequence, clip) && !firstTime) return;
        Params p = Params::object();
        p["tutorial_ID"] = clip;
        p["tutorial_family"] = sequence;
        Send("tutorialStepCompleted", std::move(p));
        auto tuning = Pemble::Core::VuStaticVariables::instance();
        // Tuning data names the clip that ends the main tutorial. Family and clip must both match,
        // so the same clip name in another sequence does not trigger the request.
        if (tuning && tuning->GetString("ddnaEndTutorialFamilyDP") == sequence && tuning->GetString("ddnaEndTutorialClip") == clip)
            RequestDeltaDNAEngagement("endMainTutorial");
    });
    VuEvents::RegisterEventListener(ReferralService::EVENT_RECEIVED_REFERRAL_DATA, *this, [](EventParamsInfo info) {
        const auto* value = info.Get("referral_data");
        // The stored flag limits this event to one report for as long as the preferences are kept.
        // The key must stay spelled as it is, or players already reported would be sent again.
        if (!value || value->IsNull() || Engine::PlayerPrefs::GetInt("hasSentGetSocialConverstionData", 0) != 0) return;
        const auto* record = value->As<ReferralData>();
        Params p = Params::object();
        p["referral_userid"] = "";
        // When the payload is not a ReferralData record, its text serves as the referrer's
        // identifier, the channel is "Unknown" and the install counts as new.
        p["ref_referral_userid"] = record ? record->referrerUserId : value->ToString();
        p["social_acquisitionChannel"] = record && !record->referrerChannelId.empty() ? record->referrerChannelId : "Unknown";
        p["new_social_install"] = record ? !record->isReinstall : true;
        std::string playfab = "Unknown";
        // Missing link parameters, a missing entry and an empty entry all leave "Unknown" in
        // place.
        if (record && record->linkParams)
            if (auto it = record->linkParams->find("referrer_playfab_id"); it != record->linkParams->end() && !it->second.empty()) playfab = it->second;
        p["ref_playfab_id"] = playfab;
        p["referral_platform"] = "getsocial";
        Send("socialAttribution", std::move(p));
        // The flag is set after sending and saved at once, so a later referral event, also in a
        // later run, finds it.
        Engine::PlayerPrefs::SetInt("hasSentGetSocialConverstionData", 1);
        Engine::PlayerPrefs::Save();
    });
    VuEvents::RegisterEventListener("received_referral_reward", *this, [this](EventParamsInfo info) {
        const auto rewards = RewardsOf(info.Get("rewards"));
        // The rewards pointer is tested before it is asked whether it is empty. Without a referred
        // user or without rewards nothing is reported.
        if (!info.Get("referred_user") || !rewards || rewards->empty()) return;
        OnEconomyReward("referral_successful_unknown", rewards);   // the referred user's installation channel is not reported
    });
    VuEvents::RegisterEventListener("referral_invite_sent", *this, [](EventParamsInfo info) {
        Params p = Params::object();
        p["socialChannel"] = Text(info, "inviteChannel").value_or("Unknown");
        p["referral_userid"] = "";
        p["referral_platform"] = "getsocial";
        Send("socialInviteSent", std::move(p));
    });
}

} // namespace Zeph
