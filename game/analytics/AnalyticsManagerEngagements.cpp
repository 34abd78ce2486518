// AnalyticsManager, what comes back from the analytics and marketing services:
// text engagements (offers), custom actions, parameter engagements, image
// engagements shown in the main menu's popup queue, and the install attribution.

#include <cctype>

#include "analytics/AnalyticsManager.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/base/Guid.h"
#include "core/locks/NamedLock.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rewards/RewardManager.h"
#include "shop/offers/VuOfferManager.h"
#include "ui/manager/VuBackActionListener.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Hexling::Unity::Store::OfferRequestCascade;
using Hexling::Unity::Store::VuOfferManager;

namespace {
constexpr const char* kCategory = "Analytics";

// The installed serializer is looked up on every call, so one installed later takes effect at
// once. The fallback is built on the first call and lives until the program ends.
const Hexling::Core::IJsonSerializer& JsonSerializer() {
    static const Hexling::Unity::VuUnityJsonSerializer fallback;
    const auto& installed = Hexling::Core::VuTextTools::jsonSerializer;
    return installed ? *installed : static_cast<const Hexling::Core::IJsonSerializer&>(fallback);
}
} // namespace

void AnalyticsManager::OnReceivedDDNATextEngagement(const std::optional<std::string>&, const std::optional<std::string>& message) {
    VuLogger::Log(kCategory, "Received DeltaDNA text engagement");
    std::string body = message.value_or("");
    std::optional<std::string> kind;
    // Works on body in place, and the same variable is deserialized below. If no kind comes out,
    // the message is ignored without a warning.
    Hexling::Unity::LiveOps::VuDeltaDnaAPI::ExtractJsonAndType(body, kind);
    if (!kind) return;
    std::string lower;
    for (char c : *kind) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The kind is compared in lower case, so "Offer" and "OFFER" are accepted too.
    if (lower != "offer") return;
    // The payload comes from outside, and reading it or building the offer may throw. Catching
    // here turns that into a log entry instead of letting it escape into the service's callback.
    try {
        const auto cascade = JsonSerializer().Deserialize<OfferRequestCascade>(body);
        auto offers = VuOfferManager::Get();
        // A missing offer manager also ends as a null offer, so the early return below covers both
        // cases and offers can be used after it.
        auto offer = offers ? offers->PickOfferFromCascade(cascade) : nullptr;
        if (!offer) {
            VuLogger::LogWarning(kCategory, "Could not pick an offer from the request cascade");
            return;
        }
        VuLogger::Log(kCategory, "Presenting the user the offer \"" + offer->id.value_or("") + "\"");
        offers->InstantiateOffer(offer, cascade.analyticContext, cascade.payload);
        // The save comes after the instantiation so that it includes what the new offer changed.
        if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) save->Save();
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
    }
}

void AnalyticsManager::OnReceivedDDNACustomEngagementAction(const std::string& actionValue) {
    const auto parsed = EventParamsInfo::ParseEventString(actionValue);
    VuLogger::Log(kCategory, "Received DeltaDNA custom engagement action \"" + actionValue + "\"");
    // Prefers the formatted name, then the unformatted one, then an empty text. The comparisons
    // below are case-sensitive.
    const auto name = parsed.formattedEventName().value_or(parsed.unformattedEventName().value_or(""));
    if (name == "giveReward") {
        // A reward granted on the engagement's word alone: only for testing outside production.
        if (Hexling::Core::HexlingConstants::isProductionBuild) {
            VuLogger::LogWarning(kCategory, "[AnalyticsManager] Refused the engagement action giveReward in a production build");
            return;
        }
        VuReward reward(parsed.GetParameter("Category", ""), parsed.GetParameter("Item", ""), parsed.GetParameter("Value", ""));
        reward.SetMetaData("reason", "DeltaDNA Engagement");
        if (auto* rewards = ProfileSeams::rewards().get()) rewards->Award(reward);
        return;
    }
    if (name == "TriggerDecision") {
        // The parameter is read by position, not by name. It is sent on as the next campaign with
        // a new engagement request, which lets one engagement lead to another; an empty value ends
        // the chain.
        const auto next = parsed.GetParameter(0, "");
        if (next.empty()) return;
        Params p = Params::object();
        p["next_campaign_to_trigger"] = next;
        RequestDeltaDNAEngagementWithParameters("imageMessageButtonPressed", p);
        return;
    }
    // The gate is asked about the parsed name, but the dispatch receives the whole action text, so
    // the parameters travel with the event. Names handled above never get this far.
    if (Hexling::Core::VuEventGate::IsAllowed(name)) {
        Hexling::Core::VuEventGate::DispatchFromData(actionValue, "DeltaDNA engagement");
        return;
    }
    VuLogger::LogWarning(kCategory, "Unknown engagement type \"" + name + "\"");
}

