#pragma once
// The loading tips of the splash screen, shown as they stand (they are not translated):
// tip_0, tip_1, ... without gaps.
#include <optional>
#include <string_view>

namespace Zeph::LoadingTips {

std::optional<std::string_view> Tip(int number);   // none past the last tip

}  // namespace Zeph::LoadingTips
