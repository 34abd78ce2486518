#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace Zeph
