/*
 * Reads and writes the placement of rectangle transforms, and walks, compares and describes scene
 * hierarchies. The local-position pair converts between world coordinates and the parent's units
 * through LayoutParent and DrawnPivot, and falls back to the plain localPosition where no layout
 * parent applies. The object helpers mostly recurse over parents or children and hold no state
 * between calls. The small report functions are called by the templates in the header, which thus
 * need no logging includes of their own.
 */
#include "ui/widgets/VuRectTransformTools.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/base/VuLogger.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"

namespace Pemble::Unity {

// The braces fill the record by position, so this order must match the field order of
// RectTransformPositionalData; several neighbours share a type, and a swap would compile
// unnoticed.
RectTransformPositionalData TransformExtensions::GetPositionalData(const Engine::RectTransform& rect) {
    return {rect.localRotationZ, rect.localPosition, rect.localScale, rect.anchoredPosition, rect.anchorMin, rect.anchorMax,
            rect.sizeDelta, rect.pivot};
}

void TransformExtensions::SetPositionalData(Engine::RectTransform& rect, const RectTransformPositionalData& data) {
    rect.localRotationZ = data.localRotation;
    rect.localPosition = data.localPosition;
    rect.localScale = data.localScale;
    rect.anchoredPosition = data.anchoredPosition;
    rect.anchorMin = data.anchorMin;
    rect.anchorMax = data.anchorMax;
    rect.sizeDelta = data.sizeDelta;
    rect.pivot = data.pivot;
}

namespace {

// The parent rect a UI element is laid out in, or null when the element is no UI element under one
// (or is a root canvas, which the screen places).
const Engine::RectTransform* LayoutParent(Engine::Transform& t) {
    if (dynamic_cast<Engine::RectTransform*>(&t) == nullptr) return nullptr;
    auto* parent = dynamic_cast<const Engine::RectTransform*>(t.parent());
    if (parent == nullptr) return nullptr;
    auto* canvas = t.sceneObject() ? t.sceneObject()->GetComponent<Engine::UI::Canvas>() : nullptr;
    // Only an active root canvas is excluded; an element with a nested canvas is still measured
    // against its parent.
    if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) return nullptr;
    return parent;
}

// The pivot is a fraction of the rectangle: x = 100, width 200 and pivot 0.5 give 200.
Engine::Vector2 DrawnPivot(const Engine::RectTransform& rect) {
    const Engine::Rect r = rect.worldRect();
    return {r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
}

// A parent scaled to zero, as at the start of a grow animation, yields 0 here instead of infinity
// or NaN that would spread into later positions.
float Divide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

} // namespace

// Takes the distance between the two pivots in world units and divides it by the parent's scale.
// With the parent's pivot at 200, a scale of 2 and the element at 260, x is 30. z takes no part in
// the layout and comes straight from localPosition. Null gives a zero vector.
Engine::Vector3 VuRectTransformTools::GetLocalPosition(Engine::Transform* transform) {
    if (transform == nullptr) return {};
    const auto* parent = LayoutParent(*transform);
    if (parent == nullptr) return transform->localPosition;
    const Engine::Vector2 origin = DrawnPivot(*parent);
    const Engine::Vector2 scale = parent->worldScale();
    const Engine::Vector3 at = transform->position();
    return {Divide(at.x - origin.x, scale.x), Divide(at.y - origin.y, scale.y), transform->localPosition.z};
}

void VuRectTransformTools::SetLocalPosition(Engine::Transform* transform, Engine::Vector3 local) {
    if (transform == nullptr) return;
    const auto* parent = LayoutParent(*transform);
    if (parent == nullptr) {
        transform->localPosition = local;
        return;
    }
    const Engine::Vector2 origin = DrawnPivot(*parent);
    const Engine::Vector2 scale = parent->worldScale();
    // The inverse of GetLocalPosition: 200 + 30 * 2 = 260. The world z is passed through
    // unchanged, and the local z is written separately afterwards.
    transform->SetPosition({origin.x + local.x * scale.x, origin.y + local.y * scale.y, transform->position().z});
    transform->localPosition.z = local.z;
}

float VuRectTransformTools::GetRectWidth(const Engine::Transform* transform) {
    auto* rect = dynamic_cast<const Engine::RectTransform*>(transform);
    // This is the stored sizeDelta, not the laid-out size. NaN compares unequal even to itself, so
    // callers must test for it with std::isnan.
    return rect ? rect->sizeDelta.x : std::numeric_limits<float>::quiet_NaN();
}

float VuRectTransformTools::GetRectHeight(const Engine::Transform* transform) {
    auto* rect = dynamic_cast<const Engine::RectTransform*>(transform);
    return rect ? rect->sizeDelta.y : std::numeric_limits<float>::quiet_NaN();
}

void VuRectTransformTools::SetRectWidth(Engine::Transform* transform, float width) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform)) rect->sizeDelta.x = width;
}

void VuRectTransformTools::SetRectHeight(Engine::Transform* transform, float height) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform)) rect->sizeDelta.y = height;
}

// The edge setters change one coordinate and write the other back as read. Unlike the width,
// height and pivot setters they do not check for null, so rect must be valid.
void VuRectTransformTools::SetRectLeft(Engine::RectTransform* rect, float value) {
    auto offset = rect->offsetMin();
    rect->SetOffsetMin(Engine::Vector2{value, offset.y});
}

void VuRectTransformTools::SetRectBottom(Engine::RectTransform* rect, float value) {
    auto offset = rect->offsetMin();
    rect->SetOffsetMin(Engine::Vector2{offset.x, value});
}

