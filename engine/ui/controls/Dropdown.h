#pragma once
// A dropdown: a caption showing the chosen option and, when clicked, a list
// of the options ("Dropdown List" under the dropdown, one button per option
// named "Item <index>: <text>"); choosing one sets the value and closes the
// list. The open list has a canvas of its own sorted above the dropdown's, so
// what lies after the dropdown neither covers it nor takes its presses.

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr int kListSortingAbove = 100;          // the open list's canvas order above the dropdown's
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 60.0f;
    int itemFontSize = 32;
    UIEvent<int> onValueChanged;

    int value() const { return m_value; }
    void SetValue(int value);                              // clamped to the options; notifies on change
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool expanded() const { return static_cast<bool>(m_list); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int m_value = 0;
    Ref<SceneObject> m_list;
};

} // namespace Engine::UI
