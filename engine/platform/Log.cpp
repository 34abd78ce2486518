/*
 * Hands each log message to captures, standard error, an optional file and subscribed listeners.
 * Write is the one path for this: the level shortcuts and both Exception forms end there. It fills
 * an entry lent to the calling thread, serves captures, standard error and file under the state
 * mutex, then calls the listeners after releasing it, so a callback can itself log or subscribe.
 * Captures register their own address for as long as they live.
 */
#include "engine/platform/Log.h"
#include "engine/platform/LogListener.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>

namespace Engine {

namespace {

struct LogListener {
    // Recursive because a callback may log, which calls the same listener again on this thread, or
    // may end its own subscription.
    std::recursive_mutex mutex;   // held while it is called, so ending it waits for a call in progress
    std::function<void(const LogEntry&)> callback;
    bool active = true;
};

using ListenerList = std::vector<std::shared_ptr<LogListener>>;

struct LogState {
    // Guards every other field here. It is not held while a listener's callback runs.
    std::mutex mutex;
    // Replaced whole when a listener comes or goes, so a write walks the list it found
    // without copying it.
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
    std::ofstream file;
    bool stderrEnabled = true;
    // Not owned: each capture adds itself when built and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so static initialisers in other files can already log.
    static LogState state;
    return state;
}

struct TimeStampText {
    char text[64];
};

TimeStampText TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const auto t = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below a second: 1234567 ms leaves 567.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // Writes into the caller's struct, so threads share no buffer. The time is UTC, hence the Z in
    // the format.
    gmtime_r(&t, &tm);
    TimeStampText stamp;
    std::snprintf(stamp.text, sizeof stamp.text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return stamp;
}

// The entry handed to captures and listeners, kept per thread and per nesting depth (a
// listener may log in turn), so its text reuses its storage from one write to the next.
// Writes made while the thread's kept entries are being torn down (static destructors of
// the main thread) use an entry of their own.
thread_local bool t_keptEntriesGone = false;

struct KeptEntries {
    std::deque<LogEntry> entries;   // a deque: a deeper write adding one leaves the outer ones in place
    // How many entries are in use now; the deque itself keeps the entries it has grown.
    std::size_t depth = 0;
    ~KeptEntries() { t_keptEntriesGone = true; }
};

thread_local KeptEntries t_keptEntries;

// Lends out the entry at the current depth and gives it back on destruction. A write uses entry 0,
// and a write made by its listener uses entry 1; afterwards depth is 0 again and both entries
// remain for reuse.
class KeptEntryLease {
public:
    explicit KeptEntryLease(LogEntry& fallback) : m_entry(&fallback) {
        if (t_keptEntriesGone) return;
        KeptEntries& kept = t_keptEntries;
        if (kept.entries.size() <= kept.depth) kept.entries.emplace_back();
        m_entry = &kept.entries[kept.depth++];
        m_counted = true;
    }
    ~KeptEntryLease() {
        if (m_counted) --t_keptEntries.depth;
    }
    KeptEntryLease(const KeptEntryLease&) = delete;
    KeptEntryLease& operator=(const KeptEntryLease&) = delete;
    LogEntry& entry() const { return *m_entry; }

private:
    LogEntry* m_entry;
    // False when the fallback is used, so the destructor does not touch the kept entries after
    // their teardown.
    bool m_counted = false;
};

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    }
    // Reached only by a value outside the named levels.
    return "Info";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Declared before the lease, which may point to it, so it outlives the lease.
    LogEntry fallback;
    const KeptEntryLease lease(fallback);
    LogEntry& entry = lease.entry();
    entry.level = level;
    // A nested write fills a different entry, so a listener may log a piece of the message it was
    // given without overwriting it.
    entry.message.assign(message);
    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Without captures the message is echoed. With captures, at least one must ask for it, and
        // the line is still printed once.
        bool echo = s.captures.empty();
        for (auto* capture : s.captures) {
            // Takes the capture's own mutex while the state mutex is held. Keep that order: code
            // holding a capture's mutex must not log.
            capture->Add(entry);
            if (capture->m_echo == LogCapture::Echo::On) echo = true;
        }
        if (echo && s.stderrEnabled) {
            std::cerr << '[' << ToString(level) << "] " << message << '\n';
        }
        if (s.file.is_open()) {
            s.file << TimeStamp().text << " [" << ToString(level) << "] " << message << '\n';
            // Pushes the line out of the stream's buffer at once, so it is not lost there if the
            // process crashes.
            s.file.flush();
        }
        // Only the pointer is copied. A listener added by a callback is in a newer list and is
        // first called by the next write.
        listeners = s.listeners;
    }
    for (const auto& listener : *listeners) {
        std::lock_guard hold(listener->mutex);
        // A listener may have ended after the list was picked up; the flag keeps it from being
        // called.
        if (listener->active) listener->callback(entry);
    }
}

Subscription AddLogListener(std::function<void(const LogEntry&)> callback) {
    auto listener = std::make_shared<LogListener>();
    listener->callback = std::move(callback);
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Changes a copy, because a write on another thread may be walking the current list.
        auto next = std::make_shared<ListenerList>(*s.listeners);
        next->push_back(listener);
        s.listeners = std::move(next);
    }
    // The token holds only a weak pointer, so the lists own the listener.
    return Subscription([weak = std::weak_ptr<LogListener>(listener)] {
        auto listener = weak.lock();
        if (!listener) return;
        {
            // Waits for a call running on another thread; from inside the callback itself the
            // recursive mutex lets it through. Once the flag is cleared, no new call starts. This
            // mutex is released before the state mutex is taken, because a logging callback locks
            // them in the order listener, then state.
            std::lock_guard hold(listener->mutex);
            listener->active = false;
        }
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto next = std::make_shared<ListenerList>(*s.listeners);
        // The local pointer was declared before the lock, so it still holds the listener when the
        // lock is released, and the callback is not destroyed under the state mutex.
        std::erase(*next, listener);
        s.listeners = std::move(next);
    });
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(const std::exception& error, std::string_view context) {
    if (context.empty()) {
        Write(LogLevel::Exception, error.what());
    } else {
        // Context "Loading" and error "bad file" give "Loading: bad file".
        std::string text(context);
        text += ": ";
        text += error.what();
        Write(LogLevel::Exception, text);
    }
}

void Log::Exception(std::exception_ptr error, std::string_view context) {
    // Rethrowing a null pointer is undefined, so it is ignored.
    if (!error) return;
    try {
        // The held exception can be inspected only by throwing it again and catching it by type.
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
    // The old file is closed first, so if the new one cannot be opened, file logging stops until a
    // later call succeeds.
    if (s.file.is_open()) s.file.close();
    std::error_code ec;
    // A failure to make the folder is not reported here; it shows up as a failed open below.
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
    // Waits for a write that is filling captures, so none uses this object once it is off the
    // list.
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(const LogEntry& entry) {
    std::lock_guard lock(m_mutex);
    // Stores a copy, since the entry passed in is reused by later writes.
    m_entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can walk it while other threads keep logging.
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
    // No lock here: Count takes it.
    return Count(level, substring) > 0;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::string LogCapture::Dump() const {
    std::lock_guard lock(m_mutex);
    std::string out;
    // One line per entry, oldest first, such as "[Error] disk full".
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
