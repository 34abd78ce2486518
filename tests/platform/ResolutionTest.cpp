// The desktop window's size choice over a window stand-in: the sizes offered keep the game's
// shape and fit the desktop, the window's own size is among them and found, and a choice (a size
// or full screen) reaches the window; without a window nothing is offered or changed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "platform/ui/SettingsPopup.h"
#include "tests/support/EngineTest.h"

namespace {

using Engine::Screen;
using Zeph::ResolutionManager;

// Replaces the real window with three callbacks over plain members, so a test can set the desktop,
// refuse a change and read back what the window became.
class Resolution : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game's shape is 1080 by 1920, a ratio of 0.5625, which the offered sizes have to
        // keep.
        Screen::SetResolution(1080, 1920);
        Screen::SetWindowHost({
            .mode = [this] { return window; },
            .apply = [this](const Screen::WindowMode& mode) {
                // Recorded before the refusal check, so the list holds each request made,
                // including those turned down.
                applied.push_back(mode);
                if (refuse) return false;
                // Full screen takes the desktop's size, whatever size was asked for.
                window = mode.fullScreen ? Screen::WindowMode{desktop.width, desktop.height, true} : mode;
                return true;
            },
            .desktop = [this] { return desktop; },
        });
        manager = Engine::SceneObject::Create("Resolution")->AddComponent<ResolutionManager>();
    }
    void TearDown() override {
        // The callbacks refer to this fixture, so they are removed before it is destroyed.
        Screen::SetWindowHost({});
        EngineTest::TearDown();
    }

    Screen::WindowMode window{365, 648, false};
    Screen::WindowMode desktop{1280, 720, false};
    std::vector<Screen::WindowMode> applied;
    bool refuse = false;
    ResolutionManager* manager = nullptr;
};

TEST_F(Resolution, TheSizesOfferedFitTheDesktopInTheGamesShapeWithTheWindowsOwnAndFullScreen) {
    ASSERT_EQ(ResolutionManager::Instance, manager);
    manager->InitResolutions();
    // At least the smallest size, the window's own and full screen.
    ASSERT_GE(manager->resolutionValues.size(), 3u);
    for (const auto& value : manager->resolutionValues) {
        SCOPED_TRACE(value.resolutionKey);
        // Full screen follows the desktop, so it is not held to the game's shape.
        if (value.fullscreen) continue;
        EXPECT_LE(value.resolutionValues.y, 720.0f) << "taller than the desktop";
        const bool own = value.resolutionValues.x == 365.0f && value.resolutionValues.y == 648.0f;
        if (!own) {
            EXPECT_NEAR(value.resolutionValues.x / value.resolutionValues.y, 1080.0f / 1920.0f, 0.005f);
        }
    }
    EXPECT_TRUE(manager->resolutionValues.back().fullscreen) << "full screen comes last";
    const int current = manager->GetCurrentResolutionIndex();
    ASSERT_GE(current, 0) << "the window's own size is offered";
    EXPECT_EQ(manager->resolutionValues[static_cast<std::size_t>(current)].resolutionKey, "365x648");
    EXPECT_EQ(manager->resolutionValues.front().resolutionKey, "270x480") << "smallest first";
}

TEST_F(Resolution, AChoiceResizesTheWindowOrFillsTheDesktopAndIsFoundAgain) {
    manager->InitResolutions();
    // Index 0 is the smallest entry, 270x480, as the sizes are sorted upwards.
    ASSERT_TRUE(manager->SetResolution(0));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.back(), (Screen::WindowMode{270, 480, false}));
    EXPECT_EQ(manager->GetCurrentResolutionIndex(), 0);

    const int full = static_cast<int>(manager->resolutionValues.size()) - 1;
    ASSERT_TRUE(manager->SetResolution(full));
    EXPECT_TRUE(applied.back().fullScreen);
    EXPECT_EQ(manager->GetCurrentResolutionIndex(), full);
    // Leaving full screen has to bring back a size from the list, or the index lookup below would
    // give a negative number.
    ASSERT_TRUE(manager->ToggleFullscreen()) << "back to a window";
    EXPECT_FALSE(window.fullScreen);
    EXPECT_GE(manager->GetCurrentResolutionIndex(), 0);

    EXPECT_FALSE(manager->SetResolution(99)) << "an index out of range";
    EXPECT_FALSE(manager->SetResolution(-1));
    refuse = true;
    const auto before = window;
    // Index 1 is valid, so this failure comes from the window and not from the range check. The
    // window keeps its earlier mode.
    EXPECT_FALSE(manager->SetResolution(1)) << "a refused change says so";
    EXPECT_EQ(window, before);
}

TEST_F(Resolution, WithoutAWindowNothingIsOfferedOrChanged) {
    // The manager already exists when the window goes away, so it has to ask for the window at
    // each call.
    Screen::SetWindowHost({});
    manager->InitResolutions();
    EXPECT_TRUE(manager->resolutionValues.empty());
    // This overload takes a size directly and skips the empty list, so it is the missing window
    // that makes it fail.
    EXPECT_FALSE(manager->SetResolution(200, 400, false));
    EXPECT_FALSE(manager->ToggleFullscreen());
    EXPECT_TRUE(applied.empty());
}

}  // namespace
