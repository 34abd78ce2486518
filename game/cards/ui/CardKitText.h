#pragma once
// The card kit's words and numbers: translations through the system localizer (the key
// itself while there is none) and whole numbers in the localizer's "N0" format.

#include <string>
#include <unordered_map>

namespace Zeph::CardKitText {

using Replacements = std::unordered_map<std::string, std::string>;
using Numbers = std::unordered_map<std::string, double>;

std::string Translate(const std::string& key);
std::string Translate(const std::string& key, const Replacements& replacements, const Numbers& numbers);
std::string N0(long long value);   // "1,234" in English

}  // namespace Zeph::CardKitText
