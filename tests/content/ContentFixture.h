#pragma once
// Shared set-up of the content tests: a fresh engine (with a module loader object when the
// test asks for one: it hosts routines and starts scene modules), a temporary resources folder,
// the system's JSON serializer, recorded log lines, and a scripted HTTP client installed
// for content downloads. The scripted client answers each address (its query dropped)
// after a number of frames, with a body or an error; an address without a script fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "content/net/IContentHttp.h"
#include "core/base/VuLogger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace ContentTests {

using Pemble::Unity::Sideloading::SLAssetMetaData;
using Pemble::Unity::Sideloading::SLCatalogue;

struct ScriptedAnswer {
    std::string body;
    std::string error;          // non-empty: the request fails with it
    int frames = 1;             // frames until it finishes; < 0: never
};

class ScriptedHttp final : public Pemble::Unity::Sideloading::IContentHttp {
public:
    std::shared_ptr<Pemble::Unity::Sideloading::IContentRequest> Get(
        const std::string& url, const Pemble::Unity::Sideloading::ContentRequestLimits& limits) override;

    std::map<std::string, ScriptedAnswer> answers;   // by address without its query
    std::vector<std::string> requested;              // every address asked for, query dropped
    int released = 0;
    int inFlight() const;
    int maxInFlight = 0;
    double lastTimeout = 0.0;

private:
    std::vector<std::weak_ptr<Pemble::Unity::Sideloading::IContentRequest>> m_made;
};

class ContentFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool WantsModuleLoader() const { return false; }
    // Frames that also move the simulated wall clock (network time-outs run on it), 1/60 s each.
    void RunWithClock(int frames);
    bool RunUntilWithClock(const std::function<bool()>& done, int maxFrames);

    int CountLogs(const std::string& text) const { return logged->Count(text); }
    int CountLogs(Hexling::Core::LogType type, const std::string& text) const { return logged->Count(type, text); }
    std::string DumpLogs() const { return logged->Dump(); }

    // A text entry whose hash and size are those of `body`.
    static SLAssetMetaData TextEntry(const std::string& id, const std::string& body, int flags, std::int64_t format = 1);
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    static std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    std::shared_ptr<ScriptedHttp> http;
    std::optional<TestSupport::LogRecorder> logged;   // from SetUp to TearDown
};

}  // namespace ContentTests
