#pragma once
// A text input: a click focuses it; while focused it takes the characters
// typed this frame (Input::inputString) and the editing keys (Backspace,
// Delete, Left, Right, Home, End, Return; Escape cancels the edit and
// restores the text it had when focused). Characters are checked against the
// content type, the validation callback and the character limit (in
// characters) before they are inserted. Losing focus or Return on a single
// line ends the edit: onEndEdit (and onSubmit for Return) with the text.

#include <functional>
#include <string>

#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    const std::string& text() const { return m_text; }
    void SetText(std::string text);                         // limited and validated like typing; notifies on change
    void SetTextWithoutNotify(std::string text);
    int characterLimit = 0;                                 // 0: none
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;                               // shown while the text is empty
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;
    std::function<char32_t(const std::string& text, int charIndex, char32_t added)> onValidateInput;   // 0 refuses

    bool isFocused() const { return m_focused; }
    int caretPosition() const { return m_caret; }           // in characters
    void SetCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();
    void TypeText(std::string_view utf8);                   // what typing these characters does
    void PressKey(KeyCode key);                             // what pressing an editing key does

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    char32_t Validate(const std::u32string& text, int pos, char32_t c) const;
    void Apply(std::u32string chars, bool notify);
    void Refresh();

    std::string m_text;
    std::string m_textBeforeEdit;
    int m_caret = 0;
    bool m_focused = false;
};

} // namespace Engine::UI
