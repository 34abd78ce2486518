#pragma once
// VuDebuggerPanel: the debug panel, the developer overlay of builds that are not production
// builds (registered for templates as "Pemble.Unity.VuDebugger"). It lives on a kept scene
// object made from its template; in a production build it destroys its object when it wakes
// and every entry point of VuDebugger then does nothing.
//
// Pages (VuDebugCategory) show one at a time: the buttons grouped in categories (highest
// priority first, "Other" last), the options of a multi-select button, the Shop page with
// currency sliders and grids, the console of engine log lines (the newest
// `maximumConsoleEntries`, older ones dropped; the lines are kept in a ring and their rows are
// built and brought up to date only while the console page is shown), and the save snapshots. The info text beside
// the pages lists the info labels, or the wallet on the Shop page. The space key or a fresh
// four-finger touch opens and closes it (not while a text field is being edited, unless
// disableGesturesOnInput is off). Main thread only; log lines written on other threads wait
// in a bounded queue until the next frame.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/HashedString.h"
#include "devtools/DebugBindings.h"
#include "devtools/panel/VuDebugWidgets.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/RectTransform.h"
#include "ui/widgets/VuTable.h"

namespace Pemble::Unity {

class VuDebuggerPanel final : public VuDebugger {
public:
    static constexpr std::size_t kMaximumQueuedLogLines = 256;
    static constexpr std::size_t kPreparedLogSlots = 32;          // queued lines with room made at set-up
    static constexpr std::size_t kLogLineRoom = 256;               // characters of a usual line

    // ---- scene references ----
    Engine::Ref<Engine::Animator> rootAnimator;                    // flag "IsDebuggerOpen"
    std::string infoLabelPrefab;                                   // VuDebugLabel template
    Engine::Ref<Engine::SceneObject> infoLabelContainer;
    float widescreenWidth = 600.0f;
    Engine::Ref<Engine::RectTransform> debuggerRoot;
    VuDebugCategory defaultCategory = VuDebugCategory::Buttons;
    Engine::Ref<Engine::Animator> categoryAnimator;                // flag "CategoriesVisible"
    Engine::Ref<Engine::UI::Text> currentCategoryLabel;
    std::vector<Engine::Ref<Engine::SceneObject>> categoryPanels;  // by VuDebugCategory
    std::vector<Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup>> categoryStaticLayoutGroups;
    Engine::Ref<Engine::RectTransform> infoRoot;
    Engine::Ref<Engine::UI::Text> infoLabel;
    std::string buttonCategoryPrefab;                              // VuDebugCategoryEntry template
    Engine::Ref<Engine::SceneObject> buttonCategoryContainer;
    std::string buttonPrefab;                                      // VuDebugButton template
    std::string multiSelectButtonPrefab;
    Engine::Ref<Engine::SceneObject> multiSelectButtonContainer;
    std::string sliderPrefab;                                      // VuDebugSlider template
    Engine::Ref<Engine::SceneObject> sliderContainer;
    std::string shopButtonGridPrefab;                              // VuDebugButtonGrid template
    Engine::Ref<Engine::SceneObject> shopButtonGridContainer;
    std::string consolePrefab;                                     // VuDebugLabel template
    Engine::Ref<Engine::SceneObject> consoleContainer;
    std::string snapshotEntryPrefab;                               // VuDebugSnapshotEntry template
    Engine::Ref<Engine::SceneObject> snapshotEntryContainer;
    Engine::Ref<Engine::UI::InputField> newSnapshotNameInputField;
    std::vector<DebugBinding> bindings;                            // the controls' actions, by name

    // ---- switches ----
    bool disableGesturesOnInput = true;
    bool logInfos = false, logWarnings = false, logErrors = false, logExceptions = false, logAssertions = false;
    int maximumConsoleEntries = 200;

    // ---- state ----
    int lastTouchCount = 0;
    std::string lastMultiSelectButtonFilter;

    static Hexling::Core::Serialization::IDebugSaveUtility& debugSaveUtility();

