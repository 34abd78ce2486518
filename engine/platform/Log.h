#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

// The engine's log console: standard error, an optional log file, and any
// active captures. Process-wide and thread-safe (workers may log); each entry
// is written whole under one lock. While a capture is active, standard error
// is silent unless the capture asks to echo.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error, std::string_view context = {});   // "context: what()"
    static void Exception(std::exception_ptr error, std::string_view context = {});      // rethrows inside to read it
    static void Write(LogLevel level, std::string_view message);

    static bool SetFile(const std::filesystem::path& path);   // also append every entry to this file; false when it cannot be opened
    static void CloseFile();
    static void SetStandardErrorEnabled(bool enabled);        // default on
};

// Collects every log entry written while it lives (from any thread). Tests make
// one per test; captures nest.
class LogCapture {
public:
    enum class Echo { Off, On };
    explicit LogCapture(Echo echo = Echo::Off);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;                                // a copy of what was captured so far
    std::size_t Count(LogLevel level) const;
    std::size_t Count(LogLevel level, std::string_view substring) const;  // entries of that level containing the text
    bool Contains(std::string_view substring) const;                      // any level
    bool Contains(LogLevel level, std::string_view substring) const;
    void Clear();
    std::string Dump() const;                                             // all entries, one per line

private:
    friend class Log;
    void Add(const LogEntry& entry);

    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    Echo m_echo;
};

} // namespace Engine
