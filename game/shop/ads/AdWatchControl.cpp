/*
 * Carries advert and PvP-refill requests to the backend and spreads its answers through the game.
 * A public call queues a ServerOperation; its registered handler runs the matching Do_ method,
 * which describes the call to Send. Send makes the cloud call, and OnAnswer stores the status,
 * raises the event and settles energy, claims or refills. The queued call's completion must run on
 * each path, and a refill or purchase that ends without a usable answer must be settled as not
 * spent. The cached lastStatus serves repeated status requests for up to a minute.
 */
#include "shop/ads/AdWatchControl.h"

#include <algorithm>
#include <utility>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/base/HexlingConstants.h"
#include "engine/frame/Runtime.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/energy/EnergyManager.h"

using Hexling::Core::DateTime;
using Hexling::Core::VuLogger;
using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

namespace {

std::shared_ptr<AdWatchControl>& SharedSlot() {
    static std::shared_ptr<AdWatchControl> slot;
    return slot;
}

DateTime FromUnixMs(std::int64_t ms) { return DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(ms)); }

// A missing or non-numeric key gives 0, which FromUnixMs turns into the start of 1970. A NextAdd
// read that way is already in the past, so ReturnLast will not reuse that status and the next
// status request goes to the server.
std::int64_t MsOf(const nlohmann::json& node, const char* key) {
    return node.contains(key) && node[key].is_number() ? node[key].get<std::int64_t>() : 0;
}

int IntOf(const nlohmann::json& node, const char* key) {
    return node.contains(key) && node[key].is_number() ? node[key].get<int>() : 0;
}

void SetEnergy(AdWatchControl::EnergyStatus& status, const nlohmann::json& answer, const char* key) {
    const auto node = answer.contains(key) && answer[key].is_object() ? answer[key] : nlohmann::json::object();
    status.Count = IntOf(node, "Count");
    status.NextAdd = FromUnixMs(MsOf(node, "NextAdd"));
}

void ClearPendingEnergy(int serverCount) {
    if (auto energy = EnergyManager::GetAsIs()) energy->OnServerPvpEnergy(serverCount);
}

} // namespace

AdWatchControl::AdWatchControl() = default;

// Handlers are registered after make_shared because weak_from_this yields an empty pointer until a
// shared_ptr owns the object; called from the constructor, each handler would find its control
// gone.
std::shared_ptr<AdWatchControl> AdWatchControl::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        slot = std::make_shared<AdWatchControl>();
        slot->RegisterHandlers();
    }
    return slot;
}

void AdWatchControl::RegisterHandlers() {
    std::weak_ptr<AdWatchControl> weak = weak_from_this();
    // A handler of a control that is gone ends its call at once.
    auto serve = [this, weak](SERVER_OP op, void (AdWatchControl::*run)(PlayFabControl::Completion)) {
        m_handlers.push_back(PlayFabControl::RegisterHandler(op, [weak, run](const ServerOperation&, PlayFabControl::Completion done) {
            auto control = weak.lock();
            if (!control) return done();
            ((*control).*run)(std::move(done));
        }));
    };
    serve(SERVER_OP::AWC_Status, &AdWatchControl::Do_GetStatus);
    serve(SERVER_OP::AWC_UsePVE, &AdWatchControl::Do_UsePVE);
    serve(SERVER_OP::AWC_UsePVP, &AdWatchControl::Do_UsePVP);
    serve(SERVER_OP::AWC_FullPVPEnergy, &AdWatchControl::Do_DebugFullPVPEnergy);
    serve(SERVER_OP::AWC_ZeroPVPEnergy, &AdWatchControl::Do_DebugZeroPVPEnergy);
    m_handlers.push_back(PlayFabControl::RegisterHandler(SERVER_OP::AWC_Claim, [weak](const ServerOperation& op, PlayFabControl::Completion done) {
        auto control = weak.lock();
        if (!control) return done();
        const auto* request = op.request<ClaimRequest>();
        control->Do_Claim(request ? *request : ClaimRequest{}, std::move(done));
    }));
    // The request is read before the control is locked, because the item was taken when the refill
    // was queued: even with the control gone, RefillNotSpent must be able to give it back.
    m_handlers.push_back(PlayFabControl::RegisterHandler(SERVER_OP::AWC_UsePVPRefill, [weak](const ServerOperation& op, PlayFabControl::Completion done) {
        const auto* request = op.request<RefillRequest>();
        auto control = weak.lock();
        if (!control) {
            if (request) RefillNotSpent(*request, "the advert-watch control is gone");
            return done();
        }
        control->Do_UsePVPRefill(request ? *request : RefillRequest{}, std::move(done));
    }));
    m_handlers.push_back(PlayFabControl::RegisterHandler(SERVER_OP::AWC_BuyPVPRefill, [weak](const ServerOperation& op, PlayFabControl::Completion done) {
        const auto* buyer = op.request<RefillPurchaseDone>();
        auto control = weak.lock();
        if (!control) {
            if (buyer && *buyer) (*buyer)(RefillPurchase{});
            return done();
        }
        control->Do_BuyPVPRefill(buyer ? *buyer : RefillPurchaseDone{}, std::move(done));
    }));
}

