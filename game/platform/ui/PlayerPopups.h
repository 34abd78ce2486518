#pragma once
// The popups that shape the account's public face.
//   ChangeNamePopup ("ui_change_name_popup")  takes a display name: characters outside the
//       allowed set ("displayNameCharacters") cannot be typed, an empty name and a name with a
//       banned word are refused before anything is sent, and the backend (which checks the same
//       rules and whether the name is taken) answers the rest.
//   PortraitPopup ("ui_portrait_popup") with PortraitEntry  lists the avatars the player may use;
//       the pick is stored in the profile when the popup closes ("avatarChange"). An avatar with a
//       price is bought (soft currency, once) before it can be picked.
// Names chosen by players are shown as plain text. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ChangeNamePopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_change_name_popup";

    Engine::Ref<Engine::UI::InputField> nameInputField;
    Engine::Ref<Engine::UI::Button> confirmButton;
    std::string legalCharacters;

    void BeginInitialize() override;
    void LateTerminate() override;
    void ChangeName();
    char32_t OnValidateDisplayNameCharacter(const std::string& input, int index, char32_t character) const;
    void OnNameInputChanged() {}
    bool isWaitingForBackend() const { return m_waiting; }

private:
    void ShowError(const char* descriptionKey);
    bool m_waiting = false;
    Engine::Subscription m_confirm;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class PortraitPopup;

class PortraitEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::SceneObject> selectedObj;
    Engine::Ref<Engine::UI::RawImage> paragonImage;
    Engine::Ref<Engine::UI::Button> button;
    PlayerAvatar avatar;

    void Setup(const PlayerAvatar& playerAvatar, PortraitPopup* popup);
    void SelectButton();
    void Select();
    void Deselect();
    // The square of the texture that shows the sprite (uv rectangle, bottom left origin).
    static Engine::Rect SquareCrop(const Engine::Sprite& sprite);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Component> m_popup;
    Engine::Subscription m_click;
};

class PortraitPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_portrait_popup";
    static constexpr const char* EVENT_AVATAR_CHANGE = "avatarChange";
    static constexpr const char* PURCHASED_AVATAR_KEY_PREFIX = "purchasedAvatar:";   // in the cloud settings: bought avatars

    std::string portraitEntry;                        // template path of one entry
    Engine::Ref<Engine::Transform> portraitContent;
    Engine::Ref<Engine::UI::Image> avatarImage;

    Engine::Ref<PortraitEntry> currentSelected;
    std::vector<Engine::Ref<PortraitEntry>> portraitList;

    void BeginInitialize() override;
    void LateTerminate() override;
    void SelectedPortrait(PortraitEntry* entry);
    static bool IsAvatarOwned(const PlayerAvatar& avatar);   // free, or bought

private:
    void Choose(PortraitEntry* entry);
    void OfferPurchase(PortraitEntry* entry);
};

}  // namespace Zeph
