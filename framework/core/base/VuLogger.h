#pragma once
// VuLogger: the one logging front door. Every area reports information, warnings, errors
// and caught failures through it, with a category per area ("Serialization", "Time", ...)
// and a message that starts with the reporting class in square brackets.
//
// The front door only builds entries and hands them to the sink lists; it keeps and
// prints nothing itself. An entry is built only when a sink listens at its level, so with
// no sink a call costs one check. Subscribing is safe from any thread (the sink list is
// swapped atomically); logging itself happens on the main thread.
// Trap: until a sink is installed (the engine logger, at start-up), entries vanish.

#include <any>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/base/TextFormat.h"
#include "core/base/DateTime.h"

namespace Hexling::Core {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Where the standard library cannot build std::source_location with this compiler
// (libstdc++ under clang 14), the same facts come from the compiler's builtins.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            std::uint_least32_t column = __builtin_COLUMN()) noexcept {
        SourceLocation where;
        where.m_file = file;
        where.m_function = function;
        where.m_line = line;
        where.m_column = column;
        return where;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr std::uint_least32_t line() const noexcept { return m_line; }
    constexpr std::uint_least32_t column() const noexcept { return m_column; }

private:
    const char* m_file = "";
    const char* m_function = "";
    std::uint_least32_t m_line = 0;
    std::uint_least32_t m_column = 0;
};
#endif

enum class LogType : int { Info = 0, Warning = 1, Error = 2, Exception = 3 };

// One log entry, built per call when a sink listens at its level.
struct LogEntry {
    LogType logType = LogType::Info;
    std::string category;                        // "Uncategorized" when none was given
    std::optional<std::string> message;          // text form of the logged object; absent for an absent message
    Guid guid;                                   // a fresh random identifier per entry
    std::optional<HashedString> richLogTag;      // tag of a rich entry
    std::any richLogPayload;                     // payload of a rich entry
    std::optional<std::string> callingType;      // calling class (stack capture only)
    int line = 0;                                // calling line (stack capture only)
    std::string file;                            // calling file (stack capture only)
    std::string stackTrace;                      // one "Type:Function (at file:line)" line per frame (stack capture only)
    DateTime logTime;                            // when the entry was built (local clock)
};

// The text form of a logged object: a text, a number, anything with ToString(), an
// exception (its what()), or absent (nullptr, std::nullopt).
class LogMessage {
public:
    LogMessage(std::nullptr_t) noexcept {}
    LogMessage(std::nullopt_t) noexcept {}
    LogMessage(const char* text) { if (text) m_text.emplace(text); }
    LogMessage(std::string_view text) : m_text(std::in_place, text) {}
    LogMessage(const std::string& text) : m_text(text) {}
    LogMessage(std::string&& text) : m_text(std::move(text)) {}
    LogMessage(const std::optional<std::string>& text) : m_text(text) {}
    LogMessage(const std::exception& failure) : m_text(std::in_place, failure.what()) {}
    template <class T>
        requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
    LogMessage(T value) : m_text(FormatArg(value).Format({})) {}
    template <class T>
        requires(detail::HasToString<T> && !std::is_arithmetic_v<T>)
    LogMessage(const T& value) : m_text(std::string(value.ToString())) {}

    const std::optional<std::string>& text() const noexcept { return m_text; }
    std::optional<std::string> take() && { return std::move(m_text); }

private:
    std::optional<std::string> m_text;
};

// A format pattern that remembers where the logging call was made.
struct LogPattern {
    template <class S>
        requires std::convertible_to<const S&, std::string_view>
    LogPattern(const S& text, SourceLocation where = SourceLocation::current())
        : text(text), where(where) {}
    std::string_view text;
    SourceLocation where;
};

// An ordered list of sink callbacks. Add and Remove replace the whole list atomically
// (copy, change, swap in if unchanged, else retry), so they are safe from any thread and a
// walk in progress keeps the list it started with.
template <class Arg>
class VuLogSinkList {
public:
    using Callback = std::function<void(const Arg&)>;
    using Id = std::uint64_t;

    Id Add(Callback callback);                  // appends; returns the id that removes it
    bool Remove(Id id);                         // unsubscribes; false when not subscribed
    void Clear();                               // unsubscribes everything
    bool Empty() const noexcept;                // whether no sink listens
    std::size_t Count() const noexcept;         // number of sinks
    void Invoke(const Arg& arg) const;          // calls every sink in subscription order

private:
    using Entries = std::vector<std::pair<Id, Callback>>;
    std::atomic<std::shared_ptr<const Entries>> m_entries{std::make_shared<const Entries>()};
    std::atomic<Id> m_nextId{1};
};

class VuLogger {
public:
    using Where = SourceLocation;
    static constexpr std::string_view Uncategorized = "Uncategorized";