// Drops only the slot's own reference. The handlers hold weak pointers, so they do not keep the
// old control alive, and the next Shared() call builds and registers a new one.
void AdWatchControl::ResetShared() { SharedSlot().reset(); }

bool AdWatchControl::IsLoggedIn() {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

// An unforced request with a fresh enough cache is answered at once by an event carrying the
// cached status. Otherwise the event comes only with the server's answer; when not logged in,
// nothing is queued and no event is raised, so callers cannot count on one.
void AdWatchControl::GetStatus(bool forceCall) {
    if (!forceCall && ReturnLast()) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, GetLastStatus());
        return;
    }
    if (IsLoggedIn()) Queue(ServerOperation(SERVER_OP::AWC_Status));
}

void AdWatchControl::Claim(const std::vector<std::string>& claims) {
    if (IsLoggedIn()) Queue(ServerOperation(SERVER_OP::AWC_Claim, ClaimRequest{claims}));   // the reasons as they are now
}

// These two do not test the login here; Send does, and then ends the call without raising an
// event.
void AdWatchControl::UsePVE() { Queue(ServerOperation(SERVER_OP::AWC_UsePVE)); }
void AdWatchControl::UsePVP() { Queue(ServerOperation(SERVER_OP::AWC_UsePVP)); }
void AdWatchControl::UsePVPRefill() {
    RefillRequest request;
    request.refills = PVPRefillAmount();   // now: the item being spent may be gone by the time the call goes out
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (tuning) {
        request.itemId = tuning->GetString("pvp_inventory_item").value_or("");
        request.pendingEnergy = std::max(0, tuning->GetInt("pvp_refill_amount"));
    }
    if (!Queue(ServerOperation(SERVER_OP::AWC_UsePVPRefill, request))) RefillNotSpent(request, "not queued");
}
// The buyer is told even when the purchase never leaves the device: without a login or a place in
// the queue it gets a default RefillPurchase. The callback is copied into the operation, not
// moved, because the same statement may still need it when Queue refuses.
void AdWatchControl::BuyPVPRefill(RefillPurchaseDone done) {
    if (!IsLoggedIn()) {
        if (done) done(RefillPurchase{});
        return;
    }
    if (!Queue(ServerOperation(SERVER_OP::AWC_BuyPVPRefill, done)) && done) done(RefillPurchase{});
}
void AdWatchControl::DebugFullPVPEnergy() {
    if (IsLoggedIn()) Queue(ServerOperation(SERVER_OP::AWC_FullPVPEnergy));
}
void AdWatchControl::DebugZeroPVPEnergy() {
    if (IsLoggedIn()) Queue(ServerOperation(SERVER_OP::AWC_ZeroPVPEnergy));
}

// Returns false when the operation was not accepted, and the caller must then settle whatever it
// had promised. The waiting count goes up before Add, so a handler that ran inside Add would find
// its own call counted when Send lowers it; a refusal takes the count back. A control that was not
// made through Shared() gets its handlers here on first use.
bool AdWatchControl::Queue(ServerOperation operation) {
    if (m_handlers.empty()) RegisterHandlers();
    ++m_waiting;
    if (PlayFabControl::Instance().Add(std::move(operation))) return true;
    --m_waiting;
    return false;
}

