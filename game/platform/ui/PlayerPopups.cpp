// The name and portrait popups.
//   Name       the allowed characters, the local refusals, the backend's answer
//   Portrait   the entries and their square crop, the selection, buying a priced avatar, closing
#include "platform/ui/PlayerPopups.h"

#include <algorithm>
#include <cmath>

#include "cards/CharacterManager.h"
#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Utf8.h"
#include "persistence/save/VuSaveSystem.h"
#include "platform/ui/SupportPopups.h"
#include "profile/PlayerInfo.h"
#include "profile/ui/PlayerAvatarArt.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Pemble::Unity::UI::VuUIManager;

// ---- name ----

void ChangeNamePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto table = Pemble::Core::VuStaticVariables::instance();
    // This text is the list of permitted characters. With no table or no entry it is empty, and
    // then each typed character is refused.
    legalCharacters = table ? table->GetString("displayNameCharacters").value_or("") : std::string();
    if (auto* input = nameInputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
        // The validator already on the field is kept and runs first, and the popup checks its
        // result. If the earlier one turned "a" into "A", it is "A" that must be in the list.
        auto earlier = input->onValidateInput;
        const Engine::Ref<Engine::Component> self(this);
        input->onValidateInput = [earlier, self](const std::string& text, int index, char32_t added) -> char32_t {
            if (earlier) added = earlier(text, index, added);
            // Zero means the character was refused, so there is nothing left to check.
            if (added == 0) return 0;
            auto* popup = static_cast<ChangeNamePopup*>(self.Get());
            // If the popup is gone, the earlier validator's result stands.
            return popup ? popup->OnValidateDisplayNameCharacter(text, index, added) : added;
        };
    }
    // This handler captures the bare popup pointer, so the connection is kept in m_confirm and
    // dropped in LateTerminate.
    if (auto* b = confirmButton.Get()) m_confirm = b->onClick.Connect([this] { ChangeName(); });
}

// The shared flag is cleared first, so a name change answered after closing is ignored rather than
// acting on a closed popup.
void ChangeNamePopup::LateTerminate() {
    *m_alive = false;
    m_confirm = {};
    VuUIEntityInstance::LateTerminate();
}

// The list is decoded so whole characters are compared, not bytes: "é" takes two bytes in UTF-8
// but matches as one character. Returning zero refuses the input.
char32_t ChangeNamePopup::OnValidateDisplayNameCharacter(const std::string&, int, char32_t character) const {
    const std::u32string allowed = Engine::Utf8::Decode(legalCharacters);
    return allowed.find(character) != std::u32string::npos ? character : U'\0';
}

void ChangeNamePopup::ShowError(const char* descriptionKey) { ShowOkayPopup(UT::Translate("name_change_error_title"), UT::Translate(descriptionKey)); }

// Local checks run from cheapest to last resort, and each refusal shows its own message and leaves
// the popup open. Only a name that passes them goes to the profile.
void ChangeNamePopup::ChangeName() {
    if (m_waiting) return;
    const std::string name = nameInputField.Get() ? nameInputField->text() : std::string();
    if (name.empty()) {
        ShowError("name_change_error_no_name");
        return;
    }
    auto catalogue = CharacterManager::Get();
    // Without a character catalogue this check is skipped and the name goes on to the backend.
    if (catalogue && catalogue->ContainsBannedWords(name)) {
        ShowError("name_change_error_banned_words");
        return;
    }
    auto profile = PlayerInfo::Get();
    if (!profile) {
        ShowError("name_change_error_unknown");
        return;
    }
    // Set before the call, so that an answer given during the call itself can clear it. Set
    // afterwards, it would stay true and block each later attempt.
    m_waiting = true;
    const std::weak_ptr<bool> alive = m_alive;
    profile->ChangePlayerName(name, [this, alive](PlayerInfo::ChangeNameResult result) {
        const auto live = alive.lock();
        // Two cases are covered: the flag no longer exists because the popup was destroyed, or it
        // is false because the popup was closed.
        if (!live || !*live) return;
        // Cleared before the result is handled, so the player can try another name after an error.
        m_waiting = false;
        switch (result) {
            case PlayerInfo::ChangeNameResult::Successful: Despawn(); break;
            case PlayerInfo::ChangeNameResult::AlreadyTaken: ShowError("name_change_error_already_taken"); break;
            default: ShowError("name_change_error_unknown"); break;
        }
    });
}

