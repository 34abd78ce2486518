#pragma once
// VuSingletonUtility: the registry of every plain module and plain singleton ever
// constructed, held weakly, which the soft reset disposes with Purge().
//
// A registered object that has been destroyed drops out by itself. Objects that Dump or
// Dispose release are destroyed later, not inside the call (a service may dispose itself
// from one of its own operations): at the end of Purge(), or at FlushReleased(), which the
// module loader calls once per frame. Main thread only.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/loader/IDisposable.h"

namespace Hexling::Core {

class VuSingletonUtility {
public:
    static void RegisterSingleton(std::weak_ptr<IDisposable> disposable);  // appends, in construction order
    // Disposes every registered object that is still alive, in order, then empties the
    // registry. A disposal that throws ends the purge there; the registry is then kept.
    static void Purge();
    static int RegisteredCount();                          // entries, alive or not

    static void ReleaseLater(std::shared_ptr<void> object);  // keeps `object` alive until the next flush
    static void FlushReleased();                           // drops what ReleaseLater kept

    // "Namespace.Class" for a C++ type ("Hexling.Core.VuSaveSystem"); the class alone for ShortName.
    static std::string FullName(const std::type_info& type);
    static std::string ShortName(const std::type_info& type);
};

}  // namespace Hexling::Core
