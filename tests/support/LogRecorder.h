#pragma once
// The system logger's lines while a recorder lives: every level (info, warning, error) and every
// logged exception, in the order they were written, with questions a test asks of them. Log
// lines may come from worker threads (JSON parsing, network time), so the recorder locks.
//
// Header-only: a test program that includes it links the core library itself.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/VuLogger.h"

namespace TestSupport {

class LogRecorder {
public:
    using LogType = Hexling::Core::LogType;
    struct Line {
        LogType type;
        std::string text;
    };

    LogRecorder() {
        using Hexling::Core::LogEntry;
        using Hexling::Core::VuLogger;
        m_ids[0] = VuLogger::onLog().Add([this](const LogEntry& e) { Record(LogType::Info, e.message.value_or("")); });
        m_ids[1] = VuLogger::onLogWarning().Add([this](const LogEntry& e) { Record(LogType::Warning, e.message.value_or("")); });
        m_ids[2] = VuLogger::onLogError().Add([this](const LogEntry& e) { Record(LogType::Error, e.message.value_or("")); });
        m_ids[3] = VuLogger::onLogException().Add([this](const std::exception& e) { Record(LogType::Exception, e.what()); });
    }
    ~LogRecorder() {
        using Hexling::Core::VuLogger;
        VuLogger::onLog().Remove(m_ids[0]);
        VuLogger::onLogWarning().Remove(m_ids[1]);
        VuLogger::onLogError().Remove(m_ids[2]);
        VuLogger::onLogException().Remove(m_ids[3]);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<Line> lines() const {                                  // every line, oldest first
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> texts() const {                           // every line's text, oldest first
        std::vector<std::string> out;
        for (const auto& line : lines()) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> Texts(LogType type) const {               // the texts of one level, oldest first
        std::vector<std::string> out;
        for (const auto& line : lines())
            if (line.type == type) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> infos() const { return Texts(LogType::Info); }
    std::vector<std::string> warnings() const { return Texts(LogType::Warning); }
    std::vector<std::string> errors() const { return Texts(LogType::Error); }
    std::vector<std::string> exceptions() const { return Texts(LogType::Exception); }

    int Count(std::string_view text) const {                           // lines of any level that contain text
        const auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Line& l) { return Holds(l, text); }));
    }
    int Count(LogType type, std::string_view text) const {
        const auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Line& l) { return l.type == type && Holds(l, text); }));
    }
    bool Has(std::string_view text) const { return Count(text) > 0; }
    bool Has(LogType type, std::string_view text) const { return Count(type, text) > 0; }
    bool HasInfo(std::string_view text) const { return Has(LogType::Info, text); }
    bool HasWarning(std::string_view text) const { return Has(LogType::Warning, text); }
    bool HasError(std::string_view text) const { return Has(LogType::Error, text); }
    bool HasException(std::string_view text) const { return Has(LogType::Exception, text); }

    void Clear() {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }
    std::string Dump() const {                                         // one "level: text" line each, for failure output
        static constexpr const char* kLevels[] = {"info", "warning", "error", "exception"};
        std::string out;
        for (const auto& line : lines()) out += std::string(kLevels[static_cast<int>(line.type)]) + ": " + line.text + "\n";
        return out;
    }

private:
    static bool Holds(const Line& line, std::string_view text) { return line.text.find(text) != std::string::npos; }
    void Record(LogType type, std::string text) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({type, std::move(text)});
    }

    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    std::uint64_t m_ids[4] = {};
};

} // namespace TestSupport
