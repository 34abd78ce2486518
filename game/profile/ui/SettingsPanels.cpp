// The settings panels.
//   Controller   the two tables
//   Panel        relink, children, initialise, refresh and the even rows
//   Field        the subscription of one key
//   Rows         toggle, labels, the backend account label, actions
//   Templates    the component types
#include "profile/ui/SettingsPanels.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/settings/VuPlatformConstants.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/resources/ComponentTypes.h"
#include "profile/PlayerInfo.h"

namespace Hexling::Unity::Settings {

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kLog = "Settings";

// One value for the whole program: while it is set, panels see it as the platform, and an empty
// optional returns them to the real one.
std::optional<std::string>& platformOverride() {
    static std::optional<std::string> platform;
    return platform;
}

// Accepts an unset reference, so rows can leave their optional objects out of the template.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

// ---- controller ----

std::shared_ptr<VuSettingsController> VuSettingsController::FromProfile() {
    // Without a profile there is no controller; fields given a null one find no table and show
    // their defaults.
    auto profile = Zeph::PlayerInfo::Get();
    if (!profile) return nullptr;
    return std::make_shared<VuSettingsController>(profile->settingsController.localSettings, profile->settingsController.cloudSettings);
}

void VuSettingsController::ClearAllSettings() {
    // The tables are cleared independently, so a missing one does not stop the other.
    if (cloudSettings) cloudSettings->ClearAllValues();
    if (localSettings) localSettings->ClearAllValues();
}

std::shared_ptr<IPersistentTable> VuSettingsController::GetPersistentTable(Source source) const {
    switch (source) {
        case Source::cloud: return cloudSettings;
        case Source::local: return localSettings;
    }
    // Reached when the stored number matches neither source; callers treat it like a missing
    // table.
    return nullptr;
}

// ---- panel ----

std::string VuSettingsUIPanel::CurrentPlatform() {
    if (platformOverride()) return *platformOverride();
    return Hexling::Core::VuPlatformConstants::GetCurrentPlatform(true).value_or("");
}

void VuSettingsUIPanel::OverridePlatform(std::optional<std::string> platform) { platformOverride() = std::move(platform); }

// One match is enough. An empty list matches nothing, so such a panel hides itself on Initialize.
bool VuSettingsUIPanel::isCurrentPlatformSupported() const {
    const std::string platform = CurrentPlatform();
    return std::any_of(supportedPlatforms.begin(), supportedPlatforms.end(),
                       [&platform](const std::string& p) { return p == ANY_PLATFORM_KEY || p == platform; });
}

// The cast is unchecked, so the Ref must have been made from a settings panel. Including destroyed
// ones matters while objects are torn down: a plain Get no longer finds a panel that is still
// listed and has to be unlinked.
VuSettingsUIPanel* VuSettingsUIPanel::PanelOf(const Engine::Ref<Engine::Component>& ref, bool includingDestroyed) {
    return static_cast<VuSettingsUIPanel*>(includingDestroyed ? ref.GetIncludingDestroyed() : ref.Get());
}

VuSettingsUIPanel* VuSettingsUIPanel::parentPanel() const { return PanelOf(m_parent); }

// Builds a new list of the children still alive. Callers loop over this copy, so a child may leave
// m_children during the loop without upsetting it.
std::vector<VuSettingsUIPanel*> VuSettingsUIPanel::children() const {
    std::vector<VuSettingsUIPanel*> out;
    for (const auto& child : m_children)
        if (auto* c = PanelOf(child)) out.push_back(c);
    return out;
}

void VuSettingsUIPanel::Awake() {
    VuBaseMonoBehaviour::Awake();
    Relink();
}

// Unlinks in both directions: the parent drops this panel, and the children forget it. The
// children are looked up even if destroyed, so that none keeps pointing here.
void VuSettingsUIPanel::OnDestroy() {
    if (auto* parent = PanelOf(m_parent)) parent->RemoveChild(this);
    for (auto& child : m_children)
        if (auto* c = PanelOf(child, true)) c->m_parent = nullptr;
    m_children.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

// Brings the link in line with the scene: the nearest panel above this object becomes the parent,
// however many plain objects lie between. With Root > Row > Toggle, where Root and Toggle are
// panels and Row is not, Toggle links to Root. With no panel above, the old link is removed and
// none is made.
void VuSettingsUIPanel::Relink() {
    auto* object = gameObject();
    VuSettingsUIPanel* candidate = nullptr;
    for (auto* o = object ? object->parent() : nullptr; o != nullptr && candidate == nullptr; o = o->parent()) candidate = o->GetComponent<VuSettingsUIPanel>();
    // Nothing has moved, so the child keeps its place in the parent's order, which decides the row
    // numbers.
    if (candidate == PanelOf(m_parent)) return;
    // The old parent must go first, or AddChild would warn that the child already has one.
    if (auto* parent = PanelOf(m_parent)) parent->RemoveChild(this);
    if (candidate != nullptr) candidate->AddChild(this);
}

void VuSettingsUIPanel::AddChild(VuSettingsUIPanel* childPanel) {
    if (childPanel == nullptr) return;
    if (PanelOf(childPanel->m_parent) != nullptr) {
        VuLogger::LogWarning(kLog, "[VuSettingsUIPanel] The provided child panel \"" + (childPanel->gameObject() ? childPanel->gameObject()->name() : std::string()) +
                                       "\" already has a parent");
    }
    // Both sides are set together; RemoveChild relies on the child's link to tell whose child it
    // is.
    childPanel->m_parent = this;
    m_children.emplace_back(childPanel);
}

void VuSettingsUIPanel::RemoveChild(VuSettingsUIPanel* childPanel) {
    if (childPanel == nullptr) return;
    // A panel may remove its own children only. Destroyed parents are included, so the check still
    // holds while this panel is being torn down.
    if (PanelOf(childPanel->m_parent, true) != this) {
        VuLogger::LogWarning(kLog, "[VuSettingsUIPanel] The provided child panel \"" + (childPanel->gameObject() ? childPanel->gameObject()->name() : std::string()) +
                                       "\" doesn't recognize this panel as it's parent");
        return;
    }
    childPanel->m_parent = nullptr;
    std::erase_if(m_children, [childPanel](const Engine::Ref<Engine::Component>& c) { return PanelOf(c, true) == childPanel; });
}

// Hands the controller down the tree, children first. Unsupported children have then switched
// themselves off by the time this panel refreshes and numbers its rows.
void VuSettingsUIPanel::Initialize(std::shared_ptr<VuSettingsController> controller) {
    settingsController = std::move(controller);
    for (auto* c : children()) c->Initialize(settingsController);
    if (isCurrentPlatformSupported()) Refresh();
    else if (auto* object = gameObject()) object->SetActive(false);
}

void VuSettingsUIPanel::Refresh() {
    // Uses the index the parent gave this panel, so the parent must set it before the call: rows 0
    // and 2 show the indicator, row 1 does not.
    if (evenRowIndicator.Get()) SetActive(evenRowIndicator, visibleChildIndex % 2 == 0);
    for (auto* c : children()) c->Relink();   // a child moved elsewhere leaves this list here
    std::int32_t counter = 0;
    // The list is fetched again because relinking may have changed it. Inactive children take no
    // number: with three children and the second hidden, the others get 0 and 1, so the stripes
    // still alternate.
    for (auto* c : children()) {
        if (c->gameObject() == nullptr || !c->gameObject()->activeInHierarchy()) continue;
        c->visibleChildIndex = counter++;
        c->Refresh();
    }
}

// ---- field ----

std::shared_ptr<IPersistentTable> VuSettingsUIField::persistentTable() const {
    // Null without a controller or without the table of this source; callers check for it.
    return settingsController ? settingsController->GetPersistentTable(setting.source) : nullptr;
}

void VuSettingsUIField::Awake() {
    VuSettingsUIPanel::Awake();
    if (setting.key.empty())
        VuLogger::LogWarning(kLog, "[VuSettingsUIField] The field \"" + (gameObject() ? gameObject()->name() : std::string()) +
                                       "\" does not have a settings key assigned");
}

void VuSettingsUIField::Initialize(std::shared_ptr<VuSettingsController> controller) {
    VuSettingsUIPanel::Initialize(std::move(controller));
    // One subscription per field and key, however often the screen initialises the tree.
    Unsubscribe();
    // Fetched after the base call, which stores the new controller; before it, this would give the
    // previous controller's table.
    auto table = persistentTable();
    if (!table) return;
    const Engine::Ref<Engine::Component> self(this);
    // The callback holds a Ref and not the bare pointer, so a change reported after the field is
    // gone is ignored.
    m_subscription = table->SubscribeToValueChanges(Hexling::Core::HashedString(setting.key), [self](const auto& key, const auto& value) {
        if (auto* field = static_cast<VuSettingsUIField*>(self.Get())) field->OnSettingValueChanged(key, value);
    });
    // Kept so that Unsubscribe reaches the table that was subscribed to, even after another
    // controller has been set.
    m_subscribedTable = table;
}

void VuSettingsUIField::OnSettingValueChanged(const Hexling::Core::HashedString&, const std::optional<Hexling::Core::Serialization::VuPersistentValue>&) {
    Refresh();
}

// May be called at any time: without a subscription it just resets empty members. The key is read
// again here, so setting.key must not change while a subscription is held, or the wrong key would
// be unsubscribed.
void VuSettingsUIField::Unsubscribe() {
    if (m_subscription && m_subscribedTable) m_subscribedTable->UnsubscribeFromValueChanges(Hexling::Core::HashedString(setting.key), *m_subscription);
    m_subscription.reset();
    m_subscribedTable.reset();
}

void VuSettingsUIField::OnDestroy() {
    VuSettingsUIPanel::OnDestroy();
    Unsubscribe();
}

// ---- rows ----

void SimpleSettingsToggle::Awake() {
    VuSettingsUIField::Awake();
    if (auto* t = toggle.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        // The new state is read from the toggle itself in ApplyChanges, so the signal's own value
        // is not needed.
        m_changed = t->onValueChanged.Connect([self](bool) {
            if (auto* row = static_cast<SimpleSettingsToggle*>(self.Get())) row->ApplyChanges();
        });
    }
}

// Writes the toggle's state to the table. The subscription made in Initialize is what brings a
// changed value back to the row as a refresh.
void SimpleSettingsToggle::ApplyChanges() {
    auto table = persistentTable();
    auto* t = toggle.Get();
    if (table && t) table->SetBool(Hexling::Core::HashedString(setting.key), t->isOn());
}

void SimpleSettingsToggle::Refresh() {
    VuSettingsUIField::Refresh();
    auto* t = toggle.Get();
    if (t == nullptr) return;
    auto table = persistentTable();
    // The table decides what is shown; a key without a value, or no table at all, shows as off.
    // The two roots below follow the toggle after this.
    t->SetIsOn(table && table->GetBool(Hexling::Core::HashedString(setting.key), false));
    SetActive(onRoot, t->isOn());
    SetActive(offRoot, !t->isOn());
}

// With localization on, the raw value replaces the named placeholder: replacementKey "version" and
// raw "1.2" put 1.2 where the translation names version. Without a localizer the raw value stands
// alone.
std::string SimpleSettingsLabel::LabelText() const {
    const std::string raw = GetRawLabelValue();
    if (!useLocalizationKey) return raw;
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    if (!localizer) return raw;
    return localizer->Translate(localizationKey, {{replacementKey, raw}});
}

void SimpleSettingsLabel::Refresh() {
    VuSettingsUIPanel::Refresh();
    if (auto* text = label.Get()) text->setText(LabelText());
}

Hexling::Core::Version VersionSettingsLabel::GetVersion() const { return Hexling::Core::HexlingConstants::gameVersion(); }

// No client, no login, no id and an empty id all give "?", so the label has something to show in
// each case.
std::string VuPlayFabSettingsPanel::GetRawLabelValue() const {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) return "?";
    const auto& id = client->playFabID();
    return id && !id->empty() ? *id : std::string("?");
}

void VuPlayFabSettingsPanel::Refresh() {
    SimpleSettingsLabel::Refresh();
    auto client = Hexling::Unity::VuPlayFabClient::last();
    // The same login test as in GetRawLabelValue, so the label and the two roots agree. Just one
    // of the roots is active.
    const bool connected = client && client->isLoggedIn();
    SetActive(connectedRoot, connected);
    SetActive(notConnectedRoot, !connected);
}

void SimpleSettingsAction::Awake() {
    VuSettingsUIPanel::Awake();
    // A template may leave the button out when it sits on the same object as this row.
    if (!button.Get()) button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* row = static_cast<SimpleSettingsAction*>(self.Get())) row->PerformAction();
        });
    }
}

