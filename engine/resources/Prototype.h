#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

// Builds an object tree into a fresh root (already named after the template).
using PrototypeBuilder = std::function<void(SceneObject& root)>;

// An object template: a builder registered in code under a resources path.
// Load it with Resources::Load<Prototype>(path) or Prototypes::Get(path).
class Prototype {
public:
    Prototype(std::string path, PrototypeBuilder builder);

    const std::string& path() const { return m_path; }
    const std::string& name() const { return m_name; }        // the last path segment: the root's name

    // Build a new tree under parent (a root of the active scene when null). The
    // whole tree is built before any of its behaviours wakes. Null when the
    // builder threw (logged; the half-built tree is destroyed).
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    std::string m_path;
    std::string m_name;
    PrototypeBuilder m_builder;
};

// The registry of object templates of the current Runtime. Main thread.
class Prototypes {
public:
    static void Register(std::string path, PrototypeBuilder builder);     // replaces a template of the same path
    static bool IsRegistered(std::string_view path);
    static std::shared_ptr<Prototype> Get(std::string_view path);         // null when none
    static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);   // null (and an error) when none
    static std::vector<std::string> paths();
};

} // namespace Engine
