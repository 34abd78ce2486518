#pragma once

// What the client's operations share for their log lines.

#include <string>

#include "services/backend/PlayFabError.h"

namespace Hexling::Unity {

inline constexpr const char* kCategory = "PlayFab";

std::string ErrorCodeName(const PlayFab::PlayFabError& error);   // the error code's name

} // namespace Hexling::Unity
