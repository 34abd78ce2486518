#pragma once
// PlayerWidget: the top bar's badge of the player: name, level, avatar, a bar of experience
// towards the next level, optionally the equipped deck's power, and a connection icon. It
// only reads the profile, except that its experience animation asks the campaign manager to
// check for a level-up when the bar fills and then records the values it shows ("lastExp",
// "lastLevel"). The level-up check of one level runs once, however many widgets animate it.
// The avatar picture comes from `avatarArt()` when the catalogue's art is installed there.
// Refreshes on the profile's and the backend's events; main thread only.
#include <memory>
#include <set>
#include <string>

#include "core/base/Seam.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/object/Signal.h"
#include "ui/localization/tooltip/VuTooltipSettings.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/widgets/VuInputWidgets.h"

namespace Zeph {

// The catalogue's avatar pictures. Without one the avatar image keeps its picture.
class IPlayerAvatarArt {
public:
    virtual ~IPlayerAvatarArt() = default;
    virtual std::shared_ptr<Engine::Sprite> AvatarSprite(const std::string& avatarID) = 0;
};

class PlayerWidget : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* NAME_CHANGE_POPUP = "ui_change_name_popup";
    static constexpr float ANIMATION_DELAY_SECONDS = 0.5f;
    static constexpr const char* TEMPLATE_PATH = "UI/Profile/ui_player_widget";

    // The widget's template made under a screen's object (a top bar's player slot); none when
    // the template cannot be built.
    static PlayerWidget* CreateIn(Engine::SceneObject& parent);

    Engine::Ref<Engine::UI::Text> playerNameLabel;
    Engine::Ref<Engine::UI::Text> levelLabel;
    Engine::Ref<Engine::UI::Text> powerLevelLabel;
    Engine::Ref<Engine::SceneObject> powerLevelObj;        // optional holder of the power label
    Engine::Ref<Engine::UI::Image> expFillImage;
    Engine::Ref<Engine::UI::Image> avatarImage;
    Engine::Ref<Engine::UI::Image> connectionStatusImage;  // optional
    std::shared_ptr<Engine::Sprite> connectedSprite, notConnectedSprite;
    Pemble::Unity::Tooltip::VuTooltipEntityData expToolTip;   // the experience tooltip and its show time
    Pemble::Unity::Tooltip::PointerPosition tooltipOrientation{};
    bool overrideOrientation = false;
    Engine::Ref<Engine::Transform> tooltipAnchor;              // the widget itself when unset
    Engine::Ref<Pemble::Unity::UI::OnButtonHeld> buttonHeld;   // its press reaches ButtonHeldDown, its release ButtonHeldUp
    bool tooltipOnLongPressOnly = false;   // a badge whose tap does something else shows the tooltip on a hold only
    Engine::Ref<Engine::UI::Button> nameChangeButton;          // optional; opens the name-change popup

    static Hexling::Core::Seam<IPlayerAvatarArt>& avatarArt();

    void Refresh();                    // name, level, avatar, experience and deck power
    void RefreshConnectionStatus();
    void DeckChangedEvent(const Hexling::Core::EventParamsInfo& parameters);   // "deckEditedOrCreated": redraws
    void OpenNameChangeDialog();
    void ButtonHeldDown() {}
    void ButtonHeldUp();               // hides the tooltips, or shows the experience tooltip for its show time
    bool tooltipSpawned() const { return m_tooltipSpawned; }
    bool isAnimating() const { return m_animation.isRunning(); }
    static void ForgetLevelUpChecks() { levelUpsChecked().clear(); }   // a new profile

protected:
    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void RefreshExperience();
    Engine::Routine AnimateExperience();
    static double ExperienceNeeded(int level);
    static std::set<int>& levelUpsChecked();   // levels whose level-up check has run
    Engine::Routine HideTooltipAfterShowTime(Pemble::Unity::UI::VuUIHandlePtr handle, float seconds);
    bool m_listening = false;
    Engine::Subscription m_nameChange;
    bool m_tooltipSpawned = false;
    Pemble::Unity::UI::VuUIHandlePtr m_tooltipHandle;
    Engine::RoutineHandle m_animation;
};

}  // namespace Zeph
