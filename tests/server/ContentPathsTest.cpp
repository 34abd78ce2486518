/*
 * Writes asset files with awkward names to disk, lets a local backend fill its bucket from them,
 * and downloads them again through the game's HTTP client. SetUp has to write the files before the
 * backend starts, since the start is what fills the bucket. Address turns a catalogue's URL
 * template into a real address and Fetch downloads it. The globally set game version must equal
 * the version the bucket is filled under, because it is part of the path.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/net/EngineContentHttp.h"
#include "content/sideloader/VuSideloader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/Version.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"

namespace {

namespace fs = std::filesystem;
using Pemble::Unity::Sideloading::ContentRequestLimits;
using Pemble::Unity::Sideloading::EngineContentHttp;
using Pemble::Unity::Sideloading::SLAssetMetaData;
using Pemble::Unity::Sideloading::VuSideloader;

constexpr const char* kSecret = "PATHSECRET0123456789PATHSECRET0123456789PATHSECRET";
constexpr const char* kVersion = "1.2.3";

// Asset files whose names need encoding in a URL, as the content folder holds them.
struct AssetFile {
    const char* file;
    const char* text;
};
// Each text is different, so a request that lands on another file shows in the body. The name
// a%20b.txt holds a literal percent sign: decoded once too often it becomes "a b.txt", which does
// not exist. The \x escapes spell UTF-8 bytes, and a hex digit typed right after one would be read
// as part of it.
constexpr AssetFile kFiles[] = {
    {"Hexling SDK/ProjectSettings.json", R"({"settings": 1})"},
    {"Plus+Sign/a+b.txt", "plus"},
    {"Percent/100%.txt", "percent"},
    {"Percent/a%20b.txt", "looks encoded but is a name"},
    {"Unicode/caf\xc3\xa9 \xc3\xbcn\xc3\xaf.txt", "unicode"},
    {"Hash/#1.txt", "hash"},
    {"Query/what?.txt", "query"},
};

// A local backend whose bucket is filled from those files, and the game's own HTTP path to it.
class ContentPaths : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version(kVersion));
        const fs::path assets = env().root() / "data" / "Resources";
        for (const auto& f : kFiles) {
            const fs::path path = assets / fs::path(f.file);
            fs::create_directories(path.parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the backend reads the folder. Binary mode keeps the bytes equal to f.text.
            std::ofstream(path, std::ios::binary) << f.text;
        }
        TestSupport::LocalBackendOptions options;
        options.contentFolder = assets;
        options.contentVersion = kVersion;
        options.titleSecret = kSecret;
        // A failed start ends SetUp and skips the test body, but TearDown still runs, then with
        // http still null.
        ASSERT_TRUE(backend.Start(env().root(), options));
        http = std::make_unique<EngineContentHttp>();
    }

    void TearDown() override {
        http.reset();
        backend.Stop();
        Hexling::Core::HexlingConstants::ResetGameVersion();
        EngineTest::TearDown();
    }

    // The address a catalogue URL becomes in the game, for this server's bucket.
    std::string Address(const std::string& catalogueUrl) const {
        const std::string host = backend.server().url().substr(std::string("http://").size()) + "/storage";
        return VuSideloader::FormatURL(catalogueUrl, host, std::string("content"), std::string("live"));
    }

    // The body fetched through the game's HTTP client, or the error text prefixed with "error: ".
    std::string Fetch(const std::string& address) {
        auto request = http->Get(address, ContentRequestLimits{});
        const bool answered = RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));   // the transfer runs in real time
            return request->isDone();
        });
        if (!answered) return "error: no answer";
        // A failure returns text that equals no expected body, so callers compare the result
        // directly and the reason appears in the test's output.
        if (!request->error().empty()) return "error: " + request->error();
        return request->text();
    }

    TestSupport::LocalBackend backend;
    std::unique_ptr<EngineContentHttp> http;
};

TEST_F(ContentPaths, EveryCatalogueEntryDownloadsItsOwnFileWhateverItsNameHolds) {
    const auto catalogueText = Fetch(Address("http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json"));
    const auto catalogue = nlohmann::json::parse(catalogueText, nullptr, false);
    ASSERT_TRUE(!catalogue.is_discarded() && catalogue.contains("files")) << catalogueText;
    for (const auto& f : kFiles) {
        const std::string file = f.file;
        // An id is the path without its last extension: "Percent/100%.txt" becomes "Percent/100%".
        const std::string id = file.substr(0, file.rfind('.'));
        SCOPED_TRACE(id);
        const nlohmann::json* entry = nullptr;
        for (const auto& candidate : catalogue["files"])
            if (candidate.value("id", "") == id) entry = &candidate;
        ASSERT_NE(entry, nullptr) << catalogueText;
        const std::string address = Address(entry->value("url", ""));
        EXPECT_EQ(address.find(' '), std::string::npos) << address;
        const std::string body = Fetch(address);
        EXPECT_EQ(body, f.text) << address;
        EXPECT_EQ(entry->value("hash", std::int64_t{0}), SLAssetMetaData::ComputeHash(body));
    }
}

// Catalogues stored before names were encoded hold raw spaces and letters; those still reach
// their file, and what a catalogue already encoded is not encoded twice.
TEST_F(ContentPaths, HandWrittenAddressesWithRawSpacesOrEncodingsReachTheirFile) {
    // %20 must stay as it is, while a raw space has to be encoded on the way. %2520 decodes once
    // to %20, which is part of that file's real name. In the last case the question mark starts a
    // query, which must not count as part of the file's name.
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://{hostname}/{bucket}/GAME/{appVersion}/live/Hexling SDK/ProjectSettings.json", R"({"settings": 1})"},
        {"http://{hostname}/{bucket}/GAME/{appVersion}/live/Hexling%20SDK/ProjectSettings.json", R"({"settings": 1})"},
        {"http://{hostname}/{bucket}/GAME/{appVersion}/live/Unicode/caf\xc3\xa9 \xc3\xbcn\xc3\xaf.txt", "unicode"},
        {"http://{hostname}/{bucket}/GAME/{appVersion}/live/Percent/a%2520b.txt", "looks encoded but is a name"},
        {"http://{hostname}/{bucket}/GAME/{appVersion}/live/Percent/100%25.txt?t={random}", "percent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Fetch(Address(c.url)), c.expected);
    }
}

TEST_F(ContentPaths, TheBucketRefusesPathsThatClimbOutOfTheirFolder) {
    // Without the refusal these would resolve to files that exist, so a 400 cannot be mistaken for
    // a missing object. %2E%2E is an encoded "..", and %2F hides the slash after one.
    const char* paths[] = {
        "/storage/content/GAME/1.2.3/live/Hash/../Hexling%20SDK/ProjectSettings.json",
        "/storage/content/GAME/1.2.3/live/Hash/%2E%2E/Hexling%20SDK/ProjectSettings.json",
        "/storage/content/..%2Fcontent/GAME/1.2.3/live/Hash/%231.txt",
    };
    httplib::Client client(backend.server().url());
    // The paths must leave the client exactly as written, with their own escapes.
    client.set_url_encode(false);
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const auto answer = client.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << answer->body;
    }
    const auto plain = client.Get("/storage/content/GAME/1.2.3/live/Hash/%231.txt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "hash");
}

}  // namespace
