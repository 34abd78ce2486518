/*
 * Pushes column widths and visibility from the header cells down to the rows. Header cells compare
 * their width on each Update and call their listeners; the table subscribes in Start, and
 * RebuildLayout turns the headers into a list of HeaderState that each body and footer row applies
 * to its cells, creating those it lacks. The list is cached so that AddRow can lay out a new row
 * without measuring again. VuStaticLayoutGroup is independent of the table: it runs a layout group
 * once, freezes the result and repeats this when the number of children changes.
 */
#include "ui/widgets/VuTable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Pemble::Unity::UI {

namespace {
Engine::RectTransform* RectOf(Engine::Component* c) {
    return c ? dynamic_cast<Engine::RectTransform*>(c->sceneObject()->transform()) : nullptr;
}
} // namespace

void VuTableCell::Awake() {
    if (!layoutElement) layoutElement = sceneObject()->GetComponent<Engine::UI::LayoutElement>();
}

void VuTableHeaderCell::Update() {
    auto* rect = RectOf(this);
    if (!rect) return;
    const float width = rect->size().x;
    if (width == m_lastWidth) return;
    // A negative last width means not measured yet. The first measurement is only stored, since
    // the table does its own first layout in Start.
    const bool first = m_lastWidth < 0.0f;
    m_lastWidth = width;
    if (first) return;
    // Iterates over a copy, so a listener may add or clear listeners without invalidating the
    // loop.
    const auto listeners = onWidthChanged;
    for (const auto& listener : listeners)
        if (listener) listener(*this);
}

void VuTableHeaderCell::OnDestroy() {
    VuBaseMonoBehaviour::OnDestroy();
    onWidthChanged.clear();
}

void VuTable::Start() {
    for (const auto& cell : headerCells) {
        if (auto* c = cell.Get()) {
            // The listener keeps a Ref and checks it on each call instead of capturing this,
            // because a header cell can outlive the table.
            Engine::Ref<VuTable> self(this);
            c->onWidthChanged.push_back([self](VuTableHeaderCell&) {
                if (auto* table = self.Get()) table->RebuildLayout();
            });
        }
    }
    RebuildLayout();
}

void VuTable::Update() {
    auto* rect = RectOf(this);
    if (!rect) return;
    const auto size = rect->size();
    if (size.x == m_lastSize.x && size.y == m_lastSize.y) return;
    const bool first = m_lastSize.x < 0.0f;
    m_lastSize = size;
    if (!first) RebuildLayout();
}

std::vector<VuTable::HeaderState> VuTable::GetHeaderStates() const {
    std::vector<HeaderState> states;
    int k = 0;
    for (const auto& cell : headerCells) {
        auto* c = cell.Get();
        if (!c) continue;
        // The index counts only the headers that still exist, so the states have no gaps: if the
        // second of three is gone, the third gets index 1 and governs each row's second cell.
        // Inactive headers keep their place and are reported as not visible.
        auto* rect = RectOf(c);
        states.push_back({k++, c->sceneObject()->activeInHierarchy(), rect ? rect->size().x : 0.0f});
    }
    return states;
}

void VuTable::RebuildLayout() {
    m_headerStates = GetHeaderStates();
    for (auto* rows : {&m_bodyRows, &m_footerRows})
        for (const auto& row : *rows)
            if (auto* r = row.Get()) r->UpdateCellsLayout(m_headerStates);
}

void VuTable::AddRow(RowType rowType, ITableRowObserver* rowObserver) {
    const auto& prefab = rowType == RowType::footer ? footerRowPrefab : bodyRowPrefab;
    auto* container = (rowType == RowType::footer ? footerRowContainer : bodyRowContainer).Get();
    if (!prefab) return;
    Engine::SceneObject* parent = container ? container->sceneObject() : sceneObject();
    auto* object = prefab->Instantiate(parent);
    auto* row = object ? object->GetComponent<VuTableRow>() : nullptr;
    if (!row) return;
    object->SetParent(parent, false);
    auto& rows = Rows(rowType);
    rows.emplace_back(row);
    row->rowIndex = static_cast<int>(rows.size()) - 1;
    object->SetName("Row" + std::to_string(row->rowIndex));
    // Observer, type and index must be set before UpdateCellsLayout, which creates cells and
    // passes all three on. The row keeps the bare pointer and uses it again at later rebuilds, so
    // the observer has to outlive the row.
    row->rowObserver = rowObserver;
    row->rowType = rowType;
    // The cache is empty when no rebuild has run yet or there are no headers; the states are then
    // measured on the spot.
    row->UpdateCellsLayout(m_headerStates.empty() ? GetHeaderStates() : m_headerStates);
}

void VuTable::RemoveRow(RowType rowType, int row) {
    auto& rows = Rows(rowType);
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    if (auto* r = rows[static_cast<std::size_t>(row)].Get()) Engine::Object::Destroy(r->sceneObject());
    // The entry is erased even if its row object is already gone, so the list shrinks either way.
    rows.erase(rows.begin() + row);
}

void VuTable::RemoveAllRows(RowType rowType) {
    auto& rows = Rows(rowType);
    for (const auto& row : rows)
        if (auto* r = row.Get()) Engine::Object::Destroy(r->sceneObject());
    rows.clear();
}

