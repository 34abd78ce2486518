/*
 * Collects the logger's output in one list by subscribing to its four channels on construction and
 * unsubscribing on destruction, so a test can search what was logged in between.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/VuLogger.h"

namespace AnalyticsTesting {

// Every message the game's logger writes while it lives.
class VuLogLines {
public:
    VuLogLines() {
        using Hexling::Core::VuLogger;
        // An entry without a message is kept as an empty line.
        auto record = [this](const Hexling::Core::LogEntry& e) { lines.push_back(e.message.value_or("")); };
        m_ids[0] = VuLogger::onLog().Add(record);
        m_ids[1] = VuLogger::onLogWarning().Add(record);
        m_ids[2] = VuLogger::onLogError().Add(record);
        m_ids[3] = VuLogger::onLogException().Add([this](const std::exception& e) { lines.push_back(e.what()); });
    }
    // The callbacks hold this object's address, so each is removed from the channel that issued
    // its id before the lines are destroyed.
    ~VuLogLines() {
        using Hexling::Core::VuLogger;
        VuLogger::onLog().Remove(m_ids[0]);
        VuLogger::onLogWarning().Remove(m_ids[1]);
        VuLogger::onLogError().Remove(m_ids[2]);
        VuLogger::onLogException().Remove(m_ids[3]);
    }
    bool Contains(std::string_view text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    std::uint64_t m_ids[4]{};
};

} // namespace AnalyticsTesting
