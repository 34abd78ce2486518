#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace PlayFab {

// The backend's error codes that callers tell apart. Codes the backend sends
// that are not listed keep their number and read as Unknown by name.
enum class PlayFabErrorCode : int {
    Unknown = 1,
    ConnectionError = 2,
    JsonParseError = 3,
    RequestTimedOut = 4,
    Success = 0,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidUsernameOrPassword = 1003,
    InvalidTitleId = 1004,
    AccountAlreadyLinked = 1011,
    LinkedAccountAlreadyClaimed = 1012,
    ItemNotFound = 1047,
    NotAuthenticated = 1074,
    NotAuthorized = 1089,
    InvalidSessionTicket = 1102,
    ExpiredGameTicket = 1116,
    ServiceUnavailable = 1123,
    ExpiredAuthToken = 1153,
    CloudScriptNotFound = 1192,
    DataLengthExceeded = 1208,
    NoConsumableUsesLeft = 1234,
    InvalidSecretKey = 1300,
};

std::string_view ToString(PlayFabErrorCode code);           // the code's name ("AccountBanned"); "Unknown" for others
PlayFabErrorCode ErrorCodeFromName(std::string_view name);  // Unknown when not listed

// A failed call: the backend's answer, or a transport failure made to look like one.
struct PlayFabError {
    int HttpCode = 0;
    std::string HttpStatus;
    PlayFabErrorCode Error = PlayFabErrorCode::Unknown;
    std::string ErrorName;                                  // as the backend named it
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    static PlayFabError Make(PlayFabErrorCode code, std::string message, int httpCode = 0);
    std::string GenerateErrorReport() const;                // "<name>: <message>" and the details, one per line
};

} // namespace PlayFab
