#pragma once
// EditDeckNamePopup ("ui_deck_name_edit_popup"): names a deck a slot entry has just created, or
// renames one. Characters outside the tuning text "displayNameCharacters" never enter the field;
// a confirmed name is trimmed and upper-cased, refused when empty, when it is one of the names
// the caller passed, or when the profile already holds a deck of that name. An accepted name
// renames the deck in the profile (in memory; the next save of the game writes it).
// Main thread only.
#include <string>
#include <vector>

#include "collection/DeckSelectionPopup.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class EditDeckNamePopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_deck_name_edit_popup";

    // Authored with the template.
    Engine::Ref<Engine::UI::InputField> nameInputField;
    Engine::Ref<Engine::UI::Button> confirmButton;

    // State.
    Engine::Ref<DeckSelectionEntry> entry;
    std::string legalCharacters;
    std::string oldDeckName;
    std::vector<std::string> listOfUnavailableNames;
    bool isNewDeck = false;

    void BeginInitialize() override;
    void ChangeDeckName();                                              // the confirm button
    char32_t OnValidateDisplayNameCharacter(const std::string& text, int index, char32_t character) const;
    void OnNameInputChanged() {}

private:
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
