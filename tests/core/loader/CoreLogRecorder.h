/*
 * Subscribes to the four VuLogger events on construction and unsubscribes on destruction, keeping
 * each message as text in a separate list per kind. Tests read those lists directly or through
 * substring checks. A recorder hears only what is logged between those two moments, so create it
 * before the code under test runs.
 */
#pragma once
// Records every VuLogger entry and exception for the life of the recorder.

#include <string>
#include <vector>

#include "core/base/VuLogger.h"

namespace coreloader_test {

class CoreLogRecorder {
public:
    CoreLogRecorder() {
        using namespace Hexling::Core;
        m_ids[0] = VuLogger::onLog().Add([this](const LogEntry& e) { infos.push_back(e.message.value_or("")); });
        m_ids[1] = VuLogger::onLogWarning().Add([this](const LogEntry& e) { warnings.push_back(e.message.value_or("")); });
        m_ids[2] = VuLogger::onLogError().Add([this](const LogEntry& e) { errors.push_back(e.message.value_or("")); });
        m_ids[3] = VuLogger::onLogException().Add([this](const std::exception& e) { exceptions.push_back(e.what()); });
    }
    ~CoreLogRecorder() {
        using namespace Hexling::Core;
        // The handlers capture this, so they are removed here, before the lists they write to are
        // destroyed.
        VuLogger::onLog().Remove(m_ids[0]);
        VuLogger::onLogWarning().Remove(m_ids[1]);
        VuLogger::onLogError().Remove(m_ids[2]);
        VuLogger::onLogException().Remove(m_ids[3]);
    }
    // A copy would hold the same four ids and remove the original's handlers when it is destroyed.
    CoreLogRecorder(const CoreLogRecorder&) = delete;
    CoreLogRecorder& operator=(const CoreLogRecorder&) = delete;

    bool HasInfo(const std::string& text) const { return Contains(infos, text); }
    bool HasWarning(const std::string& text) const { return Contains(warnings, text); }
    bool HasError(const std::string& text) const { return Contains(errors, text); }

    std::vector<std::string> infos, warnings, errors, exceptions;

private:
    static bool Contains(const std::vector<std::string>& list, const std::string& text) {
        for (const auto& s : list)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    std::uint64_t m_ids[4] = {};
};

}  // namespace coreloader_test
