// The crash test's harness: saves generation after generation through the game's local
// save file, or checks what the file holds. The driver kills it at random moments.
//
//   zeph_crash_harness run DIR MIN MAX [encrypted]   loads the save in DIR, then saves the
//       next generations forever, printing "saved N" once each save has returned
//   zeph_crash_harness check DIR MIN MAX [encrypted] prints "none", "whole N", "torn N: why"
//       or "unreadable"; exit status 0 only for none and whole

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Log.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/security/VuRijndael.h"
#include "tests/crash/CrashPayload.h"

namespace {

using Hexling::Unity::Serialization::VuDiskSaveDestination;
namespace Security = Hexling::Core::Security;

// A failed save reports itself on the event bus, never to the caller.
struct SaveFailureWatch : Hexling::Core::IEventListener {
    bool failed = false;
    std::string reason;
};

int Usage() {
    std::fprintf(stderr, "usage: zeph_crash_harness run|check DIR MIN_BYTES MAX_BYTES [encrypted]\n");
    return 2;
}

void InstallTestCipher() {
    auto cipher = std::make_shared<Security::VuRijndael>();
    cipher->SetKey(Security::VuBytes(32, 0x21));
    cipher->SetIV(Security::VuBytes(16, 0x42));
    Security::VuCryptography::SetEncryptor(cipher);
    Security::VuCryptography::SetDecryptor(cipher);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) return Usage();
    const std::string mode = argv[1];
    if (mode != "run" && mode != "check") return Usage();
    CrashTest::PayloadSizes sizes;
    sizes.minimum = std::strtoull(argv[3], nullptr, 10);
    sizes.maximum = std::strtoull(argv[4], nullptr, 10);
    if (sizes.minimum == 0 || sizes.maximum < sizes.minimum) return Usage();
    const bool encrypted = argc == 6 && std::string(argv[5]) == "encrypted";

    Engine::Log::SetStandardErrorEnabled(std::getenv("ZEPH_CRASH_VERBOSE") != nullptr);
    Engine::RuntimeOptions options;
    options.clock = Engine::ClockMode::Simulated;
    options.persistentDataPath = argv[2];
    options.temporaryCachePath = std::filesystem::path(argv[2]) / "cache";
    options.preferencesFolder = std::filesystem::path(argv[2]) / "prefs";
    Engine::Runtime runtime(options);
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    if (encrypted) InstallTestCipher();

    VuDiskSaveDestination destination;
    destination.validateSave = false;
    SaveFailureWatch watch;
    Hexling::Core::VuEvents::RegisterEventListener("criticalErrorOccured", watch,
                                                   [&watch](Hexling::Core::EventParamsInfo info) {
                                                       watch.failed = true;
                                                       watch.reason = info.GetParameter("errorReason", "");
                                                   });
    const auto loaded = destination.Load();
    std::uint64_t generation = 0;
    if (loaded && loaded->database) {
        const auto verdict = CrashTest::Inspect(*loaded->database, sizes);
        if (verdict.kind != CrashTest::Verdict::Kind::Whole) {
            std::printf("torn %llu: %s\n", static_cast<unsigned long long>(verdict.generation), verdict.why.c_str());
            return 1;
        }
        generation = verdict.generation;
        if (mode == "check") std::printf("whole %llu\n", static_cast<unsigned long long>(generation));
    } else if (destination.lastLoadFailed()) {
        std::printf("unreadable\n");
        return 1;
    } else if (mode == "check") {
        std::printf("none\n");
    }
    if (mode == "check") return 0;

    watch.failed = false;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready %llu\n", static_cast<unsigned long long>(generation));
    for (;;) {
        ++generation;
        destination.Save(Hexling::Core::Serialization::VuSaveContainer{CrashTest::SaveOf(generation, sizes), nullptr});
        if (watch.failed) {
            std::printf("failed %llu: %s\n", static_cast<unsigned long long>(generation), watch.reason.c_str());
            return 1;
        }
        std::printf("saved %llu\n", static_cast<unsigned long long>(generation));
    }
}
