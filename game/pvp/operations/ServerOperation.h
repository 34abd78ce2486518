#pragma once
// One queued backend operation: a code naming the call and a text-keyed bag of parameters;
// the entry "request" holds the request record when the call's handler takes one.
#include <any>
#include <cstdint>
#include <map>
#include <string>

namespace Hexling::Server {

enum class SERVER_OP : std::int32_t {
    SLR_Initialize = 0,
    SLR_GetClaimableCalendars = 1,
    SLR_GetAutoClaimableCalendars = 2,
    SLR_GetCalendarList = 3,
    SLR_GetCalendar = 4,
    SLR_GetCalendarStatus = 5,
    SLR_Claim = 6,
    SLR_GetSchedule = 7,
    SLR_KnownCalendars = 8,
    SLR_KnwonSchedules = 9,
    PLR_GetLeagueWinsPerStage = 10,
    PLR_GetLeagueAllRewards = 11,
    PLR_GetLeagueRewardsCurrent = 12,
    PLR_GetLeagueRewardsForSeason = 13,
    PLR_GetWhenSeasonEnds = 14,
    PLR_GetLeaguePerMatchRewards = 15,
    PLR_GetMyLeagueSeasonEndRewards = 16,
    PLR_GetEndOfSeasonLeagueRewardsFor = 17,
    PLR_GetLeagueStageRewardsForSeason = 18,
    PLR_PVPUpdateDeckPower = 19,
    PLR_GetLeagueRewardsAroundStage = 20,
    PLR_Top100 = 21,
    PLR_RewardShardList = 22,
    PLR_CompletedShards = 23,
    PLR_AllowShards = 24,
    PLR_SetShardList = 25,
    LDR_Get = 26,
    LDR_GetPlayer = 27,
    AWC_Status = 28,
    AWC_UsePVE = 29,
    AWC_UsePVP = 30,
    AWC_Claim = 31,
    AWC_UsePVPRefill = 32,
    AWC_FullPVPEnergy = 33,
    AWC_ZeroPVPEnergy = 34,
    PVP_EnterMatch = 35,
    PVP_PlayingMatch = 36,
    DEBUG_EndMySeason = 37,
    AWC_BuyPVPRefill = 38,
};

struct ServerOperation {
    SERVER_OP operation = SERVER_OP::SLR_Initialize;
    std::map<std::string, std::any> var;

    explicit ServerOperation(SERVER_OP op) : operation(op) {}
    template <class Request>
    ServerOperation(SERVER_OP op, Request request) : operation(op) {   // with the entry "request"
        var["request"] = std::move(request);
    }

    // The "request" entry as its record type; nullptr when absent or of another type.
    template <class Request>
    const Request* request() const {
        const auto it = var.find("request");
        return it == var.end() ? nullptr : std::any_cast<Request>(&it->second);
    }
};

}  // namespace Hexling::Server
