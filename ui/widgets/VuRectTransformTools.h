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
    template <class T>
    static std::optional<std::vector<T>> ListASubtractListB(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b) {
        if (!a) return std::nullopt;
        if (!b) return a;
        std::vector<T> out;
        for (const auto& item : *a)
            if (std::find(b->begin(), b->end(), item) == b->end()) out.push_back(item);
        return out;
    }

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
                ReportMissingComponent(object ? object->name() : std::string(), typeid(T).name());
            }
        }
        for (std::size_t i = static_cast<std::size_t>(std::max(n, 0)); i < list.size(); ++i)
            if (list[i]) list[i]->sceneObject()->SetActive(false);
    }

private:
    static void ReportMissingComponent(const std::string& objectName, const std::string& typeName);
};

} // namespace Pemble::Unity
