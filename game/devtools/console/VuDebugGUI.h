#pragma once
// VuDebugGUI: the debug console, the second developer overlay of builds that are not
// production builds. It hosts panels, one shown at a time, chosen from a drop-down of headers
// that can be marked as favourites (kept in the player preferences); favourites come first,
// then the lower sorting priority, then the title. At waking it becomes the console of the
// VuDebug facade and donates a copy of each built-in panel template; in a production build
// it destroys its object instead. Its toggle key or a fresh four-finger touch opens and
// closes it; on screens wider than 3:4 it keeps a 3:4 column. Main thread only.
// Trap: an identifier that is not registered changes nothing when selected (the panel shown
// stays shown).
#include <string>
#include <vector>

#include "devtools/DebugBindings.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/debug/VuDebug.h"

namespace Hexling::Unity::Debugging {

class VuDebugPanelDropdownItem : public VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Toggle> favouriteToggle;
};

class VuDebugSplashPanel : public VuDebugPanel {
public:
    static constexpr const char* ID = "builtin.panel.splash";
    int sortingPriority() const override { return -100; }
    Hexling::Core::HashedString id() const override { return Hexling::Core::HashedString(ID); }
    std::string title() const override { return "Splash"; }
    std::vector<Pemble::Unity::DebugBinding> bindings;

    void ClickContinue();                                         // disables this panel in its console

protected:
    void Awake() override;

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

class VuDebugGUI : public VuBaseMonoBehaviour, public IDebugGUI {
public:
    static constexpr float ASPECT_9_16 = 0.5625f;
    static constexpr float ASPECT_3_4 = 0.75f;
    static constexpr const char* PREFS_KEY_FAVOURITED = "HexlingDebugger:Favourited:";

    struct PanelInfo {
        Engine::Ref<VuDebugPanel> panel;
        Engine::Ref<VuDebugPanelDropdownItem> dropdownItem;
        Hexling::Core::HashedString id;
        bool isFavourited() const;
        void setIsFavourited(bool value) const;
        static int Compare(const PanelInfo& lhs, const PanelInfo& rhs);
    };

    // ---- scene references and settings ----
    Engine::Ref<Engine::RectTransform> usableDebugTransform;
    float widestAspectRatio = ASPECT_3_4;
    std::string headerDropdownPrefab;
    Engine::Ref<Engine::SceneObject> headerDropdownContainer;
    Engine::Ref<Engine::UI::Text> activePanelLabel;
    Engine::Ref<Engine::Animator> dropdownAnimator;               // flags "IsDebuggerOpen" and "IsDropdownOpen"
    Engine::Ref<Engine::SceneObject> panelParent;
    Engine::Ref<VuDebugPanel> whatsNewPanel;
    std::vector<std::string> builtinPanels;                       // panel templates
    bool useFourFingerTap = true;
    Engine::KeyCode keyboardCode = Engine::KeyCode::Space;        // None: only the touch gesture
    std::vector<Pemble::Unity::DebugBinding> bindings;

    // ---- state ----
    int lastTouchCount = 0;
    Engine::Vector2 lastKnownScreenSize;
    bool hasSeenWhatsNew() const { return true; }
    void setHasSeenWhatsNew(bool) {}

    // ---- IDebugGUI ----
    Hexling::Core::HashedString activePanelID() const override { return m_activePanelID; }
    VuDebugPanel* activePanel() const override { return FindPanel(m_activePanelID); }
    void DonatePanel(VuDebugPanel& panel) override;
    void DisablePanel(const Hexling::Core::HashedString& panelID) override;
    void RestorePanel(const Hexling::Core::HashedString& panelID) override;
    VuDebugPanel* FindPanel(const Hexling::Core::HashedString& panelID) const override;
    std::vector<VuDebugPanel*> panelsInRegistrationOrder() const override;
    using IDebugGUI::FindPanel;

    void SelectPanel(const Hexling::Core::HashedString& panelID);
    void SelectFirstUsablePanel();
    void ToggleFavouriteStatus(const Hexling::Core::HashedString& panelID);
    void ToggleDropdownVisibility();
    bool isDropdownOpen() const;
    void setIsDropdownOpen(bool open);
    bool isDebuggerOpen() const;
    void setIsDebuggerOpen(bool open);
    std::vector<std::string> headerOrder() const;                  // the titles of the shown headers, in order

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    const PanelInfo* Info(const Hexling::Core::HashedString& panelID) const;
    void SortPanels();
    void UpdateTransform();
    Engine::Vector2 OwnSize() const;

    std::vector<PanelInfo> m_sortedPanelInfos;
    std::vector<PanelInfo> m_panelInfos;                          // in registration order
    Hexling::Core::HashedString m_activePanelID;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Hexling::Unity::Debugging