void AdWatchControl::Do_GetStatus(PlayFabControl::Completion done) { Send({"GetStatus", AWC_CMD_Status, {}, {}, {}}, std::move(done)); }
void AdWatchControl::Do_Claim(const ClaimRequest& request, PlayFabControl::Completion done) {
    Send({"Claim", AWC_CMD_Claim, request.Claim, {}, {}}, std::move(done));
}
void AdWatchControl::Do_UsePVE(PlayFabControl::Completion done) { Send({"UsePVE", AWC_CMD_UsePVE, {}, {}, {}}, std::move(done)); }
void AdWatchControl::Do_UsePVP(PlayFabControl::Completion done) { Send({"UsePVP", AWC_CMD_UsePVP, {}, {}, {}}, std::move(done)); }
void AdWatchControl::Do_UsePVPRefill(const RefillRequest& request, PlayFabControl::Completion done) {
    Send({"UsePVPRefill", AWC_CMD_UsePVPRefill, {}, request, {}}, std::move(done));
}
void AdWatchControl::Do_DebugFullPVPEnergy(PlayFabControl::Completion done) {
    Send({"DebugFullPVPEnergy", AWC_CMD_FullPVPEnergy, {}, {}, {}}, std::move(done));
}
void AdWatchControl::Do_DebugZeroPVPEnergy(PlayFabControl::Completion done) {
    Send({"DebugZeroPVPEnergy", AWC_CMD_ZeroPVPEnergy, {}, {}, {}}, std::move(done));
}
void AdWatchControl::Do_BuyPVPRefill(const RefillPurchaseDone& buyer, PlayFabControl::Completion done) {
    Send({"BuyPVPRefill", AWC_CMD_BuyPVPRefill, {}, {}, buyer}, std::move(done));
}

// Gives the amount of the first inventory entry whose id matches the tuned item; a missing
// profile, tuning table or item id counts as 0.
int AdWatchControl::PVPRefillAmount() const {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (!profile || !tuning) return 0;
    const auto id = tuning->GetString("pvp_inventory_item");
    if (!id) return 0;
    for (const auto& item : profile->inventory())
        if (item.id == *id) return item.amount;
    return 0;
}

// Login is tested again here because the session may have ended while the operation waited in the
// queue.
void AdWatchControl::Send(const Operation& operation, PlayFabControl::Completion done) {
    if (m_waiting > 0) --m_waiting;
    m_inFlight = true;
    m_current = done;
    // Ends the queued call exactly once, whatever the answer was.
    std::weak_ptr<AdWatchControl> weak = weak_from_this();
    // The flag is cleared before done() runs: should the completion start the next queued call,
    // that call's Send sets the flag again, and clearing it afterwards would wipe it. The weak
    // pointer lets done() run even when the control no longer exists.
    auto release = [weak, done] {
        if (auto control = weak.lock()) control->m_inFlight = false;
        done();
    };
    // A refill sends the count taken when it was queued, not the present one, since its item has
    // left the inventory by now. With 3 tickets at that moment, 3 is sent and localRefills becomes
    // 2; other commands use the present count for both.
    const int sentRefills = operation.refill ? operation.refill->refills : PVPRefillAmount();
    // The local refill count the answer's "ReFills" speaks for: a refill's item was taken right
    // after its count was.
    const int localRefills = operation.refill ? std::max(0, sentRefills - 1) : sentRefills;
    nlohmann::json request{{"clientVersion", Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z")},
                           {"Command", operation.command},
                           {"PVPEnergyRefills", sentRefills}};
    if (operation.command == AWC_CMD_Claim) {
        request["Claim"] = operation.claims;
        // This empties the list in place, so status copies that share the pointer lose these
        // rewards as well.
        if (lastStatus.Rewards) lastStatus.Rewards->clear();
    }
    // A refill that ends without an answer of the server was not spent there (as far as this
    // client can tell): its item comes back; a buyer hears that nothing was answered.
    auto unanswered = [operation](const char* why) {
        if (operation.refill) RefillNotSpent(*operation.refill, why);
        if (operation.buyer) operation.buyer(RefillPurchase{});
    };
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        VuLogger::Log("AdWatchControl." + operation.name + ": not logged in");
        unanswered("not logged in");
        release();
        return;
    }
    auto routine = client->ExecuteCloudScriptAsync("AdWatchControl", request, true, [weak, operation, release, unanswered, localRefills](const auto& result, const auto& error) {
        auto control = weak.lock();
        if (error) {
            VuLogger::Log("AdWatchControl." + operation.name + ": " + error->GenerateErrorReport());
            unanswered("the call failed");
            return release();
        }
        if (!control || !result || result->FunctionResult.is_null()) {
            unanswered("no answer");
            return release();
        }
        // Reset for each answer, then set by OnAnswer just before it settles a refill or purchase.
        // If a listener or the buyer throws after that point, the catch below must not settle
        // again, or the item would come back twice or the buyer be called twice.
        control->m_refillSettled = false;
        try {
            control->OnAnswer(operation, result->FunctionResult, localRefills);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
            // Only an answer that failed before its refill (or purchase) was settled leaves it open.
            if (!control->m_refillSettled) unanswered("the answer could not be read");
        }
        release();
    });
    Engine::Runtime::Get().StartRoutine(std::move(routine), "AdWatchControl");
}

