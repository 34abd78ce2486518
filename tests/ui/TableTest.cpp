/*
 * Checks how a VuTable turns its header cells into rows, and how a VuStaticLayoutGroup lays out
 * its children once and then leaves them alone. MakeTable registers cell and row prototypes and
 * builds headers of known widths, so the sizes expected in rows can be worked out from the column
 * number. An observer passed to AddRow counts the cell announcements. The layout test uses no
 * table and builds its own small list.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/VuTable.h"

namespace UiTests {
namespace {

using namespace Pemble::Unity::UI;

// Ignores the three numbers it is given and keeps the number of calls and the object from the last
// one.
struct CountingObserver : ITableRowObserver {
    int calls = 0;
    Engine::SceneObject* lastObject = nullptr;
    void OnCellCreated(int, int, int, Engine::SceneObject* object) override {
        ++calls;
        lastObject = object;
    }
};

class TableTest : public TestSupport::EngineTest {
protected:
    // Header i is 50 + 10 * i wide, so three columns are 50, 60 and 70. The default hiddenColumn
    // of -1 matches no column.
    VuTable* MakeTable(int columns, int hiddenColumn = -1) {
        Engine::Prototypes::Register("UI/Test/Cell", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::UI::LayoutElement>();
            root.AddComponent<VuTableCell>();
        });
        Engine::Prototypes::Register("UI/Test/Row", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            // Building a row looks the cell prototype up, so the cell has to be registered before
            // a row is asked for.
            root.AddComponent<VuTableRow>()->cellPrefab = Engine::Prototypes::Get("UI/Test/Cell");
        });
        auto* object = Engine::SceneObject::Create("Table");
        object->AddComponent<Engine::RectTransform>();
        auto* table = object->AddComponent<VuTable>();
        table->bodyRowPrefab = Engine::Prototypes::Get("UI/Test/Row");
        for (int i = 0; i < columns; ++i) {
            auto* header = Engine::SceneObject::Create("H" + std::to_string(i), object);
            header->AddComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2{50.0f + 10.0f * i, 20};
            table->headerCells.emplace_back(header->AddComponent<VuTableHeaderCell>());
            // The hidden header stays in headerCells, so the table must skip it by its active
            // state and not by its absence.
            if (i == hiddenColumn) header->SetActive(false);
        }
        Step();
        return table;
    }
};

TEST_F(TableTest, HeaderStatesFollowTheLiveVisibleHeaderCells) {
    auto* table = MakeTable(3, 1);
    const auto states = table->GetHeaderStates();
    ASSERT_EQ(states.size(), 3u);
    // The values are column index, visibility and width; a hidden column still reports its width.
    EXPECT_EQ(states[0], (VuTable::HeaderState{0, true, 50}));
    EXPECT_EQ(states[1], (VuTable::HeaderState{1, false, 60}));
    EXPECT_EQ(states[2], (VuTable::HeaderState{2, true, 70}));
    CountingObserver observer;
    table->AddRow(VuTable::RowType::body, &observer);
    auto* row = table->bodyRows()[0].Get();
    // The hidden column gets a cell too, merely inactive, which keeps cell indices equal to column
    // indices.
    ASSERT_EQ(row->cells.size(), 3u);
    EXPECT_FALSE(row->cells[1]->sceneObject()->activeSelf());
    EXPECT_EQ(row->cells[2]->layoutElement->preferredWidth(), 70.0f);
}

TEST_F(TableTest, RowsAreNamedInOrderAndAnnounceTheirCellsTwice) {
    auto* table = MakeTable(4);
    CountingObserver observer;
    table->AddRow(VuTable::RowType::body, &observer);
    // Four columns announced twice make eight calls.
    EXPECT_EQ(observer.calls, 8);
    EXPECT_EQ(observer.lastObject, table->bodyRows()[0]->sceneObject()) << "the row's object, not the cell's";
    table->AddRow(VuTable::RowType::body, nullptr);
    EXPECT_EQ(table->bodyRows()[1]->sceneObject()->name(), "Row1");
    table->RemoveRow(VuTable::RowType::body, 0);
    // Indices past the end or below zero are ignored, so one row is still left.
    table->RemoveRow(VuTable::RowType::body, 5);
    table->RemoveRow(VuTable::RowType::body, -1);
    ASSERT_EQ(table->bodyRows().size(), 1u);
    // Removal does not renumber: the survivor is at position 0 but keeps rowIndex 1 and its name,
    // so rowIndex is no position in bodyRows.
    EXPECT_EQ(table->bodyRows()[0]->rowIndex, 1);
    EXPECT_EQ(table->bodyRows()[0]->sceneObject()->name(), "Row1");
}

TEST_F(TableTest, StaticLayoutGroupArrangesOnceAndSwitchesTheGroupOff) {
    auto* object = Engine::SceneObject::Create("List");
    object->AddComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2{300, 100};
    auto* group = object->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    group->spacing = 10;
    auto* element = object->AddComponent<Engine::UI::LayoutElement>();
    for (int i = 0; i < 3; ++i) {
        auto* child = Engine::SceneObject::Create("C" + std::to_string(i), object);
        child->AddComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2{40, 40};
        child->AddComponent<Engine::UI::LayoutElement>()->SetPreferredWidth(40);
    }
    // Added after the children, so the first arrangement, run by the Step below, already includes
    // them.
    auto* staticGroup = object->AddComponent<VuStaticLayoutGroup>();
    int rebuilt = 0;
    staticGroup->onLayoutReconstructed.push_back([&] { ++rebuilt; });
    Step();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_FALSE(group->enabled());
    // The element stays on to carry the measured width, since the group is now off: three children
    // of 40 and two gaps of 10 give 140.
    EXPECT_TRUE(element->enabled());
    EXPECT_NEAR(element->preferredWidth(), 140.0f, 1e-3f);
    const float x1 = dynamic_cast<Engine::RectTransform*>(object->GetChild(1)->transform())->anchoredPosition.x;
    const float x0 = dynamic_cast<Engine::RectTransform*>(object->GetChild(0)->transform())->anchoredPosition.x;
    // A child is 40 wide, so any larger distance between left neighbours means they do not
    // overlap.
    EXPECT_GT(x1 - x0, 40.0f) << "the group arranged the children side by side";
    RunFrames(2);
    EXPECT_EQ(dynamic_cast<Engine::RectTransform*>(object->GetChild(1)->transform())->anchoredPosition.x, x1)
        << "children keep the places the group gave them";
    object->SetActive(false);
    staticGroup->Reconstruct();
    EXPECT_EQ(rebuilt, 1) << "an inactive group does nothing";
}

} // namespace
} // namespace UiTests