void AnalyticsManager::OnReceivedDDNAParameterEngagement(const Params& parameters) {
    // The action runs first and does not depend on the rewards, so one payload may carry both. An
    // action that is not a string is skipped.
    if (parameters.contains("action") && parameters["action"].is_string()) OnReceivedDDNACustomEngagementAction(parameters["action"].get<std::string>());
    // A null item marks a refill, which has a category but neither item nor value. The empty item
    // of the gachapon row is a placeholder, as the payload supplies the real one.
    struct Row { const char* key; const char* category; const char* item; const char* log; };
    static const Row kRows[] = {
        {"currency_soft", "Currency", "Soft", "DeltaDNA gave {0} Soft currency to the player"},
        {"currency_hard", "Currency", "Hard", "DeltaDNA gave {0} Hard currency to the player"},
        {"currency_upgrade", "Currency", "Upgrade", "DeltaDNA gave {0} Upgrade currency to the player"},
        {"currency_media", "Currency", "Ad", "DeltaDNA gave {0} Media currency to the player"},
        {"energy_pve", "Currency", "Energy", "DeltaDNA gave {0} PVE energy to the player"},
        {"energy_pvp", "Currency", "PVPEnergy", "DeltaDNA gave {0} PVP energy to the player"},
        {"energy_pve_refill", "EnergyRefill", nullptr, "DeltaDNA refilled the player's PVE energy"},
        {"energy_pvp_refill", "PVPEnergyRefill", nullptr, "DeltaDNA refilled the player's PVP energy"},
        {"gacha_source", "GachaponPull", "", "DeltaDNA gave the player 1 {0} gachapon pull"},
    };
    Rewards rewards;
    for (const auto& row : kRows) {
        if (!parameters.contains(row.key)) continue;
        const auto& value = parameters[row.key];
        // Rewards carry their value as text: a JSON string is taken without its quotes, and a
        // number such as 50 becomes "50".
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        VuReward reward;
        reward.Category = row.category;
        // Here the payload names the item and the amount is fixed at 1. In the currency rows it is
        // the other way round: the table fixes the item and the payload gives the amount.
        if (std::string(row.key) == "gacha_source") {
            reward.Item = text;
            reward.Value = "1";
        } else if (row.item) {
            reward.Item = row.item;
            reward.Value = text;
        }
        reward.SetMetaData("reason", "DeltaDNA reward");
        std::string line = row.log;
        // The refill texts have no placeholder, and replacing at npos would throw, hence the
        // check.
        if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, text);
        VuLogger::Log(kCategory, line);
        rewards.push_back(std::move(reward));
    }
    if (rewards.empty()) return;
    // Rewards on the engagement's word alone are granted only outside production builds;
    // production rewards come from the backend (mail compensations), never from an engagement payload.
    if (Hexling::Core::HexlingConstants::isProductionBuild) {
        VuLogger::LogWarning(kCategory, "[AnalyticsManager] Refused " + std::to_string(rewards.size()) + " rewards of a parameter engagement in a production build");
        return;
    }
    if (auto* grant = ProfileSeams::rewards().get())
        for (const auto& reward : rewards) grant->Award(reward);
    // The whole list is presented in one call, after the awards.
    RewardManager::PresentRewards(&rewards, false, true);
}

