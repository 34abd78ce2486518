#pragma once

// What the client's operations share for their log lines.

#include <optional>
#include <string>
#include <string_view>

#include "core/base/VuLogger.h"
#include "services/backend/PlayFabError.h"

namespace Hexling::Unity {

inline constexpr const char* kCategory = "PlayFab";

std::string ErrorCodeName(const PlayFab::PlayFabError& error);   // the error code's name

// An error answer for a callback taking (result or none, error): logs it with the pattern
// (code name, message), then hands it on.
template <class Callback>
auto Failure(Callback callback, const char* pattern) {
    return [callback, pattern](const PlayFab::PlayFabError& error) {
        Core::VuLogger::LogErrorFormat(kCategory, Core::LogPattern(std::string_view(pattern)), ErrorCodeName(error), error.ErrorMessage);
        if (callback) callback(std::nullopt, error);
    };
}

} // namespace Hexling::Unity
