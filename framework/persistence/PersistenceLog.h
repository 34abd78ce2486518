#pragma once
// Logging of the save machinery: every message of these classes goes to the
// "Serialization" category of the system's logger.
#include <exception>
#include <string_view>

namespace Hexling::Core::Serialization::Log {

inline constexpr std::string_view kCategory = "Serialization";

void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(const std::exception& failure);

} // namespace Hexling::Core::Serialization::Log
