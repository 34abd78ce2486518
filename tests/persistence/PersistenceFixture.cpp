/*
 * Brings the process-wide state of the persistence code to a known start before each test and
 * clears it afterwards. The recorders start last in SetUp, so the counts leave out what the set-up
 * itself logs or dispatches.
 */
#include "tests/persistence/PersistenceFixture.h"

#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "engine/frame/Runtime.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/save/VuSaveSystem.h"

namespace PersistenceTests {

using namespace Hexling::Core;

namespace {
// Events() can return only what is listed here; a test of another event must add its name.
constexpr const char* kRecordedEvents[] = {"criticalErrorOccured", "gameSavedSuccessfully", "gameLoadedSuccessfully",
                                           "saveValidationFailed", "giveReward"};
}

void PersistenceFixture::SetUp() {
    EngineTest::SetUp();
    VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    LiveOps::LiveOpsStatement::last.reset();
    Security::VuCryptography::SetEncryptor(nullptr);
    Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Unity::Serialization::VuDiskSaveDestination::ForgetSnapshotList();
    // Validation routines run on the test's own runtime, so RunFor decides when their waits end.
    Hexling::Unity::Serialization::VuDiskSaveDestination::routineStarter() = [](Engine::Routine routine) {
        return Engine::Runtime::Get().StartRoutine(std::move(routine), "save validation");
    };

    m_log.emplace();
    m_events.emplace(std::vector<std::string>(std::begin(kRecordedEvents), std::end(kRecordedEvents)));
}

void PersistenceFixture::TearDown() {
    m_events.reset();
    // Checked first, since many tests never create a save system.
    if (Serialization::VuSaveSystem::exists()) Serialization::VuSaveSystem::Dump();
    LiveOps::LiveOpsStatement::last.reset();
    Security::VuCryptography::SetEncryptor(nullptr);
    Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Unity::Serialization::VuDiskSaveDestination::ForgetSnapshotList();
    // Must come before m_log is reset, because DumpLogs reads from it.
    if (HasFailure()) std::cerr << DumpLogs();
    m_log.reset();
    EngineTest::TearDown();
}

// The fallback text makes a missing parameter visible in a failed comparison.
std::string PersistenceFixture::NamedText(const EventParamsInfo& event, const std::string& name) const {
    return event.GetParameter<std::string>(name, std::string("<absent>"));
}

} // namespace PersistenceTests
