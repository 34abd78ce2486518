#include "core/base/VuLogger.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>

#include "core/base/HexlingConstants.h"

namespace Hexling::Core {

VuLogSinkList<LogEntry>& VuLogger::onLog() {
    static VuLogSinkList<LogEntry> list;
    return list;
}
VuLogSinkList<LogEntry>& VuLogger::onLogWarning() {
    static VuLogSinkList<LogEntry> list;
    return list;
}
VuLogSinkList<LogEntry>& VuLogger::onLogError() {
    static VuLogSinkList<LogEntry> list;
    return list;
}
VuLogSinkList<std::exception>& VuLogger::onLogException() {
    static VuLogSinkList<std::exception> list;
    return list;
}

void VuLogger::ClearListeners() {
    onLog().Clear();
    onLogWarning().Clear();
    onLogError().Clear();
    onLogException().Clear();
}

bool VuLogger::IsProduction() noexcept { return HexlingConstants::isProductionBuild.load(std::memory_order_relaxed); }

void VuLogger::Log(LogMessage message, Where where) {
    if (!onLog().Empty()) Emit(LogType::Info, Uncategorized, std::move(message), where);
}
void VuLogger::Log(std::string_view category, LogMessage message, Where where) {
    if (!onLog().Empty()) Emit(LogType::Info, category, std::move(message), where);
}
void VuLogger::LogWarning(LogMessage message, Where where) {
    if (!onLogWarning().Empty()) Emit(LogType::Warning, Uncategorized, std::move(message), where);
}
void VuLogger::LogWarning(std::string_view category, LogMessage message, Where where) {
    if (!onLogWarning().Empty()) Emit(LogType::Warning, category, std::move(message), where);
}
void VuLogger::LogError(LogMessage message, Where where) {
    if (!onLogError().Empty()) Emit(LogType::Error, Uncategorized, std::move(message), where);
}
void VuLogger::LogError(std::string_view category, LogMessage message, Where where) {
    if (!onLogError().Empty()) Emit(LogType::Error, category, std::move(message), where);
}
void VuLogger::Debug(LogMessage message, Where where) {
    if (!IsProduction() && !onLog().Empty()) Emit(LogType::Info, Uncategorized, std::move(message), where);
}
void VuLogger::Debug(std::string_view category, LogMessage message, Where where) {
    if (!IsProduction() && !onLog().Empty()) Emit(LogType::Info, category, std::move(message), where);
}

void VuLogger::LogRich(const HashedString& tag, std::string_view category, LogMessage message, std::any payload,
                       Where where) {
    if (!onLog().Empty()) Emit(LogType::Info, category, std::move(message), where, tag, std::move(payload));
}
void VuLogger::LogWarningRich(const HashedString& tag, std::string_view category, LogMessage message,
                              std::any payload, Where where) {
    if (!onLogWarning().Empty()) Emit(LogType::Warning, category, std::move(message), where, tag, std::move(payload));
}
void VuLogger::LogErrorRich(const HashedString& tag, std::string_view category, LogMessage message,
                            std::any payload, Where where) {
    if (!onLogError().Empty()) Emit(LogType::Error, category, std::move(message), where, tag, std::move(payload));
}

void VuLogger::LogException(const std::exception& failure) { onLogException().Invoke(failure); }

namespace {

// "void Ns::Type::Method(int) const" -> ("Ns::Type", "Method"); free functions give no type.
std::pair<std::optional<std::string>, std::string> SplitFunctionName(std::string_view signature) {
    std::size_t open = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    std::string_view head = signature.substr(0, open);
    depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ' ' && depth == 0) start = i + 1;
    }
    head = head.substr(start);
    std::size_t sep = std::string_view::npos;
    depth = 0;
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ':' && head[i + 1] == ':' && depth == 0) sep = i;
    }
    if (sep == std::string_view::npos) return {std::nullopt, std::string(head)};
    return {std::string(head.substr(0, sep)), std::string(head.substr(sep + 2))};
}

std::string Demangle(const char* symbol) {
    int status = 0;
    char* name = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : symbol;
    std::free(name);
    return out;
}

void CaptureStack(LogEntry& entry, const SourceLocation& where) {
    auto [type, function] = SplitFunctionName(where.function_name());
    entry.callingType = type;
    entry.file = where.file_name();
    entry.line = static_cast<int>(where.line());
    entry.stackTrace = Format("{0}:{1} (at {2}:{3})\n", type.value_or(""), function, entry.file, entry.line);

    // Frames above the caller, as far as the symbol table names them (no file information).
    void* frames[64];
    const int count = backtrace(frames, 64);
    bool pastCaller = false;
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_sname == nullptr) continue;
        const std::string name = Demangle(info.dli_sname);
        if (name.find("Hexling::Core::VuLogger::") != std::string::npos || name.find("CaptureStack") != std::string::npos)
            continue;
        if (!pastCaller) {  // the caller's own frame is the line above
            pastCaller = true;
            continue;
        }
        auto [frameType, frameFunction] = SplitFunctionName(name);
        entry.stackTrace += Format("{0}:{1} (at {2}:{3})\n", frameType.value_or(""), frameFunction,
                                   info.dli_fname ? info.dli_fname : "", 0);
    }
}

}  // namespace

void VuLogger::Emit(LogType type, std::string_view category, LogMessage message, const Where& where,
                    std::optional<HashedString> tag, std::any payload) {
    LogEntry entry;
    entry.guid = Guid::NewGuid();
    entry.logTime = DateTime::Now();
    if (useStackTraces.load(std::memory_order_relaxed)) CaptureStack(entry, where);
    entry.category = category.empty() ? std::string(Uncategorized) : std::string(category);
    entry.message = std::move(message).take();
    entry.logType = type;
    entry.richLogTag = std::move(tag);
    entry.richLogPayload = std::move(payload);
    switch (type) {
        case LogType::Info: onLog().Invoke(entry); break;
        case LogType::Warning: onLogWarning().Invoke(entry); break;
        default: onLogError().Invoke(entry); break;
    }
}

}  // namespace Hexling::Core
