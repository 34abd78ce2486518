#pragma once
// The settings popup and its neighbours.
//   SettingsPopup         the player's settings ("ui_settings_popup" from the main menu,
//                         "ui_settings_popup_battle" as a battle's pause menu,
//                         "ui_settings_popup_cloud" for the account and its cloud copy): a tree of
//                         settings panels over the player's settings controller, plus its actions
//                         (restore purchases, pack odds, credits, language, card art, rate us,
//                         support, notifications, name, portrait) bound by name to its action rows.
//                         A row whose screen this build lacks is hidden. Closing it reports a
//                         changed notification setting once ("notificationSettingsChanged").
//   LanguageSelectPopup   "ui_language_select_popup": one flag per language; choosing one loads
//                         it and rebuilds the main menu in it
//   LanguageWidget        a flag that follows the current language
//   CreditsPopup          "ui_credits_popup"
//   ResolutionManager     the desktop window's size choice: the game's shape at a few sizes that
//                         fit the desktop, the window's own size, and full screen; nothing
//                         where the game has no window
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "profile/ui/SettingsPanels.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class SettingsPopup : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_settings_popup";
    static constexpr const char* BATTLE_PROTOTYPE_ID = "ui_settings_popup_battle";
    static constexpr const char* CLOUD_PROTOTYPE_ID = "ui_settings_popup_cloud";
    static constexpr const char* ARG_SETTINGS_CONTROLLER = "settingsController";
    static constexpr const char* EVENT_NOTIFICATION_SETTINGS_CHANGED = "notificationSettingsChanged";
    static constexpr float RESTORE_TIMEOUT_SECONDS = 30.0f;
    static const std::vector<std::string>& NotificationKeys();   // the six keys of the cloud table

    // Authored with the template.
    std::vector<Engine::Ref<Hexling::Unity::Settings::VuSettingsUIPanel>> topLevelPanels;
    Engine::Ref<Engine::SceneObject> ResolutionDropdown;   // optional; the desktop's resolution choice

    // State.
    std::shared_ptr<Hexling::Unity::Settings::VuSettingsController> settingsController;
    bool initialResolution = true;
    bool didNotificationSettingsChange = false;

    void BeginInitialize() override;
    void LateTerminate() override;

    void RestorePurchases();
    void ShowPackOdds();
    void Credits();
    void LanguageSelect();
    void DownloadHQCards();
    void SetNewResolution(int resolutionIndex);                  // the window takes the choice of that index
    void OnNotificationSettingChanged(const Hexling::Core::HashedString& setting, bool value);
    void Refresh();

    // What an action row of this name opens ("" for an action that opens no screen of its own);
    // none for a name the popup does not know.
    static std::optional<std::string> ActionDestination(const std::string& actionName);
    bool RunAction(const std::string& actionName);   // false for an unknown name

private:
    void BindActions();
    void SetUpResolutionChoice();
    void SpawnIfRegistered(const char* prototypeID);
    std::vector<std::pair<std::shared_ptr<Hexling::Core::Serialization::IPersistentTable>, std::uint64_t>> m_notificationSubscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class LanguageSelectPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_language_select_popup";
    struct LanguageFlagEntry {
        std::string languageID;
        Engine::Ref<Engine::UI::Image> buttonImage;
        Engine::Ref<Engine::UI::Button> button;
        std::shared_ptr<Engine::Sprite> inactiveButtonSprite, activeButtonSprite;
    };
    std::vector<LanguageFlagEntry> languageButtons;

    void BeginInitialize() override;
    void SetLanguage(const std::string& languageID);
    void Refresh();

private:
    std::vector<Engine::Subscription> m_clicks;
};

class LanguageWidget : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    Engine::Ref<Engine::UI::Image> languageFlag;
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;
};

class CreditsPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_credits_popup";
};

class ResolutionManager : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct ResolutionValue {
        std::string resolutionKey;
        Engine::Vector2 resolutionValues;
        bool fullscreen = false;
        std::string type;
    };
    static inline ResolutionManager* Instance = nullptr;
    static inline bool FixedAspectRatio = true;
    static inline float TargetAspectRatio = 1.3333334f;
    static inline float WindowedAspectRatio = 1.3333334f;
    Engine::Vector2 DisplayResolution;
    std::vector<Engine::Vector2> WindowedResolutions, FullscreenResolutions;
    std::vector<ResolutionValue> resolutionValues;
    bool done = false;

    int GetCurrentResolutionIndex() const;
    Engine::Routine SetResolutionAfterResize(Engine::Vector2 r);
    void printResolution() const;
    bool SetResolution(int resolutionIndex, bool fullscreen);   // false for an index out of range or a refused change
    bool SetResolution(int width, int height, bool fullscreen);
    bool SetResolution(int resolutionIndex);
    void InitResolutions();                                        // the choices for the window as it is now
    bool ToggleFullscreen();
    std::optional<Engine::Routine> StartRoutine() { return std::nullopt; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zeph
