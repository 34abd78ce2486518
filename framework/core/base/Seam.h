#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/Signal.h"

namespace Hexling::Core {

// The one implementation of I that a lower folder asks of a higher one.
//
// The lower folder owns the seam and the interface; the higher folder owns the
// adapter that implements it and installs it. Install returns a token: the
// implementation stays installed while the token lives and is uninstalled when
// it is destroyed (or on Unsubscribe), so nothing can keep pointing at an
// implementation that is gone. Installing over an installed one (a test's
// fake over the real adapter) hides it until the newer token ends; tokens may
// end in any order, the latest still-installed implementation is the one in
// use. Without any, get() is null and the owner answers its documented
// fallback. Main thread.
template <class I>
class Seam {
    struct State {
        std::vector<std::pair<std::uint64_t, I*>> installed;   // oldest first
        std::uint64_t nextId = 1;
    };

public:
    Seam() : m_state(std::make_shared<State>()) {}
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    [[nodiscard]] Engine::Subscription Install(I& implementation) {
        const std::uint64_t id = m_state->nextId++;
        m_state->installed.emplace_back(id, &implementation);
        std::weak_ptr<State> weak = m_state;
        return Engine::Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->installed, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

    I* get() const { return m_state->installed.empty() ? nullptr : m_state->installed.back().second; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace Hexling::Core
