// Template files. Sections: building a tree from a document; writing one
// back; loading and checking a file.

#include "engine/resources/TemplateFile.h"

#include <stdexcept>

#include "engine/internal/RuntimeState.h"
#include "engine/platform/Log.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// A refusal: what is wrong and where in the document.
struct TemplateError : std::runtime_error {
    TemplateError(const std::string& what, std::string where_) : std::runtime_error(what), where(std::move(where_)) {}
    // A slash path into the document, such as "/children/0/components/1/type"; empty means the
    // root object.
    std::string where;
};

// --- building a tree ----------------------------------------------------------------

struct Builder {
    // One context serves the whole tree, so the deferred steps of all its fields are gathered
    // together and resolve against the same root.
    TemplateContext& ctx;
    // Counts over the whole tree, not per level.
    int objects = 0;

    // Unwinds the entire recursion. The builder destroys nothing, so whoever created the root must
    // remove the half-built tree.
    [[noreturn]] void Fail(const std::string& what, const std::string& where) { throw TemplateError(what, where); }

    template <class V>
    void ReadValue(const nlohmann::json& j, V& out, const std::string& where, const char* key) {
        // V follows from the member passed in, so one helper serves both the Vector2 and the
        // Vector3 fields.
        if (!FieldValue<V>::Read(j, out)) Fail(std::string("the value of \"") + key + "\" is of the wrong kind", where);
    }

