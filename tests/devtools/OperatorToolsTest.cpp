// The operator tools of the developer tools: the ban screen's ID list, the mass-compensation
// files and entries, and the transform tracker. Built only into operator builds.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/ServerAdminScreens.h"
#include "devtools/operator/TestComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using Zeph::Server::BanUsersScreen;
using Zeph::Server::MassCompensator;

// A fixture for tests that build their objects by hand: each test creates scene objects, adds the
// component under test and calls it directly, with no templates or UI driver between.
class OperatorToolsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The serializer is a static of VuTextTools, not a member of the fixture, so it is set
        // before the test body; the compensation records below are JSON text.
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    }
};

TEST_F(OperatorToolsTest, TheBanScreenSplitsIdsAtBlanksTabsAndLineBreaksWithoutStars) {
    // Doubled separators leave no empty entries, and the lone star at the end leaves nothing once
    // it is stripped. The comma is not a separator, so "GH,78" stays one ID.
    EXPECT_EQ(BanUsersScreen::SplitIntoSeparatePlayFabIDs("*AB12*\t*CD34*  EF56\n\nGH,78 *"),
              (std::vector<std::string>{"AB12", "CD34", "EF56", "GH,78"}));
    // Input made up of separators and stars gives an empty list, not a list of empty strings.
    EXPECT_TRUE(BanUsersScreen::SplitIntoSeparatePlayFabIDs(" \t\n**").empty());

    auto* object = Engine::SceneObject::Create("ban");
    auto* screen = object->AddComponent<BanUsersScreen>();
    EXPECT_EQ(screen->banReason(), "System Generated");
    screen->AddPlayFabID("");
    screen->AddPlayFabID("AB12");
    screen->AddPlayFabID("AB12");
    EXPECT_EQ(screen->playFabIDsToBan, (std::vector<std::string>{"AB12", "AB12"})) << "a repeated id is added again, an empty one never";
}

TEST_F(OperatorToolsTest, CompensationFilesAreTheMcFilesOfTheFolderInAnyCase) {
    TestSupport::LogRecorder recorded;
    const auto folder = env().root() / "MassCompensations";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the loader opens it.
    std::ofstream(folder / "march.MC") << R"({"title":"March outage","summary":"Gems back","playFabIDs":["A","B","C"],"compensation":{}})";
    std::ofstream(folder / "notes.json") << R"({"title":"not a compensation"})";
    std::ofstream(folder / "untitled.mc") << R"({"playFabIDs":[],"compensation":{}})";
    auto* object = Engine::SceneObject::Create("comp");
    auto* compensator = object->AddComponent<MassCompensator>();
    compensator->LoadCompensationData(folder);
    // march.MC and untitled.mc count, notes.json does not. The assertion stops the test here
    // because the loop below would pass without checking anything on an empty list.
    ASSERT_EQ(compensator->compDatas.size(), 2u);

    auto* entryObject = Engine::SceneObject::Create("entry");
    auto* title = Engine::SceneObject::Create("Title", entryObject)->AddComponent<Engine::UI::Text>();
    auto* count = Engine::SceneObject::Create("Count", entryObject)->AddComponent<Engine::UI::Text>();
    auto* summary = Engine::SceneObject::Create("Summary", entryObject)->AddComponent<Engine::UI::Text>();
    auto* entry = entryObject->AddComponent<Zeph::Server::MassCompEntry>();
    entry->titleLabel.setTextComponent(title);
    entry->affectedCountLabel.setTextComponent(count);
    entry->summaryLabel.setTextComponent(summary);
    // One entry is filled twice, so Initialize has to overwrite the texts left by the record
    // before. Expectations are picked by title, which keeps the test free of the order in which
    // the files were loaded.
    for (const auto& data : compensator->compDatas) {
        entry->Initialize(data);
        if (data.title == "March outage") {
            EXPECT_EQ(count->text(), "Affected Users: 3");
            EXPECT_EQ(summary->text(), "Gems back");
        } else {
            // A missing title or summary shows as a question mark, and an empty ID list still
            // gives a count.
            EXPECT_EQ(title->text(), "?");
            EXPECT_EQ(summary->text(), "?");
            EXPECT_EQ(count->text(), "Affected Users: 0");
        }
    }

    std::ofstream(folder / "broken.mc") << "{not json";
    auto* again = Engine::SceneObject::Create("again")->AddComponent<MassCompensator>();
    again->LoadCompensationData(folder);
    // The upper bound says that the broken file adds no record, while leaving open how many of the
    // two good ones are loaded beside it.
    EXPECT_LE(again->compDatas.size(), 2u);
    EXPECT_TRUE(recorded.HasError("is not a compensation record"));
    auto* missing = Engine::SceneObject::Create("missing")->AddComponent<MassCompensator>();
    missing->LoadCompensationData(env().root() / "nowhere");
    EXPECT_TRUE(missing->compDatas.empty());
    EXPECT_TRUE(recorded.HasError("Cannot list the compensation folder"));
}

TEST_F(OperatorToolsTest, TheTrackerIsAddedOnceAndLogsMovesOfItsOwnPositionInLocalMode) {
    TestSupport::LogRecorder recorded;
    auto* parent = Engine::SceneObject::Create("Root");
    auto* child = Engine::SceneObject::Create("Cat", parent);
    auto* tracker = Zeph::DebugTransformTracker::StartTracking(*child, true);
    // The second call passes false and still gets the first tracker. The parent's move below goes
    // unlogged, so the flag of the first call stays in force.
    EXPECT_EQ(Zeph::DebugTransformTracker::StartTracking(*child, false), tracker);
    EXPECT_EQ(Zeph::DebugTransformTracker::FullPath(*child), "\\Root\\Cat");
    Step();
    // This moves the child in the world by 5 but leaves its localPosition alone, which is the
    // value the tracker compares here.
    parent->transform()->localPosition = Engine::Vector3{5, 0, 0};
    Step();
    EXPECT_FALSE(recorded.Has("POS CHANGE")) << "only the parent moved";
    child->transform()->localPosition = Engine::Vector3{1, 2, 0};
    Step();
    EXPECT_TRUE(recorded.Has("<b>POS CHANGE</b> \\Root\\Cat's pos="));
}

}  // namespace
#endif
