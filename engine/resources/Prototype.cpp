/*
 * Runs template builders inside a construction scope and keeps registered templates in the runtime
 * state's map, keyed by path. Prototypes::Instantiate asks that map first and then
 * Resources::Load, which can also find a template file; both kinds end in Prototype::Instantiate.
 * The lookups accept that there is no current state and then find nothing.
 */
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"

#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Prototype::Prototype(std::string path, PrototypeBuilder builder) : m_path(std::move(path)), m_builder(std::move(builder)) {
    // Reads m_path because path has been moved from. "Pool/Coin" gives the name "Coin"; a path
    // without a slash is its own name.
    const auto slash = m_path.find_last_of('/');
    m_name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

SceneObject* Prototype::Instantiate(SceneObject* parent) const {
    auto& s = CurrentState();
    // The matching EndConstruction is called by hand on both the normal and the throwing path, so
    // a return added in between would leave the scope open.
    Lifecycle::BeginConstruction(s);
    SceneObject* root = SceneObject::Create(m_name, parent);
    // The builder, or a behaviour waking at the end of construction, may destroy the root, so
    // later steps go through this reference instead of trusting the raw pointer.
    const auto rootRef = root->ref();
    try {
        if (m_builder) m_builder(*root);
    } catch (...) {
        Log::Exception(std::current_exception(), "[Prototypes] The template \"" + m_path + "\" threw while building");
        // Nothing of the tree has woken yet, so it goes without hooks.
        if (rootRef) Object::DestroyImmediate(root);
        Lifecycle::EndConstruction(s);
        return nullptr;
    }
    Lifecycle::EndConstruction(s);
    return rootRef.Get();
}

void Prototypes::Register(std::string path, PrototypeBuilder builder) {
    auto& s = CurrentState();
    // path is copied here because the next line still needs it as the map key. Replacing an entry
    // drops only the map's hold, so handles from earlier Get calls keep the old template alive.
    auto prototype = std::make_shared<Prototype>(path, std::move(builder));
    s.prototypes[std::move(path)] = std::move(prototype);
}

bool Prototypes::IsRegistered(std::string_view path) {
    auto* s = CurrentStateOrNull();
    return s != nullptr && s->prototypes.find(path) != s->prototypes.end();
}

std::shared_ptr<Prototype> Prototypes::Get(std::string_view path) {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return nullptr;
    auto it = s->prototypes.find(path);
    return it == s->prototypes.end() ? nullptr : it->second;
}

SceneObject* Prototypes::Instantiate(std::string_view path, SceneObject* parent) {
    auto prototype = Get(path);
    if (!prototype) prototype = Resources::Load<Prototype>(path);
    if (!prototype) {
        Log::Error("[Prototypes] No template is registered at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return prototype->Instantiate(parent);
}

std::vector<std::string> Prototypes::paths() {
    std::vector<std::string> out;
    if (auto* s = CurrentStateOrNull()) {
        for (const auto& [path, prototype] : s->prototypes) out.push_back(path);
    }
    return out;
}

} // namespace Engine