// Works on a copy and assigns it at the end, so an answer that throws halfway, for example on a
// reward whose Value is not a string, leaves lastStatus as it was. Refill example: the server
// reports 2 and localRefills is 2; if another ticket was used during the call, 1 is held now and
// the result is 2 + 1 - 2 = 1.
void AdWatchControl::SetLastStatus(const nlohmann::json& answer, int localRefills) {
    if (!answer.is_object() || !answer.contains("Status") || !answer["Status"].is_number_integer())
        throw std::runtime_error("[AdWatchControl] The answer has no status");
    AWC_Status status = lastStatus;
    status.First = false;
    status.AdRewardPending = IntOf(answer, "Pending") != 0;
    // The two times start equal but part later: ClientTime stays at the arrival of the answer and
    // limits the cache's age, while LastUpdateTime follows each advance of Time in ReturnLast.
    status.ClientTime = status.LastUpdateTime = DateTime::UtcNow();
    status.Status = static_cast<AdWatchControlStatus>(answer["Status"].get<int>());
    SetEnergy(status.PVE, answer, "PVE");
    SetEnergy(status.PVP, answer, "PVP");
    SetEnergy(status.PVPEnergy, answer, "PVPEnergy");
    // Refills used (or given back) here since the call went out are not in the server's count
    // yet; the main screen mirrors this count into the inventory, so it must not bring back a
    // ticket used meanwhile.
    status.PVPEnergyRefills = std::max(0, IntOf(answer, "ReFills") + PVPRefillAmount() - localRefills);
    status.Time = FromUnixMs(MsOf(answer, "Time"));
    if (answer.contains("Rewards") && answer["Rewards"].is_array()) {
        auto rewards = std::make_shared<std::vector<Hexling::Core::VuReward>>();
        for (const auto& reward : answer["Rewards"])
            if (reward.is_object())
                rewards->emplace_back(reward.value("Category", ""), reward.value("Item", ""), reward.value("Value", ""));
        status.Rewards = rewards;
    } else {
        status.Rewards.reset();
    }
    lastStatus = status;
}

