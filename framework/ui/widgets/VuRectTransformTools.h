#pragma once
// Stateless helpers on scene objects and rectangle transforms:
//   VuRectTransformTools   sizes, edges and pivots of rectangle transforms; copying one onto another
//   TransformExtensions    all eight placement values of a rectangle as one record
//   VuObjectTools          hierarchy names and walks, paired traversal, list filters and subtraction,
//                          reuse of a list of pooled widgets, a file-existence test
// Main thread only.
#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/collections/IRestriction.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity {

struct RectTransformPositionalData {
    float localRotation = 0.0f;            // degrees about z (the engine keeps 2D rotations)
    Engine::Vector3 localPosition;
    Engine::Vector3 localScale = Engine::Vector3::one();
    Engine::Vector2 anchoredPosition;
    Engine::Vector2 anchorMin;
    Engine::Vector2 anchorMax;
    Engine::Vector2 sizeDelta;
    Engine::Vector2 pivot;
};

class TransformExtensions {
public:
    static RectTransformPositionalData GetPositionalData(const Engine::RectTransform& rect);
    static void SetPositionalData(Engine::RectTransform& rect, const RectTransformPositionalData& data);
};

class VuRectTransformTools {
public:
    static float GetRectWidth(const Engine::Transform* transform);     // NaN for a plain transform
    static float GetRectHeight(const Engine::Transform* transform);
    static void SetRectWidth(Engine::Transform* transform, float width);
    static void SetRectHeight(Engine::Transform* transform, float height);
    static void SetRectLeft(Engine::RectTransform* rect, float value);   // lower-left offset x
    static void SetRectBottom(Engine::RectTransform* rect, float value); // lower-left offset y
    static void SetRectRight(Engine::RectTransform* rect, float value);  // upper-right offset x = -value
    static void SetRectTop(Engine::RectTransform* rect, float value);    // upper-right offset y = value
    static void SetPivot(Engine::Transform* transform, float x, float y);
    static void CopyRect(Engine::RectTransform* rect, const Engine::RectTransform* other);
    // A UI element's local position as it is drawn: its pivot relative to its parent's pivot in
    // the parent's units (the layout places a UI element by its anchored position and ignores
    // localPosition); a plain transform's own localPosition. Moves, tweens and scrolling use these.
    static Engine::Vector3 GetLocalPosition(Engine::Transform* transform);
    static void SetLocalPosition(Engine::Transform* transform, Engine::Vector3 local);
};

class VuObjectTools {
public:
    static constexpr const char* LOG_CATEGORY = "ObjectTools";

    static std::string FullGOName(const Engine::Transform* transform);   // "\Root\Child"
    static void WalkChildrenDepthFirst(Engine::Transform* transform, const std::function<void(Engine::Transform*)>& action);
    static Engine::Transform* FindParentRoot(Engine::Transform* transform);
    static Engine::Vector3 CalcWorldScale(const Engine::Transform* transform);
    static bool DoesFileExist(const std::string& path);                  // true for an empty path

    template <class T>
    static std::vector<T> FilterExclusively(const std::vector<T>& items, const std::vector<Hexling::Core::IRestriction<T>*>& restrictions) {
        std::vector<T> out;
        out.reserve(items.size());
        for (const auto& item : items) {
            bool all = true;
            for (auto* r : restrictions) all = r->CanUseItem(item) && all;   // every restriction is asked
            if (all) out.push_back(item);
        }
        return out;
    }
    template <class T>
    static std::vector<T> FilterInclusively(const std::vector<T>& items, const std::vector<Hexling::Core::IRestriction<T>*>& restrictions) {
        std::vector<T> out;
        out.reserve(items.size());
        for (const auto& item : items) {
            for (auto* r : restrictions) {
                if (r->CanUseItem(item)) {
                    out.push_back(item);
                    break;
                }
            }
        }
        return out;
    }
    // The same tests, appending the kept items to `output`.
    template <class T>
    static void FilterExclusivelyToBuffer(const std::vector<T>& items, std::vector<T>& output,
                                          const std::vector<Hexling::Core::IRestriction<T>*>& restrictions) {
        auto kept = FilterExclusively(items, restrictions);
        output.insert(output.end(), kept.begin(), kept.end());
    }
    template <class T>
    static void FilterInclusivelyToBuffer(const std::vector<T>& items, std::vector<T>& output,
                                          const std::vector<Hexling::Core::IRestriction<T>*>& restrictions) {
        auto kept = FilterInclusively(items, restrictions);
        output.insert(output.end(), kept.begin(), kept.end());
    }
    template <class T>
    static std::optional<std::vector<T>> ListASubtractListB(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b) {
        if (!a) return std::nullopt;
        if (!b) return a;
        std::vector<T> out;
        for (const auto& item : *a)
            if (std::find(b->begin(), b->end(), item) == b->end()) out.push_back(item);
        return out;
    }