    // ---- VuDebugger ----
    int Category() const override { return m_category; }
    void SetCategory(int category) override;
    bool IsOpen() const override;
    void SetIsOpen(bool open) override;
    bool IsCategoryPanelOpen() const override;
    void SetIsCategoryPanelOpen(bool open) override;
    void FilterButtons(const std::string& filter) override;
    void FilterMultiSelectButtons(const std::string& filter) override;
    void CreateNewSnapshot() override;
    void RefreshSnapshots() override;
    void RefreshInfoText() override;

    // ---- what the tests and the tools read ----
    const std::vector<Engine::Ref<VuDebugButton>>& debugButtons() const { return m_debugButtons; }
    const std::vector<Engine::Ref<VuDebugButton>>& multiSelectButtons() const { return m_multiSelectButtons; }
    const std::vector<Engine::Ref<VuDebugSnapshotEntry>>& snapshotEntries() const { return m_snapshotEntries; }
    std::vector<std::string> categoryOrder() const;                // the category titles as shown
    std::size_t consoleEntryCount() const { return m_consoleLineCount; }   // lines the console holds
    std::size_t consoleRowCount() const { return m_consoleEntries.size(); }  // rows built for them
    VuDebugButton* FindButton(const std::string& initialTitle) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PanelSetLabel(const std::string& title, const std::string& value) override;
    void PanelAddGeneralButton(const ButtonInit& button) override;
    void PanelShowMultiSelect(const std::string& label, const std::vector<std::string>& options,
                              std::function<void(const std::string&)> pick) override;
    bool PanelRenameGeneralButton(const std::string& buttonInitialLabel, const std::string& newText) override;
    bool PanelRemoveGeneralButton(const std::string& buttonInitialLabel) override;
    void PanelSetCategoryPriority(const std::string& category, int priority) override;
    void PanelResetCategoryPriorities() override;
    void PanelAddCurrencySlider(const std::string& currencyName, float minimum, float maximum) override;
    void PanelAddCurrencyGrid(const std::string& currencyName, const std::vector<float>& amounts) override;
    void PanelAddLogToConsole(const std::string& text) override;

private:
    struct LabelEntry {
        std::string title;
        Engine::Ref<VuDebugLabel> label;
    };
    void ReconstructLayoutGroupForCategory(VuDebugCategory category);
    void SortButtonCategories();
    void FitInfoRoot();
    void HandleGesture();
    void DrainLog();
    void AppendConsoleLine(std::string_view text, std::string_view suffix);
    void PrepareConsoleLines();
    bool ConsoleShown() const;
    void RefreshConsoleRows();                                     // the rows show the kept lines
    bool ShowConsoleLine(const std::string& text);                 // one more row at the end; false when no row could be made
    bool TextInputHasFocus() const;
    bool InvokeBinding(const std::string& action, const std::string& value);

    int m_category = static_cast<int>(VuDebugCategory::Buttons);
    std::vector<std::pair<Hexling::Core::HashedString, Engine::Ref<VuDebugCategoryEntry>>> m_buttonCategories;   // in creation order
    std::vector<Engine::Ref<VuDebugButton>> m_debugButtons;
    std::vector<Engine::Ref<VuDebugButton>> m_multiSelectButtons;
    std::vector<Engine::Ref<VuDebugSnapshotEntry>> m_snapshotEntries;
    std::vector<LabelEntry> m_infoLabels;                          // in insertion order
    std::deque<Engine::Ref<VuDebugLabel>> m_consoleEntries;        // the rows, top to bottom
    bool m_consoleBroken = false;                                  // the entry template failed once: no more tries
    std::vector<std::string> m_consoleLines;                       // ring of the newest lines (slots keep their room)
    std::size_t m_consoleFirstLine = 0;                            // slot of the oldest line
    std::size_t m_consoleLineCount = 0;
    std::uint64_t m_consoleLinesAdded = 0;                         // lines ever added
    std::uint64_t m_consoleLinesShown = 0;                         // lines added when the rows were last brought up to date
    std::vector<Engine::Subscription> m_bindingSubscriptions;

    std::mutex m_logMutex;                                         // the engine log may write from any thread
    std::vector<Engine::LogEntry> m_pendingLog;                    // slots; the first m_pendingCount are waiting
    std::size_t m_pendingCount = 0;
    std::vector<Engine::LogEntry> m_drainingLog;                   // the slots being read, swapped with m_pendingLog
    Engine::Subscription m_logSubscription;
};

}  // namespace Pemble::Unity
