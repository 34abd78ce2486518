/*
 * Tests the immediate-mode GUI and the log. Overlay issues its GUI calls in OnGUI, each Step runs
 * one such pass, and the tests then read the recorded command list or the captured log. A click is
 * queued between frames and seen by the button in the following pass. The LogTest cases write
 * through Engine::Log and compare the captured entries, and in one case the file as well.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

// Draws a fixed layout of eight commands: two group starts, two labels, a group end, a button, a
// group end and a matrix reset. The tests index into that order, so a change here shifts their
// numbers.
class Overlay : public Engine::Behaviour {
public:
    int clicks = 0;
    // When set, the horizontal group is left open, which makes the pass one command short of its
    // own closing.
    bool unbalanced = false;
    void OnGUI() override {
        Engine::GuiStyle bold = Engine::GuiStyle::Label();
        bold.fontStyle = Engine::FontStyle::Bold;
        Engine::Gui::BeginHorizontal();
        Engine::Gui::BeginVertical(Engine::GuiStyle::Box(), {.minWidth = 200});
        Engine::Gui::Label("Details", bold);
        Engine::Gui::Label("In Progress: 2");
        Engine::Gui::EndVertical();
        // Button both records its command and returns whether it was clicked, so the handler runs
        // inside the pass.
        if (Engine::Gui::Button("Close")) ++clicks;
        if (!unbalanced) Engine::Gui::EndHorizontal();
        Engine::Gui::ResetMatrix();
    }
};

class GuiPass : public TestSupport::EngineTest {};

TEST_F(GuiPass, RecordsGroupsLabelsAndButtonsEachFrame) {
    auto* overlay = Engine::SceneObject::Create("Overlay")->AddComponent<Overlay>();
    Step();
    const auto& commands = Engine::Gui::commands();
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].kind, Engine::GuiCommandKind::BeginHorizontal);
    EXPECT_EQ(commands[1].kind, Engine::GuiCommandKind::BeginVertical);
    EXPECT_EQ(commands[1].style.name, "box");
    EXPECT_FLOAT_EQ(commands[1].options.minWidth, 200.0f);
    EXPECT_EQ(commands[2].text, "Details");
    EXPECT_EQ(commands[2].style.fontStyle, Engine::FontStyle::Bold);
    // Two groups, the horizontal and the vertical one, are open around this label.
    EXPECT_EQ(commands[2].depth, 2);
    EXPECT_EQ(commands[7].kind, Engine::GuiCommandKind::Matrix);
    EXPECT_THAT(Engine::Gui::Texts(Engine::GuiCommandKind::Label), ElementsAre("Details", "In Progress: 2"));
    Step();
    EXPECT_EQ(Engine::Gui::commands().size(), 8u);   // one pass per frame, not accumulated
    EXPECT_EQ(overlay->clicks, 0);
}

TEST_F(GuiPass, ClickReachesTheButtonInTheNextPassOnce) {
    auto* overlay = Engine::SceneObject::Create("Overlay")->AddComponent<Overlay>();
    Step();
    // Comes between two passes: the second Step's button takes the click, and the third Step shows
    // that it is not delivered again.
    Engine::Gui::Click("Close");
    Step();
    Step();
    EXPECT_EQ(overlay->clicks, 1);
}

TEST_F(GuiPass, UnbalancedGroupsAreClosedAndLogged) {
    // The flag is set after the component is added but before the first Step, so the first pass
    // already runs unbalanced.
    Engine::SceneObject::Create("Overlay")->AddComponent<Overlay>()->unbalanced = true;
    Step();
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "[Gui]"));
    // The last command is back at depth 0, so no group stays open at the end of the list.
    EXPECT_EQ(Engine::Gui::commands().back().depth, 0);
}

TEST_F(GuiPass, CallsOutsideTheDrawStageAreIgnored) {
    // Called from the test body and not from OnGUI: it leaves a warning and no command. No
    // behaviour draws in the Step below, so the list must stay empty.
    Engine::Gui::Label("stray");
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Warning, "OnGUI"));
    Step();
    EXPECT_TRUE(Engine::Gui::commands().empty());
}

class LogTest : public TestSupport::EngineTest {};

TEST_F(LogTest, CapturesEveryLevelAndWritesTheLogFile) {
    const auto file = env().root() / "logs" / "game.log";
    ASSERT_TRUE(Engine::Log::SetFile(file));
    Engine::Log::Info("[A] info");
    Engine::Log::Warning("[A] warning");
    Engine::Log::Error("[A] error");
    Engine::Log::Exception(std::runtime_error("what"), "[A] context");
    // Closed before reading, so that the entries are in the file and not in a buffer.
    Engine::Log::CloseFile();
    // The counts are exact, so opening and closing the file may not add entries at these levels.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Info), 1u);
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_EQ(logs().Count(Engine::LogLevel::Error), 1u);
    // The context comes first, then a colon and the exception's own text.
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Exception, "[A] context: what"));
    const auto text = Engine::FileUtil::ReadFile(file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[Warning] [A] warning"), std::string::npos);
    EXPECT_NE(text->find("[Exception] [A] context: what"), std::string::npos);
}

TEST_F(LogTest, ConcurrentWritersProduceWholeEntries) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) Engine::Log::Info("thread " + std::to_string(t) + " entry " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 100 entries; a lost entry would lower the count.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Info, "entry"), 400u);
}

} // namespace
