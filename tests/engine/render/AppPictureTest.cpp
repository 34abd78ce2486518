#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

#ifdef ZEPH_APP_PATH

namespace {

namespace fs = std::filesystem;

class AppPicture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zeph-app-picture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    int Run(const std::string& prefix, const std::string& args) {
        const std::string command = prefix + " \"" + std::string(ZEPH_APP_PATH) + "\" " + args + " --data-dir \"" +
                                    (folder / "data").string() + "\" > \"" + (folder / "out.log").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int DistinctColours(const Engine::Texture& t) {
        std::set<std::uint32_t> seen;
        for (const auto& p : t.pixels()) seen.insert(std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 | p.a);
        return static_cast<int>(seen.size());
    }
    fs::path folder;
};

TEST_F(AppPicture, AHeadlessRunWritesThePhoneSizedLastFrame) {
    const auto shot = folder / "shot.png";
    ASSERT_EQ(Run("", "--headless --frames 10 --screenshot \"" + shot.string() + "\""), 0);
    std::string error;
    const auto picture = Engine::Texture::LoadFromFile(shot, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 1080);
    EXPECT_EQ(picture->height(), 1920);
    EXPECT_GT(DistinctColours(*picture), 8);
}

TEST_F(AppPicture, AWindowWithoutADisplayEndsWithAMessage) {
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--window --frames 5"), 3);
    EXPECT_FALSE(fs::exists(folder / "shot.png"));
}

// Started with no mode flag (as tools/play.sh does with no arguments), the game is for a person:
// without a display it says so in one line, naming the headless recipe, and exits with 3.
TEST_F(AppPicture, NoModeFlagWithoutADisplaySaysInOneLineHowToRunHeadless) {
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 5"), 3);
    std::ifstream out(folder / "out.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("nothing printed") : lines.back());
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless --frames N --screenshot"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(folder / "data" / "backend")) << "the game started although it could not be shown";
}

// ... and with a display it opens its window.
TEST_F(AppPicture, NoModeFlagWithADisplayOpensTheWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(Run("env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 120 xvfb-run -a -s \"-screen 0 1280x1024x24\"", "--offline --frames 30"), 0);
    std::ifstream log(folder / "out.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Zephyra] Playing in a window"), std::string::npos) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
}

// What a player does: start the windowed game on a fresh data folder. It must get past the
// splash to the main menu on its own, with nothing waiting for an answer nobody can see.
TEST_F(AppPicture, AFreshWindowedStartReachesTheMainMenu) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string prefix = "env XDG_CONFIG_HOME=\"" + (folder / "config").string() +
                               "\" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 180 xvfb-run -a -s \"-screen 0 1280x1024x24\"";
    ASSERT_EQ(Run(prefix, "--window --frames 600"), 0);
    std::ifstream log(folder / "out.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bootstrapCompleted"), std::string::npos) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
}

TEST_F(AppPicture, TheWindowShowsWhatTheHeadlessRunDraws) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto windowShot = folder / "window.png";
    const auto headlessShot = folder / "headless.png";
    // Under the address sanitizer the leak check is off for the window run: the display's system
    // libraries (D-Bus, drivers SDL loads and unloads) keep memory for the process. The headless
    // run above keeps the check for our own code.
    ASSERT_EQ(Run("env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 120 xvfb-run -a -s \"-screen 0 1280x1024x24\"", "--window --frames 10 --screenshot \"" + windowShot.string() + "\""), 0);
    ASSERT_EQ(Run("", "--headless --frames 10 --screenshot \"" + headlessShot.string() + "\""), 0);
    const auto window = Engine::Texture::LoadFromFile(windowShot);
    auto headless = Engine::Texture::LoadFromFile(headlessShot);
    ASSERT_TRUE(window);
    ASSERT_TRUE(headless);
    // The window is the phone's shape scaled to the desktop; scaled down the same way the pictures agree.
    EXPECT_NEAR(static_cast<double>(window->width()) / window->height(), 1080.0 / 1920.0, 0.01);
    headless->Resize(window->width(), window->height());
    int close = 0;
    for (int y = 0; y < window->height(); y += 7)
        for (int x = 0; x < window->width(); x += 7) {
            const auto a = window->GetPixel32(x, y);
            const auto b = headless->GetPixel32(x, y);
            if (std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40) ++close;
        }
    const int probes = ((window->height() + 6) / 7) * ((window->width() + 6) / 7);
    EXPECT_GT(close, probes * 9 / 10);
}

} // namespace

#endif
