#pragma once
// Tables and static layout:
//   VuTable               header cells define the columns (width, visibility); body and footer rows
//                         are made from row templates with one cell per column, filled by a row observer
//   VuStaticLayoutGroup   lets a layout group arrange its children once, then switches the group off
//                         and carries its size on a layout element; rebuilt on request and on child changes
//   LayoutElementData     a record of layout-element values with an "empty" preset
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Pemble::Unity::UI {

struct LayoutElementData {
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1, flexibleHeight = -1;
    static constexpr LayoutElementData empty() { return {}; }
};

class VuTable;
class VuTableRow;

class ITableRowObserver {
public:
    virtual ~ITableRowObserver() = default;
    virtual void OnCellCreated(int row, int column, int rowType, Engine::SceneObject* cellObject) = 0;
    virtual void OnCellLayoutUpdated(int row, int column, int rowType, Engine::SceneObject* cellObject) { (void)row; (void)column; (void)rowType; (void)cellObject; }
};

class VuTableCell : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
protected:
    void Awake() override;
};

class VuTableHeaderCell : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    std::vector<std::function<void(VuTableHeaderCell&)>> onWidthChanged;
protected:
    void Update() override;                 // tells the listeners when its width changed
    void OnDestroy() override;
private:
    float m_lastWidth = -1.0f;
};

class VuTable : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    enum class RowType : std::int32_t { body = 0, footer = 1 };
    struct HeaderState {
        int index = 0;
        bool isVisible = false;
        float width = 0.0f;
        bool operator==(const HeaderState&) const = default;
    };

    std::vector<Engine::Ref<VuTableHeaderCell>> headerCells;
    std::shared_ptr<Engine::Prototype> bodyRowPrefab, footerRowPrefab;
    Engine::Ref<Engine::RectTransform> bodyRowContainer, footerRowContainer;

    void AddRow(RowType rowType, ITableRowObserver* rowObserver);
    void RemoveRow(RowType rowType, int row);
    void RemoveAllRows(RowType rowType);
    void RebuildLayout();
    std::vector<HeaderState> GetHeaderStates() const;
    const std::vector<Engine::Ref<VuTableRow>>& bodyRows() const { return m_bodyRows; }
    const std::vector<Engine::Ref<VuTableRow>>& footerRows() const { return m_footerRows; }

protected:
    void Start() override;
    void Update() override;                 // rebuilds when its own rectangle changed size

private:
    std::vector<Engine::Ref<VuTableRow>>& Rows(RowType type) { return type == RowType::footer ? m_footerRows : m_bodyRows; }
    std::vector<HeaderState> m_headerStates;
    std::vector<Engine::Ref<VuTableRow>> m_bodyRows, m_footerRows;
    Engine::Vector2 m_lastSize{-1, -1};
};

class VuTableRow : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    std::shared_ptr<Engine::Prototype> cellPrefab;
    Engine::Ref<Engine::RectTransform> cellContainer;   // the row itself when empty
    std::vector<Engine::Ref<VuTableCell>> cells;
    int rowIndex = 0;
    VuTable::RowType rowType = VuTable::RowType::body;
    ITableRowObserver* rowObserver = nullptr;

    void UpdateCellsLayout(const std::vector<VuTable::HeaderState>& headerStates);
    void CreateCell(const VuTable::HeaderState& headerState);
    void UpdateCellLayout(VuTableCell* cell, const VuTable::HeaderState& headerState);
};

class VuStaticLayoutGroup : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    bool reconstructOnStart = true;
    Engine::Ref<Engine::UI::LayoutElement> layoutElement;
    Engine::Ref<Engine::UI::LayoutGroup> layoutGroup;
    std::vector<std::function<void()>> onLayoutReconstructed;
    bool isReconstructing() const { return m_isReconstructing; }
    void Reconstruct();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;                 // rebuilds when its children changed
    void OnDestroy() override;

private:
    bool m_isReconstructing = false;
    int m_lastChildCount = -1;
};

} // namespace Pemble::Unity::UI
