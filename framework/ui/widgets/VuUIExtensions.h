#pragma once
// VuUIExtensions: stateless helpers over the toolkit's elements: dropdown
// options by text, the arithmetic that scrolls a child of a scroll view into
// place, the child nearest to a point of the view, layout sizes of elements,
// and moving an element to another parent while a same-sized ghost keeps its
// slot. Missing elements give neutral results (0, -1, nothing); the dropdown
// helpers throw std::invalid_argument for a missing dropdown. Main thread only.
#include <optional>
#include <string>

#include "core/text/AnyText.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/widgets/VuTable.h"

namespace Pemble::Unity::UI {

enum class HorizontalJustification : std::int32_t { left = 0, center = 1, right = 2 };
enum class VerticalJustification : std::int32_t { top = 0, middle = 1, bottom = 2 };

class VuUIExtensions {
public:
    static void SetValue(Engine::UI::Dropdown* dropdown, const std::string& value);
    static std::string GetValue(const Engine::UI::Dropdown* dropdown);
    static void SafeSetText(Engine::UI::Text* textLabel, const std::string& value);
    static void SafeSetText(Hexling::Unity::AnyText& textLabel, const std::string& value);

    static float GetHorizontalDisplacementToChildWithPivot(Engine::RectTransform* parent, int index, float preferredPivot);
    static float GetVerticalDisplacementToChildWithPivot(Engine::RectTransform* parent, int index, float preferredPivot);
    static float GetContentHorizontalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot);
    static float GetContentVerticalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot);
    static float GetContentHorizontalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot,
                                                  float childPivot, int childIndex);
    static float GetContentVerticalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot,
                                                float childPivot, int childIndex);

    static void MoveChildIntoView(Engine::UI::ScrollRect* scrollRect, int index, HorizontalJustification justification);
    static void MoveChildIntoView(Engine::UI::ScrollRect* scrollRect, int index, VerticalJustification justification);
    static int GetChildClosestToPivot(Engine::UI::ScrollRect* scrollRect, float viewPivotX, float viewPivotY,
                                      std::optional<float> childPivotX = std::nullopt, std::optional<float> childPivotY = std::nullopt);
    static int GetChildClosestToEdge(Engine::UI::ScrollRect* scrollRect, HorizontalJustification horizontal, VerticalJustification vertical);

    static LayoutElementData GetLayoutData(Engine::RectTransform* rectTransform);
    static LayoutElementData GetLayoutData(const Engine::UI::LayoutElement& layoutElement);
    static void SetLayoutData(Engine::UI::LayoutElement& layoutElement, const LayoutElementData& data);
    static Engine::SceneObject* ReparentWithGhost(Engine::RectTransform* rectTransform, Engine::Transform* parent);

    static float PivotOf(HorizontalJustification justification) { return static_cast<float>(justification) * 0.5f; }
    static float PivotOf(VerticalJustification justification) { return static_cast<float>(justification) * 0.5f; }
};

} // namespace Pemble::Unity::UI
