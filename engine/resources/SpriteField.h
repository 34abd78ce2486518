#pragma once
// A template field holding a sprite by resources path ("name@Sheet" for a sheet's sprite).
// Written back as null: templates name their pictures, components do not remember paths.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Resources.h"

namespace Engine {

template <class T>
FieldDescriptor SpriteField(std::string name, std::shared_ptr<Sprite> T::*member) {
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, TemplateContext&, std::string& error) {
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the sprite \"" + name + "\" is not a path";
            return false;
        }
        static_cast<T&>(c).*member = Resources::Load<Sprite>(j.get<std::string>());
        return true;
    };
    f.write = [](const Component&, const TemplateContext&) -> nlohmann::json { return nullptr; };
    return f;
}

} // namespace Engine
