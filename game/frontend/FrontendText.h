#pragma once
// Texts of the front end through the process-wide localizer: the key's translation, or the key
// itself while no localizer exists (tests, a failed localization load). Main thread.
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zeph::FrontendText {

std::string Localize(std::string_view key);
std::string Localize(std::string_view key, const std::unordered_map<std::string, double>& numbers);

}  // namespace Zeph::FrontendText
