#pragma once
// The settings screens' building blocks: the player's settings controller and a tree of panels
// that live as components on the objects of a popup.
//   VuSettingsController   the two settings tables: "cloudSettings" (in the save, so it reaches
//                          the cloud copy) and "localSettings" (this device's preferences)
//   VuSettingsUIPanel      a row: finds its parent panel by itself from the object tree, hands the
//                          controller down, hides itself on platforms it is not for, and numbers
//                          its visible children for their even-row background
//   VuSettingsUIField      a row bound to one key of one table: it redraws whenever the stored
//                          value changes, whoever changed it, and holds one subscription however
//                          often the screen initialises it
//   SimpleSettingsToggle, SimpleSettingsLabel, VersionSettingsLabel, VuPlayFabSettingsPanel,
//   SimpleSettingsAction   the rows a settings screen is made of
// A misbuilt tree is logged as a warning, never raised. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/base/Version.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "persistence/tables/IPersistentTable.h"

namespace Hexling::Unity::Settings {

using Hexling::Core::Serialization::IPersistentTable;

class VuSettingsController {
public:
    enum class Source : std::int32_t { local = 0, cloud = 1 };

    VuSettingsController(std::shared_ptr<IPersistentTable> local, std::shared_ptr<IPersistentTable> cloud)
        : localSettings(std::move(local)), cloudSettings(std::move(cloud)) {}
    virtual ~VuSettingsController() = default;

    // The controller over the player profile's tables; none without a profile.
    static std::shared_ptr<VuSettingsController> FromProfile();

    virtual void ClearAllSettings();
    virtual std::shared_ptr<IPersistentTable> GetPersistentTable(Source source) const;

    std::shared_ptr<IPersistentTable> localSettings;
    std::shared_ptr<IPersistentTable> cloudSettings;
};

class VuSettingsUIPanel : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* ANY_PLATFORM_KEY = "*";

    std::vector<std::string> supportedPlatforms{ANY_PLATFORM_KEY};
    Engine::Ref<Engine::SceneObject> evenRowIndicator;     // optional
    std::int32_t visibleChildIndex = 0;
    std::shared_ptr<VuSettingsController> settingsController;

    VuSettingsUIPanel* parentPanel() const;
    std::vector<VuSettingsUIPanel*> children() const;   // in the order they were added; gone ones left out

    virtual bool isCurrentPlatformSupported() const;
    virtual void Initialize(std::shared_ptr<VuSettingsController> controller);
    virtual void Refresh();
    virtual void AddChild(VuSettingsUIPanel* childPanel);
    virtual void RemoveChild(VuSettingsUIPanel* childPanel);
    // Finds the parent panel again; runs when the panel wakes, and whoever moves a panel's
    // object to another parent calls it (a parent's Refresh also relinks its children).
    void Relink();

    // The platform names the panels compare with; tests may pretend another platform.
    static std::string CurrentPlatform();
    static void OverridePlatform(std::optional<std::string> platform);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static VuSettingsUIPanel* PanelOf(const Engine::Ref<Engine::Component>& ref, bool includingDestroyed = false);
    Engine::Ref<Engine::Component> m_parent;
    std::vector<Engine::Ref<Engine::Component>> m_children;
};

class VuSettingsUIField : public VuSettingsUIPanel {
public:
    struct SettingLookup {
        std::string key;
        VuSettingsController::Source source = VuSettingsController::Source::local;
    };
    SettingLookup setting;

    std::shared_ptr<IPersistentTable> persistentTable() const;
    void Initialize(std::shared_ptr<VuSettingsController> controller) override;
    virtual void OnSettingValueChanged(const Hexling::Core::HashedString& key, const std::optional<Hexling::Core::Serialization::VuPersistentValue>& value);
    virtual void ApplyChanges() = 0;
    bool isSubscribed() const { return m_subscription.has_value(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    std::shared_ptr<IPersistentTable> m_subscribedTable;
    std::optional<IPersistentTable::SubscriptionId> m_subscription;
};

class SimpleSettingsToggle : public VuSettingsUIField {
public:
    Engine::Ref<Engine::UI::Toggle> toggle;
    Engine::Ref<Engine::SceneObject> onRoot, offRoot;   // optional

    void Refresh() override;
    void ApplyChanges() override;

protected:
    void Awake() override;

private:
    Engine::Subscription m_changed;
};

class SimpleSettingsLabel : public VuSettingsUIPanel {
public:
    Engine::Ref<Engine::UI::Text> label;
    bool useLocalizationKey = false;
    std::string localizationKey;
    std::string replacementKey;

    void Refresh() override;
    virtual std::string GetRawLabelValue() const = 0;
    std::string LabelText() const;
};

class VersionSettingsLabel : public SimpleSettingsLabel {
public:
    std::string versionFormat = "x.y.z";
    std::string GetRawLabelValue() const override { return GetVersion().ToString(versionFormat); }
    Hexling::Core::Version GetVersion() const;
};

class VuPlayFabSettingsPanel : public SimpleSettingsLabel {
public:
    Engine::Ref<Engine::SceneObject> connectedRoot, notConnectedRoot;   // optional
    std::string GetRawLabelValue() const override;
    void Refresh() override;
};

// A row whose button runs what the owning screen bound to it by name (`actionName`).
class SimpleSettingsAction : public VuSettingsUIPanel {
public:
    Engine::Ref<Engine::UI::Button> button;
    std::string actionName;
    Engine::UI::UIEvent<> action;

    void PerformAction() { action.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription m_click;
};

// Makes the settings rows known to the template reader.
void RegisterSettingsPanelTypes();

}  // namespace Hexling::Unity::Settings
