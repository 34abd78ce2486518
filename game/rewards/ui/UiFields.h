#pragma once
// Template fields the reward, campaign and quest screens author beyond the engine's single
// members and references: lists of references (pips, stars, skill widgets), lists of sprites
// by path, and lists of small records read by a function of the caller. Each list is bounded
// (at most kMaxListEntries) and a wrong entry refuses the template with the entry's place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"
#include "ui/manager/VuUIEntityFields.h"

namespace Zeph::UiFields {

inline constexpr std::size_t kMaxListEntries = 256;

// The fields every screen's entity takes from its template: its back action and the button
// that runs it.
using Pemble::Unity::UI::EntityFields;

// Resolves one path of the template to R (a scene object, the transform or a component).
template <class R>
R* ResolveAs(Engine::TemplateContext& ctx, const std::string& path) {
    Engine::SceneObject* target = ctx.Resolve(path);
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<R, Engine::SceneObject>) return target;
    else if constexpr (std::is_base_of_v<Engine::Transform, R>) return dynamic_cast<R*>(target->transform());
    else return target->GetComponent<R>();
}

// ["Pips/0", "Pips/1", ...]: a list of references, in order.
template <class T, class R>
Engine::FieldDescriptor ReferenceList(std::string name, std::vector<Engine::Ref<R>> T::*member) {
    Engine::FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        if (!j.is_array() || j.size() > kMaxListEntries) {
            error = "the field \"" + name + "\" is not a list of at most 256 paths";
            return false;
        }
        auto& owner = static_cast<T&>(c);
        (owner.*member).assign(j.size(), {});
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string()) {
                error = "entry " + std::to_string(i) + " of \"" + name + "\" is not a path";
                return false;
            }
            const std::string path = j[i].template get<std::string>();
            const Engine::Ref<Engine::Component> self(&c);
            ctx.Defer([self, member, i, path, name, &ctx](std::string& err) {
                R* found = ResolveAs<R>(ctx, path);
                if (found == nullptr) {
                    err = "entry " + std::to_string(i) + " of \"" + name + "\" names \"" + path + "\", which is not in the template or lacks the component";
                    return false;
                }
                if (auto* o = self.GetIncludingDestroyed()) (static_cast<T&>(*o).*member)[i] = found;
                return true;
            });
        }
        return true;
    };
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nlohmann::json::array(); };
    return f;
}

// ["star_bronze@Art/Campaign/Stars", ...]: sprites by resources path; a null entry stays empty.
template <class T>
Engine::FieldDescriptor SpriteList(std::string name, std::vector<std::shared_ptr<Engine::Sprite>> T::*member) {
    Engine::FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        if (!j.is_array() || j.size() > kMaxListEntries) {
            error = "the field \"" + name + "\" is not a list of at most 256 sprite paths";
            return false;
        }
        auto& list = static_cast<T&>(c).*member;
        list.assign(j.size(), nullptr);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (j[i].is_null()) continue;
            if (!j[i].is_string()) {
                error = "entry " + std::to_string(i) + " of \"" + name + "\" is not a sprite path";
                return false;
            }
            list[i] = Engine::Resources::Load<Engine::Sprite>(j[i].template get<std::string>());
        }
        return true;
    };
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nlohmann::json::array(); };
    return f;
}

// A list of records: `readEntry` fills entry i from its JSON (and may defer reference lookups
// through the context); it returns false with `error` set for a wrong entry.
template <class T, class E>
Engine::FieldDescriptor RecordList(
    std::string name, std::vector<E> T::*member,
    std::function<bool(const Engine::Ref<Engine::Component>& self, std::size_t index, const nlohmann::json& entry,
                       Engine::TemplateContext& ctx, std::string& error)>
        readEntry) {
    Engine::FieldDescriptor f;
    f.name = name;
    f.read = [member, name, readEntry](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        if (!j.is_array() || j.size() > kMaxListEntries) {
            error = "the field \"" + name + "\" is not a list of at most 256 entries";
            return false;
        }
        (static_cast<T&>(c).*member).assign(j.size(), E{});
        const Engine::Ref<Engine::Component> self(&c);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_object() || !readEntry(self, i, j[i], ctx, error)) {
                if (error.empty()) error = "entry " + std::to_string(i) + " of \"" + name + "\" is not a record";
                return false;
            }
        }
        return true;
    };
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nlohmann::json::array(); };
    return f;
}

// The entry i of a record list of the component, for the deferred lookups of `readEntry`.
template <class T, class E>
E* EntryOf(const Engine::Ref<Engine::Component>& self, std::vector<E> T::*member, std::size_t index) {
    auto* owner = self.GetIncludingDestroyed();
    if (owner == nullptr) return nullptr;
    auto& list = static_cast<T&>(*owner).*member;
    return index < list.size() ? &list[index] : nullptr;
}

// A path read for entry `index` of a record list, resolved once the whole template is built:
// `assign(entry, object)` stores what it needs of the object and says whether it found it. A path
// that is not in the template, an entry gone meanwhile or a refusal of `assign` fails the
// template with "<what> names "<path>"<as>, which is not in the template or lacks the component".
template <class T, class E, class Assign>
void DeferEntryPath(Engine::TemplateContext& ctx, const Engine::Ref<Engine::Component>& self, std::vector<E> T::*member, std::size_t index,
                    std::string path, std::string what, std::string as, Assign assign) {
    ctx.Defer([self, member, index, path = std::move(path), what = std::move(what), as = std::move(as), assign, &ctx](std::string& err) {
        auto* target = ctx.Resolve(path);
        auto* entry = EntryOf(self, member, index);
        if (target == nullptr || entry == nullptr || !assign(*entry, *target)) {
            err = what + " names \"" + path + "\"" + as + ", which is not in the template or lacks the component";
            return false;
        }
        return true;
    });
}

}  // namespace Zeph::UiFields
