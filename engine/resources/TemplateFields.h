/*
 * Makes field descriptors whose read and write functions carry JSON values into component members
 * and back. References are read in two steps: the read function checks and copies the paths while
 * the tree is still being built, and a deferred step resolves them when the whole tree exists.
 * Prototypes need nothing from the tree and are loaded during the read itself. A reader reports a
 * value of the wrong kind by returning false with a message.
 */
#pragma once
// More template field kinds, beside Member, Property, Reference and SpriteField:
//   ReferenceList    a list of objects or components of the template, by paths from its root
//   PrototypeField   another template by resources path (a pool's widget, a nested piece),
//                    loaded when the field is read; written back as null like sprites

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"

namespace Engine {

// R decides the lookup: the object itself, its transform, or a component on it. The transform is
// cast, so asking for a RectTransform on an object with a plain one gives null. Null therefore
// means either that the path leads nowhere or that the object lacks the component.
template <class R>
R* ResolveTemplateTarget(TemplateContext& ctx, const std::string& path) {
    SceneObject* target = ctx.Resolve(path);
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<R, SceneObject>) return target;
    else if constexpr (std::is_base_of_v<Transform, R>) return dynamic_cast<R*>(target->transform());
    else return target->GetComponent<R>();
}

template <class T, class R>
FieldDescriptor ReferenceList(std::string name, std::vector<Ref<R>> T::*member) {
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, TemplateContext& ctx, std::string& error) {
        // Null leaves the member as the component set it up, while an empty array replaces it with
        // an empty list.
        if (j.is_null()) return true;
        if (!j.is_array()) {
            error = "the references \"" + name + "\" are not a list of paths";
            return false;
        }
        std::vector<std::string> paths;
        for (const auto& item : j) {
            if (!item.is_string()) {
                error = "the references \"" + name + "\" hold something that is not a path";
                return false;
            }
            paths.push_back(item.get<std::string>());
        }
        const Ref<Component> self(&c);
        // A path may name an object that comes later in the document, so resolving waits for
        // RunDeferred. The paths and name are copied, but ctx is captured by reference and must
        // outlive the deferred step; BuildTree holds it on its stack until then.
        ctx.Defer([self, member, paths, name, &ctx](std::string& err) {
            std::vector<Ref<R>> found;
            for (const auto& path : paths) {
                R* target = ResolveTemplateTarget<R>(ctx, path);
                if (target == nullptr) {
                    err = "the references \"" + name + "\" name \"" + path + "\", which is not in the template or lacks the component";
                    return false;
                }
                found.emplace_back(target);
            }
            // The member is replaced in one move after every path has resolved, so a failing path
            // leaves the old list untouched.
            if (auto* owner = self.GetIncludingDestroyed()) static_cast<T&>(*owner).*member = std::move(found);
            return true;
        });
        return true;
    };
    f.write = [member](const Component& c, const TemplateContext& ctx) -> nlohmann::json {
        auto list = nlohmann::json::array();
        for (const auto& ref : static_cast<const T&>(c).*member) {
            R* target = ref.Get();
            // Dead references are skipped, so the written list can be shorter than the member:
            // three references with one target destroyed give two paths.
            if (target == nullptr) continue;
            const SceneObject* o = nullptr;
            if constexpr (std::is_same_v<R, SceneObject>) o = target;
            else o = target->sceneObject();
            list.push_back(ctx.PathOf(o));
        }
        return list;
    };
    return f;
}

template <class T>
FieldDescriptor PrototypeField(std::string name, std::shared_ptr<Prototype> T::*member) {
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, TemplateContext&, std::string& error) {
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the template \"" + name + "\" is not a path";
            return false;
        }
        // If the path leads to a template file that is not cached yet, its own trial build runs
        // inside the build now under way, so construction scopes nest.
        static_cast<T&>(c).*member = Resources::Load<Prototype>(j.get<std::string>());
        return true;
    };
    f.write = [](const Component&, const TemplateContext&) -> nlohmann::json { return nullptr; };
    return f;
}

} // namespace Engine