// ---- portrait ----

void PortraitEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    // An entry without an assigned button uses the one on its own object; with neither, it cannot
    // be clicked.
    if (!button.Get()) button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* entry = static_cast<PortraitEntry*>(self.Get())) entry->SelectButton();
        });
    }
}

// Gives the uv rectangle of a square part of the sprite. For a 400 by 200 texture and a sprite at
// (100, 50) sized 200 by 100, the uv region runs from 0.25 to 0.75 both ways, the side is 100
// pixels, and the result is {0.375, 0.25, 0.25, 0.5}. Without a usable texture the whole uv range
// is returned.
Engine::Rect PortraitEntry::SquareCrop(const Engine::Sprite& sprite) {
    const auto& texture = sprite.texture();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    const float texW = static_cast<float>(texture->width()), texH = static_cast<float>(texture->height());
    const auto& r = sprite.rect();
    // The corners of the sprite in the texture's uv space (bottom left origin).
    const Engine::Vector2 corners[] = {{r.x / texW, 1.0f - (r.y + r.height) / texH},
                                       {(r.x + r.width) / texW, 1.0f - (r.y + r.height) / texH},
                                       {r.x / texW, 1.0f - r.y / texH},
                                       {(r.x + r.width) / texW, 1.0f - r.y / texH}};
    // Starts from the opposite extremes so that corners inside the texture replace them.
    Engine::Vector2 lower{1, 1}, upper{0, 0};
    for (const auto& p : corners) {
        if (p.x <= lower.x && p.y <= lower.y) lower = p;
        if (p.x >= upper.x && p.y >= upper.y) upper = p;
    }
    const float w = upper.x - lower.x, h = upper.y - lower.y;
    // A centred square of the sprite's region, in pixels, whatever the texture's shape.
    const float side = std::min(w * texW, h * texH);
    // The same pixel length is a different uv fraction along each axis unless the texture is
    // square, hence two divisions.
    const float uvWidth = side / texW, uvHeight = side / texH;
    return {lower.x + (w - uvWidth) / 2.0f, lower.y, uvWidth, uvHeight};
}

// Must run before SelectButton, which needs the popup stored here. If the avatar has no sprite,
// the image keeps what the template gave it.
void PortraitEntry::Setup(const PlayerAvatar& playerAvatar, PortraitPopup* popup) {
    avatar = playerAvatar;
    m_popup = popup;
    PlayerAvatarArt art;
    auto sprite = art.AvatarSprite(avatar.id);
    if (auto* image = paragonImage.Get(); image && sprite) {
        image->setTexture(sprite->texture());
        image->uvRect = SquareCrop(*sprite);
    }
}

// A click goes through the popup, which checks ownership. Select and Deselect below only switch
// the marker and decide nothing.
void PortraitEntry::SelectButton() {
    if (auto* popup = static_cast<PortraitPopup*>(m_popup.Get())) popup->SelectedPortrait(this);
}

void PortraitEntry::Select() { UT::SetActive(selectedObj, true); }
void PortraitEntry::Deselect() { UT::SetActive(selectedObj, false); }

// A cost of zero or less is owned without any lookup. A priced avatar needs its purchase flag in
// the cloud settings, so with no profile or table it counts as not owned.
bool PortraitPopup::IsAvatarOwned(const PlayerAvatar& avatar) {
    if (!(avatar.cost > 0)) return true;
    auto profile = PlayerInfo::Get();
    auto table = profile ? profile->settingsController.cloudSettings : nullptr;
    return table && table->GetBool(Hexling::Core::HashedString(PURCHASED_AVATAR_KEY_PREFIX + avatar.id), false);
}

void PortraitPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    const std::string chosen = profile ? profile->chosenAvatar.AsString() : std::string();
    auto* container = portraitContent.Get() ? portraitContent->sceneObject() : nullptr;
    for (const auto* avatar : catalogue ? catalogue->GetAllUsableAvatars() : std::vector<const PlayerAvatar*>{}) {
        if (avatar == nullptr) continue;
        auto* made = UT::Instantiate(portraitEntry, container, "PortraitPopup");
        auto* entry = made ? made->GetComponent<PortraitEntry>() : nullptr;
        // A copy without a PortraitEntry is destroyed so that it does not stay behind in the
        // container.
        if (entry == nullptr) {
            if (made) Engine::Object::Destroy(made);
            continue;
        }
        entry->Setup(*avatar, this);
        portraitList.emplace_back(entry);
        if (avatar->id == chosen) entry->SelectButton();
    }
    PlayerAvatarArt art;
    // The preview is set from the stored choice even when no entry matched it, for example when
    // that avatar is no longer in the usable list.
    UT::SetSprite(avatarImage, art.AvatarSprite(chosen));
}

void PortraitPopup::SelectedPortrait(PortraitEntry* entry) {
    if (entry == nullptr) return;
    // An avatar not yet owned leaves the current selection alone; it becomes selected only after
    // the purchase goes through.
    if (!IsAvatarOwned(entry->avatar)) {
        OfferPurchase(entry);
        return;
    }
    Choose(entry);
}

void PortraitPopup::Choose(PortraitEntry* entry) {
    // The old entry is cleared before the new one is marked. In the other order, choosing the same
    // entry twice would leave it unmarked.
    if (auto* current = currentSelected.Get()) current->Deselect();
    currentSelected = entry;
    entry->Select();
    PlayerAvatarArt art;
    UT::SetSprite(avatarImage, art.AvatarSprite(entry->avatar.id));
}

void PortraitPopup::OfferPurchase(PortraitEntry* entry) {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    // Read once and captured below, so the price in the question is the price charged.
    const double cost = entry->avatar.cost;
    EventParamsInfo arguments;
    arguments.Set("title", UT::Translate("portrait_buy_title"));
    arguments.Set("description", UT::Translate("portrait_buy_desc", {}, {{"price", cost}}));
    auto handle = manager->Spawn("ui_simple_yesno_popup", arguments);
    if (!handle) return;
    const Engine::Ref<PortraitEntry> wanted(entry);
    const Engine::Ref<Engine::Component> self(this);
    // Runs when the dialog has gone, by which time the popup or entry may be gone too. Both are
    // therefore held as Refs, and if either is missing nothing is charged.
    handle->AddOnDespawned([wanted, self, cost](Pemble::Unity::UI::VuUIHandleBase& dead) {
        auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* popup = static_cast<PortraitPopup*>(self.Get());
        auto* picked = wanted.Get();
        if (dialog == nullptr || !dialog->result || popup == nullptr || picked == nullptr) return;
        auto profile = PlayerInfo::Get();
        auto table = profile ? profile->settingsController.cloudSettings : nullptr;
        // The table is checked before payment, so currency is not taken when the purchase cannot
        // be recorded. With a cost of 500 and a balance of 300, the next test stops before any
        // deduction.
        if (!profile || !profile->SecureWallet || !table) return;
        // Paid first: the wallet refuses what the player cannot afford.
        if (profile->SecureWallet->Get(CurrencyType::Soft) < cost || !profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Soft, -cost)) {
            ShowOkayPopup(UT::Translate("portrait_buy_title"), UT::Translate("portrait_buy_not_enough"));
            return;
        }
        // Uses the same key that IsAvatarOwned reads, then saves at once where a save system
        // exists, so payment and ownership are stored together.
        table->SetBool(Hexling::Core::HashedString(PURCHASED_AVATAR_KEY_PREFIX + picked->avatar.id), true);
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
        popup->Choose(picked);
    });
}

// The choice is stored only here, on closing; until then selecting changes just the markers and
// the preview.
void PortraitPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    auto profile = PlayerInfo::Get();
    auto* selected = currentSelected.Get();
    if (!profile || selected == nullptr || !IsAvatarOwned(selected->avatar)) return;
    // Closing with the same avatar still selected writes nothing and sends no event.
    if (selected->avatar.id == profile->chosenAvatar.AsString()) return;
    // Assigned before the event goes out, so listeners that read the profile find the new avatar.
    profile->chosenAvatar = Hexling::Core::HashedString(selected->avatar.id);
    Hexling::Core::VuEvents::DispatchEvent(EVENT_AVATAR_CHANGE);
}

}  // namespace Zeph
