#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "services/collector/CollectorClient.h"

namespace Hexling::Unity {

// One attachment of a crash report.
struct CrashAttachment {
    std::string fileName;
    std::string contentType;
    std::string text;
};

// VuAppCenterCrashes: crash reports. At load it installs the crash handler
// (reports land in "CrashReports" of the persistent-data folder) and sends
// every report left by an earlier run to the backend's "crashes" collector,
// with the previous run's log attached as "log.txt". What leaves the device
// is redacted: tokens, tickets, keys, e-mail addresses and identifiers are
// replaced, and the save file is never attached. A plain module; main thread.
class VuAppCenterCrashes : public Hexling::Core::VuNonBehaviourSingletonModule<VuAppCenterCrashes> {
public:
    bool unhandledExceptions = true;
    bool sendLog = true;
    bool sendSave = false;   // kept for the settings asset; the save file is never sent
    std::string logPath;
    std::string savePath;

    VuAppCenterCrashes();
    ~VuAppCenterCrashes() override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // installs, then sends earlier reports
    std::vector<std::optional<CrashAttachment>> GetCrashReport() const;              // log.txt (redacted); the save is never included
    std::string GetPreviousLogContent(int previousLog) const;
    std::optional<std::string> GetCurrentSaveFile() const;                            // for local diagnosis only; never uploaded
    int SendPendingReports();                                                         // the reports of earlier runs; how many were queued
    static std::string Redact(const std::string& text);
    static std::string CrashFolder();
    Collector::CollectorClient* collector() { return m_collector.get(); }

private:
    std::unique_ptr<Collector::CollectorClient> m_collector;
    std::uint64_t m_logSink = 0;
    bool m_hasLogSink = false;
};

} // namespace Hexling::Unity
