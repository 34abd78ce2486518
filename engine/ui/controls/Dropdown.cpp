/*
 * Keeps a chosen index into the options and mirrors it in the caption, and builds the open list
 * from scratch each time it is shown. Clicking toggles between Show and Hide, and an item's button
 * closes the list and then goes through SetValue, the same path callers use. The handle m_list is
 * the only record of being open, so it must be set and cleared together with the list object.
 */
#include "engine/ui/controls/Dropdown.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Engine::UI {

void Dropdown::Start() {
    Selectable::Start();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not to be below the lower one.
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    const bool changed = clamped != m_value;
    m_value = clamped;
    // The caption is redrawn even when the index is unchanged, since the option behind it may have
    // been edited.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(m_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// The value goes back to 0 without onValueChanged being invoked.
void Dropdown::ClearOptions() {
    options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = m_value >= 0 && m_value < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(m_value)] : nullptr;
    if (auto* t = captionText.Get()) t->setText(shown != nullptr ? shown->text : std::string());
    if (auto* img = captionImage.Get()) {
        img->setSprite(shown != nullptr ? shown->image : nullptr);
        // An option without a sprite hides the image component instead of leaving it enabled with
        // nothing to show.
        img->SetEnabled(shown != nullptr && shown->image != nullptr);
    }
}

void Dropdown::Show() {
    if (m_list || !IsInteractable() || !isActiveAndEnabled()) return;
    auto* list = SceneObject::Create("Dropdown List", sceneObject());
    auto* listRect = list->AddComponent<RectTransform>();
    const float height = itemHeight * static_cast<float>(options.size());
    listRect->anchorMin = {0, 0};
    listRect->anchorMax = {1, 0};
    // The anchors lie on the dropdown's bottom edge and the pivot on the list's top, so the list
    // hangs below. Three options at a height of 60 make it 180 tall.
    listRect->pivot = {0.5f, 1.0f};
    listRect->sizeDelta = {0, height};
    listRect->anchoredPosition = {0, 0};
    // The open list is drawn, and pressed, over whatever lies below the dropdown (the rows after
    // it in a list are drawn later): a canvas of its own, sorted above the dropdown's.
    const auto* own = GetComponentInParent<Canvas>();
    auto* canvas = list->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = (own != nullptr ? own->effectiveSortingOrder() : 0) + kListSortingAbove;
    list->AddComponent<Image>();
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* item = SceneObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list);
        auto* rt = item->AddComponent<RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1.0f};
        rt->sizeDelta = {0, itemHeight};
        // Offsets run downwards from the list's top: at a height of 60, item 2 sits at -120.
        rt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        item->AddComponent<Image>();
        auto* button = item->AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The handle is tested before this is touched, in case the dropdown has gone. Hiding first
        // means value listeners already find expanded() false.
        button->onClick.AddListener([this, index, self = Ref<Dropdown>(this)] {
            if (!self) return;
            Hide();
            SetValue(index);
        });
        auto* label = SceneObject::Create("Item Label", item);
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 1};
        lrt->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        // Keeps the label from taking the press meant for the item's button.
        text->raycastTarget = false;
        text->setFontSize(itemFontSize);
        text->setText(options[i].text);
    }
    m_list = list->ref();
}

void Dropdown::Hide() {
    if (auto* list = m_list.Get()) Object::Destroy(list);
    // Clearing the handle makes expanded() false at once, whenever the object itself is removed.
    m_list = {};
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (expanded()) Hide();
    else Show();
}

} // namespace Engine::UI
