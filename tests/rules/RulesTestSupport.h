#pragma once

// Small helpers shared by the rule-service tests: the JSON serializer installed for a scope,
// and error and warning messages captured from the logger.

#include <memory>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"

namespace RulesTest {

class ScopedSerializer {
public:
    ScopedSerializer() : m_previous(Hexling::Core::VuTextTools::jsonSerializer) {
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    }
    ~ScopedSerializer() { Hexling::Core::VuTextTools::jsonSerializer = m_previous; }
    ScopedSerializer(const ScopedSerializer&) = delete;
    ScopedSerializer& operator=(const ScopedSerializer&) = delete;

private:
    std::shared_ptr<Hexling::Core::IJsonSerializer> m_previous;
};

class LogCapture {
public:
    LogCapture() {
        m_error = Hexling::Core::VuLogger::onLogError().Add(
            [this](const Hexling::Core::LogEntry& e) { errors.push_back(e.message.value_or("")); });
        m_warning = Hexling::Core::VuLogger::onLogWarning().Add(
            [this](const Hexling::Core::LogEntry& e) { warnings.push_back(e.message.value_or("")); });
    }
    ~LogCapture() {
        Hexling::Core::VuLogger::onLogError().Remove(m_error);
        Hexling::Core::VuLogger::onLogWarning().Remove(m_warning);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool HasError(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    bool HasWarning(const std::string& text) const {
        for (const auto& w : warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    Hexling::Core::VuLogSinkList<Hexling::Core::LogEntry>::Id m_error = 0;
    Hexling::Core::VuLogSinkList<Hexling::Core::LogEntry>::Id m_warning = 0;
};

}  // namespace RulesTest