void SimpleSettingsAction::OnDestroy() {
    VuSettingsUIPanel::OnDestroy();
    // Drops the click connection and then the listeners, so this row no longer keeps alive what
    // they captured.
    m_click = {};
    action.RemoveAllListeners();
}

// ---- templates ----

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;

// ["*"], ["Android", "iOS"]: the platforms a panel shows on.
Engine::FieldDescriptor PlatformsField() {
    // Shared by the panel types. The cast to VuSettingsUIPanel is unchecked, so it belongs on
    // types derived from that class.
    Engine::FieldDescriptor f;
    f.name = "supportedPlatforms";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        if (!j.is_array() || j.size() > 16) {
            error = "the field \"supportedPlatforms\" is not a list of at most 16 platform names";
            return false;
        }
        auto& panel = static_cast<VuSettingsUIPanel&>(c);
        // The template's list replaces the one set in code instead of adding to it. An entry that
        // is not a text fails the read, with the names before it already stored.
        panel.supportedPlatforms.clear();
        for (const auto& entry : j) {
            if (!entry.is_string()) {
                error = "a supported platform is not a name";
                return false;
            }
            panel.supportedPlatforms.push_back(entry.get<std::string>());
        }
        return true;
    };
    f.write = [](const Engine::Component& c, const Engine::TemplateContext&) -> nlohmann::json {
        return static_cast<const VuSettingsUIPanel&>(c).supportedPlatforms;
    };
    return f;
}

