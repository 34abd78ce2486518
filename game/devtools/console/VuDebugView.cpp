/*
 * Orders titles, reads and writes the favourite flag, and keeps a group's rows sorted on screen.
 * The preferences hold the flag and a view keeps no copy, so each question about it is a fresh
 * read. A toggle click stores the flag, calls the row's own listeners and then sends the event, on
 * which each started view with that id redraws its toggle from the store. Groups hold their rows
 * through Engine::Ref, skip rows that are gone when listing, and drop them before sorting.
 */
#include "devtools/console/VuDebugView.h"

#include <algorithm>
#include <cctype>

#include "core/base/TextFormat.h"
#include "core/events/VuEvents.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"

namespace Hexling::Unity::Debugging {

using Hexling::Core::VuEvents;

namespace {
// The unsigned char parameter matters: std::tolower is undefined for a negative value, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
std::string PrefsKey(const std::string& id) { return Hexling::Core::Format(VuDebugView::PREFS_KEY_FAVOURITED, id); }
}  // namespace

int CompareTitles(const std::string& lhs, const std::string& rhs) {
    const std::string a = Lower(lhs), b = Lower(rhs);
    if (a != b) return a < b ? -1 : 1;
    if (lhs == rhs) return 0;
    // Same letters: the lower-case form first ("abc" before "Abc").
    for (std::size_t i = 0; i < lhs.size() && i < rhs.size(); ++i)
        if (lhs[i] != rhs[i]) return std::islower(static_cast<unsigned char>(lhs[i])) ? -1 : 1;
    return lhs.size() < rhs.size() ? -1 : 1;
}

// ---- VuDebugView ----

bool VuDebugView::IsViewFavourited(const std::string& id) { return Engine::PlayerPrefs::GetInt(PrefsKey(id), 0) == 1; }

// Only stores. A direct call raises no event, so toggles already on screen follow only when the
// change goes through setIsFavourited.
void VuDebugView::SetViewFavourited(const std::string& id, bool flag) { Engine::PlayerPrefs::SetInt(PrefsKey(id), flag ? 1 : 0); }

bool VuDebugView::isFavourited() const { return !m_id.empty() && IsViewFavourited(m_id); }

// The old flag is read before the write, since the store is its one source. onFavouritedChanged
// fires even when the value stays the same; the event goes out only on a real change.
void VuDebugView::setIsFavourited(bool value) {
    const bool old = isFavourited();
    const std::string id = m_id;   // a listener may destroy this view: nothing below reads it
    if (id.empty()) return;
    SetViewFavourited(id, value);
    onFavouritedChanged.Invoke();
    if (old != value) VuEvents::DispatchEventWithNamedParameters(EVENT_FAVOURITED_CHANGED, EVENT_KEY_ID, id, EVENT_KEY_NEW_STATE, value);
}

void VuDebugView::setId(const std::string& value) {
    m_id = value;
    ShowStoredFlag();
}

void VuDebugView::ShowStoredFlag() {
    // Without notify, because a normal change would run the handler connected in Start and come
    // back into setIsFavourited as if the toggle had been clicked.
    if (auto* toggle = isFavouritedToggle.Get()) toggle->SetIsOnWithoutNotify(isFavourited());
}

// A favourite "Zinc" comes before a plain "Apple"; two favourites fall back to their titles. A
// null view counts as a plain one with an empty title.
int VuDebugView::DefaultViewComparer(const VuDebugView* lhs, const VuDebugView* rhs) {
    const bool a = lhs && lhs->isFavourited(), b = rhs && rhs->isFavourited();
    if (a != b) return a ? -1 : 1;
    return CompareTitles(lhs ? lhs->title() : std::string(), rhs ? rhs->title() : std::string());
}

void VuDebugView::Start() {
    VuBaseMonoBehaviour::Start();
    VuEvents::RegisterEventListener(EVENT_FAVOURITED_CHANGED, *this, [this](const Hexling::Core::EventParamsInfo& info) {
        if (info.GetParameter<std::string>(EVENT_KEY_ID, std::string()) == m_id) ShowStoredFlag();
    });
    if (auto* toggle = isFavouritedToggle.Get()) {
        ShowStoredFlag();
        m_toggleSubscription = toggle->onValueChanged.Connect([this](bool on) { setIsFavourited(on); });
    }
}

void VuDebugView::OnDestroy() {
    // The handler captures a bare this, so it must be cut off before the view goes.
    m_toggleSubscription.Unsubscribe();
    VuBaseMonoBehaviour::OnDestroy();   // leaves the event bus
}

// ---- DebugCategoryView ----

void DebugCategoryView::setTitle(const std::string& value) {
    VuDebugView::setTitle(value);
    if (auto* label = titleLabel.Get()) label->setText(value);
}

Engine::SceneObject* DebugCategoryView::Holder() { return container ? container.Get() : sceneObject(); }

std::vector<VuDebugView*> DebugCategoryView::children() const {
    std::vector<VuDebugView*> live;
    for (const auto& ref : m_children)
        if (auto* view = ref.Get()) live.push_back(view);
    return live;
}

VuDebugView* DebugCategoryView::FindChild(const std::string& id) const {
    for (auto* view : children())
        if (view->id() == id) return view;
    return nullptr;
}

void DebugCategoryView::AddChild(VuDebugView& view) { AddChildren({&view}); }

void DebugCategoryView::AddChildren(const std::vector<VuDebugView*>& views) {
    for (auto* view : views) {
        if (view == nullptr || view->sceneObject() == nullptr) continue;
        view->sceneObject()->SetParent(Holder(), false);
        m_children.emplace_back(view);
    }
    // One sort for the whole batch, where repeated AddChild calls would sort each time.
    SortChildren();
}

void DebugCategoryView::RemoveChild(VuDebugView& view) {
    std::erase_if(m_children, [&view](const Engine::Ref<VuDebugView>& ref) { return ref.Get() == &view; });
    Engine::Object::Destroy(view.sceneObject());
}

void DebugCategoryView::RemoveAndDestroyAllChildren() {
    const auto children = std::move(m_children);
    m_children.clear();
    // Marked destroyed now (nothing finds them any more) and freed at the end of the frame, so
    // a row whose own toggle led here is not freed under its caller.
    for (const auto& ref : children)
        if (auto* view = ref.Get()) Engine::Object::Destroy(view->sceneObject());
}

int DebugCategoryView::FilterChildren(const std::string& text) {
    const std::string wanted = Lower(text);
    int shown = 0;
    for (auto* view : children()) {
        // Untitled rows keep the visibility they had and are not counted.
        if (view->title().empty()) continue;
        const bool show = wanted.empty() || Lower(view->title()).find(wanted) != std::string::npos;
        view->sceneObject()->SetActive(show);
        if (show) ++shown;
    }
    return shown;
}

void DebugCategoryView::SortChildren(const Comparison& comparison) {
    const Comparison compare = comparison ? comparison : Comparison(&VuDebugView::DefaultViewComparer);
    // Dead references go first: the loop below dereferences each one.
    std::erase_if(m_children, [](const Engine::Ref<VuDebugView>& ref) { return !ref; });
    std::stable_sort(m_children.begin(), m_children.end(),
                     [&compare](const Engine::Ref<VuDebugView>& a, const Engine::Ref<VuDebugView>& b) { return compare(a.Get(), b.Get()) < 0; });
    // Each row in turn becomes the last sibling, which leaves them in list order behind anything
    // else in the holder. With siblings header, B, A and the sorted list A, B: moving A changes
    // nothing, moving B gives header, A, B.
    for (const auto& ref : m_children) {
        auto* object = ref->sceneObject();
        if (object->parent()) object->SetSiblingIndex(object->parent()->childCount() - 1);
    }
}

}  // namespace Hexling::Unity::Debugging
