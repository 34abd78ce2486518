#include "tests/persistence/PersistenceFixture.h"

#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "engine/frame/Runtime.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/save/VuSaveSystem.h"

namespace PersistenceTests {

using namespace Hexling::Core;

namespace {
const char* const kRecordedEvents[] = {"criticalErrorOccured", "gameSavedSuccessfully", "gameLoadedSuccessfully",
                                       "saveValidationFailed", "giveReward"};
}

void PersistenceFixture::SetUp() {
    EngineTest::SetUp();
    VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    LiveOps::LiveOpsStatement::last.reset();
    Security::VuCryptography::SetEncryptor(nullptr);
    Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Unity::Serialization::VuDiskSaveDestination::ForgetSnapshotList();
    Hexling::Unity::Serialization::VuDiskSaveDestination::routineStarter() = [](Engine::Routine routine) {
        return Engine::Runtime::Get().StartRoutine(std::move(routine), "save validation");
    };

    auto record = [this](LogType type) {
        return [this, type](const LogEntry& entry) { m_logs.push_back({type, entry.message.value_or("")}); };
    };
    m_sinks.push_back(VuLogger::onLog().Add(record(LogType::Info)));
    m_sinks.push_back(VuLogger::onLogWarning().Add(record(LogType::Warning)));
    m_sinks.push_back(VuLogger::onLogError().Add(record(LogType::Error)));
    m_exceptionSink = VuLogger::onLogException().Add([this](const std::exception& failure) {
        ++m_exceptions;
        m_logs.push_back({LogType::Exception, failure.what()});
    });
    for (const char* name : kRecordedEvents) {
        VuEvents::RegisterEventListener(name, m_recorder, EventWithMessage([this, name](EventParamsInfo info) {
                                            m_events.emplace_back(name, info);
                                        }));
    }
}

void PersistenceFixture::TearDown() {
    VuEvents::RemoveListener(m_recorder);
    VuLogger::onLog().Remove(m_sinks[0]);
    VuLogger::onLogWarning().Remove(m_sinks[1]);
    VuLogger::onLogError().Remove(m_sinks[2]);
    VuLogger::onLogException().Remove(m_exceptionSink);
    if (Serialization::VuSaveSystem::exists()) Serialization::VuSaveSystem::Dump();
    LiveOps::LiveOpsStatement::last.reset();
    Security::VuCryptography::SetEncryptor(nullptr);
    Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Unity::Serialization::VuDiskSaveDestination::ForgetSnapshotList();
    if (HasFailure()) std::cerr << DumpLogs();
    EngineTest::TearDown();
}

int PersistenceFixture::CountLogs(const std::string& text) const {
    int count = 0;
    for (const auto& entry : m_logs) count += entry.text.find(text) != std::string::npos;
    return count;
}

int PersistenceFixture::CountLogs(LogType type, const std::string& text) const {
    int count = 0;
    for (const auto& entry : m_logs) count += entry.type == type && entry.text.find(text) != std::string::npos;
    return count;
}

std::vector<EventParamsInfo> PersistenceFixture::Events(const std::string& name) const {
    std::vector<EventParamsInfo> found;
    for (const auto& [eventName, info] : m_events) {
        if (eventName == name) found.push_back(info);
    }
    return found;
}

std::string PersistenceFixture::NamedText(const EventParamsInfo& event, const std::string& name) const {
    return event.GetParameter<std::string>(name, std::string("<absent>"));
}

std::string PersistenceFixture::DumpLogs() const {
    std::string text;
    for (const auto& entry : m_logs) text += "[" + std::to_string(static_cast<int>(entry.type)) + "] " + entry.text + "\n";
    return text;
}

} // namespace PersistenceTests