    // Sink lists per level; exceptions are handed over as they are, without an entry.
    static VuLogSinkList<LogEntry>& onLog();
    static VuLogSinkList<LogEntry>& onLogWarning();
    static VuLogSinkList<LogEntry>& onLogError();
    static VuLogSinkList<std::exception>& onLogException();
    static void ClearListeners();                                              // empties all four sink lists

    // Whether entries record the calling site and a stack text (on in the editor only).
    static inline std::atomic<bool> useStackTraces{false};

    static void Log(LogMessage message, Where where = Where::current());                               // Info, "Uncategorized"
    static void Log(std::string_view category, LogMessage message, Where where = Where::current());    // Info
    static void LogWarning(LogMessage message, Where where = Where::current());
    static void LogWarning(std::string_view category, LogMessage message, Where where = Where::current());
    static void LogError(LogMessage message, Where where = Where::current());
    static void LogError(std::string_view category, LogMessage message, Where where = Where::current());
    static void Debug(LogMessage message, Where where = Where::current());                             // Info outside production only
    static void Debug(std::string_view category, LogMessage message, Where where = Where::current());

    // The pattern ("{0}", "{1:0.00}") filled with the arguments, then logged. A pattern that
    // does not match its arguments logs an error naming the pattern instead of throwing.
    template <class... Args>
    static void LogFormat(std::string_view category, LogPattern pattern, const Args&... args) {
        if (!onLog().Empty()) Emit(LogType::Info, category, Fill(pattern.text, args...), pattern.where);
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view category, LogPattern pattern, const Args&... args) {
        if (!onLogWarning().Empty()) Emit(LogType::Warning, category, Fill(pattern.text, args...), pattern.where);
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view category, LogPattern pattern, const Args&... args) {
        if (!onLogError().Empty()) Emit(LogType::Error, category, Fill(pattern.text, args...), pattern.where);
    }
    template <class... Args>
    static void DebugFormat(std::string_view category, LogPattern pattern, const Args&... args) {
        if (!IsProduction() && !onLog().Empty()) Emit(LogType::Info, category, Fill(pattern.text, args...), pattern.where);
    }

    // Entries that also carry a tag and a payload (for debugging tools).
    static void LogRich(const HashedString& tag, std::string_view category, LogMessage message, std::any payload,
                        Where where = Where::current());
    static void LogWarningRich(const HashedString& tag, std::string_view category, LogMessage message,
                               std::any payload, Where where = Where::current());
    static void LogErrorRich(const HashedString& tag, std::string_view category, LogMessage message,
                             std::any payload, Where where = Where::current());

    // Hands the failure itself to every exception sink; no entry is built.
    static void LogException(const std::exception& failure);

private:
    static bool IsProduction() noexcept;
    template <class... Args>
    static LogMessage Fill(std::string_view pattern, const Args&... args) {
        try {
            return LogMessage(Format(pattern, args...));
        } catch (const FormatException&) {
            return LogMessage("[VuLogger] Bad format pattern: " + std::string(pattern));
        }
    }
    static void Emit(LogType type, std::string_view category, LogMessage message, const Where& where,
                     std::optional<HashedString> tag = std::nullopt, std::any payload = {});
};

// ---- VuLogSinkList ----

template <class Arg>
typename VuLogSinkList<Arg>::Id VuLogSinkList<Arg>::Add(Callback callback) {
    const Id id = m_nextId.fetch_add(1);
    auto current = m_entries.load();
    for (;;) {
        auto next = std::make_shared<Entries>(*current);
        next->emplace_back(id, callback);
        std::shared_ptr<const Entries> replacement = std::move(next);
        if (m_entries.compare_exchange_weak(current, replacement)) return id;
    }
}

template <class Arg>
bool VuLogSinkList<Arg>::Remove(Id id) {
    auto current = m_entries.load();
    for (;;) {
        auto next = std::make_shared<Entries>();
        bool found = false;
        for (const auto& entry : *current) {
            if (!found && entry.first == id) found = true;
            else next->push_back(entry);
        }
        if (!found) return false;
        std::shared_ptr<const Entries> replacement = std::move(next);
        if (m_entries.compare_exchange_weak(current, replacement)) return true;
    }
}

template <class Arg>
void VuLogSinkList<Arg>::Clear() {
    m_entries.store(std::make_shared<const Entries>());
}

template <class Arg>
bool VuLogSinkList<Arg>::Empty() const noexcept {
    return m_entries.load()->empty();
}

template <class Arg>
std::size_t VuLogSinkList<Arg>::Count() const noexcept {
    return m_entries.load()->size();
}

template <class Arg>
void VuLogSinkList<Arg>::Invoke(const Arg& arg) const {
    const auto snapshot = m_entries.load();
    for (const auto& entry : *snapshot) entry.second(arg);
}

}  // namespace Hexling::Core
