#include "engine/platform/Log.h"
#include "engine/platform/LogListener.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

namespace Engine {

namespace {

struct LogListener {
    std::recursive_mutex mutex;   // held while it is called, so ending it waits for a call in progress
    std::function<void(const LogEntry&)> callback;
    bool active = true;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogListener>> listeners;
    std::ofstream file;
    bool stderrEnabled = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const auto t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buffer;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    }
    return "Info";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    LogEntry entry{level, std::string(message)};
    std::vector<std::shared_ptr<LogListener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        bool echo = s.captures.empty();
        for (auto* capture : s.captures) {
            capture->Add(entry);
            if (capture->m_echo == LogCapture::Echo::On) echo = true;
        }
        if (echo && s.stderrEnabled) {
            std::cerr << '[' << ToString(level) << "] " << message << '\n';
        }
        if (s.file.is_open()) {
            s.file << TimeStamp() << " [" << ToString(level) << "] " << message << '\n';
            s.file.flush();
        }
        listeners = s.listeners;
    }
    for (const auto& listener : listeners) {
        std::lock_guard hold(listener->mutex);
        if (listener->active) listener->callback(entry);
    }
}

Subscription AddLogListener(std::function<void(const LogEntry&)> callback) {
    auto listener = std::make_shared<LogListener>();
    listener->callback = std::move(callback);
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.listeners.push_back(listener);
    }
    return Subscription([weak = std::weak_ptr<LogListener>(listener)] {
        auto listener = weak.lock();
        if (!listener) return;
        {
            std::lock_guard hold(listener->mutex);
            listener->active = false;
        }
        auto& s = State();
        std::lock_guard lock(s.mutex);
        std::erase(s.listeners, listener);
    });
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(const std::exception& error, std::string_view context) {
    if (context.empty()) {
        Write(LogLevel::Exception, error.what());
    } else {
        std::string text(context);
        text += ": ";
        text += error.what();
        Write(LogLevel::Exception, text);
    }
}

void Log::Exception(std::exception_ptr error, std::string_view context) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Exception(e, context);
    } catch (...) {
        std::string text(context);
        text += context.empty() ? "unknown exception" : ": unknown exception";
        Write(LogLevel::Exception, text);
    }
}

bool Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::SetStandardErrorEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

LogCapture::LogCapture(Echo echo) : m_echo(echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(const LogEntry& entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::size_t LogCapture::Count(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(substring) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view substring) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) { return e.message.find(substring) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    return Count(level, substring) > 0;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::string LogCapture::Dump() const {
    std::lock_guard lock(m_mutex);
    std::string out;
    for (const auto& e : m_entries) {
        out += '[';
        out += ToString(e.level);
        out += "] ";
        out += e.message;
        out += '\n';
    }
    return out;
}

} // namespace Engine
