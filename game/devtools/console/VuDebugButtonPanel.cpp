// The console's action panel: rows, categories, favourites, the filter and the prompt.
#include "devtools/console/VuDebugButtonPanel.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "rewards/ui/UiTools.h"

namespace Hexling::Unity::Debugging {

namespace UT = Zeph::UiTools;

namespace {
// The prompt's open state lives in this animator flag and not in a member, so isActionPromptOpen
// reads back what setIsActionPromptOpen wrote, and a panel without an animator reports closed.
constexpr const char* kPromptFlag = "IsOpen";

// Gives null both for a missing object and for one whose transform is not a RectTransform, so
// ShowActionPrompt tests each result before using it.
Engine::RectTransform* RectOf(Engine::SceneObject* object) {
    return object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
}
}  // namespace

// ---- DebugActionView ----

void DebugActionView::Bind(std::shared_ptr<ActionViewController> shown) {
    controller = std::move(shown);
    // The old controller's subscription ends before a new one starts, so a rebound row no longer
    // refreshes for the controller it showed before. With a null controller the row stays
    // unsubscribed and Refresh leaves its look as it was.
    m_controllerSubscription.Unsubscribe();
    const Engine::Ref<DebugActionView> self(this);
    if (controller) m_controllerSubscription = controller->onUpdated.Connect([self] {
            if (auto* me = self.Get()) me->Refresh();
        });
    // Connected once and kept across rebinds: PerformAction reads the controller at click time, so
    // a click reaches whichever one is bound then. A second connection would run the action twice
    // per click.
    if (auto* b = button.Get(); b && !m_buttonSubscription.active()) m_buttonSubscription = b->onClick.Connect([self] {
            if (auto* me = self.Get()) me->PerformAction();
        });
    Refresh();
}

// A controller put straight into the public field gets its first display here, but without Bind
// its later changes are not followed.
void DebugActionView::Start() {
    VuDebugView::Start();
    Refresh();
}

void DebugActionView::OnDestroy() {
    m_controllerSubscription.Unsubscribe();
    m_buttonSubscription.Unsubscribe();
    VuDebugView::OnDestroy();
}

void DebugActionView::Refresh() {
    if (!controller) return;
    setTitle(controller->title());
    UT::SetText(titleText, controller->title());
    if (auto* b = button.Get()) b->SetInteractable(controller->isInteractable());
    // A disabled controller hides the whole row. The subscription does not depend on the object
    // being active, so a later onUpdated can bring the row back.
    if (sceneObject()) sceneObject()->SetActive(controller->isEnabled());
}

void DebugActionView::PerformAction() {
    // A copy: the action may replace this row's controller or destroy the row.
    const auto shown = controller;
    if (shown && shown->onClicked) shown->onClicked();
}

// ---- VuDebugButtonPanel ----

void VuDebugButtonPanel::Awake() {
    VuDebugPanel::Awake();
    setIsActionPromptOpen(false);
    const Engine::Ref<VuDebugButtonPanel> self(this);
    // The handler returns true for a name it handled and false for an unknown name or a panel that
    // is gone. FilterPrompt counts as handled even when no prompt category is assigned.
    m_subscriptions = Pemble::Unity::ConnectDebugBindings(bindings, "VuDebugButtonPanel", [self](const std::string& action, const std::string& value) {
        auto* me = self.Get();
        if (me == nullptr) return false;
        if (action == "SortAndFilter") me->SortAndFilter();
        else if (action == "FilterPrompt") {
            if (auto* prompt = me->multiActionPromptCategory.Get()) prompt->FilterChildrenWithoutResult(value);
        } else if (action == "ClosePrompt") me->setIsActionPromptOpen(false);
        else return false;
        return true;
    });
}

void VuDebugButtonPanel::OnDestroy() {
    m_subscriptions.clear();
    VuDebugPanel::OnDestroy();
}

bool VuDebugButtonPanel::isActionPromptOpen() const { return animator && animator->GetBool(kPromptFlag); }

void VuDebugButtonPanel::setIsActionPromptOpen(bool open) {
    auto* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool(kPromptFlag, open);
    // An animator on a separate object has that object switched along with the prompt. One on the
    // panel's own object is left alone, since closing the prompt would otherwise hide the whole
    // panel.
    if (a->sceneObject() && a->sceneObject() != sceneObject()) a->sceneObject()->SetActive(open);
}

// Builds a new list, skipping dead references without erasing them from m_categories. Callers walk
// this copy, so SortAndFilter can add or erase categories through AddAction while it loops.
std::vector<DebugCategoryView*> VuDebugButtonPanel::categories() const {
    std::vector<DebugCategoryView*> live;
    for (const auto& ref : m_categories)
        if (auto* category = ref.Get()) live.push_back(category);
    return live;
}

DebugCategoryView* VuDebugButtonPanel::FindCategory(const std::string& categoryID) const {
    for (auto* category : categories())
        if (category->id() == categoryID) return category;
    return nullptr;
}

DebugCategoryView* VuDebugButtonPanel::FindOrCreateCategory(const std::string& categoryID) {
    if (auto* found = FindCategory(categoryID)) return found;
    auto* object = UT::Instantiate(categoryViewPrefab, categoryContainer ? categoryContainer.Get() : sceneObject(), "VuDebugButtonPanel");
    auto* category = object ? object->GetComponent<DebugCategoryView>() : nullptr;
    if (category == nullptr) return nullptr;
    // The placeholder goes into the object's name alone; the id stays empty, so FindCategory still
    // matches this category when asked for the empty id.
    object->SetName(categoryID.empty() ? std::string("(none)") : categoryID);
    object->SetActive(true);
    category->setTitle(categoryID);
    category->setId(categoryID);
    const Engine::Ref<VuDebugButtonPanel> self(this);
    category->onFavouritedChanged.AddListener([self] {
        if (auto* me = self.Get()) me->SortAndFilter();
    });
    m_categories.emplace_back(category);
    return category;
}

DebugActionView* VuDebugButtonPanel::CreateActionView(const std::string& actionID, std::shared_ptr<ActionViewController> controller,
                                                      Engine::SceneObject* parent) {
    auto* object = UT::Instantiate(actionViewPrefab, parent, "VuDebugButtonPanel");
    auto* row = object ? object->GetComponent<DebugActionView>() : nullptr;
    if (row == nullptr) return nullptr;
    std::string name = actionID;
    // Slashes and line breaks turn into spaces in the object's name, so "Shop/Gold" is named "Shop
    // Gold". The row's id keeps the raw text, which FindAction and RemoveAction search by.
    std::replace(name.begin(), name.end(), '/', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    object->SetName(name);
    object->SetActive(true);
    row->setId(actionID);
    row->Bind(std::move(controller));
    return row;
}

std::shared_ptr<ActionViewController> VuDebugButtonPanel::FindAction(const std::string& categoryID, const std::string& actionID) const {
    auto* category = FindCategory(categoryID);
    auto* row = category ? dynamic_cast<DebugActionView*>(category->FindChild(actionID)) : nullptr;
    return row ? row->controller : nullptr;
}

void VuDebugButtonPanel::AddAction(const std::string& categoryID, const std::string& actionID, std::shared_ptr<ActionViewController> controller) {
    // Adding under an existing id replaces that row. If it was the category's last one,
    // RemoveAction destroys the category too, so the category has to be looked up after this call
    // and not before it.
    RemoveAction(categoryID, actionID);
    auto* category = FindOrCreateCategory(categoryID);
    if (category == nullptr) return;
    auto* row = CreateActionView(actionID, std::move(controller), category->container ? category->container.Get() : category->sceneObject());
    if (row == nullptr) return;
    const Engine::Ref<VuDebugButtonPanel> self(this);
    const Engine::Ref<DebugCategoryView> owner(category);
    row->onFavouritedChanged.AddListener([self, owner] {
        if (auto* group = owner.Get()) group->SortChildren();
        if (auto* me = self.Get()) me->SortAndFilter();
    });
    category->AddChild(*row);
    // SortAndFilter itself calls AddAction for each favourite copy; without this test every copy
    // would start another rebuild, without end.
    if (categoryID != CATEGORY_FAVOURITE) SortAndFilter();
}

bool VuDebugButtonPanel::RemoveAction(const std::string& categoryID, const std::string& actionID) {
    auto* category = FindCategory(categoryID);
    auto* row = category ? category->FindChild(actionID) : nullptr;
    if (row == nullptr) return false;
    category->RemoveChild(*row);
    if (category->children().empty()) {
        // An emptied category leaves the list before its object is destroyed, so a following
        // FindOrCreateCategory builds a new one instead of returning the one being destroyed.
        std::erase_if(m_categories, [category](const Engine::Ref<DebugCategoryView>& ref) { return ref.Get() == category; });
        Engine::Object::Destroy(category->sceneObject());
    }
    return true;
}

void VuDebugButtonPanel::SortAndFilter() {
    if (auto* favourites = FindOrCreateCategory(CATEGORY_FAVOURITE)) {
        favourites->RemoveAndDestroyAllChildren();
        for (auto* category : categories()) {
            if (category == favourites) continue;
            for (auto* child : category->children()) {
                auto* row = dynamic_cast<DebugActionView*>(child);
                // Copies share the controller of the original row but use its title as their id,
                // so of two favourited actions with the same title the later one replaces the
                // earlier.
                if (row && row->isFavourited() && row->controller) AddAction(CATEGORY_FAVOURITE, row->controller->title(), row->controller);
            }
        }
    }
    std::stable_sort(m_categories.begin(), m_categories.end(), [](const Engine::Ref<DebugCategoryView>& a, const Engine::Ref<DebugCategoryView>& b) {
        // Dead references sort after live ones, and two dead ones count as equal, which keeps the
        // ordering consistent for stable_sort and avoids reading an id through a null reference.
        if (!a || !b) return static_cast<bool>(a) && !b;
        const bool fa = a->id() == CATEGORY_FAVOURITE, fb = b->id() == CATEGORY_FAVOURITE;
        if (fa != fb) return fa;
        return CompareTitles(a->id(), b->id()) < 0;
    });
    const std::string filter = filterInputField ? filterInputField->text() : std::string();
    for (auto* category : categories()) {
        auto* object = category->sceneObject();
        // Moving each category to the last place in turn leaves the siblings in list order: from
        // C, A, B, moving A, then B, then C gives A, B, C. Siblings that are not categories end up
        // in front.
        if (object->parent()) object->SetSiblingIndex(object->parent()->childCount() - 1);
        object->SetActive(category->FilterChildren(filter) > 0);
    }
}

void VuDebugButtonPanel::ShowActionPrompt(const std::string& title, const ActionViewControllerSequence& actions) {
    auto* prompt = multiActionPromptCategory.Get();
    if (prompt == nullptr) return;
    prompt->RemoveAndDestroyAllChildren();
    // Clears the text of the previous prompt without raising the field's change event, so no
    // filter pass is started by the reset.
    if (auto* field = multiActionInputField.Get()) field->SetTextWithoutNotify("");
    prompt->setTitle(title);
    Engine::SceneObject* holder = prompt->container ? prompt->container.Get() : prompt->sceneObject();
    std::vector<VuDebugView*> rows;
    const Engine::Ref<DebugCategoryView> owner(prompt);
    for (const auto& action : actions.Build()) {
        if (!action) continue;
        auto* row = CreateActionView("prompt-" + title + "-" + action->title(), action, holder);
        if (row == nullptr) continue;
        row->onFavouritedChanged.AddListener([owner] {
            if (auto* group = owner.Get()) group->SortChildren();
        });
        rows.push_back(row);
    }
    prompt->AddChildren(rows);
    auto* containerRect = RectOf(holder);
    auto* promptRect = RectOf(prompt->sceneObject());
    // The new rows' sizes are needed in this same call, so the layout is rebuilt at once, the row
    // container first and then the prompt around it, before the heights are read below.
    if (containerRect) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*containerRect);
    if (promptRect) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*promptRect);
    auto* ownRect = RectOf(sceneObject());
    // The prompt may take the panel's height less 200. With a panel 900 high, room is 700: rows
    // needing 500 get 500 and no scrolling, rows needing 1000 get 700 and scroll. A panel lower
    // than 200 makes room negative, which the clamp below turns into a height of 0.
    const float room = (ownRect ? ownRect->size().y : 0.0f) - 200.0f;
    const float needed = containerRect ? containerRect->size().y : 0.0f;
    if (auto* element = multiActionLayoutElement.Get()) element->SetPreferredHeight(std::max(0.0f, std::min(room, needed)));
    if (auto* scroll = multiActionScrollRect.Get()) scroll->vertical = needed > room;
    // Counts the rows really created, so null actions and failed templates do not help reach the
    // minimum. With the default of 5, four rows hide the filter field and five show it.
    if (auto* field = multiActionInputField.Get(); field && field->sceneObject())
        field->sceneObject()->SetActive(static_cast<int>(rows.size()) >= multiActionFilterMinimum);
    setIsActionPromptOpen(true);
    if (auto* image = multiActionBackgroundImage.Get()) {
        image->SetEnabled(false);
        image->SetEnabled(true);
    }
}

}  // namespace Hexling::Unity::Debugging