void AnalyticsManager::OnReceivedDDNAImageEngagement(const ImageMessagePtr& imageMessage) {
    VuLogger::Log(kCategory, "Received DeltaDNA image engagement");
    // Fetching the picture and waiting for the menu take many frames, so the work runs as a
    // coroutine and this callback returns at once.
    StartCoroutine(ShowImageEngagementWhenReady(imageMessage));
}

// The message is taken by value so that the coroutine keeps its own pointer while suspended; a
// reference could dangle after the first yield.
Engine::Routine AnalyticsManager::ShowImageEngagementWhenReady(ImageMessagePtr imageMessage) {
    if (!imageMessage || imageMessage->IsShowing()) co_return;
    // The flag is shared because the failure handler and the wait condition both use it and may
    // outlive this scope.
    auto failed = std::make_shared<bool>(false);
    // Subscribed before the fetch starts, so a failure raised during that call is not missed. The
    // handler is removed once the wait is over.
    const auto failure = imageMessage->onDownloadFailed.Add([failed] { *failed = true; });
    imageMessage->FetchResources();
    auto fetched = Engine::WaitUntil([imageMessage, failed] { return *failed || imageMessage->IsReady(); });
    co_yield fetched;
    imageMessage->onDownloadFailed.Remove(failure);
    // Success is judged by the message itself rather than by the flag, so a message that is ready
    // is shown even if a failure was also reported.
    if (!imageMessage->IsReady()) {
        VuLogger::LogError(kCategory, "Failed to download resources for DeltaDNA image engagement");
        co_return;
    }
    auto profile = PlayerInfo::Get();
    if (!profile) co_return;
    // The main menu opens the request in its turn; while the picture shows, the popup queue
    // stays locked and the back key does nothing. Both are released by the message's own
    // action or dismissal, so they never outlive the picture, whatever becomes of this routine.
    auto opened = std::make_shared<bool>(false);
    DelayedMainMenuPopupInfo request;
    request.priority = kImageEngagementPopupPriority;
    // The callback captures the message and the flag but not the manager, so it can still run from
    // the popup queue when this routine has ended.
    request.callback = [imageMessage, opened] {
        *opened = true;
        const Hexling::Core::NamedLock lock(kImageEngagementLockName);
        if (auto owner = PlayerInfo::Get()) owner->popupQueueLock.Lock(lock);
        std::optional<Hexling::Core::Guid> backAction;
        if (auto* back = Pemble::Unity::UI::VuBackActionListener::Get()) backAction = back->EnqueueAction([] { return true; });
        auto released = std::make_shared<bool>(false);
        // Both the action and the dismissal call this, and one message may raise both. The copies
        // share the released flag, so the second call does nothing instead of unlocking again.
        auto release = [lock, backAction, released] {
            if (*released) return;
            *released = true;
            // The listener and the profile are looked up again at release time, because those seen
            // when the picture opened may be gone by then.
            if (auto* listener = Pemble::Unity::UI::VuBackActionListener::Get(); listener && backAction) listener->Dequeue(*backAction);
            if (auto owner = PlayerInfo::Get(); owner && owner->popupQueueLock.IsLocked()) owner->popupQueueLock.Unlock(lock);
        };
        // Both handlers are attached before Show, so a message that closes at once still gives
        // back the lock and the back key.
        imageMessage->onAction.Add([release](const std::string&) { release(); });
        imageMessage->onDismiss.Add(release);
        imageMessage->Show();
    };
    profile->delayedPopupQueue.Enqueue(std::move(request));
    // The message is not showing while its request still waits in the queue either. Without the
    // opened flag this wait would end immediately.
    auto closed = Engine::WaitUntil([imageMessage, opened] { return *opened && !imageMessage->IsShowing(); });
    co_yield closed;
}

