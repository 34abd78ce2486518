#pragma once
// AdWatchControl: the client of the backend function "AdWatchControl", which keeps per
// player the rewarded adverts still to be watched for campaign and PvP energy, the PvP
// energy count and the claims waiting for the player. The client never works these numbers
// out: it sends one command per call, caches the last answer and announces each answer
// ("awc_status", "awc_usepve", "awc_usepvp", "awc_claim"). Calls run one at a time, first
// in first out. The answer to a PvP refill is announced as a status, so it never runs the
// advert grant; a claim removes from the profile's pending reasons only those it sent.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"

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

    // The player's one instance (the PvP ranking record owns it once that exists).
    static std::shared_ptr<AdWatchControl> Shared();
    static void ResetShared();

    void GetStatus(bool forceCall);
    void Claim(const std::vector<std::string>& claims);
    void UsePVE();
    void UsePVP();
    void UsePVPRefill();
    void DebugFullPVPEnergy();
    void DebugZeroPVPEnergy();

    void UpdateStatus(int energy, std::int64_t nextAdd);
    AWC_Status GetLastStatus() const { return lastStatus; }
    int PVPRefillAmount() const;
    bool ReturnLast();
    bool isBusy() const { return m_inFlight; }
    std::size_t queued() const { return m_queue.size(); }

    AWC_Status lastStatus;

private:
    struct Operation {
        std::string name;        // for the log: "GetStatus", "UsePVE" ...
        std::string command;
        std::vector<std::string> claims;
    };
    static bool IsLoggedIn();
    void Queue(Operation operation);
    void RunNext();
    void Send(const Operation& operation);
    void OnAnswer(const Operation& operation, const nlohmann::json& functionResult);
    void SetLastStatus(const nlohmann::json& answer);
    void Release();

    std::deque<Operation> m_queue;
    bool m_inFlight = false;
};
