#pragma once
// Component types by name, for templates authored as data.
//
// Each component a template file may name is registered once with its full
// name ("Engine.UI.Button"), a way to add it to an object and its authored
// fields: each field reads itself from JSON (checking the value) and writes
// itself back. The engine sits below core, so it keeps this small registry of
// its own instead of core's type registry; higher layers register their
// components here the same way (ComponentTypes::Register<T>("Zeph.CardView")
// with Member/Property fields). References to other objects and components
// are paths relative to the template's root, resolved once the whole tree is
// built. Process-wide; registration is not thread-safe (do it at start-up).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class RectTransform;

// What a field reader may need: deferred work once the tree is built (to
// resolve references), and the template root for writing paths back.
class TemplateContext {
public:
    explicit TemplateContext(SceneObject* root) : m_root(root) {}
    SceneObject* root() const { return m_root; }
    void Defer(std::function<bool(std::string& error)> work) { m_deferred.push_back({currentPath, std::move(work)}); }
    SceneObject* Resolve(std::string_view path) const;      // "" or "." is the root itself; null when none
    std::string PathOf(const SceneObject* object) const;    // relative to the root; empty when outside it
    bool RunDeferred(std::string& error, std::string& where);

    std::string currentPath;                                // the JSON path being read, for messages

private:
    struct Pending {
        std::string where;
        std::function<bool(std::string&)> work;
    };
    SceneObject* m_root;
    std::vector<Pending> m_deferred;
};

struct FieldDescriptor {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, TemplateContext&, std::string& error)> read;
    std::function<nlohmann::json(const Component&, const TemplateContext&)> write;
};

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<Component*(SceneObject&)> add;
    std::vector<FieldDescriptor> fields;

    const FieldDescriptor* Field(std::string_view field) const;
    ComponentType& With(FieldDescriptor field) {           // chain field registrations
        fields.push_back(std::move(field));
        return *this;
    }
};

class ComponentTypes {
public:
    template <class T> static ComponentType& Register(std::string name);   // replaces a type of the same name
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& component);          // by its dynamic type; null when unregistered
    static std::vector<std::string> names();

private:
    static ComponentType& Add(ComponentType type);
};

// --- field values ------------------------------------------------------------

template <class V, class = void>
struct FieldValue;   // Read(json, V&) -> bool, Write(const V&) -> json

template <> struct FieldValue<bool> {
    static bool Read(const nlohmann::json& j, bool& v) { if (!j.is_boolean()) return false; v = j.get<bool>(); return true; }
    static nlohmann::json Write(bool v) { return v; }
};
template <> struct FieldValue<int> {
    static bool Read(const nlohmann::json& j, int& v);
    static nlohmann::json Write(int v) { return v; }
};
template <> struct FieldValue<float> {
    static bool Read(const nlohmann::json& j, float& v);
    static nlohmann::json Write(float v) { return v; }
};
template <> struct FieldValue<std::string> {
    static bool Read(const nlohmann::json& j, std::string& v) { if (!j.is_string()) return false; v = j.get<std::string>(); return true; }
    static nlohmann::json Write(const std::string& v) { return v; }
};
template <> struct FieldValue<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& v);
    static nlohmann::json Write(Vector2 v) { return nlohmann::json::array({v.x, v.y}); }
};
template <> struct FieldValue<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& v);
    static nlohmann::json Write(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};
template <> struct FieldValue<Color> {
    static bool Read(const nlohmann::json& j, Color& v);   // "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1
    static nlohmann::json Write(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
};
template <> struct FieldValue<Rect> {
    static bool Read(const nlohmann::json& j, Rect& v);    // [x, y, width, height]
    static nlohmann::json Write(const Rect& v) { return nlohmann::json::array({v.x, v.y, v.width, v.height}); }
};
// Enumerations are written as their numbers.
template <class E> struct FieldValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& j, E& v) {
        int n = 0;
        if (!FieldValue<int>::Read(j, n) || n < 0 || n > 64) return false;
        v = static_cast<E>(n);
        return true;
    }
    static nlohmann::json Write(E v) { return static_cast<int>(v); }
};

// A public data member.
template <class T, class V>
FieldDescriptor Member(std::string name, V T::*member) {
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, TemplateContext&, std::string& error) {
        V value{};
        if (!FieldValue<V>::Read(j, value)) {
            error = "the field \"" + name + "\" has a value of the wrong kind";
            return false;
        }
        static_cast<T&>(c).*member = value;
        return true;
    };
    f.write = [member](const Component& c, const TemplateContext&) { return FieldValue<V>::Write(static_cast<const T&>(c).*member); };
    return f;
}

// A property with a getter and a setter.
template <class T, class V, class G, class S>
FieldDescriptor Property(std::string name, G getter, S setter) {
    FieldDescriptor f;
    f.name = name;
    f.read = [setter, name](Component& c, const nlohmann::json& j, TemplateContext&, std::string& error) {
        V value{};
        if (!FieldValue<V>::Read(j, value)) {
            error = "the field \"" + name + "\" has a value of the wrong kind";
            return false;
        }
        (static_cast<T&>(c).*setter)(value);
        return true;
    };
    f.write = [getter](const Component& c, const TemplateContext&) { return FieldValue<V>::Write((static_cast<const T&>(c).*getter)()); };
    return f;
}

// A reference to an object or component of the template, by path from its root.
template <class T, class R>
FieldDescriptor Reference(std::string name, Ref<R> T::*member) {
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, TemplateContext& ctx, std::string& error) {
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the reference \"" + name + "\" is not a path";
            return false;
        }
        const auto path = j.get<std::string>();
        const Ref<Component> self(&c);
        ctx.Defer([self, member, path, name, &ctx](std::string& err) {
            SceneObject* target = ctx.Resolve(path);
            R* found = nullptr;
            if (target != nullptr) {
                if constexpr (std::is_same_v<R, SceneObject>) found = target;
                else if constexpr (std::is_base_of_v<Transform, R>) found = dynamic_cast<R*>(target->transform());
                else found = target->GetComponent<R>();
            }
            if (found == nullptr) {
                err = "the reference \"" + name + "\" names \"" + path + "\", which is not in the template or lacks the component";
                return false;
            }
            if (auto* owner = self.GetIncludingDestroyed()) static_cast<T&>(*owner).*member = found;
            return true;
        });
        return true;
    };
    f.write = [member](const Component& c, const TemplateContext& ctx) -> nlohmann::json {
        R* target = (static_cast<const T&>(c).*member).Get();
        if (target == nullptr) return nullptr;
        const SceneObject* o = nullptr;
        if constexpr (std::is_same_v<R, SceneObject>) o = target;
        else o = target->sceneObject();
        return ctx.PathOf(o);
    };
    return f;
}

template <class T>
ComponentType& ComponentTypes::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentTypes::Register needs a component type");
    ComponentType type;
    type.name = std::move(name);
    type.type = std::type_index(typeid(T));
    type.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    return Add(std::move(type));
}

} // namespace Engine