    void ApplyRect(SceneObject& o, const nlohmann::json& j, const std::string& where) {
        if (!j.is_object()) Fail("\"rectTransform\" is not an object", where);
        // Node may already have given this object a rect transform because its parent has one, so
        // one is added only when missing.
        auto* rt = dynamic_cast<RectTransform*>(o.transform());
        if (rt == nullptr) rt = o.AddComponent<RectTransform>();
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "anchorMin") ReadValue(value, rt->anchorMin, at, "anchorMin");
            else if (key == "anchorMax") ReadValue(value, rt->anchorMax, at, "anchorMax");
            else if (key == "pivot") ReadValue(value, rt->pivot, at, "pivot");
            else if (key == "sizeDelta") ReadValue(value, rt->sizeDelta, at, "sizeDelta");
            else if (key == "anchoredPosition") ReadValue(value, rt->anchoredPosition, at, "anchoredPosition");
            else if (key == "localScale") ReadValue(value, rt->localScale, at, "localScale");
            else Fail("unknown rect transform field \"" + key + "\"", at);
        }
    }

    void ApplyComponent(SceneObject& o, const nlohmann::json& j, const std::string& where) {
        if (!j.is_object()) Fail("a component is not an object", where);
        const auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) Fail("a component has no \"type\"", where);
        const auto typeName = typeIt->get<std::string>();
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (type == nullptr) Fail("unknown component type \"" + typeName + "\"", where + "/type");
        // Checked before the component is added, so a misspelt key such as "field" is refused
        // instead of its values being silently ignored.
        for (const auto& [key, value] : j.items()) {
            if (key != "type" && key != "enabled" && key != "fields") Fail("unknown component key \"" + key + "\"", where + "/" + key);
        }
        Component* c = type->add(o);
        if (c == nullptr) Fail("the component \"" + typeName + "\" could not be added", where);
        if (auto fields = j.find("fields"); fields != j.end()) {
            if (!fields->is_object()) Fail("\"fields\" is not an object", where + "/fields");
            // nlohmann::json keeps object keys sorted, so fields are applied in key order, not in
            // the order written: "alpha" is read before "speed" wherever they stand in the file.
            for (const auto& [key, value] : fields->items()) {
                const std::string at = where + "/fields/" + key;
                const FieldDescriptor* field = type->Field(key);
                if (field == nullptr) Fail("unknown field \"" + key + "\" of \"" + typeName + "\"", at);
                std::string error;
                // Set before the read, because a reader that defers work passes no place of its
                // own, and a fault found later still has to be located.
                ctx.currentPath = at;
                if (!field->read(*c, value, ctx, error)) Fail(error, at);
            }
        }
        if (auto enabled = j.find("enabled"); enabled != j.end()) {
            if (!enabled->is_boolean()) Fail("\"enabled\" is not true or false", where + "/enabled");
            // Only a Behaviour can be switched off; on other components a valid "enabled" is
            // accepted and has no effect.
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(enabled->get<bool>());
        }
    }

    // Fills an object its caller has already created, which lets the root and the children share
    // this one path. Children are handled by recursion, each attached to its parent before its own
    // node is read.
    void Node(SceneObject& o, const nlohmann::json& j, const std::string& where, int depth) {
        // The root has depth 0, so kMaxDepth itself is still allowed. Each tree level costs two
        // JSON levels, the object and its "children" list, so in a file the default JSON limit of
        // 128 already stops trees beyond depth 63. Clone passes a document that never went through
        // the parser, and there only this check bounds the recursion.
        if (depth > TemplateFile::kMaxDepth) Fail("the tree is deeper than " + std::to_string(TemplateFile::kMaxDepth), where);
        if (++objects > TemplateFile::kMaxObjects) Fail("the tree has more than " + std::to_string(TemplateFile::kMaxObjects) + " objects", where);
        if (!j.is_object()) Fail("an object is not a JSON object", where);
        // Below a rect transform every object is a UI element with one of its own.
        if (o.parent() != nullptr && dynamic_cast<RectTransform*>(o.parent()->transform()) != nullptr &&
            dynamic_cast<RectTransform*>(o.transform()) == nullptr) {
            // Done before the keys are read, so a "rectTransform" section finds this one and only
            // sets its values.
            o.AddComponent<RectTransform>();
        }
        bool active = true;
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "name") {
                if (!value.is_string() || value.get<std::string>().empty()) Fail("\"name\" is not a name", at);
                // The root keeps the name its creator gave it, which for a prototype is the last
                // segment of its path. Its "name" is still checked.
                if (depth > 0) o.SetName(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) Fail("\"active\" is not true or false", at);
                active = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string()) Fail("\"tag\" is not text", at);
                o.SetTag(value.get<std::string>());
            } else if (key == "rectTransform") {
                ApplyRect(o, value, at);
            } else if (key != "components" && key != "children") {
                Fail("unknown key \"" + key + "\"", at);
            }
        }
        // Both lists wait until the key loop is over. In sorted order "children" comes before
        // "rectTransform", and a child looks at its parent's transform to decide whether it needs
        // a rect transform itself.
        if (auto components = j.find("components"); components != j.end()) {
            if (!components->is_array()) Fail("\"components\" is not a list", where + "/components");
            for (std::size_t i = 0; i < components->size(); ++i) ApplyComponent(o, (*components)[i], where + "/components/" + std::to_string(i));
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) Fail("\"children\" is not a list", where + "/children");
            for (std::size_t i = 0; i < children->size(); ++i) {
                const auto& child = (*children)[i];
                // Used when the child gives no name. A child that is not an object also gets this
                // far, and Node then refuses it with its exact place.
                std::string name = "GameObject";
                if (child.is_object()) {
                    if (auto n = child.find("name"); n != child.end() && n->is_string()) name = n->get<std::string>();
                }
                auto* c = SceneObject::Create(name, &o);
                Node(*c, child, where + "/children/" + std::to_string(i), depth + 1);
            }
        }
        // The key loop only noted this value; the object is switched off once its components and
        // children are in place.
        if (!active) o.SetActive(false);
    }
};

// Nodes first, deferred steps second: a reference in the first component may name the last object
// of the document. Any fault leaves as an exception, with the root still standing for the caller
// to destroy.
void BuildTree(SceneObject& root, const nlohmann::json& document) {
    TemplateContext ctx(&root);
    Builder builder{ctx};
    builder.Node(root, document, "", 0);
    std::string error, where;
    if (!ctx.RunDeferred(error, where)) throw TemplateError(error, where);
}

// --- writing a tree back ------------------------------------------------------------

