/*
 * Forwards the save code's messages to VuLogger under one shared category.
 */
#include "persistence/PersistenceLog.h"

#include "core/base/VuLogger.h"

namespace Hexling::Core::Serialization::Log {

void Debug(std::string_view message) { VuLogger::Debug(kCategory, message); }
void Info(std::string_view message) { VuLogger::Log(kCategory, message); }
void Warning(std::string_view message) { VuLogger::LogWarning(kCategory, message); }
void Error(std::string_view message) { VuLogger::LogError(kCategory, message); }
// Passes on the failure alone: unlike the functions above, it hands over no category.
void Exception(const std::exception& failure) { VuLogger::LogException(failure); }

} // namespace Hexling::Core::Serialization::Log
