/*
 * Supplies tooltips with their settings, their show and hide animations and the geometry of their
 * pointer. One shared settings object is loaded on first demand and read by the module's load
 * step, the entity data and the choice of pointer side. A screen or world point is first reduced
 * to a PointerPosition from the screen half and edge band it lies in. That value then indexes a
 * table that yields anchor, rotation and offset, so enum order and table order must stay in step.
 */
#include "ui/localization/tooltip/VuTooltipSettings.h"

#include <algorithm>

#include "core/assets/VuAssetLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::Tooltip::VuTooltipModule, "Pemble.Unity.Tooltip.VuTooltipModule",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity::Tooltip {

float VuAnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto [t0, v0] = keys[i - 1];
            const auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

// Runs one step per frame until the time is used up. The rectangle and the canvas group are held
// through Ref and fetched again in each step, because either may be destroyed while the routine
// waits. A lost rectangle ends the routine; a missing group lets a fade run its time without
// effect.
Engine::Routine VuTooltipAnimationBase::Animate(Engine::RectTransform* rect) {
    if (!rect) co_return;
    Engine::Ref<Engine::RectTransform> target(rect);
    Engine::Ref<Engine::UI::CanvasGroup> group(rect->sceneObject()->GetComponentInChildren<Engine::UI::CanvasGroup>(Engine::FindInactive::Include));
    if (kind == Kind::PopIn || kind == Kind::PopOut) rect->localScale = Engine::Vector3{};
    float t = 0.0f;
    while (t <= animationTime) {
        // A duration of zero is a single step at u = 1, which applies the end state, and the check
        // after the switch then leaves without waiting for a frame.
        const float u = animationTime > 0.0f ? t / animationTime : 1.0f;
        auto* r = target.Get();
        if (!r) co_return;
        switch (kind) {
        case Kind::FadeIn:
            if (auto* g = group.Get()) g->alpha = animationCurve.Evaluate(u);
            break;
        case Kind::FadeOut:
            if (auto* g = group.Get()) g->alpha = 1.0f - animationCurve.Evaluate(u);
            break;
        case Kind::PopIn: {
            const float s = animationCurve.Evaluate(u);
            r->localScale = Engine::Vector3{s, s, 0.0f};
            break;
        }
        // Plays the curve backwards in time, while FadeOut flips its value. With keys (0, 0),
        // (0.5, 0.8), (1, 1) and u = 0.25, PopOut scales to Evaluate(0.75) = 0.9 and FadeOut sets
        // alpha to 1 - 0.4 = 0.6.
        case Kind::PopOut: {
            const float s = animationCurve.Evaluate(1.0f - u);
            r->localScale = Engine::Vector3{s, s, 0.0f};
            break;
        }
        }
        if (animationTime <= 0.0f) co_return;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        t += Engine::Time::deltaTime();
    }
}

// A missing curve leaves no keys and so plays linearly. Malformed keys are dropped one by one, and
// the rest keep the order of the data, which must already ascend. A "kind" or "animationTime" of
// the wrong JSON type makes value() throw.
std::shared_ptr<VuTooltipAnimationBase> VuTooltipAnimationBase::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    const std::string kindName = json.value("kind", std::string());
    Kind kind;
    if (kindName == "FadeIn") kind = Kind::FadeIn;
    else if (kindName == "FadeOut") kind = Kind::FadeOut;
    else if (kindName == "PopIn") kind = Kind::PopIn;
    else if (kindName == "PopOut") kind = Kind::PopOut;
    else return nullptr;
    VuAnimationCurve curve;
    if (auto keys = json.find("animationCurve"); keys != json.end() && keys->is_array()) {
        for (const auto& key : *keys)
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number())
                curve.keys.emplace_back(key[0].get<float>(), key[1].get<float>());
    }
    return std::make_shared<VuTooltipAnimationBase>(kind, json.value("animationTime", 0.2f), std::move(curve));
}

