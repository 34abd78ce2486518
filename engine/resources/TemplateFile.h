#pragma once
// Templates authored as data: "<path>.prefab.json" under the resources folder
// holds one object tree:
//
//   { "name": "ui_simple_okay_popup", "active": true, "tag": "Untagged",
//     "rectTransform": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//                        "sizeDelta": [0,0], "anchoredPosition": [0,0], "localScale": [1,1,1] },
//     "components": [ { "type": "Engine.UI.Button", "enabled": true, "fields": { "interactable": true } } ],
//     "children": [ ... ] }
//
// An object below a rect transform gets one of its own even when the file
// gives none. Components are created by their registered type name and their fields read
// through the type's field list (see ComponentTypes). Resources::Load<Prototype>
// finds such a file when no template is registered in code at the path. A file
// is checked when first loaded by building it once without waking anything:
// an unknown key, component type or field, a bad value or reference, a tree
// deeper or larger than the limits refuses the whole file, with one error
// naming the file and the place inside it, and leaves nothing behind.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class Prototype;
class SceneObject;

class TemplateFile {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxObjects = 4096;
    static constexpr const char* kExtension = ".prefab.json";

    static std::shared_ptr<Prototype> Load(std::string_view path);                  // null when no file, or refused (logged)
    static std::shared_ptr<Prototype> FromJson(std::string path, nlohmann::json document, std::string label);   // checked like a file
    static nlohmann::json Write(const SceneObject& root);                           // the tree in the file format (registered components only)
    // A copy of an object's tree (its registered components and their authored fields) under
    // parent, at the end of its children; null when the tree cannot be written back.
    static SceneObject* Clone(const SceneObject& original, SceneObject* parent);
};

} // namespace Engine
