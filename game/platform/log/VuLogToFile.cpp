/*
 * Loading trims the log folder, opens a new file and then hooks four VuLogger lists, so entries
 * logged from then on reach WriteEntry. A flag chosen by platform decides whether that happens;
 * the reset listener is registered either way. Close removes the hooks before it closes the file,
 * and runs from both Dispose and the destructor. The stream is touched only under m_lock, and
 * savePath, set at load, tells Open and GetSaveContent which file to use.
 */
#include "platform/log/VuLogToFile.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/base/DateTime.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::VuLogToFile, "Pemble.Unity.VuLogToFile",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity {

using Hexling::Core::VuLogger;

namespace {
// The size total and the removal both see only names that pass here, so other files in the folder
// are neither counted nor deleted.
bool IsLogFileName(const std::string& name) {
    return !name.starts_with(".") && name.starts_with("log_") && name.ends_with(".txt");
}
} // namespace

VuLogToFile::~VuLogToFile() { Close(); }

bool VuLogToFile::isEnabledForCurrentPlatform() const {
    using Engine::RuntimePlatform;
    switch (Engine::Application::platform()) {
    case RuntimePlatform::Android: return enableAndroid;
    case RuntimePlatform::IPhonePlayer: return enableiOS;
    // The three editors share one flag whatever system they run on; a platform not named in the
    // switch falls to enableStandalone.
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor: return enableEditor;
    default: return enableStandalone;
    }
}

std::string VuLogToFile::GetLogPath() {
    if (logFolderOverride) return *logFolderOverride;
    return (Engine::Application::persistentDataPath() / "Logs").string();
}

std::string VuLogToFile::FileNameFor(const Hexling::Core::DateTime& localNow) {
    // ISO-8601 with ":" made file-safe: names sort in time order, so trimming removes the oldest.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%03d", localNow.Year(), localNow.Month(), localNow.Day(), localNow.Hour(),
                  localNow.Minute(), localNow.Second(), localNow.Millisecond());
    std::string name = LOG_PATH_FORMAT;
    // "/log_{0}.txt" becomes "/log_2025-01-15T12-00-00.000.txt", and substr(1) drops the slash.
    // With the slash left in, joining folder / name would treat the name as a rooted path and lose
    // the folder.
    name.replace(name.find("{0}"), 3, text);
    return name.substr(1);
}

void VuLogToFile::TrimFolder(const std::filesystem::path& folder, double budgetMB) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    // A folder that cannot be opened sets the error code and gives an empty loop, so the total is
    // then 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || !IsLogFileName(entry.path().filename().string())) continue;
        files.emplace_back(entry.path().string(), entry.file_size(error));
    }
    std::sort(files.begin(), files.end());
    std::uintmax_t total = 0;
    for (const auto& file : files) total += file.second;
    double megabytes = GetMBSize(total);
    char line[128];
    std::snprintf(line, sizeof line, "used log mb = %.2f used log = %.2f%%", megabytes, megabytes / budgetMB * 100.0);
    VuLogger::Log(line);
    // Files of 3, 2 and 1.5 MB, oldest first, make 6.5 MB against a budget of 5: the 3 MB file
    // goes, 3.5 MB is left and the loop stops. A total equal to the budget removes nothing.
    for (const auto& [path, size] : files) {
        if (megabytes <= budgetMB) break;
        std::filesystem::remove(path, error);
        total -= size;
        megabytes = GetMBSize(total);
    }
}

Engine::Routine VuLogToFile::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (isEnabledForCurrentPlatform()) {
        const std::filesystem::path folder = GetLogPath();
        // Trimming runs before this run's file exists, so the budget covers earlier files only and
        // does not limit the new one. Its summary line is logged before the sinks are added, so it
        // does not appear in the new file.
        TrimFolder(folder);
        savePath = (folder / FileNameFor(Hexling::Core::DateTime::Now())).string();
        Open();
        auto add = [this](int type, Hexling::Core::VuLogSinkList<Hexling::Core::LogEntry>& list, const char* name) {
            // The sink captures this, so Close must remove it before the object goes. It keeps
            // name as a bare pointer, which is why string literals are passed. The number stored
            // beside the id tells Close which list to remove it from.
            m_sinks.emplace_back(type, list.Add([this, name](const Hexling::Core::LogEntry& entry) {
                WriteEntry(name, entry.message ? std::string_view(*entry.message) : std::string_view(), entry.stackTrace);
            }));
        };
        add(0, VuLogger::onLog(), "Log");
        add(1, VuLogger::onLogWarning(), "Warning");
        add(2, VuLogger::onLogError(), "Error");
        m_exceptionSink = VuLogger::onLogException().Add([this](const std::exception& e) { WriteEntry("Exception", e.what(), ""); });
    }
    Hexling::Core::VuEvents::RegisterEventListener("rividarResetGame", *this, [this]() { Dispose(); });
    context.isSuccessful = true;
    co_return;
}

void VuLogToFile::Open() {
    if (!savePath) return;
    std::lock_guard lock(m_lock);
    // Append mode matters because GetSaveContent reopens the same file. If opening fails, the
    // stream stays closed and WriteEntry drops its entries.
    m_writer.open(*savePath, std::ios::app | std::ios::binary);
    if (!m_writer) Engine::Log::Error("[VuLogToFile] Could not open the log file " + *savePath);
}

void VuLogToFile::WriteEntry(std::string_view type, std::string_view message, std::string_view stackTrace) {
    std::lock_guard lock(m_lock);
    if (!m_writer.is_open()) return;
    m_writer << "[" << type << "] " << message;
    // Plain logs and warnings lose their stack trace here. Exceptions arrive with an empty one, so
    // their "Stack:" heading has nothing below it.
    if (type == "Error" || type == "Assert" || type == "Exception") m_writer << "\n\nStack:\n" << stackTrace << "\n";
    m_writer << "\n";
    m_writer.flush();
}

std::string VuLogToFile::GetSaveContent() {
    std::lock_guard lock(m_lock);
    if (!m_writer.is_open() || !savePath) return {};
    // The writer is closed while the file is read and then reopened at its end. The lock is held
    // throughout, so an entry from another thread waits instead of finding the writer closed.
    m_writer.close();
    std::ifstream in(*savePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    m_writer.open(*savePath, std::ios::app | std::ios::binary);
    return text.str();
}

void VuLogToFile::Close() {
    // Sinks are removed before the lock is taken. An entry that still arrives is written if it
    // gets the lock first, and is dropped by WriteEntry's is_open test if not. A second call finds
    // nothing left to do.
    for (const auto& [type, id] : m_sinks) {
        if (type == 0) VuLogger::onLog().Remove(id);
        else if (type == 1) VuLogger::onLogWarning().Remove(id);
        else VuLogger::onLogError().Remove(id);
    }
    m_sinks.clear();
    if (m_exceptionSink) VuLogger::onLogException().Remove(*m_exceptionSink);
    m_exceptionSink.reset();
    std::lock_guard lock(m_lock);
    if (m_writer.is_open()) m_writer.close();
}

void VuLogToFile::Dispose() {
    Close();
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuNonBehaviourSingletonModule::Dispose();
}

} // namespace Pemble::Unity
