/*
 * Carries crash reports from one run of the game to the next. Loading installs the signal handler,
 * mirrors log lines into its ring, and then queues the report files found in the crash folder on a
 * collector client. Each queued record holds the redacted report and, if enabled, the redacted log
 * of the run before. A routine then pumps the collector once per frame for as long as the module
 * lives.
 */
#include "platform/crash/VuAppCenterCrashes.h"

#include <algorithm>
#include <regex>

#include "core/base/DateTime.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "platform/crash/CrashHandler.h"
#include "platform/log/VuLogToFile.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::VuAppCenterCrashes, "Hexling.Unity.VuAppCenterCrashes",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity {

using Hexling::Core::VuLogger;

namespace {
// Read limit for a crash report and for the attached log alike.
constexpr std::size_t kMaxReportBytes = 512u * 1024u;

// Holds the module only weakly, so the routine cannot keep it alive. It ends for good once the
// module is gone or has no collector.
Engine::Routine PumpCollector(std::weak_ptr<VuAppCenterCrashes> owner) {
    while (true) {
        auto live = owner.lock();
        if (!live || !live->collector()) co_return;
        // Set again on each pass, so a server address that changes after loading is picked up.
        live->collector()->SetBaseUrl(PlayFab::PlayFabSettings::ServerUrl);
        live->collector()->Pump();
        // Without this reset the strong reference would stay in the suspended coroutine until the
        // next frame.
        live.reset();
        co_yield nullptr;
    }
}
} // namespace

VuAppCenterCrashes::VuAppCenterCrashes() {
    logPath = Pemble::Unity::VuLogToFile::GetLogPath();
    savePath = (Engine::Application::persistentDataPath() / "vulmar-save.vlm").string();
}

VuAppCenterCrashes::~VuAppCenterCrashes() {
    if (m_hasLogSink) VuLogger::onLog().Remove(m_logSink);
}

std::string VuAppCenterCrashes::CrashFolder() { return (Engine::Application::persistentDataPath() / "CrashReports").string(); }

std::string VuAppCenterCrashes::Redact(const std::string& text) {
    // Compiled once, on the first call. The last pattern also takes slashes, hyphens and
    // underscores, so a long path piece of 32 or more such characters is replaced too.
    static const std::regex kPatterns[] = {
        // name=value and "name": "value" pairs whose name says secret
        std::regex(R"(((?:ticket|token|secret|password|passwd|auth[a-z_]*|api[_-]?key|key|session)[\"']?\s*[:=]\s*[\"']?)([^\s\"',;&]+))", std::regex::icase),
        std::regex(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"),                                   // e-mail addresses
        std::regex(R"(\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\b)"),  // GUIDs
        std::regex(R"(\b[0-9A-Fa-f]{16,}\b)"),                                                             // long hex identifiers
        std::regex(R"(\b[A-Za-z0-9+/_-]{32,}={0,2})"),                                                     // long base64 tokens
    };
    // The first group keeps the name, separator and opening quote, so session: "abc" becomes
    // session: "[redacted]" and the report still shows which field was there. The other patterns
    // replace their whole match, each working on the result of the one before.
    std::string out = std::regex_replace(text, kPatterns[0], "$1[redacted]");
    for (std::size_t i = 1; i < std::size(kPatterns); ++i) out = std::regex_replace(out, kPatterns[i], "[redacted]");
    return out;
}

Engine::Routine VuAppCenterCrashes::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (unhandledExceptions) Pemble::Unity::CrashHandler::Install(CrashFolder(), Hexling::Core::HexlingConstants::gameVersion().ToString());
    // A second load must not add another sink, or each log line would enter the ring twice.
    if (!m_hasLogSink) {
        m_logSink = VuLogger::onLog().Add([](const Hexling::Core::LogEntry& e) {
            Pemble::Unity::CrashHandler::RecordLogLine(e.message ? std::string_view(*e.message) : std::string_view());
        });
        m_hasLogSink = true;
    }
    // Has to come before the routine starts, because this call creates the collector and the
    // routine ends at once if it finds none.
    SendPendingReports();
    if (auto* runtime = Engine::Runtime::Current(); runtime && GetAsIs()) runtime->StartRoutine(PumpCollector(GetAsIs()), "CrashReports");
    context.isSuccessful = true;
    co_return;
}

