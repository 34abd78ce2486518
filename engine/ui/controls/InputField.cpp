/*
 * Edits a UTF-8 string by decoding it to code points, changing those at the caret and encoding the
 * result back. While focused, Update feeds typed text to TypeText and editing keys to PressKey;
 * both hand the new characters to Apply, which enforces the limit, stores, redraws and notifies.
 * Escape is the exception: it puts back the text saved at activation directly. The caret counts
 * characters, not bytes, so it must be compared with the decoded length.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventSystem.h"

namespace Engine::UI {

namespace {

using Utf8::Decode;
using Utf8::Encode;

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Beyond ASCII this accepts code points from 0xC0 up to 0x1FFF, except the multiplication and
// division signs at 0xD7 and 0xF7.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000); }

} // namespace

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

// A field disabled in the middle of an edit still ends it, so onEndEdit listeners get the text.
void InputField::OnDisable() {
    if (m_focused) DeactivateInputField();
    Selectable::OnDisable();
}

// Returns the character to insert, or 0 to refuse it. The text passed in is the one before
// insertion, and pos is where the character would go.
char32_t InputField::Validate(const std::u32string& text, int pos, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return 0;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password: break;
    case ContentType::IntegerNumber:
        if (IsDigit(c)) break;
        // One minus is allowed, and only in front: typed at position 0 of "12" it gives "-12", at
        // position 1 it is refused.
        if (c == '-' && pos == 0 && text.find(U'-') == std::u32string::npos) break;
        return 0;
    case ContentType::DecimalNumber:
        if (IsDigit(c)) break;
        if (c == '-' && pos == 0 && text.find(U'-') == std::u32string::npos) break;
        if (c == '.' && text.find(U'.') == std::u32string::npos) break;
        return 0;
    case ContentType::Pin:
        if (IsDigit(c)) break;
        return 0;
    case ContentType::Alphanumeric:
        if (IsDigit(c) || (c < 0x80 && IsLetter(c))) break;
        return 0;
    case ContentType::Name:
        if (IsLetter(c) || c == ' ' || c == '\'' || c == '-') break;
        return 0;
    case ContentType::EmailAddress: {
        static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~.@";
        if (IsDigit(c) || (c < 0x80 && IsLetter(c)) || kAllowed.find(c) != std::u32string_view::npos) break;
        return 0;
    }
    }
    // The callback runs last, so it sees only characters the content type accepted, and it may
    // substitute another one.
    if (onValidateInput) return onValidateInput(Encode(text), pos, c);
    return c;
}

void InputField::Apply(std::u32string chars, bool notify) {
    if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(static_cast<std::size_t>(characterLimit));
    std::string next = Encode(chars);
    // Clamped before the early return below, so the caret fits the text even when nothing changed.
    m_caret = std::clamp(m_caret, 0, static_cast<int>(chars.size()));
    if (next == m_text) return;
    m_text = std::move(next);
    Refresh();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::SetText(std::string text) {
    const auto decoded = Decode(text);
    std::u32string kept;
    for (char32_t c : decoded) {
        // Line breaks must bypass Validate, which refuses everything below 0x20.
        if (lineType != LineType::SingleLine && c == '\n') {
            kept.push_back(c);
            continue;
        }
        // Each character is checked against what has been kept so far. For an integer field "1-2"
        // becomes "12", as the minus would land at position 1.
        if (char32_t v = Validate(kept, static_cast<int>(kept.size()), c); v != 0) kept.push_back(v);
    }
    Apply(std::move(kept), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    auto chars = Decode(text);
    Apply(std::move(chars), false);
}

void InputField::SetCaretPosition(int position) {
    m_caret = std::clamp(position, 0, static_cast<int>(Decode(m_text).size()));
}

void InputField::ActivateInputField() {
    // A click on a field already being edited returns here, which preserves both the caret and the
    // text Escape restores.
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_textBeforeEdit = m_text;
    m_caret = static_cast<int>(Decode(m_text).size());
    Select();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that deactivates the field again, or a later
    // deselect, does not raise onEndEdit twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::TypeText(std::string_view utf8) {
    if (!m_focused || readOnly) return;
    auto chars = Decode(m_text);
    bool changed = false;
    for (char32_t c : Decode(utf8)) {
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
        // Line breaks in typed text are dropped; PressKey inserts them when Return is pressed.
        if (c == '\n' || c == '\r') continue;
        const char32_t v = Validate(chars, m_caret, c);
        if (v == 0) continue;
        chars.insert(chars.begin() + m_caret, v);
        ++m_caret;
        changed = true;
    }
    // One Apply for the whole batch means one onValueChanged, however many characters came in.
    if (changed) Apply(std::move(chars), true);
}

void InputField::PressKey(KeyCode key) {
    if (!m_focused) return;
    auto chars = Decode(m_text);
    const int size = static_cast<int>(chars.size());
    switch (key) {
    case KeyCode::Backspace:
        if (readOnly || m_caret == 0) return;
        chars.erase(chars.begin() + (m_caret - 1));
        --m_caret;
        Apply(std::move(chars), true);
        return;
    case KeyCode::Delete:
        if (readOnly || m_caret >= size) return;
        chars.erase(chars.begin() + m_caret);
        Apply(std::move(chars), true);
        return;
    case KeyCode::LeftArrow: m_caret = std::max(0, m_caret - 1); return;
    case KeyCode::RightArrow: m_caret = std::min(size, m_caret + 1); return;
    case KeyCode::Home: m_caret = 0; return;
    case KeyCode::End: m_caret = size; return;
    case KeyCode::Return:
        if (lineType == LineType::MultiLineNewline) {
            if (readOnly || (characterLimit > 0 && size >= characterLimit)) return;
            chars.insert(chars.begin() + m_caret, U'\n');
            ++m_caret;
            Apply(std::move(chars), true);
            return;
        }
        // Submit listeners run while the field is still focused; onEndEdit follows.
        onSubmit.Invoke(m_text);
        DeactivateInputField();
        return;
    case KeyCode::Escape: {
        m_focused = false;
        const bool changed = m_text != m_textBeforeEdit;
        m_text = m_textBeforeEdit;
        Refresh();
        if (changed) onValueChanged.Invoke(m_text);
        onEndEdit.Invoke(m_text);
        return;
    }
    default: return;
    }
}

void InputField::Update() {
    if (!m_focused) return;
    static constexpr KeyCode kKeys[] = {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow,
                                        KeyCode::Home, KeyCode::End, KeyCode::Return, KeyCode::Escape};
    const auto& typed = Input::inputString();
    if (!typed.empty()) TypeText(typed);
    for (auto key : kKeys) {
        // Focus is tested again for each key, because Return or Escape earlier in the list may
        // have ended the edit.
        if (m_focused && Input::GetKeyDown(key)) PressKey(key);
    }
}

void InputField::Refresh() {
    if (auto* t = textComponent.Get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One asterisk per character, not per byte, so an accented letter does not show as
            // two.
            t->setText(std::string(Decode(m_text).size(), '*'));
        } else {
            t->setText(m_text);
        }
    }
    if (auto* p = placeholder.Get()) p->SetEnabled(m_text.empty());
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

} // namespace Engine::UI