nlohmann::json WriteNode(const SceneObject& o, const TemplateContext& ctx) {
    // Mirrors Node and writes only keys that Node accepts. What a new object has anyway is left
    // out: being active, the tag "Untagged", and empty lists.
    nlohmann::json j = nlohmann::json::object();
    j["name"] = o.name();
    if (!o.activeSelf()) j["active"] = false;
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (auto* rt = dynamic_cast<const RectTransform*>(o.transform())) {
        j["rectTransform"] = {{"anchorMin", FieldValue<Vector2>::Write(rt->anchorMin)},
                              {"anchorMax", FieldValue<Vector2>::Write(rt->anchorMax)},
                              {"pivot", FieldValue<Vector2>::Write(rt->pivot)},
                              {"sizeDelta", FieldValue<Vector2>::Write(rt->sizeDelta)},
                              {"anchoredPosition", FieldValue<Vector2>::Write(rt->anchoredPosition)},
                              {"localScale", FieldValue<Vector3>::Write(rt->localScale)}};
    }
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : o.components()) {
        // Transforms are not written as components; a rect transform has its own section above.
        // Components already destroyed may still be in the list.
        if (c->destroyed() || dynamic_cast<const Transform*>(c.get()) != nullptr) continue;
        const ComponentType* type = ComponentTypes::Of(*c);
        // A type that is not registered is left out, because on reading an unknown name would
        // refuse the whole document.
        if (type == nullptr) continue;
        nlohmann::json entry = {{"type", type->name}};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b != nullptr && !b->enabled()) entry["enabled"] = false;
        nlohmann::json fields = nlohmann::json::object();
        // A field that writes null, such as a SpriteField, leaves the new component's own starting
        // value in place when read back.
        for (const auto& f : type->fields) fields[f.name] = f.write(*c, ctx);
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : o.children()) {
        if (!child->destroyed()) children.push_back(WriteNode(*child, ctx));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

} // namespace

nlohmann::json TemplateFile::Write(const SceneObject& root) {
    // The cast only satisfies the context's constructor; WriteNode takes both the object and the
    // context as const.
    TemplateContext ctx(const_cast<SceneObject*>(&root));
    return WriteNode(root, ctx);
}

// --- loading and checking a file ------------------------------------------------------

std::shared_ptr<Prototype> TemplateFile::FromJson(std::string path, nlohmann::json document, std::string label) {
    // Build once, asleep, to find every fault before anyone instantiates it.
    auto& s = CurrentState();
    Lifecycle::BeginConstruction(s);
    SceneObject* trial = SceneObject::Create("TemplateCheck");
    const Ref<SceneObject> trialRef(trial);
    std::string refusal;
    try {
        BuildTree(*trial, document);
    } catch (const TemplateError& e) {
        // The root's empty place is shown as "/", so the message always names one.
        refusal = std::string(e.what()) + " (at \"" + (e.where.empty() ? "/" : e.where) + "\")";
    } catch (const std::exception& e) {
        // Exceptions that do not come from Fail, for example from a field reader, carry no place,
        // so only their text is reported.
        refusal = e.what();
    }
    // Destroyed while the construction scope is still open, so the trial's behaviours never wake.
    // The reference covers a root that was destroyed during the build.
    if (trialRef) Object::DestroyImmediate(trial);
    Lifecycle::EndConstruction(s);
    if (!refusal.empty()) {
        Log::Error("[Prototypes] The template file \"" + label + "\" is refused: " + refusal);
        return nullptr;
    }
    // Copies of the builder function share this one constant document instead of duplicating the
    // JSON, and it lives as long as the last of them. Every Instantiate builds from it again with
    // a fresh context.
    auto shared = std::make_shared<const nlohmann::json>(std::move(document));
    return std::make_shared<Prototype>(std::move(path), [shared](SceneObject& root) { BuildTree(root, *shared); });
}

SceneObject* TemplateFile::Clone(const SceneObject& original, SceneObject* parent) {
    // The copy goes through a document, so it carries only what a template can express, and the
    // tree is built twice: once as the trial and once for real. The prototype is not cached and
    // goes away on return.
    auto prototype = FromJson("clone of " + original.name(), Write(original), "copy of " + original.path());
    if (!prototype) return nullptr;
    SceneObject* copy = prototype->Instantiate(parent);
    // The prototype's name comes from its path: "clone of Coin" stays whole, and an object called
    // "a/b" would become "b". The original name is therefore put back.
    if (copy != nullptr) copy->SetName(original.name());
    return copy;
}

std::shared_ptr<Prototype> TemplateFile::Load(std::string_view path) {
    // Looked up first so that a missing file gives null without a message. A null from LoadJson
    // below is then a file that was found but could not be read or parsed.
    const auto file = Resources::FindFile(path, {kExtension});
    if (file.empty()) return nullptr;
    auto document = Resources::LoadJson(path, {kExtension});
    const std::string label = std::string(path) + kExtension;
    if (!document) {
        Log::Error("[Prototypes] The template file \"" + label + "\" is refused: it is not readable JSON within the limits");
        return nullptr;
    }
    return FromJson(std::string(path), std::move(*document), label);
}

} // namespace Engine