int VuAppCenterCrashes::SendPendingReports() {
    std::error_code error;
    const std::filesystem::path folder = CrashFolder();
    if (!std::filesystem::exists(folder, error)) return 0;
    // Kept across calls, so later calls add to the same client and its outbox file.
    if (!m_collector) {
        Collector::CollectorOptions options;
        options.collector = "crashes";
        options.baseUrl = PlayFab::PlayFabSettings::ServerUrl;
        options.queueFile = folder / "outbox.json";
        options.maxQueuedEvents = 20;
        // Leaves room for one report and one log at their read limits: 2 * 512 KiB = 1 MiB.
        options.maxEventBytes = 2u * kMaxReportBytes;
        options.batchSize = 1;
        options.flushIntervalSeconds = 0;
        options.sessionTicket = [] { return PlayFab::PlayFabSettings::ClientSessionTicket; };   // reports wait for the login
        m_collector = std::make_unique<Collector::CollectorClient>(options);
    }
    int sent = 0;
    std::vector<std::filesystem::path> reports;
    // The paths are gathered first because the loop below deletes files, and a directory iterator
    // need not reflect changes made while it runs. The extension test also keeps outbox.json out
    // of the list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == Pemble::Unity::CrashHandler::REPORT_EXTENSION) reports.push_back(entry.path());
    std::sort(reports.begin(), reports.end());
    for (const auto& path : reports) {
        const auto text = Engine::FileUtil::ReadFile(path, kMaxReportBytes);
        // An unreadable report is deleted, so it does not come up again at every start.
        if (!text) {
            VuLogger::LogError("[VuAppCenterCrashes] Could not read the crash report " + path.filename().string() + "; it is removed");
            std::filesystem::remove(path, error);
            continue;
        }
        nlohmann::json attachments = nlohmann::json::object();
        // Empty slots are skipped, and the file name becomes the JSON key; the content type is not
        // passed on.
        for (const auto& attachment : GetCrashReport())
            if (attachment) attachments[attachment->fileName] = attachment->text;
        // The time is that of queueing in this run, not that of the crash.
        nlohmann::json record = {{"kind", "crash"},
                                 {"name", "crash"},
                                 {"time", Hexling::Core::DateTime::UtcNow().ToString()},
                                 {"parameters", {{"report", Redact(*text)}, {"attachments", attachments}}}};
        if (m_collector->Enqueue(std::move(record))) ++sent;
        std::filesystem::remove(path, error);
    }
    if (sent > 0) VuLogger::Log("[VuAppCenterCrashes] Sending " + std::to_string(sent) + " crash reports of earlier runs");
    return sent;
}

std::vector<std::optional<CrashAttachment>> VuAppCenterCrashes::GetCrashReport() const {
    // Slot 0 is filled only when sendLog is set; slot 1 stays empty.
    std::vector<std::optional<CrashAttachment>> attachments(2);
    if (sendLog) attachments[0] = CrashAttachment{"log.txt", "text/plain", Redact(GetPreviousLogContent(0))};
    // The save file holds the player's whole state and identifiers: it never leaves the device.
    return attachments;
}

// Treats the last file in name order as the log of the current run and counts back from the one
// before it. This relies on log file names that sort by age.
std::string VuAppCenterCrashes::GetPreviousLogContent(int previousLog) const {
    const std::string fallback = "No Log Found for Index " + std::to_string(previousLog);
    try {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(logPath))
            if (entry.path().filename().string().find("log") != std::string::npos) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        const int count = static_cast<int>(files.size());
        // With 4 files, previousLog 0 gives index 2, the second newest, and 3 gives -1, which
        // means the fallback text. A single file also gives -1, as it belongs to the current run.
        const int index = count - 2 - previousLog;
        Engine::Log::Info("Log Files: " + std::to_string(count));
        Engine::Log::Info("Log index: " + std::to_string(index));
        // The upper bound shuts out the newest file, which a previousLog of -1 would otherwise
        // reach.
        if (index < 0 || index >= count - 1) return fallback;
        Engine::Log::Info("Log file: " + files[static_cast<std::size_t>(index)]);
        return Engine::FileUtil::ReadFile(files[static_cast<std::size_t>(index)], kMaxReportBytes).value_or(fallback);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e, "[VuAppCenterCrashes] GetPreviousLogContent");
        return fallback;
    }
}

// A missing save is an expected case: it logs a warning and gives no value.
std::optional<std::string> VuAppCenterCrashes::GetCurrentSaveFile() const {
    if (!std::filesystem::exists(savePath)) {
        VuLogger::LogWarning("Serialization", "[VuDiskSaveDestination] No save to load");
        return std::nullopt;
    }
    return Engine::FileUtil::ReadFile(savePath);
}

} // namespace Hexling::Unity
