/*
 * Holds the process-wide table of component types, found by name or by C++ type, together with the
 * path handling and JSON readers that templates rely on. Readers check a value's shape and range
 * and return false on a mismatch, leaving the error text to the field descriptor that called them.
 * References are queued while the tree is being read and run afterwards, when their paths can be
 * resolved.
 */
#include "engine/resources/ComponentTypes.h"

#include <cmath>
#include <map>

#include "engine/ui/text/TextLayout.h"

namespace Engine {

namespace {

struct Registry {
    std::map<std::string, ComponentType, std::less<>> byName;
    std::map<std::type_index, std::string> byType;
};

// Created on first call, so registration works even from another file's static initialiser.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool Number(const nlohmann::json& j, float& v) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    v = static_cast<float>(d);
    return true;
}

} // namespace

SceneObject* TemplateContext::Resolve(std::string_view path) const {
    if (m_root == nullptr) return nullptr;
    if (path.empty() || path == ".") return m_root;
    return m_root->FindChild(path);
}

// Climbs from the object to the root, putting each parent's name in front, which gives
// "Panel/Button" for a Button inside Panel. Running out of parents means the object is outside the
// template.
std::string TemplateContext::PathOf(const SceneObject* object) const {
    if (object == nullptr || m_root == nullptr) return {};
    if (object == m_root) return ".";
    std::string out;
    for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (o == m_root) return out;
        out = out.empty() ? o->name() : o->name() + "/" + out;
    }
    return {};
}

// Stops at the first failure and reports the path saved when that work was queued; work already
// run stays applied. Queued work must not call Defer, as growing the vector would invalidate this
// loop.
bool TemplateContext::RunDeferred(std::string& error, std::string& where) {
    for (auto& pending : m_deferred) {
        if (!pending.work(error)) {
            where = pending.where;
            return false;
        }
    }
    m_deferred.clear();
    return true;
}

const FieldDescriptor* ComponentType::Field(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

ComponentType& ComponentTypes::Add(ComponentType type) {
    auto& r = TheRegistry();
    r.byType[type.type] = type.name;
    // Copied because the move below empties the type. The returned reference stays valid as more
    // types are added, since map nodes do not move, so fields can be chained onto it.
    auto name = type.name;
    auto& slot = r.byName[name];
    slot = std::move(type);
    return slot;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentTypes::Of(const Component& component) {
    auto& r = TheRegistry();
    auto it = r.byType.find(std::type_index(typeid(component)));
    return it == r.byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentTypes::names() {
    std::vector<std::string> out;
    for (const auto& [name, type] : TheRegistry().byName) out.push_back(name);
    return out;
}

bool FieldValue<int>::Read(const nlohmann::json& j, int& v) {
    // Refuses 3.0 as well, which JSON parsing stores as a floating-point number.
    if (!j.is_number_integer()) return false;
    const auto n = j.get<long long>();
    if (n < -2147483647LL || n > 2147483647LL) return false;
    v = static_cast<int>(n);
    return true;
}

bool FieldValue<float>::Read(const nlohmann::json& j, float& v) { return Number(j, v); }

bool FieldValue<Vector2>::Read(const nlohmann::json& j, Vector2& v) {
    // A failure on the second number leaves x already written, so callers read into a temporary,
    // as Member and Property do.
    return j.is_array() && j.size() == 2 && Number(j[0], v.x) && Number(j[1], v.y);
}

bool FieldValue<Vector3>::Read(const nlohmann::json& j, Vector3& v) {
    return j.is_array() && j.size() == 3 && Number(j[0], v.x) && Number(j[1], v.y) && Number(j[2], v.z);
}

bool FieldValue<Rect>::Read(const nlohmann::json& j, Rect& v) {
    return j.is_array() && j.size() == 4 && Number(j[0], v.x) && Number(j[1], v.y) && Number(j[2], v.width) && Number(j[3], v.height);
}

bool FieldValue<Color>::Read(const nlohmann::json& j, Color& v) {
    if (j.is_string()) return UI::TextLayout::ParseColor(j.get<std::string>(), v);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so [1, 0.5, 0] reads as opaque.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!Number(j[i], parts[i]) || parts[i] < 0 || parts[i] > 1) return false;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

} // namespace Engine
