#pragma once
// AdWatchControl: the client of the backend function "AdWatchControl", which keeps per
// player the rewarded adverts still to be watched for campaign and PvP energy, the PvP
// energy count and the claims waiting for the player. The client never works these numbers
// out: it sends one command per call, caches the last answer and announces each answer
// ("awc_status", "awc_usepve", "awc_usepvp", "awc_claim"). Calls run on the game's server
// operation queue (`PlayFabControl`, codes `AWC_Status` to `AWC_ZeroPVPEnergy` and
// `AWC_BuyPVPRefill`), one at a
// time with the PvP ranking's and the calendars' calls; every answer, failure or unreadable
// answer ends the queued call. A PvP refill sends the refill count held when it was queued,
// and one the server refuses or never answers gives its item back. The answer to a PvP refill is announced as a status, so it
// never runs the advert grant; a claim removes from the profile's pending reasons only those
// it sent. The instant PvP refill sold for gems ("BuyPvpRefill") is bought on the server: it
// takes the gems and adds the energy to its own count, and the buyer hears exactly once what
// it took (none when it refused or never answered). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"
#include "engine/object/Signal.h"
#include "persistence/economy/VuReward.h"
#include "pvp/operations/PlayFabControl.h"

class AdWatchControl : public std::enable_shared_from_this<AdWatchControl> {
public:
    enum class AdWatchControlStatus : std::int32_t {
        RefillInventoryEmpty = 3,
        CanWatchAd = 2,
        Good = 1,
        ErrorServerControlBlockMissing = -1,
        ErrorInvalidArguments = -2,
        CantWatchAd = -3,
        AlreadyClaimed = -4,
        UnknownClaim = -5,
        NoClaimedDefined = -6,
        NotEnoughCurrency = -7,   // a refill bought for gems: the server sees too few
        UnknownError = 7,
        ErrorOutdatedClient = -99,
    };

    struct EnergyStatus {
        std::int32_t Count = 0;
        Hexling::Core::DateTime NextAdd;
    };

    struct AWC_Status {
        bool First = true;
        Hexling::Core::DateTime ClientTime;
        Hexling::Core::DateTime LastUpdateTime;
        AdWatchControlStatus Status = AdWatchControlStatus::UnknownError;
        Hexling::Core::DateTime Time;
        EnergyStatus PVE;
        EnergyStatus PVP;
        EnergyStatus PVPEnergy;
        std::int32_t PVPEnergyRefills = 0;
        std::shared_ptr<std::vector<Hexling::Core::VuReward>> Rewards;
        bool AdRewardPending = false;
    };

    static constexpr const char* EVENT_AWC_STATUS = "awc_status";
    static constexpr const char* EVENT_AWC_PVE = "awc_usepve";
    static constexpr const char* EVENT_AWC_PVP = "awc_usepvp";
    static constexpr const char* EVENT_AWC_CLAIM = "awc_claim";
    static constexpr const char* AWC_CMD_Status = "Status";
    static constexpr const char* AWC_CMD_UsePVE = "UsePVE";
    static constexpr const char* AWC_CMD_UsePVP = "UsePVP";
    static constexpr const char* AWC_CMD_Claim = "Claims";
    static constexpr const char* AWC_CMD_UsePVPRefill = "UsePvpRefill";
    static constexpr const char* AWC_CMD_FullPVPEnergy = "FullPVPEnergy";
    static constexpr const char* AWC_CMD_ZeroPVPEnergy = "ZeroPVPEnergy";
    static constexpr const char* AWC_CMD_BuyPVPRefill = "BuyPvpRefill";

    // The player's one instance (the PvP ranking record owns it once that exists).
    static std::shared_ptr<AdWatchControl> Shared();
    static void ResetShared();
    AdWatchControl();   // use Shared(); the queue's handlers are registered by Shared()

    // The queued request of a claim: the reasons as they were when the claim was asked.
    struct ClaimRequest {
        std::vector<std::string> Claim;
    };
    // The queued request of a PvP refill, taken when the use is queued: the refill items held
    // then (the one being spent among them), which item they are, and the PvP energy the use
    // made pending. A refill the server does not spend gives the item back and drops that energy.
    struct RefillRequest {
        int refills = 0;
        std::string itemId;
        int pendingEnergy = 0;
    };

    void GetStatus(bool forceCall);
    void Claim(const std::vector<std::string>& claims);
    void UsePVE();
    void UsePVP();
    void UsePVPRefill();
    void DebugFullPVPEnergy();
    void DebugZeroPVPEnergy();
    // The answer to a refill bought for gems: the status it left (a copy) and the gems the
    // server took; `answered` is false when no answer came (not logged in, failed, unreadable).
    struct RefillPurchase {
        bool answered = false;
        AdWatchControlStatus status = AdWatchControlStatus::UnknownError;
        int gemsSpent = 0;
    };
    using RefillPurchaseDone = std::function<void(const RefillPurchase&)>;
    // Queued with the login check; when it fails, `done` hears at once that nothing was answered.
    void BuyPVPRefill(RefillPurchaseDone done);

    void UpdateStatus(int energy, std::int64_t nextAdd);
    AWC_Status GetLastStatus() const { return lastStatus; }
    // A backend answer (this function's or a PvP call's) has given the PvP energy count yet.
    bool HasPvpEnergyCount() const { return !lastStatus.First || m_pvpCountArrived; }
    int PVPRefillAmount() const;
    bool ReturnLast();
    bool isBusy() const { return m_inFlight && m_current.isCurrent(); }   // one of its calls is running
    std::size_t queued() const { return m_waiting; }           // its calls waiting on the queue

    // The queue's execution operations.
    void Do_GetStatus(Hexling::Server::PlayFabControl::Completion done);
    void Do_Claim(const ClaimRequest& request, Hexling::Server::PlayFabControl::Completion done);
    void Do_UsePVE(Hexling::Server::PlayFabControl::Completion done);
    void Do_UsePVP(Hexling::Server::PlayFabControl::Completion done);
    void Do_UsePVPRefill(const RefillRequest& request, Hexling::Server::PlayFabControl::Completion done);
    void Do_DebugFullPVPEnergy(Hexling::Server::PlayFabControl::Completion done);
    void Do_DebugZeroPVPEnergy(Hexling::Server::PlayFabControl::Completion done);
    void Do_BuyPVPRefill(const RefillPurchaseDone& buyer, Hexling::Server::PlayFabControl::Completion done);

    AWC_Status lastStatus;

private:
    bool m_pvpCountArrived = false;
    struct Operation {
        std::string name;        // for the log: "GetStatus", "UsePVE" ...
        std::string command;
        std::vector<std::string> claims;
        std::optional<RefillRequest> refill;
        RefillPurchaseDone buyer;   // a refill bought for gems
    };
    static bool IsLoggedIn();
    void RegisterHandlers();
    bool Queue(Hexling::Server::ServerOperation operation);   // false when the queue refused it
    void Send(const Operation& operation, Hexling::Server::PlayFabControl::Completion done);
    // `localRefills`: the local refill count the answer speaks for (taken when the call went out).
    void OnAnswer(const Operation& operation, const nlohmann::json& functionResult, int localRefills);
    void SetLastStatus(const nlohmann::json& answer, int localRefills);
    static void RefillNotSpent(const RefillRequest& request, const char* why);

    std::size_t m_waiting = 0;
    bool m_inFlight = false;
    bool m_refillSettled = false;   // the answer being handled has settled its refill (spent or given back)
    Hexling::Server::PlayFabControl::Completion m_current;
    std::vector<Engine::Subscription> m_handlers;
};
