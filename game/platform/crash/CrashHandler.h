#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Pemble::Unity {

// CrashHandler: on a fatal signal (segmentation fault, abort, bus error,
// floating-point fault, illegal instruction) writes a report to the crash
// folder: the signal, the game version, the stack and the last log lines;
// then lets the signal end the process as it would have. The report is sent
// on the next start by VuAppCenterCrashes. Installed once per process; the
// handler only uses async-signal-safe calls on memory prepared beforehand.
//
// Trap: the last-lines buffer is filled from the log sinks; lines logged by
// a thread at the moment of the crash may be cut.
class CrashHandler {
public:
    static constexpr const char* REPORT_EXTENSION = ".crash";
    static void Install(const std::filesystem::path& folder, const std::string& version);   // idempotent
    static void Uninstall();                                                                // back to the default handlers
    static void RecordLogLine(std::string_view line);                                       // kept for the next report
    static bool isInstalled();
    static std::filesystem::path reportPath();                                              // where a crash writes its report
};

} // namespace Pemble::Unity
