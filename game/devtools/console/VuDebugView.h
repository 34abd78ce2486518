#pragma once
// The rows and groups of the debug console's panels. A VuDebugView has an id, a title and a
// favourite flag kept in the player preferences under "VuDebugger:{id}:IsFavourited"; every
// view with the same id (a favourite's copy in another group) shows the same flag, through
// the event "debugViewIsFavouritedChanged". A DebugCategoryView is a titled group of views
// that sorts them (favourites first, then by title) and filters them by a text.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "devtools/DebugBindings.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Toggle.h"

namespace Hexling::Unity::Debugging {

// Titles in the order a person reads them: letters compared without case first, lower case
// before upper case on a tie. Negative, 0 or positive.
int CompareTitles(const std::string& lhs, const std::string& rhs);

class VuDebugView : public VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_FAVOURITED_CHANGED = "debugViewIsFavouritedChanged";
    static constexpr const char* EVENT_KEY_ID = "id";
    static constexpr const char* EVENT_KEY_NEW_STATE = "newState";
    static constexpr const char* PREFS_KEY_FAVOURITED = "VuDebugger:{0}:IsFavourited";

    Engine::Ref<Engine::UI::Toggle> isFavouritedToggle;        // may be absent
    Engine::UI::UIEvent<> onFavouritedChanged;

    virtual const std::string& title() const { return m_title; }
    virtual void setTitle(const std::string& value) { m_title = value; }
    virtual const std::string& id() const { return m_id; }
    virtual void setId(const std::string& value);
    bool isFavourited() const;
    void setIsFavourited(bool value);

    static bool IsViewFavourited(const std::string& id);
    static void SetViewFavourited(const std::string& id, bool flag);
    static int DefaultViewComparer(const VuDebugView* lhs, const VuDebugView* rhs);   // favourites first, then titles

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStoredFlag();

    std::string m_id;
    std::string m_title;

private:
    Engine::Subscription m_toggleSubscription;
};

class DebugCategoryView : public VuDebugView {
public:
    using Comparison = std::function<int(const VuDebugView*, const VuDebugView*)>;

    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::SceneObject> container;                // where child views are placed

    void setTitle(const std::string& value) override;
    std::vector<VuDebugView*> children() const;                // the live ones, in order
    VuDebugView* FindChild(const std::string& id) const;
    void AddChild(VuDebugView& view);
    void AddChildren(const std::vector<VuDebugView*>& views);
    void RemoveChild(VuDebugView& view);                       // destroyed at the end of the frame
    void RemoveAndDestroyAllChildren();                        // gone at once (freed at the end of the frame)
    int FilterChildren(const std::string& text);               // the number of titled children shown
    void FilterChildrenWithoutResult(const std::string& text) { (void)FilterChildren(text); }
    void SortChildren(const Comparison& comparison = {});

private:
    Engine::SceneObject* Holder();
    std::vector<Engine::Ref<VuDebugView>> m_children;
};

}  // namespace Hexling::Unity::Debugging