void AnalyticsManager::OnReceivedAppsFlyerConversionData(const std::optional<std::string>&, const std::map<std::string, std::string>& data) {
    // The stored flag limits the attribution event to one per set of preferences. Keep the key
    // exactly as spelled, since a new spelling would send the event again for players who already
    // have the flag.
    if (Engine::PlayerPrefs::GetInt("hasSentConverstionData", 0) == 1) return;
    Params body = Params::object();
    // Developer devices on a production build send fixed values, and nothing from the received
    // data is copied.
    if (Hexling::Core::HexlingConstants::isProductionBuild && isDeveloper()) {
        body["afAttrMediaSource"] = "TEST_DEVICE";
        body["afAttrCampaign"] = "TEST_DEVICE";
        body["afAttrStatus"] = "NON-ORGANIC";
        body["acquisitionChannel"] = "TEST_DEVICE::TEST_DEVICE";
    } else {
        auto get = [&](const char* key) -> std::optional<std::string> {
            auto it = data.find(key);
            return it == data.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        const auto media = get("media_source"), campaign = get("campaign"), cost = get("orig_cost");
        auto adset = get("adset");
        std::string lowerAdset;
        for (char c : adset.value_or("")) lowerAdset.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // A missing or empty ad set, or the text "null" in any letter case, falls back to the
        // second key. If that is missing too, an empty text is sent.
        if (!adset || adset->empty() || lowerAdset == "null") adset = get("af_adset");
        // Upper case gives one spelling, the same as in the branch above: "Non-organic" becomes
        // "NON-ORGANIC". A missing status counts as organic.
        std::string status = get("af_status").value_or("ORGANIC");
        for (auto& c : status) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        body["afAttrMediaSource"] = media.value_or("");
        body["afAttrCampaign"] = campaign.value_or("");
        body["afAttrStatus"] = status;
        body["afAttrAdsetName"] = adset.value_or("");
        // The two times and the cost are left out when absent or empty, while the other fields are
        // sent as empty texts.
        if (auto click = get("click_time"); click && !click->empty()) body["afAttrClickTime"] = *click;
        if (auto install = get("install_time"); install && !install->empty()) body["afAttrInstallTime"] = *install;
        if (cost && !cost->empty()) {
            char* end = nullptr;
            const double value = std::strtod(cost->c_str(), &end);
            // The whole text must be a number: "1.5" gives 1.5, but "1.5x" stops before the end
            // and gives 0.
            body["acquisitionCost"] = static_cast<float>(end && *end == '\0' ? value : 0.0);
        }
        // Both parts are needed: "net" and "spring" give "net::spring", while either one alone
        // gives "organic".
        std::string channel = (!media || media->empty() || !campaign || campaign->empty()) ? "organic" : *media + "::" + *campaign;
        // The limit is 70 bytes, separator included. With a 40-byte source and a 40-byte campaign,
        // 82 bytes are cut to 70 and 28 of the campaign remain.
        if (channel.size() > 70) channel.resize(70);
        body["acquisitionChannel"] = channel;
        for (int i = 1; i <= 5; ++i) body["afAttrSub" + std::to_string(i)] = get(("af_sub" + std::to_string(i)).c_str()).value_or("");
    }
    // The event may have to wait for the service, so the body is moved into a coroutine. The flag
    // is stored right after the start, not after the sending, so a second callback in the meantime
    // does not queue another event.
    StartCoroutine(LogEventWhenReady("appsFlyerAttribution", std::move(body)));
    Engine::PlayerPrefs::SetInt("hasSentConverstionData", 1);
    Engine::PlayerPrefs::Save();
}

} // namespace Zeph