// The status is stored before any event goes out, so a listener that asks for the last status gets
// the new one. The local copy keeps the values steady for the rest of the method: AdManager's PvP
// handler, for one, calls GetStatus during the dispatch, which can move lastStatus.Time.
void AdWatchControl::OnAnswer(const Operation& operation, const nlohmann::json& functionResult, int localRefills) {
    SetLastStatus(functionResult, localRefills);
    const auto copy = GetLastStatus();
    // True only for this one status. Other refusals reach the listeners with false, so a listener
    // must check the status too, as AdManager::Grant does.
    const bool cantWatch = copy.Status == AdWatchControlStatus::CantWatchAd;
    const std::string& command = operation.command;
    if (command == AWC_CMD_Status) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);
        ClearPendingEnergy(copy.PVPEnergy.Count);
    } else if (command == AWC_CMD_Claim) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_CLAIM, copy);
        ClearPendingEnergy(copy.PVPEnergy.Count);
        if (auto profile = Zeph::PlayerInfo::GetAsIs()) {
            // Only the reasons this claim carried; reasons added meanwhile wait for the next claim.
            auto& pending = profile->pendingListOfReasonsForRewards;
            // Each sent reason removes one matching entry. With a, a, b pending and a single a
            // sent, a and b remain, so a duplicate added during the call is kept for the next
            // claim.
            for (const auto& sent : operation.claims) {
                auto it = std::find(pending.begin(), pending.end(), sent);
                if (it != pending.end()) pending.erase(it);
            }
        }
    } else if (command == AWC_CMD_UsePVE) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_PVE, cantWatch, copy);
    } else if (command == AWC_CMD_UsePVP) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_PVP, cantWatch, copy);
        ClearPendingEnergy(copy.PVPEnergy.Count);
    } else if (command == AWC_CMD_UsePVPRefill) {
        const auto request = operation.refill.value_or(RefillRequest{});
        m_refillSettled = true;
        if (copy.Status == AdWatchControlStatus::Good) {
            if (auto energy = EnergyManager::GetAsIs()) energy->OnServerRefillAnswered(request.pendingEnergy, EnergyManager::RefillOutcome::Spent);
        } else {
            RefillNotSpent(request, "refused by the server");
        }
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);   // a refill is no advert: no advert grant
    } else if (command == AWC_CMD_BuyPVPRefill) {
        // The server's count holds whatever it added: nothing is pending on this device.
        ClearPendingEnergy(copy.PVPEnergy.Count);
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);
        // The first field marks that the server did answer, unlike the default RefillPurchase used
        // on failures. Gems are reported only for a Good status, and a negative figure becomes 0.
        RefillPurchase bought{true, copy.Status, copy.Status == AdWatchControlStatus::Good ? std::max(0, IntOf(functionResult, "GemsSpent")) : 0};
        m_refillSettled = true;
        if (operation.buyer) operation.buyer(bought);
    } else {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);
    }
}

// Undoes a queued refill on the device: the energy manager is told first, then one item is
// returned and saved. It needs no control object, so handlers can call it after the control is
// gone. When the count at queue time was 0 no item had been taken, and none is returned.
void AdWatchControl::RefillNotSpent(const RefillRequest& request, const char* why) {
    VuLogger::LogWarningFormat("Store", "[AdWatchControl] A PvP refill was not spent ({0}); its pending energy is dropped", std::string(why));
    if (auto energy = EnergyManager::GetAsIs()) energy->OnServerRefillAnswered(request.pendingEnergy, EnergyManager::RefillOutcome::NotSpent);
    auto profile = Zeph::PlayerInfo::GetAsIs();
    // Only an item this client counted when the use was queued can have been the one spent.
    if (!profile || request.refills <= 0 || request.itemId.empty()) return;
    profile->AddInventoryItem(request.itemId, 1, "PvpRefillNotSpent");
    if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
}

// Decides whether the cached status may be reused and, if so, moves its server time forward. For
// an answer at 12:00:00, a request at 12:00:40 adds 40 s and one at 12:00:50 adds 10 s more,
// because LastUpdateTime moved along; from 12:01:00 on it is refused. Once any of the three
// NextAdd times has passed, a count may have changed on the server, so the cache is refused as
// well.
bool AdWatchControl::ReturnLast() {
    if (lastStatus.First) return false;
    const DateTime now = DateTime::UtcNow();
    if ((now - lastStatus.ClientTime).TotalMinutes() >= 1.0) return false;
    if (now.Ticks() > lastStatus.PVPEnergy.NextAdd.Ticks() || now.Ticks() > lastStatus.PVP.NextAdd.Ticks() ||
        now.Ticks() > lastStatus.PVE.NextAdd.Ticks())
        return false;
    lastStatus.Time = lastStatus.Time + (now - lastStatus.LastUpdateTime);
    lastStatus.LastUpdateTime = now;
    return true;
}

// Takes in a PvP energy count that arrives outside the calls above. Only that count and its next
// time change; First and ClientTime stay, so this neither makes an empty cache usable nor
// lengthens the life of a filled one.
void AdWatchControl::UpdateStatus(int energy, std::int64_t nextAdd) {
    m_pvpCountArrived = true;
    lastStatus.PVPEnergy.Count = energy;
    lastStatus.PVPEnergy.NextAdd = FromUnixMs(nextAdd);
    ClearPendingEnergy(energy);
}