void VuRectTransformTools::SetRectRight(Engine::RectTransform* rect, float value) {
    auto offset = rect->offsetMax();
    // The sign is flipped so that a positive value is an inset from the right: 10 stores an offset
    // of -10.
    rect->SetOffsetMax(Engine::Vector2{-value, offset.y});
}

void VuRectTransformTools::SetRectTop(Engine::RectTransform* rect, float value) {
    auto offset = rect->offsetMax();
    rect->SetOffsetMax(Engine::Vector2{offset.x, value});
}

void VuRectTransformTools::SetPivot(Engine::Transform* transform, float x, float y) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform)) rect->pivot = Engine::Vector2{x, y};
}

void VuRectTransformTools::CopyRect(Engine::RectTransform* rect, const Engine::RectTransform* other) {
    if (!rect || !other) return;
    rect->localRotationZ = other->localRotationZ;
    rect->localScale = other->localScale;
    rect->localPosition = other->localPosition;
    rect->anchorMin = other->anchorMin;
    rect->anchorMax = other->anchorMax;
    rect->sizeDelta = other->sizeDelta;
    rect->pivot = other->pivot;
    // The offsets depend on the anchors, so they are set after these are in place.
    // anchoredPosition is not assigned directly.
    rect->SetOffsetMin(other->offsetMin());
    rect->SetOffsetMax(other->offsetMax());
}

std::string VuObjectTools::FullGOName(const Engine::Transform* transform) {
    if (!transform) return {};
    const std::string own = "\\" + transform->sceneObject()->name();
    // Recurses up to the root first and appends on the way back, which puts the outermost name in
    // front. Each transform on the way must have a scene object.
    return transform->parent() ? FullGOName(transform->parent()) + own : own;
}

void VuObjectTools::WalkChildrenDepthFirst(Engine::Transform* transform, const std::function<void(Engine::Transform*)>& action) {
    if (!transform) return;
    // The action sees a parent before its children. childCount is read again on each turn, so
    // children that the action appends are visited too.
    action(transform);
    for (int i = 0; i < transform->childCount(); ++i) WalkChildrenDepthFirst(transform->GetChild(i), action);
}

Engine::Transform* VuObjectTools::FindParentRoot(Engine::Transform* transform) {
    while (transform && transform->parent()) transform = transform->parent();
    return transform;
}

// Multiplies the local scales component by component up to the root: 2 under a parent of 0.5 gives
// 1. Rotations are left out, and null gives a scale of one.
Engine::Vector3 VuObjectTools::CalcWorldScale(const Engine::Transform* transform) {
    Engine::Vector3 scale = Engine::Vector3::one();
    for (auto* t = transform; t != nullptr; t = t->parent()) scale = Engine::Vector3::Scale(scale, t->localScale);
    return scale;
}

bool VuObjectTools::DoesFileExist(const std::string& path) {
    if (path.empty()) return true;
    std::string plain = path;
    for (auto at = plain.find("file://"); at != std::string::npos; at = plain.find("file://")) plain.erase(at, 7);
    std::error_code error;
    // The error_code overload reports a failed query as false instead of throwing.
    return std::filesystem::exists(plain, error);
}

std::string VuObjectTools::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, after the
    // text has been copied into name. If demangling fails the raw name is used, and free accepts
    // the null pointer.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

void VuObjectTools::ReportFailedConversion(const std::string& element, const std::type_info& target) {
    Engine::Log::Error(element + " failed to convert to a " + TypeName(target));
}

void VuObjectTools::DualTraverseComponents(Engine::SceneObject* go1, Engine::SceneObject* go2, bool traverseChildren, bool ignoreUnityComponents,
                                           const std::function<void(Engine::Component*, Engine::Component*)>& callback) {
    if (!go1 || !go2) return;
    const auto& first = go1->components();
    const auto& second = go2->components();
    // Different counts rule out pairing by index, so no callback runs for this pair of objects;
    // their children are still walked if asked for.
    if (first.size() != second.size()) {
        Engine::Log::Error(go1->name() + " & " + go2->name() + " have different amount of components " + std::to_string(first.size()) + " & " +
                           std::to_string(second.size()));
    } else {
        for (std::size_t i = 0; i < first.size(); ++i) {
            auto* a = first[i].get();
            auto* b = second[i].get();
            if (typeid(*a) != typeid(*b)) {
                Engine::Log::Error(std::to_string(i) + "th components on " + go1->name() + " & " + go2->name() + " are type mismatches " +
                                   TypeName(typeid(*a)) + " & " + TypeName(typeid(*b)));
                // Past the first mismatch the indexes no longer line up reliably. Pairs before it
                // have already been handed to the callback.
                break;
            }
            // Engine types are recognised by the namespace at the front of their demangled name.
            // The test comes after the type comparison, so a mismatch between engine components is
            // still logged.
            if (ignoreUnityComponents && TypeName(typeid(*a)).starts_with("Engine::")) continue;
            if (callback) callback(a, b);
        }
    }
    if (!traverseChildren) return;
    const int count1 = go1->childCount();
    const int count2 = go2->childCount();
    if (count1 != count2) {
        Engine::Log::Error(go1->name() + " & " + go2->name() + " have different amount of children " + std::to_string(count1) + " & " +
                           std::to_string(count2));
        // Children are paired by index as well, so unequal counts end the walk below these two
        // objects, while their siblings are still compared.
        return;
    }
    for (int i = 0; i < count1; ++i) DualTraverseComponents(go1->GetChild(i), go2->GetChild(i), true, ignoreUnityComponents, callback);
}

void VuObjectTools::ReportMissingComponent(const std::string& objectName, const std::string& typeName) {
    Hexling::Core::VuLogger::LogError(LOG_CATEGORY,
                                      "The object \"" + objectName + "\" did not have a component of type \"" + typeName + "\"");
}

} // namespace Pemble::Unity
