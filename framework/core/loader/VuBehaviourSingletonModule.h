#pragma once
// VuBehaviourSingletonModule<T>: the base of scene-component services that are modules.
//
// A scene singleton (see VuSingletonBehaviour) that registers itself with the module loader
// at its load priority, the first time it is enabled or started while a loader exists, and
// at most once in its life. One that finds no loader loads only when enabled again later.
// Trap: subclasses that override OnEnable or Start call this base's version.

#include "core/loader/HexlingLoader.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuSingletonBehaviour.h"

namespace Hexling::Unity {

template <class T>
class VuBehaviourSingletonModule : public VuSingletonBehaviour<T>, public Hexling::Core::ILoadableModule {
public:
    virtual int loadPriority() const { return 0; }
    bool hasRegisteredLoader() const { return m_hasRegisteredLoader; }

protected:
    VuBehaviourSingletonModule() = default;
    void OnEnable() override { RegisterWithLoader(); }
    void Start() override { RegisterWithLoader(); }

private:
    void RegisterWithLoader() {
        if (m_hasRegisteredLoader) return;
        HexlingLoader* loader = HexlingLoader::Get();
        if (!loader) return;
        loader->Register(static_cast<Hexling::Core::ILoadableModule&>(*this), loadPriority());
        m_hasRegisteredLoader = true;
    }

    bool m_hasRegisteredLoader = false;
};

}  // namespace Hexling::Unity