    // Element i converted to the target type (a derived type: CreateSubList; a base: CreateSuperList).
    // None stays none; an element of another type becomes none, logged when errorOnFailedConversion.
    template <class To, class From>
    static std::optional<std::vector<To*>> CreateSubList(const std::optional<std::vector<From*>>& list, bool errorOnFailedConversion) {
        if (!list) return std::nullopt;
        std::vector<To*> out;
        out.reserve(list->size());
        for (From* item : *list) {
            To* converted = item ? dynamic_cast<To*>(item) : nullptr;
            if (item && !converted && errorOnFailedConversion) ReportFailedConversion(DescribeElement(item), typeid(To));
            out.push_back(converted);
        }
        return out;
    }
    template <class To, class From>
    static std::optional<std::vector<To*>> CreateSuperList(const std::optional<std::vector<From*>>& list, bool errorOnFailedConversion) {
        static_assert(std::is_base_of_v<To, From>, "CreateSuperList converts to a base type");
        return CreateSubList<To, From>(list, errorOnFailedConversion);
    }

    // Walks the components of two objects side by side (and, with traverseChildren, their children
    // pairwise), calling back with each pair; mismatched counts or types are logged and end the
    // pairing at that level. ignoreUnityComponents skips the engine's own component types.
    static void DualTraverseComponents(Engine::SceneObject* go1, Engine::SceneObject* go2, bool traverseChildren, bool ignoreUnityComponents,
                                       const std::function<void(Engine::Component*, Engine::Component*)>& callback);
    static std::string TypeName(const std::type_info& type);             // demangled ("Engine::UI::Image")

    // Shows n widgets in the container: reuses the list's first ones, makes the missing ones from
    // the template, deactivates the rest (they stay listed).
    template <class T>
    static void ForEachPooledObject(int n, const Engine::Prototype& prefab, Engine::Transform* container, std::vector<T*>& list,
                                    const std::function<void(T*, int)>& initializer) {
        for (int i = 0; i < n; ++i) {
            if (i < static_cast<int>(list.size())) {
                auto* object = list[static_cast<std::size_t>(i)]->sceneObject();
                object->SetActive(true);
                object->SetParent(container->sceneObject(), false);
                object->SetSiblingIndex(object->parent()->childCount() - 1);
                initializer(list[static_cast<std::size_t>(i)], i);
                continue;
            }
            auto* object = prefab.Instantiate(container->sceneObject());
            T* component = object ? object->template GetComponent<T>() : nullptr;
            if (object) object->SetParent(container->sceneObject(), false);
            initializer(component, i);
            if (component) {
                list.push_back(component);
            } else {
                ReportMissingComponent(object ? object->name() : std::string(), TypeName(typeid(T)));
            }
        }
        for (std::size_t i = static_cast<std::size_t>(std::max(n, 0)); i < list.size(); ++i)
            if (list[i]) list[i]->sceneObject()->SetActive(false);
    }

private:
    static void ReportMissingComponent(const std::string& objectName, const std::string& typeName);
    static void ReportFailedConversion(const std::string& element, const std::type_info& target);
    template <class E>
    static std::string DescribeElement(const E* item) {
        if constexpr (std::is_base_of_v<Engine::Object, E>) return item->name() + " (" + TypeName(typeid(*item)) + ")";
        else return TypeName(typeid(*item));
    }
};

} // namespace Pemble::Unity
