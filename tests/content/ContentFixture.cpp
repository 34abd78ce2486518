/*
 * Replaces the network with requests that finish by counting engine frames, so a test decides when
 * and how each download ends. Get finds the script by the address without its query, and the
 * requests it hands out add to the client's `released` counter. The client holds them weakly, so
 * inFlight can count the running ones without keeping them alive. SetUp installs a new client for
 * each test, and TearDown removes it before the engine goes down.
 */
#include "tests/content/ContentFixture.h"

#include <iostream>

#include "content/cache/VuSideloadingCache.h"
#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "persistence/security/VuCryptography.h"

namespace ContentTests {

using namespace Pemble::Unity::Sideloading;

namespace {
// Without a '?' find returns npos, and substr then gives back the whole address.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

class ScriptedRequest final : public IContentRequest {
public:
    ScriptedRequest(std::string url, ScriptedAnswer answer, int* released)
        : m_url(std::move(url)), m_answer(std::move(answer)), m_startFrame(Engine::Time::frameCount()), m_released(released) {}
    // A request made at frame 10 with frames = 3 is done from frame 13 on; with 0 it is done at
    // once.
    bool isDone() const override {
        return m_answer.frames >= 0 && Engine::Time::frameCount() - m_startFrame >= m_answer.frames;
    }
    float progress() const override { return isDone() ? 1.0f : 0.5f; }
    const std::string& error() const override {
        static const std::string none;
        return isDone() ? m_answer.error : none;
    }
    // The body is copied in on the first call after a successful finish; before that, or after an
    // error, the result is empty.
    const std::vector<std::uint8_t>& bytes() const override {
        if (isDone() && m_answer.error.empty() && m_body.empty()) m_body.assign(m_answer.body.begin(), m_answer.body.end());
        return m_body;
    }
    std::string text() const override {
        const auto& body = bytes();
        return {body.begin(), body.end()};
    }
    const std::string& url() const override { return m_url; }
    // A second Release of the same request is not counted, so `released` is a number of requests,
    // not of calls.
    void Release() override {
        if (!m_wasReleased) ++*m_released;
        m_wasReleased = true;
    }
    bool released() const { return m_wasReleased; }

private:
    std::string m_url;
    ScriptedAnswer m_answer;
    int m_startFrame;
    int* m_released;
    bool m_wasReleased = false;
    mutable std::vector<std::uint8_t> m_body;
};
}  // namespace

std::shared_ptr<IContentRequest> ScriptedHttp::Get(const std::string& url, const ContentRequestLimits& limits) {
    lastTimeout = limits.timeoutSeconds;
    const std::string key = WithoutQuery(url);
    requested.push_back(key);
    auto found = answers.find(key);
    ScriptedAnswer answer = found != answers.end() ? found->second : ScriptedAnswer{"", "404 Not Found", 1};
    auto request = std::make_shared<ScriptedRequest>(url, answer, &released);
    // Stored before inFlight runs, so that the peak includes this request.
    m_made.push_back(request);
    maxInFlight = std::max(maxInFlight, inFlight());
    return request;
}

int ScriptedHttp::inFlight() const {
    int count = 0;
    for (const auto& weak : m_made) {
        // The cast holds because Get puts nothing but ScriptedRequest objects into m_made; an
        // expired pointer becomes null and is skipped.
        auto request = std::static_pointer_cast<ScriptedRequest>(weak.lock());
        if (request && !request->isDone() && !request->released()) ++count;
    }
    return count;
}

void ContentFixture::SetUp() {
    EngineTest::SetUp();
    env().UseTemporaryResources();
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    Hexling::Core::Security::VuCryptography::SetEncryptor(nullptr);
    Hexling::Core::Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version("1.2.3"));
    if (WantsModuleLoader()) Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
    http = std::make_shared<ScriptedHttp>();
    VuContentHttp::Install(http);
    logged.emplace();
}

void ContentFixture::TearDown() {
    VuContentHttp::Install(nullptr);
    // Tests that create no cache, such as the routing tests, skip the dump.
    if (VuSideloadingCache::Exists()) VuSideloadingCache::Dump();
    Hexling::Core::Security::VuCryptography::SetEncryptor(nullptr);
    Hexling::Core::Security::VuCryptography::SetDecryptor(nullptr);
    Hexling::Core::HexlingConstants::ResetGameVersion();
    // Has to come before logged.reset(), because DumpLogs dereferences the optional.
    if (HasFailure()) std::cerr << DumpLogs();
    logged.reset();
    EngineTest::TearDown();
}

void ContentFixture::RunWithClock(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so the frame that follows already sees the new time.
        AdvanceWallClock(1.0 / 60.0);
        Step();
    }
}

bool ContentFixture::RunUntilWithClock(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        AdvanceWallClock(1.0 / 60.0);
        Step();
    }
    // One more check after the last frame, so a condition met by that frame still counts.
    return done();
}

SLAssetMetaData ContentFixture::TextEntry(const std::string& id, const std::string& body, int flags, std::int64_t format) {
    SLAssetMetaData entry;
    entry.id = id;
    entry.assetType = "Text";
    entry.url = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/" + id + ".txt";
    // The hash is taken from `body`, so a test that serves other bytes for this entry provokes a
    // mismatch.
    entry.hash = SLAssetMetaData::ComputeHash(body);
    entry.approximateFileSizeBytes = static_cast<std::int64_t>(body.size());
    entry.format = format;
    entry.flags = static_cast<Pemble::Unity::Sideloading::SLAssetFlags>(flags);
    entry.platforms = std::vector<std::string>{"*"};
    return entry;
}

}  // namespace ContentTests
