/*
 * Translates error codes to names and back through one table, and builds and prints error records.
 * Make fills in the name with ToString, and GenerateErrorReport falls back on it when a record has
 * none.
 */
#include "services/backend/PlayFabError.h"

#include <array>
#include <utility>

namespace PlayFab {

namespace {
// The size is written out, so a new code needs its row and a higher count. With too many rows it
// does not compile; with too few, the spare rows have an empty name. The names are literals, so
// the views stay valid.
constexpr std::array<std::pair<PlayFabErrorCode, std::string_view>, 23> kNames{{
    {PlayFabErrorCode::Unknown, "Unknown"},
    {PlayFabErrorCode::ConnectionError, "ConnectionError"},
    {PlayFabErrorCode::JsonParseError, "JsonParseError"},
    {PlayFabErrorCode::RequestTimedOut, "RequestTimedOut"},
    {PlayFabErrorCode::Success, "Success"},
    {PlayFabErrorCode::InvalidParams, "InvalidParams"},
    {PlayFabErrorCode::AccountNotFound, "AccountNotFound"},
    {PlayFabErrorCode::AccountBanned, "AccountBanned"},
    {PlayFabErrorCode::InvalidUsernameOrPassword, "InvalidUsernameOrPassword"},
    {PlayFabErrorCode::InvalidTitleId, "InvalidTitleId"},
    {PlayFabErrorCode::AccountAlreadyLinked, "AccountAlreadyLinked"},
    {PlayFabErrorCode::LinkedAccountAlreadyClaimed, "LinkedAccountAlreadyClaimed"},
    {PlayFabErrorCode::ItemNotFound, "ItemNotFound"},
    {PlayFabErrorCode::NotAuthenticated, "NotAuthenticated"},
    {PlayFabErrorCode::NotAuthorized, "NotAuthorized"},
    {PlayFabErrorCode::InvalidSessionTicket, "InvalidSessionTicket"},
    {PlayFabErrorCode::ExpiredGameTicket, "ExpiredGameTicket"},
    {PlayFabErrorCode::ServiceUnavailable, "ServiceUnavailable"},
    {PlayFabErrorCode::ExpiredAuthToken, "ExpiredAuthToken"},
    {PlayFabErrorCode::CloudScriptNotFound, "CloudScriptNotFound"},
    {PlayFabErrorCode::DataLengthExceeded, "DataLengthExceeded"},
    {PlayFabErrorCode::NoConsumableUsesLeft, "NoConsumableUsesLeft"},
    {PlayFabErrorCode::InvalidSecretKey, "InvalidSecretKey"},
}};
} // namespace

std::string_view ToString(PlayFabErrorCode code) {
    for (const auto& [value, name] : kNames) {
        if (value == code) return name;
    }
    return "Unknown";
}

PlayFabErrorCode ErrorCodeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    // An unlisted name, such as a newer backend code, becomes Unknown.
    return PlayFabErrorCode::Unknown;
}

PlayFabError PlayFabError::Make(PlayFabErrorCode code, std::string message, int httpCode) {
    PlayFabError error;
    error.HttpCode = httpCode;
    error.Error = code;
    // For an unlisted code the name reads "Unknown" while Error keeps the real code.
    error.ErrorName = std::string(ToString(code));
    error.ErrorMessage = std::move(message);
    return error;
}

std::string PlayFabError::GenerateErrorReport() const {
    std::string report = (ErrorName.empty() ? std::string(ToString(Error)) : ErrorName) + ": " + ErrorMessage;
    // Adds one line per message, repeating the key: two messages under "Email" give two lines that
    // both start with "Email: ".
    for (const auto& [key, messages] : ErrorDetails) {
        for (const auto& message : messages) report += "\n" + key + ": " + message;
    }
    return report;
}

} // namespace PlayFab
