#pragma once
// Tooltip settings and kinds, the four tooltip animations and the pointer
// geometry helpers. The settings asset "Tooltips/VuTooltipSettings" names the
// tooltip layer, the default animations, the long-tap cut-off and the width of
// the screen's edge bands; a tooltip kind describes one tooltip template and
// its default show and hide options. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/scene/Math.h"
#include "engine/render/WorldView.h"
#include "ui/manager/IUGUIAnimation.h"
#include "ui/manager/VuUIEntityData.h"

namespace Pemble::Unity::Tooltip {

enum class PointerPosition : std::int32_t {
    UpperRight = 0, RightUpper = 1, RightBottom = 2, BottomRight = 3, BottomLeft = 4, LeftBottom = 5, LeftUpper = 6, UpperLeft = 7,
};
enum class TooltipOrientation : std::int32_t { Horizontal = 0, Vertical = 1 };

// A curve from normalised time to a value: straight lines between keys; no keys: the identity.
struct VuAnimationCurve {
    std::vector<std::pair<float, float>> keys;    // (time, value), ascending time
    float Evaluate(float t) const;
};

// The base of the tooltip animations: a routine on the entity's rectangle, stepping once per frame.
class VuTooltipAnimationBase : public Pemble::Unity::UI::IUGUIAnimation {
public:
    enum class Kind { FadeIn, FadeOut, PopIn, PopOut };
    VuTooltipAnimationBase(Kind kind, float time, VuAnimationCurve curve) : kind(kind), animationTime(time), animationCurve(std::move(curve)) {}
    Kind kind;
    float animationTime;
    VuAnimationCurve animationCurve;
    Engine::Routine Animate(Engine::RectTransform* rectTransform) override;
    static std::shared_ptr<VuTooltipAnimationBase> FromJson(const nlohmann::json& json);   // none for null or unknown kinds
};

struct VuTooltipSettings {
    enum class TooltipOrientationPreference : std::int32_t { Automatic = 0, ForceHorizontal = 1, ForceVertical = 2 };
    static constexpr const char* RESOURCE_PATH = "Tooltips/VuTooltipSettings";

    TooltipOrientationPreference orientationPreference = TooltipOrientationPreference::Automatic;
    std::string toolTipLayerURI;
    std::shared_ptr<VuTooltipAnimationBase> defaultInAnimation;
    std::shared_ptr<VuTooltipAnimationBase> defaultOutAnimation;
    float longTapCutoff = 0.75f;
    float edgePercentage = 0.1f;

    TooltipOrientation orientation() const;     // Automatic: vertical on portrait screens
    Engine::Vector2 Edges() const;              // the band limits along the orientation's axis
    static VuTooltipSettings FromJson(const nlohmann::json& json);
};

// One kind of tooltip and its default options.
struct VuTooltipEntityData {
    std::string id;
    std::string prefabPath;
    std::string contentBlockerURI;
    std::shared_ptr<VuTooltipAnimationBase> tooltipInAnimation;
    std::shared_ptr<VuTooltipAnimationBase> tooltipOutAnimation;
    bool bypassAnimation = false;
    float showTime = 2.0f;
    float hideTime = 0.5f;
    bool hoverShow = false, holdShow = false, tapShow = false;
    bool timerHide = true, tapHide = false;

    Pemble::Unity::UI::VuUIEntityData data() const;   // "tooltip_" + id in category "tooltip"
};

class VuTooltipModule final : public Hexling::Core::VuNonBehaviourSingletonModule<VuTooltipModule> {
public:
    static constexpr const char* MODULE_NAME = "Tooltips";
    static constexpr const char* MODULE_GUID = "b6ef9ae6-fca6-4f9b-80a5-ba55965e9731";
    static constexpr int MODULE_PRIORITY = 0;
    static std::shared_ptr<VuTooltipSettings> Settings();     // loaded once; none when absent
    static void SetSettings(std::shared_ptr<VuTooltipSettings> settings);   // tools and tests
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
};

class VuTooltipUtility {
public:
    static PointerPosition PointerFromScreenSpace(Engine::Vector2 point);                       // screen pixels, origin bottom left
    static PointerPosition PointerFromWorldSpace(Engine::Vector3 point, const Engine::WorldView& camera);   // projected first
    static Engine::Vector2 AnchorFromPointerPosition(PointerPosition position);
    static Engine::Vector3 RotationFromPointerPosition(PointerPosition position);
    static Engine::Vector3 PointerOffsetFromPointerPosition(PointerPosition position);
    static Engine::Vector3 ScaleFromPointerPosition(PointerPosition position);
};

} // namespace Pemble::Unity::Tooltip
