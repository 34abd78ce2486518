#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/VuLogger.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Pemble::Unity {

// VuLogToFile: one text file of every log entry per start of the game, in
// the persistent-data folder's "Logs" folder, named "log_<ISO date>.txt" so
// name order is time order. At start the folder's logs are trimmed to 5 MB,
// oldest first. Each entry is flushed at once, so the file is whole up to the
// last entry when the game dies. A plain module; the soft reset disposes it.
// Entries may arrive from worker threads; the writer is locked.
class VuLogToFile : public Hexling::Core::VuNonBehaviourSingletonModule<VuLogToFile>, public Hexling::Core::IEventListener {
public:
    static constexpr const char* LOG_PATH_FORMAT = "/log_{0}.txt";
    static constexpr double ALLOCATED_LOG_SIZE = 5.0;   // megabytes

    bool enableiOS = true, enableAndroid = true, enableStandalone = true, enableEditor = true;
    std::optional<std::string> savePath;

    ~VuLogToFile() override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step; always succeeds
    bool isEnabledForCurrentPlatform() const;
    std::string GetSaveContent();                       // the whole current file; empty when none is open
    void Dispose() override;                            // stops writing and closes the file
    static std::string GetLogPath();                    // the folder of the log files
    static double GetMBSize(std::uintmax_t byteCount) { return static_cast<double>(byteCount) / 1024.0 / 1024.0; }
    static std::string FileNameFor(const Hexling::Core::DateTime& localNow);   // "log_2025-01-15T12-00-00.000.txt"
    static void TrimFolder(const std::filesystem::path& folder, double budgetMB = ALLOCATED_LOG_SIZE);
    void WriteEntry(std::string_view type, std::string_view message, std::string_view stackTrace);
    static inline std::optional<std::string> logFolderOverride;   // tests and tools

private:
    void Open();
    void Close();
    std::mutex m_lock;
    std::ofstream m_writer;
    std::vector<std::pair<int, Hexling::Core::VuLogSinkList<Hexling::Core::LogEntry>::Id>> m_sinks;
    std::optional<Hexling::Core::VuLogSinkList<std::exception>::Id> m_exceptionSink;
};

} // namespace Pemble::Unity