TooltipOrientation VuTooltipSettings::orientation() const {
    switch (orientationPreference) {
    case TooltipOrientationPreference::ForceHorizontal: return TooltipOrientation::Horizontal;
    case TooltipOrientationPreference::ForceVertical: return TooltipOrientation::Vertical;
    // Read from the screen on each call, so the result follows a device rotation. A square screen
    // counts as vertical.
    default: return Engine::Screen::height() >= Engine::Screen::width() ? TooltipOrientation::Vertical : TooltipOrientation::Horizontal;
    }
}

// On a 1080 by 1920 screen with automatic orientation and edgePercentage 0.1 the limits are 192
// and 1728.
Engine::Vector2 VuTooltipSettings::Edges() const {
    const float size = static_cast<float>(orientation() == TooltipOrientation::Vertical ? Engine::Screen::height() : Engine::Screen::width());
    return Engine::Vector2{edgePercentage * size, size - edgePercentage * size};
}

VuTooltipSettings VuTooltipSettings::FromJson(const nlohmann::json& json) {
    VuTooltipSettings s;
    if (!json.is_object()) return s;
    // Clamping keeps the cast on a named preference: 7 becomes 2, ForceVertical.
    s.orientationPreference = static_cast<TooltipOrientationPreference>(std::clamp(json.value("orientationPreference", 0), 0, 2));
    s.toolTipLayerURI = json.value("toolTipLayerURI", std::string());
    if (auto it = json.find("defaultInAnimation"); it != json.end()) s.defaultInAnimation = VuTooltipAnimationBase::FromJson(*it);
    if (auto it = json.find("defaultOutAnimation"); it != json.end()) s.defaultOutAnimation = VuTooltipAnimationBase::FromJson(*it);
    // The fallbacks here repeat the member defaults in the struct; change both together.
    s.longTapCutoff = json.value("longTapCutoff", 0.75f);
    s.edgePercentage = json.value("edgePercentage", 0.1f);
    return s;
}

Pemble::Unity::UI::VuUIEntityData VuTooltipEntityData::data() const {
    Pemble::Unity::UI::VuUIEntityData d;
    d.id = "tooltip_" + id;
    d.category = "tooltip";
    d.visibility = Pemble::Unity::UI::VuUIEntityData::Visibility::Ignore;
    d.prefabPath = prefabPath;
    // Without settings the layer address keeps its default and the rest of the data is still
    // filled in.
    if (auto settings = VuTooltipModule::Settings()) d.layerURI = settings->toolTipLayerURI;
    d.contentBlockerURI = contentBlockerURI;
    return d;
}

namespace {
// Returns the slot itself by reference, so that loading and SetSettings write the same pointer.
std::shared_ptr<VuTooltipSettings>& StoredSettings() {
    static std::shared_ptr<VuTooltipSettings> settings;
    return settings;
}
} // namespace

// An empty slot triggers a load. A failed load leaves it empty, so the next call tries again, and
// SetSettings(nullptr) likewise makes the next call load the asset.
std::shared_ptr<VuTooltipSettings> VuTooltipModule::Settings() {
    auto& settings = StoredSettings();
    if (!settings) settings = Hexling::Core::VuAssetLoader::LoadAsset<VuTooltipSettings>(VuTooltipSettings::RESOURCE_PATH);
    return settings;
}

void VuTooltipModule::SetSettings(std::shared_ptr<VuTooltipSettings> settings) { StoredSettings() = std::move(settings); }

Engine::Routine VuTooltipModule::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (Settings()) {
        context.isSuccessful = true;
    } else {
        context.errorMessage = "No Vu Tooltip Settings found, please create on at Resources/Tooltip with the name VuTooltipSettings or re "
                               "import the Tooltip Hexling Package to regenerate.";
    }
    co_return;
}