// Adds the fields every panel type here has and returns the type, so the caller can chain its own
// after them.
template <class T>
ComponentType& PanelFields(ComponentType& type) {
    return type.With(PlatformsField()).With(Reference("evenRowIndicator", &T::evenRowIndicator));
}

// {"key": "musicEnabled", "source": 0}
template <class T>
Engine::FieldDescriptor SettingField() {
    Engine::FieldDescriptor f;
    f.name = "setting";
    // The key is required and the source is optional. The object test must come first, since
    // value() throws on other JSON.
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        if (!j.is_object() || !j.value("key", nlohmann::json()).is_string()) {
            error = "the field \"setting\" needs the text \"key\"";
            return false;
        }
        auto& field = static_cast<T&>(c);
        field.setting.key = j["key"].get<std::string>();
        // 1 selects the cloud table; 0, a missing source or another number such as 2 selects the
        // local one.
        field.setting.source = j.value("source", 0) == 1 ? VuSettingsController::Source::cloud : VuSettingsController::Source::local;
        return true;
    };
    f.write = [](const Engine::Component& c, const Engine::TemplateContext&) -> nlohmann::json {
        const auto& field = static_cast<const T&>(c);
        return {{"key", field.setting.key}, {"source", static_cast<int>(field.setting.source)}};
    };
    return f;
}

