/*
 * Takes the name typed for a deck and applies it to the profile and to the slot entry that opened
 * the popup. BeginInitialize reads the arguments and hooks up the field and the button; from then
 * on each typed character passes the validator, and confirming runs ChangeDeckName. That method
 * cleans the text, checks it, renames the deck and only then tells the entry and closes. A refusal
 * shows a message and leaves the popup open for another try.
 */
#include "collection/EditDeckNamePopup.h"

#include <algorithm>
#include <cctype>

#include "collection/CollectionTools.h"
#include "collection/DeckSelectionPopup.h"
#include "core/text/VuTextTools.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// For "  Red " first is 2 and last is 4, so three characters from index 2 remain. Text of blanks
// alone has no first and gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void Refuse(const char* title, const char* description) { CT::ShowOkay(title, description); }

}  // namespace

void EditDeckNamePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    oldDeckName = arguments.GetParameter<std::string>("deckToChange", std::string());
    if (const auto* value = arguments.Get("entry"))
        if (const auto* ref = value->As<Engine::Ref<DeckSelectionEntry>>()) entry = *ref;
    if (const auto* value = arguments.Get("namesInUse"))
        if (const auto* names = value->As<std::vector<std::string>>()) listOfUnavailableNames = *names;
    isNewDeck = arguments.GetParameter<bool>("isNewDeck", false);
    legalCharacters = CT::TuningString("displayNameCharacters");
    if (auto* field = nameInputField.Get()) {
        field->SetTextWithoutNotify(std::string());
        field->ActivateInputField();
        const Engine::Ref<EditDeckNamePopup> self(this);
        // Returning 0 drops the character, which also happens once the popup is gone.
        field->onValidateInput = [self](const std::string& text, int index, char32_t c) -> char32_t {
            auto* popup = self.Get();
            return popup ? popup->OnValidateDisplayNameCharacter(text, index, c) : 0;
        };
    }
    if (auto* button = confirmButton.Get()) {
        const Engine::Ref<EditDeckNamePopup> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* popup = self.Get()) popup->ChangeDeckName();
        }));
    }
}

char32_t EditDeckNamePopup::OnValidateDisplayNameCharacter(const std::string&, int, char32_t character) const {
    // Must come before the cast to char: 0x141 would otherwise be narrowed to 0x41 and pass as
    // "A".
    if (character == 0 || character > 0x7f) return 0;
    return legalCharacters.find(static_cast<char>(character)) != std::string::npos ? character : 0;
}

void EditDeckNamePopup::ChangeDeckName() {
    auto* field = nameInputField.Get();
    if (field == nullptr) return;
    const std::string trimmed = Trim(field->text());
    field->SetTextWithoutNotify(trimmed);
    if (trimmed.empty()) {
        Refuse("name_change_error_title", "name_change_error_no_name");
        return;
    }
    std::string name = trimmed;
    // The character is taken as unsigned because toupper is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto profile = PlayerInfo::Get();
    // Both lookups use the upper-cased name, so "red" collides with an existing "RED".
    const bool taken = std::find(listOfUnavailableNames.begin(), listOfUnavailableNames.end(), name) != listOfUnavailableNames.end() ||
                       (profile && profile->GetDeck(name) != nullptr);
    if (taken) {
        Refuse("deck_name_change_error_title", "deck_name_change_error_desc");
        return;
    }
    auto* slot = entry.Get();
    if (profile && !profile->ChangeDeckName(oldDeckName, name)) {
        Refuse("deck_name_change_error_title", "deck_name_change_error_desc");
        return;
    }
    // The entry may be gone by now; the rename in the profile stands without it.
    if (slot) {
        slot->ConfirmName(name);
        slot->successfulDeckCreation = true;
    }
    Despawn();
}

}  // namespace Zeph