void VuTableRow::UpdateCellsLayout(const std::vector<VuTable::HeaderState>& states) {
    // Runs to the longer of the two lists. With one cell and three states, cell 0 is updated and
    // two are created; CreateCell appends, so the next index is again just past the end. Without a
    // usable template nothing is appended and the loop still ends at the last state.
    for (std::size_t i = 0; i < cells.size() || i < states.size(); ++i) {
        const VuTable::HeaderState state = i < states.size() ? states[i] : VuTable::HeaderState{};
        auto* cell = i < cells.size() ? cells[i].Get() : nullptr;
        if (i < cells.size()) {
            if (!cell) continue;
            // Cells beyond the last state receive the default state and are hidden, not destroyed,
            // so they can return when a column is added.
            if (state == VuTable::HeaderState{}) {
                cell->sceneObject()->SetActive(false);
            } else {
                UpdateCellLayout(cell, state);
            }
        } else {
            CreateCell(state);
        }
    }
}

void VuTableRow::CreateCell(const VuTable::HeaderState& state) {
    if (!cellPrefab) return;
    Engine::SceneObject* parent = cellContainer ? cellContainer->sceneObject() : sceneObject();
    auto* object = cellPrefab->Instantiate(parent);
    auto* cell = object ? object->GetComponent<VuTableCell>() : nullptr;
    if (!cell) return;
    object->SetParent(parent, false);
    // The cell must be in the list before UpdateCellLayout, which finds the column number by
    // searching for it there.
    cells.emplace_back(cell);
    if (rowObserver) rowObserver->OnCellCreated(rowIndex, static_cast<int>(cells.size()) - 1, static_cast<int>(rowType), sceneObject());
    UpdateCellLayout(cell, state);
}

void VuTableRow::UpdateCellLayout(VuTableCell* cell, const VuTable::HeaderState& state) {
    if (!cell) return;
    cell->sceneObject()->SetActive(state.isVisible);
    // A hidden cell keeps its earlier preferred width; the current one is applied once its column
    // is visible at a layout pass.
    if (state.isVisible)
        if (auto* element = cell->layoutElement.Get()) element->SetPreferredWidth(state.width);
    int index = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].Get() == cell) index = static_cast<int>(i);
    if (rowObserver) rowObserver->OnCellCreated(rowIndex, index, static_cast<int>(rowType), sceneObject());
}

void VuStaticLayoutGroup::Awake() {
    if (!layoutElement) layoutElement = sceneObject()->GetComponent<Engine::UI::LayoutElement>();
    if (!layoutGroup) layoutGroup = sceneObject()->GetComponent<Engine::UI::LayoutGroup>();
}

void VuStaticLayoutGroup::Start() {
    // Recorded before the first pass so that Update does not see a change and repeat the work at
    // once.
    m_lastChildCount = sceneObject()->childCount();
    if (reconstructOnStart) Reconstruct();
}

void VuStaticLayoutGroup::Update() {
    // Only the number of children is compared. Reordering them, resizing one or swapping one for
    // another goes unnoticed, and the caller must then call Reconstruct.
    if (sceneObject()->childCount() == m_lastChildCount) return;
    m_lastChildCount = sceneObject()->childCount();
    Reconstruct();
}

void VuStaticLayoutGroup::OnDestroy() {
    VuBaseMonoBehaviour::OnDestroy();
    onLayoutReconstructed.clear();
}

void VuStaticLayoutGroup::Reconstruct() {
    // The flag turns away calls that arrive while a rebuild is running, when element and group are
    // half switched over.
    if (!isActiveAndEnabled() || m_isReconstructing) return;
    auto* element = layoutElement.Get();
    auto* group = layoutGroup.Get();
    auto* rect = RectOf(this);
    if (!element || !group || !rect) return;
    m_isReconstructing = true;
    // Switched off while measuring, so the sizes frozen by the previous pass do not mix with those
    // the group now computes.
    element->SetEnabled(false);
    group->SetEnabled(true);
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // Positions are noted while the group's arrangement is in force and written back after it is
    // switched off, so the children stay where it put them.
    std::vector<std::pair<Engine::RectTransform*, RectTransformPositionalData>> placed;
    for (const auto& child : sceneObject()->children())
        if (auto* r = dynamic_cast<Engine::RectTransform*>(child->transform())) placed.emplace_back(r, TransformExtensions::GetPositionalData(*r));
    // These sizes have to be read before the group is disabled, as the group is what supplies
    // them. Afterwards the element reports them to the parent layout in its place.
    element->SetPreferredWidth(Engine::UI::LayoutUtility::GetPreferredWidth(*rect));
    element->SetPreferredHeight(Engine::UI::LayoutUtility::GetPreferredHeight(*rect));
    element->SetMinWidth(Engine::UI::LayoutUtility::GetMinWidth(*rect));
    element->SetMinHeight(Engine::UI::LayoutUtility::GetMinHeight(*rect));
    element->SetEnabled(true);
    group->SetEnabled(false);
    for (auto& [r, data] : placed) TransformExtensions::SetPositionalData(*r, data);
    // Cleared before the listeners run, so a Reconstruct requested by one of them is not turned
    // away.
    m_isReconstructing = false;
    const auto listeners = onLayoutReconstructed;
    for (const auto& listener : listeners)
        if (listener) listener();
}

} // namespace Pemble::Unity::UI
