/*
 * Sends advert and PvP energy commands to the backend and turns each answer into a cached status
 * and an event. Public calls put an Operation in the queue; RunNext takes one at a time, Send
 * posts it, and OnAnswer stores the answer, dispatches the event and passes the energy count on.
 * m_inFlight guards the queue, so each way out of a request has to reach Release or the commands
 * behind it would never run. GetStatus can skip the request while ReturnLast accepts the cached
 * status.
 */
#include "shop/ads/AdWatchControl.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/base/HexlingConstants.h"
#include "engine/frame/Runtime.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/energy/EnergyManager.h"

using Hexling::Core::DateTime;
using Hexling::Core::VuLogger;

namespace {

// ResetShared empties this slot, and the next Shared call then builds a new instance with no
// cached status.
std::shared_ptr<AdWatchControl>& SharedSlot() {
    static std::shared_ptr<AdWatchControl> slot;
    return slot;
}

DateTime FromUnixMs(std::int64_t ms) { return DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(ms)); }

// A missing or non-numeric field reads as 0, which FromUnixMs turns into 1970. A NextAdd of 1970
// is in the past, so ReturnLast won't reuse that status.
std::int64_t MsOf(const nlohmann::json& node, const char* key) {
    return node.contains(key) && node[key].is_number() ? node[key].get<std::int64_t>() : 0;
}

int IntOf(const nlohmann::json& node, const char* key) {
    return node.contains(key) && node[key].is_number() ? node[key].get<int>() : 0;
}

// A missing node is treated as an empty object, which resets the count to 0 instead of keeping the
// previous one.
void SetEnergy(AdWatchControl::EnergyStatus& status, const nlohmann::json& answer, const char* key) {
    const auto node = answer.contains(key) && answer[key].is_object() ? answer[key] : nlohmann::json::object();
    status.Count = IntOf(node, "Count");
    status.NextAdd = FromUnixMs(MsOf(node, "NextAdd"));
}

void ClearPendingEnergy(int serverCount) {
    if (auto energy = EnergyManager::GetAsIs()) energy->OnServerPvpEnergy(serverCount);
}

} // namespace

std::shared_ptr<AdWatchControl> AdWatchControl::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_shared<AdWatchControl>();
    return slot;
}

void AdWatchControl::ResetShared() { SharedSlot().reset(); }

bool AdWatchControl::IsLoggedIn() {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

// A cached answer is dispatched inside this call, a fetched one later. When the player isn't
// logged in and the cache can't be used, no event follows.
void AdWatchControl::GetStatus(bool forceCall) {
    if (!forceCall && ReturnLast()) {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, GetLastStatus());
        return;
    }
    if (IsLoggedIn()) Queue({"GetStatus", AWC_CMD_Status, {}});
}

void AdWatchControl::Claim(const std::vector<std::string>& claims) {
    if (IsLoggedIn()) Queue({"Claim", AWC_CMD_Claim, claims});   // the reasons as they are now
}

// These three queue without a login check; Send makes it when their turn comes, logs the refusal
// and moves on.
void AdWatchControl::UsePVE() { Queue({"UsePVE", AWC_CMD_UsePVE, {}}); }
void AdWatchControl::UsePVP() { Queue({"UsePVP", AWC_CMD_UsePVP, {}}); }
void AdWatchControl::UsePVPRefill() { Queue({"UsePVPRefill", AWC_CMD_UsePVPRefill, {}}); }
void AdWatchControl::DebugFullPVPEnergy() {
    if (IsLoggedIn()) Queue({"DebugFullPVPEnergy", AWC_CMD_FullPVPEnergy, {}});
}
void AdWatchControl::DebugZeroPVPEnergy() {
    if (IsLoggedIn()) Queue({"DebugZeroPVPEnergy", AWC_CMD_ZeroPVPEnergy, {}});
}

void AdWatchControl::Queue(Operation operation) {
    m_queue.push_back(std::move(operation));
    if (!m_inFlight) RunNext();
}

void AdWatchControl::RunNext() {
    if (m_inFlight || m_queue.empty()) return;
    m_inFlight = true;
    // Copied before the pop, which destroys the queue's element while Send still needs the
    // operation.
    const auto operation = m_queue.front();
    m_queue.pop_front();
    Send(operation);
}

void AdWatchControl::Release() {
    m_inFlight = false;
    RunNext();
}

// Amount of the inventory item named by the pvp_inventory_item tuning value; 0 when the profile,
// the tuning value or the item is absent.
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