// The screen half picks the corner, with exact middles counting as right and upper, and the edge
// band picks which side of that corner. On a 1080 by 1920 vertical screen with limits 192 and
// 1728, (200, 900) gives LeftBottom and (200, 100), inside the lower band, gives BottomLeft.
// Horizontal orientation measures x and swaps the two outcomes. Without settings the orientation
// is vertical and there are no bands.
PointerPosition VuTooltipUtility::PointerFromScreenSpace(Engine::Vector2 point) {
    const float W = static_cast<float>(Engine::Screen::width());
    const float H = static_cast<float>(Engine::Screen::height());
    const bool left = point.x < W / 2;
    const bool low = point.y < H / 2;
    auto settings = VuTooltipModule::Settings();
    const auto orientation = settings ? settings->orientation() : TooltipOrientation::Vertical;
    const auto edges = settings ? settings->Edges() : Engine::Vector2{0, 0};
    const float along = orientation == TooltipOrientation::Vertical ? point.y : point.x;
    const bool atEdge = settings && (along <= edges.x || along >= edges.y);
    const bool beside = (orientation == TooltipOrientation::Vertical) != atEdge;   // pointer on a side edge of the box
    if (left && low) return beside ? PointerPosition::LeftBottom : PointerPosition::BottomLeft;
    if (left) return beside ? PointerPosition::LeftUpper : PointerPosition::UpperLeft;
    if (low) return beside ? PointerPosition::RightBottom : PointerPosition::BottomRight;
    return beside ? PointerPosition::RightUpper : PointerPosition::UpperRight;
}

PointerPosition VuTooltipUtility::PointerFromWorldSpace(Engine::Vector3 point, const Engine::WorldView& camera) {
    const Engine::Vector2 pixels = camera.ToPixels(point);   // target pixels, y down
    // Flips y to the bottom-left origin the screen version expects: in a view 1920 high, y = 300
    // becomes 1620.
    return PointerFromScreenSpace({pixels.x, static_cast<float>(camera.height) - pixels.y});
}

namespace {
struct Geometry {
    Engine::Vector2 anchor;
    float rotation;
    float sign;
};
const Geometry* GeometryOf(PointerPosition position) {
    // One row per PointerPosition in enum order: anchor corner, rotation about z in degrees, x
    // sign. Row 5, LeftBottom, is the corner (0, 0), 90 degrees and -1.
    static const Geometry table[8] = {{{1, 1}, 0, 1},    {{1, 1}, -90, -1}, {{1, 0}, -90, 1}, {{1, 0}, 180, -1},
                                      {{0, 0}, 180, 1},  {{0, 0}, 90, -1},  {{0, 1}, 90, 1},  {{0, 1}, 0, -1}};
    const int i = static_cast<int>(position);
    // A value outside the enum yields null, which the callers turn into zero vectors.
    return i >= 0 && i < 8 ? &table[i] : nullptr;
}
} // namespace

Engine::Vector2 VuTooltipUtility::AnchorFromPointerPosition(PointerPosition p) {
    const auto* g = GeometryOf(p);
    return g ? g->anchor : Engine::Vector2{};
}
Engine::Vector3 VuTooltipUtility::RotationFromPointerPosition(PointerPosition p) {
    const auto* g = GeometryOf(p);
    return g ? Engine::Vector3{0, 0, g->rotation} : Engine::Vector3{};
}
// Only x changes sign between positions, y stays 1, so the same vector also serves as the
// mirroring scale below.
Engine::Vector3 VuTooltipUtility::PointerOffsetFromPointerPosition(PointerPosition p) {
    const auto* g = GeometryOf(p);
    return g ? Engine::Vector3{g->sign, 1, 0} : Engine::Vector3{};
}
Engine::Vector3 VuTooltipUtility::ScaleFromPointerPosition(PointerPosition p) { return PointerOffsetFromPointerPosition(p); }

} // namespace Pemble::Unity::Tooltip