// Builds on PanelFields, so a label type needs this call alone to get both sets of fields.
template <class T>
ComponentType& LabelFields(ComponentType& type) {
    return PanelFields<T>(type)
        .With(Reference("label", &T::label))
        .With(Member("useLocalizationKey", &T::useLocalizationKey))
        .With(Member("localizationKey", &T::localizationKey))
        .With(Member("replacementKey", &T::replacementKey));
}

}  // namespace

// Registers the panel types under the full names that templates use. A new row type needs an entry
// here, with PanelFields or LabelFields around it, or it lacks the shared fields.
void RegisterSettingsPanelTypes() {
    PanelFields<VuSettingsUIPanel>(ComponentTypes::Register<VuSettingsUIPanel>("Hexling.Unity.Settings.VuSettingsUIPanel"));
    PanelFields<SimpleSettingsToggle>(ComponentTypes::Register<SimpleSettingsToggle>("Hexling.Unity.Settings.SimpleSettingsToggle"))
        .With(SettingField<SimpleSettingsToggle>())
        .With(Reference("toggle", &SimpleSettingsToggle::toggle))
        .With(Reference("onRoot", &SimpleSettingsToggle::onRoot))
        .With(Reference("offRoot", &SimpleSettingsToggle::offRoot));
    LabelFields<VersionSettingsLabel>(ComponentTypes::Register<VersionSettingsLabel>("Hexling.Unity.Settings.VersionSettingsLabel"))
        .With(Member("versionFormat", &VersionSettingsLabel::versionFormat));
    LabelFields<VuPlayFabSettingsPanel>(ComponentTypes::Register<VuPlayFabSettingsPanel>("Hexling.Unity.Settings.VuPlayFabSettingsPanel"))
        .With(Reference("connectedRoot", &VuPlayFabSettingsPanel::connectedRoot))
        .With(Reference("notConnectedRoot", &VuPlayFabSettingsPanel::notConnectedRoot));
    PanelFields<SimpleSettingsAction>(ComponentTypes::Register<SimpleSettingsAction>("Hexling.Unity.Settings.SimpleSettingsAction"))
        .With(Reference("button", &SimpleSettingsAction::button))
        .With(Member("actionName", &SimpleSettingsAction::actionName));
}

}  // namespace Hexling::Unity::Settings