void AdWatchControl::Send(const Operation& operation) {
    // Built when the command's turn comes, not when it was queued, so the refill count includes
    // changes made while it waited.
    nlohmann::json request{{"clientVersion", Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z")},
                           {"Command", operation.command},
                           {"PVPEnergyRefills", PVPRefillAmount()}};
    if (operation.command == AWC_CMD_Claim) {
        request["Claim"] = operation.claims;
        // Copies from GetLastStatus share this vector through its pointer, so clearing it empties
        // their rewards too.
        if (lastStatus.Rewards) lastStatus.Rewards->clear();
    }
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        VuLogger::Log("AdWatchControl." + operation.name + ": not logged in");
        Release();
        return;
    }
    // The answer may arrive after the instance is gone; the weak pointer lets it be dropped
    // without keeping the instance alive.
    std::weak_ptr<AdWatchControl> self = weak_from_this();
    auto routine = client->ExecuteCloudScriptAsync("AdWatchControl", request, true, [self, operation](const auto& result, const auto& error) {
        auto control = self.lock();
        if (!control) return;
        if (error) {
            VuLogger::Log("AdWatchControl." + operation.name + ": " + error->GenerateErrorReport());
            control->Release();
            return;
        }
        if (!result || result->FunctionResult.is_null()) {
            control->Release();
            return;
        }
        // Malformed answers and event handlers can throw. Catching here lets Release below still
        // run, so the queue goes on.
        try {
            control->OnAnswer(operation, result->FunctionResult);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
        control->Release();
    });
    Engine::Runtime::Get().StartRoutine(std::move(routine), "AdWatchControl");
}

void AdWatchControl::SetLastStatus(const nlohmann::json& answer) {
    if (!answer.is_object() || !answer.contains("Status") || !answer["Status"].is_number_integer())
        throw std::runtime_error("[AdWatchControl] The answer has no status");
    // The answer is read into a copy and stored only at the end, so an exception halfway leaves
    // lastStatus as it was.
    AWC_Status status = lastStatus;
    status.First = false;
    status.AdRewardPending = IntOf(answer, "Pending") != 0;
    // ClientTime stays at the arrival time to measure the answer's age, while ReturnLast moves
    // LastUpdateTime forward.
    status.ClientTime = status.LastUpdateTime = DateTime::UtcNow();
    status.Status = static_cast<AdWatchControlStatus>(answer["Status"].get<int>());
    SetEnergy(status.PVE, answer, "PVE");
    SetEnergy(status.PVP, answer, "PVP");
    SetEnergy(status.PVPEnergy, answer, "PVPEnergy");
    status.PVPEnergyRefills = IntOf(answer, "ReFills");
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

// The status is stored before any event goes out, so handlers that read it see the new one.
// Commands they queue wait, as m_inFlight is still set.
void AdWatchControl::OnAnswer(const Operation& operation, const nlohmann::json& functionResult) {
    SetLastStatus(functionResult);
    const auto copy = GetLastStatus();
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
            // Each sent reason removes one match: with A, A, B pending and A sent, A and B remain.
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
        if (auto energy = EnergyManager::GetAsIs()) energy->OnServerRefillAnswered();
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);   // a refill is no advert: no advert grant
    } else {
        Hexling::Core::VuEvents::DispatchEvent(EVENT_AWC_STATUS, copy);
    }
}

// True when the cached status can stand in for a request: it came from an answer under a minute
// old, and no NextAdd has passed, since a passed one means the counts may have changed.
bool AdWatchControl::ReturnLast() {
    if (lastStatus.First) return false;
    const DateTime now = DateTime::UtcNow();
    if ((now - lastStatus.ClientTime).TotalMinutes() >= 1.0) return false;
    if (now.Ticks() > lastStatus.PVPEnergy.NextAdd.Ticks() || now.Ticks() > lastStatus.PVP.NextAdd.Ticks() ||
        now.Ticks() > lastStatus.PVE.NextAdd.Ticks())
        return false;
    // Adds only the time since the last update. Calls 20 and 50 seconds after the answer add 20
    // and then 30, so Time is 50 seconds on, not 70.
    lastStatus.Time = lastStatus.Time + (now - lastStatus.LastUpdateTime);
    lastStatus.LastUpdateTime = now;
    return true;
}

// Takes PvP energy learned outside this queue, with nextAdd in Unix milliseconds. First and
// ClientTime stay, so this doesn't make an old status count as fresh.
void AdWatchControl::UpdateStatus(int energy, std::int64_t nextAdd) {
    lastStatus.PVPEnergy.Count = energy;
    lastStatus.PVPEnergy.NextAdd = FromUnixMs(nextAdd);
    ClearPendingEnergy(energy);
}
