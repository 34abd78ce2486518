/*
 * Tests how preferences are stored and reloaded, along with the application and screen facts the
 * runtime reports. Values are set in memory, reach playerprefs.json through a save, a pause or a
 * restart, and are read back by a new runtime, which shows that they came from disk. A second
 * fixture leaves the preferences folder unset and points the XDG variables at a temporary home, so
 * the choice of folder and the takeover of an old file can be watched. There the order matters:
 * variables first, then a legacy file if wanted, then the runtime.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/EngineTest.h"

namespace {

class Prefs : public TestSupport::EngineTest {};

TEST_F(Prefs, ValuesSurviveARestartOfTheRuntime) {
    Engine::PlayerPrefs::SetInt("launches", 7);
    Engine::PlayerPrefs::SetFloat("volume", 0.25f);
    // A float without a fraction gets its own key, since a JSON number such as 2 could come back
    // as an integer and miss GetFloat.
    Engine::PlayerPrefs::SetFloat("whole", 2.0f);
    Engine::PlayerPrefs::SetString("selectedLanguage", "fr");
    Engine::PlayerPrefs::SetString("deleted", "x");
    Engine::PlayerPrefs::DeleteKey("deleted");
    RestartRuntime();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("launches"), 7);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("selectedLanguage"), "fr");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("deleted"));
    EXPECT_EQ(Engine::PlayerPrefs::filePath(), env().preferencesFolder() / "playerprefs.json");
}

TEST_F(Prefs, PausingTheApplicationWritesThem) {
    Engine::PlayerPrefs::SetInt("coins", 5);
    // Setting a value changes memory only, so the absent file proves that the pause below did the
    // writing.
    EXPECT_FALSE(std::filesystem::exists(Engine::PlayerPrefs::filePath()));
    runtime().SetApplicationPause(true);
    // A missing file becomes empty text, which does not parse, so the test stops at the ASSERT
    // instead of dereferencing an empty optional.
    auto json = Engine::ParseJson(Engine::FileUtil::ReadFile(Engine::PlayerPrefs::filePath()).value_or(""));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["coins"], 5);
}

TEST_F(Prefs, ReadingAsAnotherTypeGivesTheFallback) {
    // The text looks like a number on purpose: a stored string is not converted, so GetInt returns
    // its fallback -1 and not 12.
    Engine::PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("missing", "none"), "none");
    Engine::PlayerPrefs::SetInt("k", 3);   // a new type replaces the old
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("k"), 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("k", "gone"), "gone");
}

TEST_F(Prefs, UnreadableFileIsKeptAsideAndTheGameStartsEmpty) {
    Engine::PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    {
        // The inner scope closes the stream, so the broken text is on disk before the restart
        // reads it.
        std::ofstream out(env().preferencesFolder() / "playerprefs.json", std::ios::trunc);
        out << "{ \"a\": 1, broken";
    }
    RestartRuntime();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "[PlayerPrefs]"));
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(env().preferencesFolder())) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the rest of the name may vary.
        if (entry.path().filename().string().rfind("playerprefs.json.unreadable-", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(Prefs, SaveReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) {
        Engine::PlayerPrefs::SetInt("i", i);
        ASSERT_TRUE(Engine::PlayerPrefs::Save());
    }
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(env().preferencesFolder())) {
        (void)entry;
        ++files;
    }
    // Five saves leave one entry, so whatever a save writes beside the file is gone by the time it
    // returns.
    EXPECT_EQ(files, 1);
    auto json = Engine::ParseJson(*Engine::FileUtil::ReadFile(Engine::PlayerPrefs::filePath()));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["i"], 4);
}

TEST_F(Prefs, DeviceIdentifierIsGeneratedOnceAndKept) {
    const auto id = Engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Engine::SystemInfo::deviceUniqueIdentifier(), id);
    RestartRuntime();
    EXPECT_EQ(Engine::SystemInfo::deviceUniqueIdentifier(), id);
}

// Where the preferences live when the game sets no folder for them: with the data, so a fresh
// data folder is a fresh install; the default data folder takes over, once, the file earlier
// versions kept in the user's config folder. The user folders are this test's own (XDG_*).
class PrefsBesideTheData : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is stored as nullopt, apart from one set to empty text, so
            // TearDown can unset it again.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "zeph-prefs-home-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable buffer, and the path
        // is taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    }
    void TearDown() override {
        // The runtime goes first, while the variables still lead into home and the folder still
        // exists.
        env.reset();
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    // Starts the runtime on the given data folder (empty: the default one), preferences unset.
    void Start(const std::filesystem::path& dataFolder) {
        // Frees the old environment before the new one is built; assigning alone would construct
        // the second while the first still lived.
        env.reset();
        env = std::make_unique<TestSupport::EngineEnvironment>([dataFolder](Engine::RuntimeOptions& options, const TestSupport::EngineEnvironment&) {
            options.persistentDataPath = dataFolder;
            // An empty folder makes the runtime choose the place itself, which is what these tests
            // examine.
            options.preferencesFolder.clear();
        });
    }
    void WriteLegacy(const std::string& language) {
        std::filesystem::create_directories(legacyFile().parent_path());
        // The language goes in unescaped, so it must hold no quotes or backslashes. The temporary
        // stream closes at the end of the statement, before a runtime can read the file.
        std::ofstream(legacyFile()) << R"({"selectedLanguage": ")" << language << R"("})";
    }
    std::filesystem::path legacyFile() const { return home / "config" / "Zephyra" / "playerprefs.json"; }
    std::filesystem::path defaultData() const { return home / "data" / "Zephyra"; }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<TestSupport::EngineEnvironment> env;
    std::filesystem::path home;
};

TEST_F(PrefsBesideTheData, AFreshDataFolderIsAFreshInstall) {
    WriteLegacy("de");
    Start(home / "first");
    EXPECT_EQ(Engine::PlayerPrefs::filePath(), home / "first" / "playerprefs.json");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("selectedLanguage")) << "a named data folder took the old per-user preferences";
    Engine::PlayerPrefs::SetString("selectedLanguage", "fr");
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    Start(home / "second");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("selectedLanguage")) << "one data folder's choice reached another";
    Start(home / "first");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("selectedLanguage"), "fr");
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
}

TEST_F(PrefsBesideTheData, TheDefaultDataFolderTakesOverTheOldPreferencesOnce) {
    WriteLegacy("de");
    // An empty path selects the default data folder, the case in which the old file is moved.
    Start({});
    EXPECT_EQ(Engine::PlayerPrefs::filePath(), defaultData() / "playerprefs.json");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("selectedLanguage"), "de");
    EXPECT_FALSE(std::filesystem::exists(legacyFile())) << "the old file was copied, not moved";
    EXPECT_TRUE(env->logs().Contains(Engine::LogLevel::Info, "[PlayerPrefs] Moved the preferences"));
    Engine::PlayerPrefs::SetString("selectedLanguage", "it");
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    WriteLegacy("ru");   // a stale copy appearing later does not replace what the data folder has
    Start({});
    EXPECT_EQ(Engine::PlayerPrefs::GetString("selectedLanguage"), "it");
    // This reads the log of the environment built by the second Start, so the message of the first
    // move is not counted.
    EXPECT_FALSE(env->logs().Contains("[PlayerPrefs] Moved the preferences"));
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
}

class AppFacts : public TestSupport::EngineTest {};

TEST_F(AppFacts, DefaultsAndSettings) {
    EXPECT_EQ(Engine::Application::platform(), Engine::RuntimePlatform::Android);
    EXPECT_EQ(Engine::PlatformName(Engine::Application::platform()), "Android");
    EXPECT_FALSE(Engine::Application::isEditor());
    EXPECT_FALSE(Engine::Application::version().empty());
    EXPECT_EQ(Engine::Application::persistentDataPath(), env().persistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(Engine::Application::persistentDataPath()));
    EXPECT_EQ(Engine::Application::temporaryCachePath(), env().temporaryCachePath());
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Engine::PlatformName(Engine::Application::platform()), "iOS");
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Engine::Application::internetReachability(), Engine::NetworkReachability::NotReachable);
}

TEST_F(AppFacts, ScreenIsAPortraitPhoneUntilSet) {
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::height(), 1920);
    // Inset at the top (notch) and the bottom (home indicator), in pixels from the bottom left.
    const Engine::Rect safe = Engine::Screen::safeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.width, 1080);
    EXPECT_GT(safe.y, 0);
    EXPECT_GT(1920 - (safe.y + safe.height), safe.y);   // the notch takes more than the home indicator
    Engine::Screen::SetSafeAreaInsets(100, 40);
    // The top inset comes first, then the bottom: y is 40 and the height is 1920 - 100 - 40 =
    // 1780.
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 40, 1080, 1780}));
    Engine::Screen::SetSafeAreaInsets(1500, 900);        // insets larger than the screen leave an empty area, not a negative one
    // The top inset is kept whole and the bottom one gives way: 1920 - 1500 = 420 is left below,
    // so y stops at 420 instead of 900 and the height is 0.
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 420, 1080, 0}));
    Engine::Screen::SetResolution(1170, 2532);
    Engine::Screen::SetSafeArea({0, 102, 1170, 2328});
    EXPECT_EQ(Engine::Screen::height(), 2532);
    EXPECT_FLOAT_EQ(Engine::Screen::safeArea().y, 102.0f);
    Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::NeverSleep);
}

TEST_F(AppFacts, QuitDuringAFrameIsDeliveredAtItsEnd) {
    // Asks to quit from inside Update and looks at once whether the callback has already run. Had
    // Quit called OnApplicationQuit directly, quits would be 1 on the next line and the flag would
    // be set.
    struct Quitter : Engine::Behaviour {
        int quits = 0;
        bool quitSeenDuringUpdate = false;
        void Update() override {
            Engine::Application::Quit();
            quitSeenDuringUpdate = quits > 0;
        }
        void OnApplicationQuit() override { ++quits; }
    };
    auto* q = Engine::SceneObject::Create("Q")->AddComponent<Quitter>();
    Step();
    EXPECT_FALSE(q->quitSeenDuringUpdate);
    EXPECT_EQ(q->quits, 1);
    EXPECT_TRUE(Engine::Application::isQuitting());
    EXPECT_EQ(runtime().RunRealTime(), 0);   // the loop ends at once after a quit
}

} // namespace
