#pragma once
// The live-ops records exchanged with the backend: compensations (gifts of
// rewards the backend holds for the player) and the requests and results of
// the statement, the acknowledgement and the compensation calls. JSON members
// carry the field names.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Core::LiveOps {

class VuCompensation {
public:
    VuCompensation();                                    // sentTime is now (local)

    std::uint32_t guid = 0;                              // used to claim it
    Hexling::Core::DateTime sentTime;
    std::vector<Hexling::Core::VuReward> rewards;
    std::optional<std::string> titleID;
    std::optional<std::string> descriptionID;
    std::map<std::string, nlohmann::json> payload;
    std::optional<std::string> notes;
    std::vector<std::string> notifyMessageRecipients;
    std::optional<std::string> notifyMessageTitle;
    std::optional<std::string> notifyMessageBody;

    ZEPH_JSON_FIELDS(VuCompensation, guid, sentTime, rewards, titleID, descriptionID, payload, notes,
                     notifyMessageRecipients, notifyMessageTitle, notifyMessageBody)
};

struct GetLiveOpsStatementRequest {
    GetLiveOpsStatementRequest();                        // both versions printed "x.y.z"
    std::string gameVersion;
    std::string hexlingVersion;
    std::map<std::string, nlohmann::json> extraGameData;
};
ZEPH_JSON_RECORD(GetLiveOpsStatementRequest, gameVersion, hexlingVersion, extraGameData)

struct AcknowledgeLiveOpsCommandsRequest {
    std::vector<std::string> commands;                   // the commands acknowledged
};
ZEPH_JSON_RECORD(AcknowledgeLiveOpsCommandsRequest, commands)

struct GetCompensationsRequest {
    std::optional<std::string> playFabID;
    std::optional<std::string> gameCode;                 // obsolete from SDK 2.6.0
};
ZEPH_JSON_RECORD(GetCompensationsRequest, playFabID, gameCode)

struct GetCompensationsResult {
    bool successful = false;
    std::optional<std::string> message;
    std::vector<VuCompensation> data;
};
ZEPH_JSON_RECORD(GetCompensationsResult, successful, message, data)

struct ClaimCompensationRequest {
    std::uint32_t guid = 0;
    std::optional<std::string> gameCode;                 // obsolete from SDK 2.6.0
};
ZEPH_JSON_RECORD(ClaimCompensationRequest, guid, gameCode)

struct ClaimCompensationResult {
    bool successful = false;
    std::optional<std::string> message;
};
ZEPH_JSON_RECORD(ClaimCompensationResult, successful, message)

} // namespace Hexling::Core::LiveOps
