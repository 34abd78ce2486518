#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "ui/debug/VuDebugger.h"

namespace Zeph {

// The one live set of a screens host's parts: the first Install makes them and hands them to
// `attach` (where the host's seams are installed); later calls do nothing until Release drops them.
template <class Parts>
class InstalledOnce {
public:
    template <class Attach>
    static void Install(Attach&& attach) {
        if (holder()) return;
        holder() = std::make_unique<Parts>();
        attach(*holder());
    }
    static void Release() { holder().reset(); }

private:
    static std::unique_ptr<Parts>& holder() {
        static std::unique_ptr<Parts> parts;
        return parts;
    }
};

// The debug panel's buttons as they stand, so that an option is added once however often the
// main scene loads.
class PresentDebugButtons {
public:
    PresentDebugButtons() : labels_(Pemble::Unity::VuDebugger::ButtonLabels()) {}
    bool has(std::string_view label) const { return std::find(labels_.begin(), labels_.end(), label) != labels_.end(); }

private:
    std::vector<std::string> labels_;
};

// Development builds: a host's debug-panel options, added each time the main scene loads (each
// once: `add` is told which buttons are there already); nothing where the panel is not available.
class MainSceneDebugOptions final : public Hexling::Core::IEventListener {
public:
    using Add = void (*)(const PresentDebugButtons& present);
    explicit MainSceneDebugOptions(Add add) {
        Hexling::Core::VuEvents::RegisterEventListener("mainSceneLoaded", *this, [add] {
            if (!Pemble::Unity::VuDebugger::isAvailable()) return;
            add(PresentDebugButtons());
        });
    }
    ~MainSceneDebugOptions() override { Hexling::Core::VuEvents::RemoveListener(*this); }
};

}  // namespace Zeph
