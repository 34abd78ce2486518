// The debug panel.
//   1. Waking, the first frame, the frame (gesture and log lines)
//   2. Open, pages and layout
//   3. Info labels and the info text
//   4. Buttons, categories and multi-select options
//   5. The Shop page: sliders and grids
//   6. The console and the save snapshots
#include "devtools/panel/VuDebuggerPanel.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/base/HexlingConstants.h"
#include "core/base/StringExtensions.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Routine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/LogListener.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventSystem.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "rewards/ui/UiTools.h"
#include "ui/debug/VuDebug.h"

namespace Pemble::Unity {

namespace UT = Zeph::UiTools;
using Hexling::Core::HashedString;
using Hexling::Unity::StringExtensions;
using Hexling::Core::VuLogger;

namespace {

constexpr const char* kOpenFlag = "IsDebuggerOpen";
constexpr const char* kCategoriesFlag = "CategoriesVisible";

// The index is the page number that SetCategory also uses for categoryPanels, so the names must
// keep the order of VuDebugCategory. A number outside the table, such as -1, gives "Unknown".
const char* CategoryName(int category) {
    static constexpr const char* kNames[] = {"General", "Buttons", "MultiSelectButtons", "Shop", "Console", "Inventory", "SaveSnapshots"};
    return category >= 0 && category < static_cast<int>(std::size(kNames)) ? kNames[category] : "Unknown";
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Characters outside the URI character set percent-encoded; reserved characters are kept.
std::string EscapeUriString(const std::string& text) {
    // "/" and "." pass unchanged, so an id made here can still hold a path; CreateNewSnapshot
    // checks for that.
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            // A byte becomes two hex digits, high half first: a space is 0x20 and gives "%20", and
            // "%" is 0x25 and gives "%25".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// An object name a driver path can hold: no "/" and no line breaks.
std::string ObjectNameFor(const std::string& label) {
    // Two labels can end up with the same name ("A/B" and "A B"), so lookups in this file compare
    // titles, not object names.
    std::string name = label;
    for (char& c : name)
        if (c == '/' || c == '\n' || c == '\r') c = ' ';
    return name;
}

}  // namespace

Hexling::Core::Serialization::IDebugSaveUtility& VuDebuggerPanel::debugSaveUtility() {
    // Made on the first call and kept to the end of the program, so the snapshot entries can hold
    // a plain pointer to it.
    static Hexling::Unity::Serialization::VuDiskSaveDestination utility;
    return utility;
}

// ---- 1. Waking, the first frame, the frame ----

void VuDebuggerPanel::Awake() {
    VuDebugger::Awake();
    // In a production build the panel removes itself before it becomes the instance or listens to
    // anything.
    if (Hexling::Core::HexlingConstants::isProductionBuild.load()) {
        Engine::Object::Destroy(sceneObject());
        return;
    }
    // Found before SetIsOpen runs, which keeps the open state in this animator.
    if (!rootAnimator) rootAnimator = sceneObject()->GetComponent<Engine::Animator>();
    BecomeInstance();
    SetCategory(static_cast<int>(defaultCategory));
    SetIsOpen(false);
    // A square screen counts as wide. At 1920 by 1080 the width is replaced; at 1080 by 1920 the
    // width already set stays.
    if (auto* root = debuggerRoot.Get(); root && Engine::Screen::width() >= Engine::Screen::height()) root->sizeDelta.x = widescreenWidth;
    AddGeneralButton("Crash game", VuDebugButtonActionReplaceText([]() -> std::optional<std::string> {
                         throw std::logic_error("VuDebugger controlled exception");
                     }));
    AddGeneralButton(MISC_CATEGORY, "Unload Assets", VuDebugButtonAction([] { Engine::Resources::UnloadUnusedAssets(); }));
    PrepareConsoleLines();
    // Room for the lines of a busy frame, made here rather than while the game plays.
    for (auto* slots : {&m_pendingLog, &m_drainingLog}) {
        // Both buffers get the same room because DrainLog swaps them, so each is the filling one
        // in turn. Slots exist from the start, so the vector's size does not tell how many lines
        // wait; m_pendingCount does.
        slots->reserve(kMaximumQueuedLogLines);
        slots->resize(kPreparedLogSlots);
        for (auto& slot : *slots) slot.message.reserve(kLogLineRoom);
    }
    const Engine::Ref<VuDebuggerPanel> self(this);
    // Runs under the lock that DrainLog takes, as lines may come from other threads. It must not
    // log itself, because the mutex is not recursive. It holds a plain this, so OnDestroy has to
    // end the subscription.
    m_logSubscription = Engine::AddLogListener([this](const Engine::LogEntry& entry) {
        std::lock_guard lock(m_logMutex);
        // When the queue is full, newer lines are dropped until the next drain and the waiting
        // ones are kept.
        if (m_pendingCount >= kMaximumQueuedLogLines) return;
        // A slot left from an earlier drain is written over, which reuses its string's memory; a
        // new slot is added only when all are taken.
        if (m_pendingCount < m_pendingLog.size()) {
            auto& slot = m_pendingLog[m_pendingCount];
            slot.level = entry.level;
            slot.message.assign(entry.message);
        } else {
            m_pendingLog.push_back(entry);
        }
        ++m_pendingCount;
    });
    m_bindingSubscriptions = ConnectDebugBindings(bindings, "VuDebugger", [self](const std::string& action, const std::string& value) {
        auto* me = self.Get();
        return me != nullptr && me->InvokeBinding(action, value);
    });
}

void VuDebuggerPanel::Start() {
    VuDebugger::Start();
    SetLabel("Engine Version", Hexling::Core::HexlingConstants::hexlingVersionCodename());
    SetLabel("Game Version", Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
    SetLabel("Application Version", Engine::Application::version());
    FitInfoRoot();
}

void VuDebuggerPanel::OnDestroy() {
    // Ended before the base class cleans up, because the listener uses members of this panel.
    // After a production Awake there is no listener to end.
    m_logSubscription.Unsubscribe();
    m_bindingSubscriptions.clear();
    VuDebugger::OnDestroy();
}

void VuDebuggerPanel::Update() {
    // The gesture comes first so that lines drained in the same frame already meet the new open
    // state.
    HandleGesture();
    DrainLog();
}

bool VuDebuggerPanel::TextInputHasFocus() const {
    auto* events = Engine::UI::EventSystem::current();
    auto* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<Engine::UI::InputField>() : nullptr;
    return field != nullptr && selected->activeInHierarchy() && field->isFocused();
}

void VuDebuggerPanel::HandleGesture() {
    const int touches = Engine::Input::touchCount();
    // Four fingers count only when the number changes to 4: the counts 3, 4, 4 toggle once, at the
    // first 4.
    const bool gesture = Engine::Input::GetKeyDown(Engine::KeyCode::Space) || (touches == 4 && lastTouchCount != 4);
    // Stored before the early return; otherwise a gesture held back while typing would fire later
    // with the fingers still down.
    lastTouchCount = touches;
    if (!gesture || (disableGesturesOnInput && TextInputHasFocus())) return;
    SetIsOpen(!IsOpen());
}

void VuDebuggerPanel::DrainLog() {
    std::size_t count = 0;
    {
        std::lock_guard lock(m_logMutex);
        if (m_pendingCount == 0) return;
        // The swap is the only work done under the lock. Adding rows may log, and such a line must
        // be able to take the mutex; it then waits for the next frame.
        m_pendingLog.swap(m_drainingLog);
        // Only the first count slots are new: with 3 lines waiting, slots 0 to 2 are read and the
        // rest hold old text.
        count = std::exchange(m_pendingCount, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = m_drainingLog[i];
        // The switches are read here and not when the line is logged, so a change applies to lines
        // already waiting.
        bool wanted = false;
        switch (entry.level) {
            case Engine::LogLevel::Info: wanted = logInfos; break;
            case Engine::LogLevel::Warning: wanted = logWarnings; break;
            case Engine::LogLevel::Error: wanted = logErrors; break;
            case Engine::LogLevel::Exception: wanted = logExceptions; break;
        }
        if (!wanted) continue;
        // The engine log carries no stack traces: the entry's trace part stays empty.
        static constexpr std::string_view kTrace = "\n\n<color=purple>Stacktrace:</color>\n";
        auto* console = Instance();
        // This panel takes the line in two pieces, which saves building a joined string for each
        // line. Another instance is reached through AddLogToConsole, which gets one string.
        if (console == this) AppendConsoleLine(entry.message, kTrace);
        else if (console != nullptr) AddLogToConsole(entry.message + std::string(kTrace));
    }
}

bool VuDebuggerPanel::InvokeBinding(const std::string& action, const std::string& value) {
    if (action == "Category") {
        try {
            // std::stoi stops at the first character that does not fit, so "3x" means page 3. Text
            // without a leading number, or a number too large, throws and ends as -1, which hides
            // all pages.
            SetCategory(std::stoi(value));
        } catch (const std::exception&) {
            SetCategory(-1);
        }
    } else if (action == "Close") {
        SetIsOpen(false);
    } else if (action == "ToggleCategories") {
        SetIsCategoryPanelOpen(!IsCategoryPanelOpen());
    } else if (action == "FilterButtons") {
        FilterButtons(value);
    } else if (action == "FilterMultiSelectButtons") {
        FilterMultiSelectButtons(value);
    } else if (action == "CreateNewSnapshot") {
        CreateNewSnapshot();
    } else if (action == "RefreshSnapshots") {
        RefreshSnapshots();
    } else {
        return false;
    }
    return true;
}

// ---- 2. Open, pages and layout ----

bool VuDebuggerPanel::IsOpen() const { return rootAnimator && rootAnimator->GetBool(kOpenFlag); }

void VuDebuggerPanel::SetIsOpen(bool open) {
    // The animator's flag is the only record of the open state, so it must be set before the
    // refreshes below, which ask IsOpen. Without an animator the panel never counts as open.
    if (auto* animator = rootAnimator.Get()) animator->SetBool(kOpenFlag, open);
    if (auto* root = debuggerRoot.Get(); root && root->sceneObject()) root->sceneObject()->SetActive(open);
    if (auto* info = infoRoot.Get(); info && info->sceneObject()) info->sceneObject()->SetActive(open);
    // Takes the focus from a text field, on opening and on closing, so that it does not go on
    // receiving keys or holding back the gesture.
    if (auto* events = Engine::UI::EventSystem::current()) events->SetSelectedGameObject(nullptr);
    if (!open) return;
    // Has to follow the SetActive calls above: it may hide the info column again.
    FitInfoRoot();
    if (ConsoleShown()) RefreshConsoleRows();
    ReconstructLayoutGroupForCategory(static_cast<VuDebugCategory>(m_category));
    RefreshInfoText();
}

bool VuDebuggerPanel::IsCategoryPanelOpen() const { return categoryAnimator && categoryAnimator->GetBool(kCategoriesFlag); }

void VuDebuggerPanel::SetIsCategoryPanelOpen(bool open) {
    if (auto* animator = categoryAnimator.Get()) {
        animator->SetBool(kCategoriesFlag, open);
        if (animator->sceneObject()) animator->sceneObject()->SetActive(open);
    }
}

void VuDebuggerPanel::SetCategory(int category) {
    // Set first, because ConsoleShown and RefreshInfoText below read it. A number without a page
    // is allowed: it hides every page.
    m_category = category;
    for (std::size_t i = 0; i < categoryPanels.size(); ++i)
        if (auto* page = categoryPanels[i].Get()) page->SetActive(static_cast<int>(i) == category);
    if (ConsoleShown()) RefreshConsoleRows();
    ReconstructLayoutGroupForCategory(static_cast<VuDebugCategory>(category));
    SetIsCategoryPanelOpen(false);
    UT::SetText(currentCategoryLabel, CategoryName(category));
    RefreshInfoText();
}

void VuDebuggerPanel::ReconstructLayoutGroupForCategory(VuDebugCategory category) {
    const int index = static_cast<int>(category);
    if (index < 0 || index >= static_cast<int>(categoryStaticLayoutGroups.size())) return;
    const auto group = categoryStaticLayoutGroups[static_cast<std::size_t>(index)];
    if (!group) return;
    group->Reconstruct();
    // Once more a moment later, when the texts of new rows have their sizes.
    StartCoroutine([](Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup> later) -> Engine::Routine {
        // Real time, so the wait also ends while game time stands still. The group is a parameter
        // and not a capture, because a parameter is copied into the coroutine while the lambda
        // itself is gone before it resumes.
        auto wait = Engine::WaitForSecondsRealtime(0.1f);
        co_yield wait;
        if (auto* g = later.Get()) g->Reconstruct();
    }(group));
}

void VuDebuggerPanel::FitInfoRoot() {
    auto* info = infoRoot.Get();
    auto* root = debuggerRoot.Get();
    auto* parent = info && info->sceneObject() && info->sceneObject()->parent()
                       ? dynamic_cast<Engine::RectTransform*>(info->sceneObject()->parent()->transform())
                       : nullptr;
    if (parent == nullptr || root == nullptr) return;
    // The column takes what the panel leaves free: a parent 1920 wide and a panel 700 wide give
    // 1220. The limit at 0 covers a panel wider than its parent.
    info->sizeDelta = Engine::Vector2{std::max(0.0f, parent->size().x - root->size().x), 0.0f};
    // Beside a panel as wide as the screen the info column has no room: it stays hidden.
    if (info->sceneObject()->activeSelf() && info->sizeDelta.x <= 0) info->sceneObject()->SetActive(false);
}

// ---- 3. Info labels and the info text ----

void VuDebuggerPanel::PanelSetLabel(const std::string& title, const std::string& value) {
    // A title seen before updates its label in place, so setting a value again does not add a
    // second label.
    auto it = std::find_if(m_infoLabels.begin(), m_infoLabels.end(), [&](const LabelEntry& e) { return HashedString(e.title) == HashedString(title); });
    if (it == m_infoLabels.end()) {
        if (infoLabelPrefab.empty() || !infoLabelContainer) return;
        auto* object = UT::Instantiate(infoLabelPrefab, infoLabelContainer.Get(), "VuDebugger");
        auto* label = object ? object->GetComponent<VuDebugLabel>() : nullptr;
        if (label == nullptr) return;
        object->SetName(ObjectNameFor(title));
        object->SetActive(true);
        label->SetTitle(title);
        m_infoLabels.push_back({title, label});
        it = std::prev(m_infoLabels.end());
    }
    if (auto* label = it->label.Get(); label && label->inputField) label->inputField->SetTextWithoutNotify(value);
    RefreshInfoText();
}

void VuDebuggerPanel::RefreshInfoText() {
    // A closed panel skips the work; SetIsOpen(true) builds the text afresh from the labels or the
    // wallet.
    if (!IsOpen() || !infoLabel) return;
    std::string text;
    if (m_category == static_cast<int>(VuDebugCategory::Shop)) {
        // On the Shop page the wallet's balances replace the labels; without a wallet the text
        // becomes empty.
        if (auto wallet = purchaseWallet()) {
            for (const auto& [currency, amount] : Hexling::Unity::Debugging::WalletEntries(*wallet))
                text += StringExtensions::UnityBold(currency.AsString()) + " : " + Hexling::Core::Format("{0:0}", amount) + "\n";
        }
    } else {
        for (const auto& entry : m_infoLabels)
            if (auto* label = entry.label.Get()) text += entry.title + " : " + label->value() + "\n";
    }
    infoLabel->setText(text);
}

// ---- 4. Buttons, categories and multi-select options ----

VuDebugButton* VuDebuggerPanel::FindButton(const std::string& initialTitle) const {
    // Compares the title given at set-up, letter for letter, so a button whose text was changed by
    // SetLabel is still found.
    for (const auto& ref : m_debugButtons)
        if (auto* button = ref.Get(); button && button->initialTitle == initialTitle) return button;
    return nullptr;
}

void VuDebuggerPanel::PanelAddGeneralButton(const ButtonInit& init) {
    if (buttonPrefab.empty() || buttonCategoryPrefab.empty() || !buttonCategoryContainer) return;
    // If an init carries both actions, the one that replaces the text wins.
    auto initialize = [&init](VuDebugButton& button) {
        if (init.replaceText) button.Initialize(init.label, init.replaceText);
        else button.Initialize(init.label, init.action);
    };
    // A known label only gets the new action. The button stays in its category, even if init names
    // another one.
    if (auto* existing = FindButton(init.label)) {
        initialize(*existing);
        return;
    }
    const std::string category = init.category && !init.category->empty() ? *init.category : std::string(MISC_CATEGORY);
    const HashedString key(category);
    // A category whose object was destroyed does not match, so a new one is made for it.
    auto found = std::find_if(m_buttonCategories.begin(), m_buttonCategories.end(), [&](const auto& e) { return e.first == key && e.second; });
    VuDebugCategoryEntry* entry = found == m_buttonCategories.end() ? nullptr : found->second.Get();
    if (entry == nullptr) {
        auto* object = UT::Instantiate(buttonCategoryPrefab, buttonCategoryContainer.Get(), "VuDebugger");
        entry = object ? object->GetComponent<VuDebugCategoryEntry>() : nullptr;
        if (entry == nullptr) return;
        object->SetName(ObjectNameFor(category));
        object->SetActive(true);
        entry->SetTitle(category);
        entry->priorityIndex = 0;
        // Drops a dead entry with the same key before the new one goes in, so that a key is never
        // listed twice.
        std::erase_if(m_buttonCategories, [&](const auto& e) { return e.first == key; });
        m_buttonCategories.emplace_back(key, entry);
        SortButtonCategories();
    }
    Engine::SceneObject* parent = entry->container ? entry->container.Get() : entry->sceneObject();
    auto* object = UT::Instantiate(buttonPrefab, parent, "VuDebugger");
    auto* button = object ? object->GetComponent<VuDebugButton>() : nullptr;
    if (button == nullptr) return;
    object->SetName(ObjectNameFor(init.label));
    object->SetActive(true);
    initialize(*button);
    m_debugButtons.emplace_back(button);
    ReconstructLayoutGroupForCategory(VuDebugCategory::Buttons);
}

void VuDebuggerPanel::SortButtonCategories() {
    std::vector<VuDebugCategoryEntry*> entries;
    for (const auto& [key, ref] : m_buttonCategories)
        if (auto* entry = ref.Get()) entries.push_back(entry);
    // Highest priority first; equal ones keep the order in which they were added. With A at 0, B
    // at 5, MISC_CATEGORY at 9 and C at 0 the page shows B, A, C, MISC_CATEGORY, since the last
    // one is moved to the end whatever its priority.
    std::stable_sort(entries.begin(), entries.end(), [](const VuDebugCategoryEntry* a, const VuDebugCategoryEntry* b) { return a->priorityIndex > b->priorityIndex; });
    VuDebugCategoryEntry* other = nullptr;
    for (auto* entry : entries) {
        if (entry->title == MISC_CATEGORY) other = entry;
        // Moving each one to the last place in turn leaves them in list order, behind any child
        // that is not a category.
        entry->sceneObject()->SetSiblingIndex(entry->sceneObject()->parent() ? entry->sceneObject()->parent()->childCount() - 1 : 0);
    }
    if (other != nullptr && other->sceneObject()->parent()) other->sceneObject()->SetSiblingIndex(other->sceneObject()->parent()->childCount() - 1);
    ReconstructLayoutGroupForCategory(VuDebugCategory::Buttons);
}

std::vector<std::string> VuDebuggerPanel::categoryOrder() const {
    std::vector<std::string> titles;
    auto* container = buttonCategoryContainer.Get();
    if (container == nullptr) return titles;
    // Read from the scene and not from m_buttonCategories, which stays in order of creation.
    for (const auto& child : container->children())
        if (auto* entry = child->GetComponent<VuDebugCategoryEntry>(); entry && !child->destroyed()) titles.push_back(entry->title);
    return titles;
}

void VuDebuggerPanel::PanelShowMultiSelect(const std::string& label, const std::vector<std::string>& options,
                                           std::function<void(const std::string&)> pick) {
    if (multiSelectButtonPrefab.empty() || !multiSelectButtonContainer) return;
    for (const auto& ref : m_multiSelectButtons)
        if (auto* button = ref.Get()) Engine::Object::Destroy(button->sceneObject());
    m_multiSelectButtons.clear();
    for (const auto& option : options) {
        auto* object = UT::Instantiate(multiSelectButtonPrefab, multiSelectButtonContainer.Get(), "VuDebugger");
        auto* button = object ? object->GetComponent<VuDebugButton>() : nullptr;
        if (button == nullptr) continue;
        object->SetName(ObjectNameFor(option));
        object->SetActive(true);
        button->Initialize(option, VuDebugButtonAction([pick, option] {
                               if (pick) pick(option);
                           }));
        m_multiSelectButtons.emplace_back(button);
    }
    SetCategory(static_cast<int>(VuDebugCategory::MultiSelectButtons));
    // Must come after SetCategory, which writes the page's own name here.
    UT::SetText(currentCategoryLabel, label);
    // The new buttons all start visible, so a filter typed for an earlier list has to be applied
    // again.
    if (!lastMultiSelectButtonFilter.empty()) FilterMultiSelectButtons(lastMultiSelectButtonFilter);
    ReconstructLayoutGroupForCategory(VuDebugCategory::Buttons);
}

bool VuDebuggerPanel::PanelRenameGeneralButton(const std::string& buttonInitialLabel, const std::string& newText) {
    auto* button = FindButton(buttonInitialLabel);
    if (button == nullptr) return false;
    // Only the shown text changes; the button is still found by its initial label.
    button->SetLabel(newText);
    return true;
}

bool VuDebuggerPanel::PanelRemoveGeneralButton(const std::string& buttonInitialLabel) {
    auto* button = FindButton(buttonInitialLabel);
    if (button == nullptr) return false;
    // Removed from the list while the object still lives, because the comparison needs Get to
    // return it.
    std::erase_if(m_debugButtons, [button](const Engine::Ref<VuDebugButton>& ref) { return ref.Get() == button; });
    Engine::Object::Destroy(button->sceneObject());
    return true;
}

void VuDebuggerPanel::PanelSetCategoryPriority(const std::string& category, int priority) {
    const HashedString key(category);
    // A category that does not exist yet is not remembered: the call does nothing, and the
    // category will start at 0.
    for (const auto& [entryKey, ref] : m_buttonCategories) {
        if (!(entryKey == key) || !ref) continue;
        ref->priorityIndex = priority;
        SortButtonCategories();
        return;
    }
}

void VuDebuggerPanel::PanelResetCategoryPriorities() {
    // The places on the page stay until SortButtonCategories runs next, on a new category or a set
    // priority.
    for (const auto& [key, ref] : m_buttonCategories)
        if (auto* entry = ref.Get()) entry->priorityIndex = 0;
}

namespace {
void FilterList(const std::vector<Engine::Ref<VuDebugButton>>& buttons, const std::string& filter) {
    // An empty filter shows everything. Otherwise case is ignored and a part of the initial title
    // is enough: "GOLD" finds "Add gold".
    const std::string wanted = Lower(filter);
    for (const auto& ref : buttons)
        if (auto* button = ref.Get())
            button->sceneObject()->SetActive(wanted.empty() || Lower(button->initialTitle).find(wanted) != std::string::npos);
}
}  // namespace

void VuDebuggerPanel::FilterButtons(const std::string& filter) {
    // Not stored, unlike the multi-select filter: a button added later is visible until the next
    // filter call.
    FilterList(m_debugButtons, filter);
    ReconstructLayoutGroupForCategory(VuDebugCategory::Buttons);
}

void VuDebuggerPanel::FilterMultiSelectButtons(const std::string& filter) {
    lastMultiSelectButtonFilter = filter;
    FilterList(m_multiSelectButtons, filter);
    ReconstructLayoutGroupForCategory(VuDebugCategory::MultiSelectButtons);
}

// ---- 5. The Shop page ----

void VuDebuggerPanel::PanelAddCurrencySlider(const std::string& currencyName, float minimum, float maximum) {
    if (sliderPrefab.empty() || !sliderContainer) return;
    auto* object = UT::Instantiate(sliderPrefab, sliderContainer.Get(), "VuDebugger");
    auto* slider = object ? object->GetComponent<VuDebugSlider>() : nullptr;
    if (slider == nullptr) return;
    object->SetName(ObjectNameFor(currencyName));
    object->SetActive(true);
    slider->Initialize(currencyName, minimum, maximum);
    ReconstructLayoutGroupForCategory(VuDebugCategory::Shop);
}

void VuDebuggerPanel::PanelAddCurrencyGrid(const std::string& currencyName, const std::vector<float>& amounts) {
    if (shopButtonGridPrefab.empty() || !shopButtonGridContainer) return;
    auto* object = UT::Instantiate(shopButtonGridPrefab, shopButtonGridContainer.Get(), "VuDebugger");
    auto* grid = object ? object->GetComponent<VuDebugButtonGrid>() : nullptr;
    if (grid == nullptr) return;
    object->SetName(ObjectNameFor(currencyName));
    object->SetActive(true);
    const HashedString currency(currencyName);
    const std::string bold = StringExtensions::UnityBold(currencyName);
    std::vector<VuDebugButtonGrid::ButtonInit> records;
    for (const float amount : amounts) {
        VuDebugButtonGrid::ButtonInit record;
        const std::string number = Hexling::Core::Format("{0:0}", static_cast<double>(amount));
        // Zero is a case of its own: the button sets the balance to 0 rather than adding nothing.
        if (amount == 0.0f) {
            record.buttonLabel = bold + "\n" + StringExtensions::UnityRed("Zero");
            record.buttonAction = [currency] {
                // The wallet is looked up at each press, so the button can be made before a wallet
                // exists and does nothing while there is none.
                if (auto wallet = purchaseWallet()) wallet->Set(currency, 0.0);
            };
        } else if (amount > 0.0f) {
            record.buttonLabel = bold + "\n" + number;
            record.buttonAction = [currency, amount] {
                if (auto wallet = purchaseWallet()) wallet->ImposeAddPositiveCurrency(currency, amount);
            };
        } else {
            record.buttonLabel = bold + "\n" + StringExtensions::UnityRed(number);
            // The amount keeps its minus sign: for -50 the wallet call receives -50.
            record.buttonAction = [currency, amount] {
                if (auto wallet = purchaseWallet()) wallet->ImposeAddNegativeCurrency(currency, amount);
            };
        }
        records.push_back(std::move(record));
    }
    const Engine::Ref<VuDebuggerPanel> self(this);
    grid->Initialize(currencyName, records, [self] {
        if (auto* me = self.Get()) me->RefreshInfoText();
    });
    ReconstructLayoutGroupForCategory(VuDebugCategory::Shop);
}

// ---- 6. The console and the save snapshots ----

void VuDebuggerPanel::PanelAddLogToConsole(const std::string& text) { AppendConsoleLine(text, {}); }

// The line (text then suffix) goes into the ring, over the oldest line when the ring is full;
// the rows follow at once only while the console is shown.
void VuDebuggerPanel::AppendConsoleLine(std::string_view text, std::string_view suffix) {
    if (m_consoleBroken || consolePrefab.empty() || !consoleContainer) return;
    // At least 1, since the slot arithmetic below divides by the limit.
    const auto limit = static_cast<std::size_t>(std::max(1, maximumConsoleEntries));
    if (m_consoleLines.size() != limit) PrepareConsoleLines();
    std::size_t slot;
    if (m_consoleLineCount < limit) {
        slot = (m_consoleFirstLine + m_consoleLineCount) % limit;
        ++m_consoleLineCount;
    } else {
        slot = m_consoleFirstLine;
        m_consoleFirstLine = (m_consoleFirstLine + 1) % limit;
    }
    m_consoleLines[slot].assign(text).append(suffix);
    // Counts every line added and is not lowered when one is overwritten; RefreshConsoleRows
    // compares it with the number shown.
    ++m_consoleLinesAdded;
    if (ConsoleShown()) RefreshConsoleRows();
}

// The ring gets a slot for each line the console holds, each with room for a usual line, so
// that lines coming during play are copied into room made at set-up. After a change of the
// limit the newest lines that fit are kept, oldest first.
void VuDebuggerPanel::PrepareConsoleLines() {
    const auto limit = static_cast<std::size_t>(std::max(1, maximumConsoleEntries));
    std::vector<std::string> lines(limit);
    // Going from 4 full slots with the oldest in slot 1 to a limit of 2, kept is 2, and slots 3
    // and 0, the two newest, move to 0 and 1. On the first call nothing is kept, so the empty
    // vector's size is never used as a divisor.
    const std::size_t kept = std::min(limit, m_consoleLineCount);
    for (std::size_t i = 0; i < kept; ++i)
        lines[i] = std::move(m_consoleLines[(m_consoleFirstLine + m_consoleLineCount - kept + i) % m_consoleLines.size()]);
    for (auto& line : lines) line.reserve(kLogLineRoom);
    m_consoleLines = std::move(lines);
    m_consoleFirstLine = 0;
    m_consoleLineCount = kept;
}

bool VuDebuggerPanel::ConsoleShown() const { return m_category == static_cast<int>(VuDebugCategory::Console) && IsOpen(); }

// The lines added since the rows were last brought up to date get rows at the end, oldest
// first, exactly as if each had been shown when it came (a full console moves its oldest row).
void VuDebuggerPanel::RefreshConsoleRows() {
    if (m_consoleBroken || !consoleContainer || m_consoleLinesShown == m_consoleLinesAdded) return;
    const std::uint64_t unshown = m_consoleLinesAdded - m_consoleLinesShown;
    // Lines already overwritten cannot be shown: 10 added while closed with 4 held give 4 new
    // rows.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(unshown, m_consoleLineCount));
    // Brought up to date before the rows are made, so a failure does not make the same lines come
    // again.
    m_consoleLinesShown = m_consoleLinesAdded;
    for (std::size_t i = m_consoleLineCount - fresh; i < m_consoleLineCount; ++i)
        if (!ShowConsoleLine(m_consoleLines[(m_consoleFirstLine + i) % m_consoleLines.size()])) break;
    ReconstructLayoutGroupForCategory(VuDebugCategory::Console);
}

bool VuDebuggerPanel::ShowConsoleLine(const std::string& text) {
    // A full console writes the new line into its oldest row and moves that row to the end.
    const auto limit = static_cast<std::size_t>(std::max(1, maximumConsoleEntries));
    if (m_consoleEntries.size() >= limit) {
        auto* oldest = m_consoleEntries.front().Get();
        auto* row = oldest ? oldest->sceneObject() : nullptr;
        if (row && row->transform()) {
            // Taken out only when the row can be reused. If its object is gone, the code below
            // makes a new row and drops the dead entry.
            m_consoleEntries.pop_front();
            // Leaves room for one: with 6 rows and a limit now 4, the reused row and two more
            // leave, and adding it back makes 4.
            while (m_consoleEntries.size() >= limit) {
                if (auto* other = m_consoleEntries.front().Get()) Engine::Object::Destroy(other->sceneObject());
                m_consoleEntries.pop_front();
            }
            row->transform()->SetAsLastSibling();
            oldest->SetTitle(text);
            m_consoleEntries.emplace_back(oldest);
            return true;
        }
    }
    auto* object = UT::Instantiate(consolePrefab, consoleContainer.Get(), "VuDebugger");
    auto* entry = object ? object->GetComponent<VuDebugLabel>() : nullptr;
    if (entry == nullptr) {
        m_consoleBroken = true;   // a failure would log again, and that line would come back here
        return false;
    }
    object->SetActive(true);
    entry->SetTitle(text);
    m_consoleEntries.emplace_back(entry);
    while (m_consoleEntries.size() > limit) {
        if (auto* oldest = m_consoleEntries.front().Get()) Engine::Object::Destroy(oldest->sceneObject());
        m_consoleEntries.pop_front();
    }
    return true;
}

void VuDebuggerPanel::CreateNewSnapshot() {
    if (auto* field = newSnapshotNameInputField.Get()) {
        const std::string name = field->text();
        // "my save" becomes the id "my%20save"; the name as typed is kept beside it.
        const std::string id = EscapeUriString(name);
        if (!Hexling::Unity::Serialization::VuDiskSaveDestination::IsSafeSnapshotId(id)) {
            VuLogger::LogError("Debug", "[VuDebugger] The snapshot name \"" + name + "\" would leave the snapshot folder; no snapshot was taken");
        } else {
            debugSaveUtility().SaveSnapshot(std::make_shared<Hexling::Core::Serialization::VuSaveSnapshotInfo>(id, name));
        }
    }
    // Runs in every case, so the list shows what the utility holds even after a refused name.
    RefreshSnapshots();
}

void VuDebuggerPanel::RefreshSnapshots() {
    for (const auto& ref : m_snapshotEntries)
        if (auto* entry = ref.Get()) Engine::Object::Destroy(entry->sceneObject());
    m_snapshotEntries.clear();
    if (!snapshotEntryPrefab.empty() && snapshotEntryContainer) {
        // The rows are rebuilt from what the utility reports now, not from the earlier list.
        for (const auto& snapshot : debugSaveUtility().GetSaveSnapshots()) {
            if (!snapshot) continue;
            auto* object = UT::Instantiate(snapshotEntryPrefab, snapshotEntryContainer.Get(), "VuDebugger");
            auto* entry = object ? object->GetComponent<VuDebugSnapshotEntry>() : nullptr;
            if (entry == nullptr) continue;
            object->SetName(ObjectNameFor(snapshot->id()));
            object->SetActive(true);
            entry->Initialize(snapshot, &debugSaveUtility());
            m_snapshotEntries.emplace_back(entry);
        }
    }
    ReconstructLayoutGroupForCategory(VuDebugCategory::SaveSnapshots);
}

}  // namespace Pemble::Unity
