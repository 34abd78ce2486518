#pragma once
// RolodexUI: a horizontal, scrollable strip of objects (card widgets, as a rule) drawn like a
// rolodex: the one nearest the middle largest and in front, the others shrinking, crowding
// together and fading toward the edges. Scrolling moves invisible placeholders under the scroll
// view's content; each object rides a holder under a separate, non-scrolling container, placed
// from its placeholder after every add, removal, layout reconstruction and scroll.
// Zeph::EntangledObject is the holder's component: it lets its card widget load its art once
// the holder is large enough to be seen. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/ui/CardUI.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/widgets/VuTable.h"

namespace Zeph {

class EntangledObject : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::SceneObject> ribbonRoot;
    Engine::Ref<Engine::UI::Text> ribbonLabel;
    Engine::Ref<CardUI> cardUI;
    bool canLoadCardImage = false;

protected:
    void Update() override;

private:
    Engine::Vector3 m_lastScale{-1, -1, -1};
    Engine::Vector2 m_lastPosition{-1e9f, -1e9f};
};

}  // namespace Zeph

class RolodexUI : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr float HALF = 0.5f;

    struct RolodexEntry {
        Engine::Ref<Engine::RectTransform> scrollableObject;
        Engine::Ref<Engine::RectTransform> entangledObject;
        Engine::Ref<Engine::SceneObject> originalObject;
        Engine::Ref<Engine::UI::CanvasGroup> entangledObjectCanvasGroup;
        friend bool operator==(const RolodexEntry&, const RolodexEntry&) = default;
    };

    // Walked from the front-most entry back, removing one entry per step; nothing happens until walked.
    class ClearSequence {
    public:
        class iterator {
        public:
            Engine::SceneObject* operator*() const { return m_current; }
            iterator& operator++();
            bool operator!=(const iterator& other) const { return m_index != other.m_index; }

        private:
            friend class ClearSequence;
            void Advance();
            ClearSequence* m_sequence = nullptr;
            std::ptrdiff_t m_index = -1;
            Engine::SceneObject* m_current = nullptr;
        };
        iterator begin();
        iterator end() { return {}; }

    private:
        friend class RolodexUI;
        RolodexUI* m_owner = nullptr;
        std::vector<RolodexEntry> m_entries;
    };

    Engine::Ref<Engine::RectTransform> viewport, scrollableContent, entangledContent;
    Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup> staticLayoutGroup;
    std::shared_ptr<Engine::Prototype> scrollablePrefab, entangledPrefab;
    float separationExponent = 0.03f;
    float separationFactor = 750.0f;
    float compressionExponent = 0.2f;
    float scaleFactor = 1.0f;
    float minimumCardScale = 0.0f;   // "rolodexMinCardScale", read when the widget wakes
    Engine::Ref<Engine::SceneObject> previousFrontObject;
    std::vector<RolodexEntry> rolodexEntries;

    using AddedCallback = std::function<void(Engine::SceneObject& object, Zeph::EntangledObject* holder)>;
    void AddObjectToRolodex(Engine::SceneObject& obj, AddedCallback callback);
    bool RemoveObjectFromRolodex(Engine::SceneObject* obj);
    ClearSequence ClearRolodex();
    void UpdateLayout();
    std::vector<Engine::SceneObject*> objectsInRolodex() const;
    std::vector<Zeph::EntangledObject*> entangledObjects() const;

protected:
    void Awake() override;
    void LateUpdate() override;   // follows the scroll position

private:
    void Place(const RolodexEntry& entry);
    Engine::Vector2 m_lastScroll{-1e9f, -1e9f};
};
