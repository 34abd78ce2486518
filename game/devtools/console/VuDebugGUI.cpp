// The debug console: panels and their headers, selection, favourites and the gesture.
#include "devtools/console/VuDebugGUI.h"

#include <algorithm>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "devtools/console/VuDebugView.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "rewards/ui/UiTools.h"

namespace Hexling::Unity::Debugging {

namespace UT = Zeph::UiTools;
using Hexling::Core::HashedString;

namespace {
// Both flags sit on the one dropdownAnimator and are the console's record of what is open; without
// that animator isDebuggerOpen and isDropdownOpen report false.
constexpr const char* kOpenFlag = "IsDebuggerOpen";
constexpr const char* kDropdownFlag = "IsDropdownOpen";

void Show(Engine::SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
}  // namespace

// ---- PanelInfo, VuDebugSplashPanel ----

bool VuDebugGUI::PanelInfo::isFavourited() const {
    // Read from the preferences on each call and not cached in the struct, so the copies of a
    // PanelInfo in m_panelInfos and m_sortedPanelInfos agree. A panel never marked reads as 0, not
    // a favourite.
    return Engine::PlayerPrefs::GetInt(std::string(PREFS_KEY_FAVOURITED) + id.AsString(), 0) == 1;
}

void VuDebugGUI::PanelInfo::setIsFavourited(bool value) const {
    Engine::PlayerPrefs::SetInt(std::string(PREFS_KEY_FAVOURITED) + id.AsString(), value ? 1 : 0);
}

// Negative puts lhs first. The splash panel's priority of -100 places it before a panel of
// priority 0, yet a favourited panel of priority 0 still comes before a splash that is not a
// favourite. An entry whose panel is gone counts as priority 0 with an empty title.
int VuDebugGUI::PanelInfo::Compare(const PanelInfo& lhs, const PanelInfo& rhs) {
    const bool a = lhs.isFavourited(), b = rhs.isFavourited();
    if (a != b) return a ? -1 : 1;
    const int pa = lhs.panel ? lhs.panel->sortingPriority() : 0, pb = rhs.panel ? rhs.panel->sortingPriority() : 0;
    if (pa != pb) return pa < pb ? -1 : 1;
    return CompareTitles(lhs.panel ? lhs.panel->title() : std::string(), rhs.panel ? rhs.panel->title() : std::string());
}

void VuDebugSplashPanel::Awake() {
    VuDebugPanel::Awake();
    const Engine::Ref<VuDebugSplashPanel> self(this);
    m_subscriptions = Pemble::Unity::ConnectDebugBindings(bindings, "VuDebugSplashPanel", [self](const std::string& action, const std::string&) {
        auto* me = self.Get();
        if (me == nullptr || action != "ClickContinue") return false;
        me->ClickContinue();
        return true;
    });
}

void VuDebugSplashPanel::ClickContinue() {
    // The console is found by walking up the parents, which works once DonatePanel has placed the
    // panel under it; with no console above, the click does nothing.
    auto* console = sceneObject() ? sceneObject()->GetComponentInParent<VuDebugGUI>() : nullptr;
    if (console != nullptr) console->DisablePanel(id());
}

// ---- waking and the frame ----

void VuDebugGUI::Awake() {
    VuBaseMonoBehaviour::Awake();
    // Returns before the console registers with the facade, connects bindings or creates panels,
    // so a production build has none of these to undo.
    if (Hexling::Core::HexlingConstants::isProductionBuild.load()) {
        Engine::Object::Destroy(sceneObject());
        return;
    }
    if (!dropdownAnimator) dropdownAnimator = sceneObject()->GetComponent<Engine::Animator>();
    VuDebug::SetDebugGUI(this, this);
    // Both flags are set through the setters so that the objects they control are hidden too,
    // whatever state the scene was saved in.
    setIsDebuggerOpen(false);
    setIsDropdownOpen(false);
    const Engine::Ref<VuDebugGUI> self(this);
    m_subscriptions = Pemble::Unity::ConnectDebugBindings(bindings, "VuDebugGUI", [self](const std::string& action, const std::string&) {
        auto* me = self.Get();
        if (me == nullptr) return false;
        if (action == "ToggleDropdownVisibility") me->ToggleDropdownVisibility();
        else if (action == "Close") me->setIsDebuggerOpen(false);
        else return false;
        return true;
    });
    for (const auto& path : builtinPanels) {
        auto* object = UT::Instantiate(path, panelParent ? panelParent.Get() : sceneObject(), "VuDebugGUI");
        // A template that fails to load or carries no VuDebugPanel is passed over, and the
        // remaining ones are still donated.
        if (auto* panel = object ? object->GetComponent<VuDebugPanel>() : nullptr) DonatePanel(*panel);
    }
    // Runs after the whole list is donated, so the first panel is chosen by the sorted order and
    // not by the order of builtinPanels.
    SelectFirstUsablePanel();
}

void VuDebugGUI::OnDestroy() {
    m_subscriptions.clear();
    // Clears the facade only if it still points here; a console that has registered since then
    // keeps its place.
    if (VuDebug::debugGUI() == this) VuDebug::SetDebugGUI(nullptr, nullptr);
    VuBaseMonoBehaviour::OnDestroy();
}

Engine::Vector2 VuDebugGUI::OwnSize() const {
    auto* rect = sceneObject() ? dynamic_cast<Engine::RectTransform*>(sceneObject()->transform()) : nullptr;
    return rect ? rect->size() : Engine::Vector2{};
}

void VuDebugGUI::Update() {
    const int touches = Engine::Input::touchCount();
    // The touch count must have just become 4: going from 3 to 4 asks for a toggle, while holding
    // 4 over later frames does not. Without the comparison the console would flip on every frame
    // of the touch.
    const bool requested = (useFourFingerTap && touches == 4 && lastTouchCount != 4) ||
                           (keyboardCode != Engine::KeyCode::None && Engine::Input::GetKeyDown(keyboardCode));
    lastTouchCount = touches;
    auto* events = Engine::UI::EventSystem::current();
    auto* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<Engine::UI::InputField>() : nullptr;
    // While a focused input field is in use the request is dropped, as the default toggle key is
    // Space and would otherwise close the console in the middle of typing. The touch count is
    // already stored, so a dropped gesture has to be made afresh.
    const bool typing = field != nullptr && selected->activeInHierarchy() && field->isFocused();
    if (requested && !typing) {
        // Sizes the column before it is shown, so that it does not open with the width of an
        // earlier screen shape.
        if (!isDebuggerOpen()) UpdateTransform();
        setIsDebuggerOpen(!isDebuggerOpen());
    }
    if (isDebuggerOpen()) {
        const auto size = OwnSize();
        // Catches a resize or rotation while the console is open; remembering the size avoids
        // setting the transform again on each frame.
        if (size.x != lastKnownScreenSize.x || size.y != lastKnownScreenSize.y) {
            UpdateTransform();
            lastKnownScreenSize = size;
        }
    }
}

void VuDebugGUI::UpdateTransform() {
    auto* usable = usableDebugTransform.Get();
    if (usable == nullptr) return;
    const auto size = OwnSize();
    // With the default ratio of 0.75, a 1920 by 1080 area gives 1080 * 0.75 = 810 wide, while 1080
    // by 1920 (0.5625) keeps its full 1080. The height test comes first so that a zero height
    // never reaches the division.
    const float width = size.y > 0 && size.x / size.y < widestAspectRatio ? size.x : size.y * widestAspectRatio;
    usable->sizeDelta = Engine::Vector2{width, size.y};
}

// ---- open flags ----

bool VuDebugGUI::isDebuggerOpen() const { return dropdownAnimator && dropdownAnimator->GetBool(kOpenFlag); }

void VuDebugGUI::setIsDebuggerOpen(bool open) {
    if (auto* animator = dropdownAnimator.Get()) animator->SetBool(kOpenFlag, open);
    if (auto* usable = usableDebugTransform.Get()) Show(usable->sceneObject(), open);
}

bool VuDebugGUI::isDropdownOpen() const { return dropdownAnimator && dropdownAnimator->GetBool(kDropdownFlag); }

void VuDebugGUI::setIsDropdownOpen(bool open) {
    if (auto* animator = dropdownAnimator.Get()) animator->SetBool(kDropdownFlag, open);
    Show(headerDropdownContainer.Get(), open);
}

void VuDebugGUI::ToggleDropdownVisibility() { setIsDropdownOpen(!isDropdownOpen()); }

// ---- panels ----

const VuDebugGUI::PanelInfo* VuDebugGUI::Info(const HashedString& panelID) const {
    if (HashedString::IsNullOrEmpty(panelID)) return nullptr;
    for (const auto& info : m_panelInfos)
        if (info.id == panelID) return &info;
    return nullptr;
}

VuDebugPanel* VuDebugGUI::FindPanel(const HashedString& panelID) const {
    const auto* info = Info(panelID);
    return info ? info->panel.Get() : nullptr;
}

std::vector<VuDebugPanel*> VuDebugGUI::panelsInRegistrationOrder() const {
    std::vector<VuDebugPanel*> panels;
    for (const auto& info : m_panelInfos)
        if (auto* panel = info.panel.Get()) panels.push_back(panel);
    return panels;
}

void VuDebugGUI::DonatePanel(VuDebugPanel& panel) {
    if (panel.sceneObject() == nullptr) return;
    // Reparenting and hiding happen before the duplicate check, so a rejected panel also ends up
    // hidden under the console, though unregistered. An accepted one stays hidden until it is
    // selected.
    panel.sceneObject()->SetParent(panelParent ? panelParent.Get() : sceneObject(), false);
    panel.sceneObject()->SetActive(false);
    const HashedString id = panel.id();
    if (Info(id) != nullptr) {
        Hexling::Core::VuLogger::LogError("Debug", "[VuDebugGUI] A panel with the id \"" + id.AsString() + "\" is already registered");
        return;
    }
    PanelInfo info{Engine::Ref<VuDebugPanel>(&panel), {}, id};
    // Without a header template or a dropdown item on it, the panel is still registered and can be
    // selected by id, but SelectFirstUsablePanel and DisablePanel pass it over.
    if (auto* object = headerDropdownPrefab.empty() ? nullptr
                                                    : UT::Instantiate(headerDropdownPrefab, headerDropdownContainer.Get(), "VuDebugGUI")) {
        object->SetName(panel.title());
        object->SetActive(true);
        if (auto* item = object->GetComponent<VuDebugPanelDropdownItem>()) {
            info.dropdownItem = item;
            UT::SetText(item->label, panel.title());
            const Engine::Ref<VuDebugGUI> self(this);
            // The handlers capture the id and not the PanelInfo, whose address changes as the
            // lists grow and are sorted.
            if (auto* button = item->button.Get()) button->onClick.AddListener([self, id] {
                    if (auto* me = self.Get()) me->SelectPanel(id);
                });
            if (auto* toggle = item->favouriteToggle.Get()) {
                // Shows the stored state without raising onValueChanged; the handler flips the
                // preference, so a notified change made during setup could undo a saved favourite.
                toggle->SetIsOnWithoutNotify(info.isFavourited());
                toggle->onValueChanged.AddListener([self, id](bool) {
                    if (auto* me = self.Get()) me->ToggleFavouriteStatus(id);
                });
            }
        }
    }
    // Both lists take copies, so the dropdown item has to be filled in before this point.
    m_panelInfos.push_back(info);
    m_sortedPanelInfos.push_back(info);
    SortPanels();
}

void VuDebugGUI::SortPanels() {
    std::stable_sort(m_sortedPanelInfos.begin(), m_sortedPanelInfos.end(),
                     [](const PanelInfo& a, const PanelInfo& b) { return PanelInfo::Compare(a, b) < 0; });
    for (const auto& info : m_sortedPanelInfos) {
        auto* item = info.dropdownItem.Get();
        auto* object = item ? item->sceneObject() : nullptr;
        // Sending each header to the last place in sorted order leaves the siblings in that order.
        // Entries without a header are skipped.
        if (object && object->parent()) object->SetSiblingIndex(object->parent()->childCount() - 1);
    }
}

std::vector<std::string> VuDebugGUI::headerOrder() const {
    std::vector<std::string> titles;
    for (const auto& info : m_sortedPanelInfos) {
        auto* item = info.dropdownItem.Get();
        // Tests activeSelf because the closed dropdown hides the headers' container; a test of the
        // whole hierarchy would then leave out every header. DisablePanel clears this flag on a
        // single header.
        if (item && item->sceneObject()->activeSelf() && info.panel) titles.push_back(info.panel->title());
    }
    return titles;
}

void VuDebugGUI::SelectPanel(const HashedString& panelID) {
    setIsDropdownOpen(false);
    auto* panel = FindPanel(panelID);
    if (panel == nullptr) {
        // An unknown panel: the one shown stays shown and active.
        Hexling::Core::VuLogger::LogWarning("Debug", "[VuDebugGUI] No panel with the id \"" + panelID.AsString() + "\" to select");
        return;
    }
    // The old panel is hidden before the new one is shown, so selecting the active panel again
    // hides it and ends with it visible. The reverse order would leave it hidden.
    if (auto* active = FindPanel(m_activePanelID)) Show(active->sceneObject(), false);
    m_activePanelID = panelID;
    Show(panel->sceneObject(), true);
    // A panel with an empty title leaves the previous label in place.
    if (!panel->title().empty()) UT::SetText(activePanelLabel, panel->title());
}

void VuDebugGUI::SelectFirstUsablePanel() {
    for (const auto& info : m_sortedPanelInfos) {
        auto* item = info.dropdownItem.Get();
        if (info.panel && item && item->sceneObject()->activeSelf()) {
            SelectPanel(info.id);
            return;
        }
    }
}

void VuDebugGUI::DisablePanel(const HashedString& panelID) {
    const auto* info = Info(panelID);
    if (info == nullptr || !info->dropdownItem) return;
    // The header is hidden first because SelectFirstUsablePanel judges panels by it, and would
    // otherwise pick the disabled panel again. The active id is cleared below so that nothing
    // counts as active if no usable panel is left.
    Show(info->dropdownItem->sceneObject(), false);
    if (auto* panel = info->panel.Get()) Show(panel->sceneObject(), false);
    if (panelID == m_activePanelID) {
        m_activePanelID = HashedString();
        SelectFirstUsablePanel();
    }
}

void VuDebugGUI::RestorePanel(const HashedString& panelID) {
    const auto* info = Info(panelID);
    if (info == nullptr || !info->dropdownItem) return;
    Show(info->dropdownItem->sceneObject(), true);
    if (auto* panel = info->panel.Get()) Show(panel->sceneObject(), true);
}

void VuDebugGUI::ToggleFavouriteStatus(const HashedString& panelID) {
    const auto* info = Info(panelID);
    if (info == nullptr) return;
    info->setIsFavourited(!info->isFavourited());
    // Brings the toggle in line when the change came from code and not from a click. Raising the
    // event here would call this method again and flip the preference back.
    if (auto* item = info->dropdownItem.Get(); item && item->favouriteToggle) item->favouriteToggle->SetIsOnWithoutNotify(info->isFavourited());
    SortPanels();
}

}  // namespace Hexling::Unity::Debugging
