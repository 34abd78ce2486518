#pragma once
// The hooks of one frame stage (Runtime::AddStageHook), called every frame in the order they
// were added. They behave as a Signal's listeners do: one added while the hooks are called is
// first called by the next frame's call, one removed meanwhile is not called afterwards, and a
// hook that ends its own subscription stays alive until the call is past it. Calling them
// allocates nothing: the list walked is kept between calls (emptied after each, so it never
// holds a hook past its call); a call made from inside a hook walks a list of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/Signal.h"

namespace Engine {

class StageHooks {
    struct Entry {
        std::function<void()> callback;
        bool active = true;
    };
    struct Hook {
        std::uint64_t id;
        std::shared_ptr<Entry> entry;
    };
    struct State {
        std::vector<Hook> hooks;
        std::vector<std::shared_ptr<Entry>> walked;   // what the outermost call walks
        bool calling = false;
        std::uint64_t nextId = 1;
    };

public:
    [[nodiscard]] Subscription Connect(std::function<void()> callback) {
        const auto id = m_state->nextId++;
        m_state->hooks.push_back({id, std::make_shared<Entry>(Entry{std::move(callback), true})});
        return Subscription([weak = std::weak_ptr<State>(m_state), id] {
            if (auto state = weak.lock()) {
                for (auto it = state->hooks.begin(); it != state->hooks.end(); ++it) {
                    if (it->id == id) {
                        it->entry->active = false;   // a walk holding it skips it
                        state->hooks.erase(it);
                        break;
                    }
                }
            }
        });
    }

    void Emit() const {
        if (m_state->hooks.empty()) return;
        const std::shared_ptr<State> state = m_state;   // alive while its hooks run
        std::vector<std::shared_ptr<Entry>> own;
        const bool outer = !state->calling;
        auto& walked = outer ? state->walked : own;
        struct Done {
            State& state;
            std::vector<std::shared_ptr<Entry>>& walked;
            bool outer;
            ~Done() {
                walked.clear();
                if (outer) state.calling = false;
            }
        } done{*state, walked, outer};
        state->calling = true;
        walked.reserve(state->hooks.size());
        for (const auto& hook : state->hooks) walked.push_back(hook.entry);
        for (const auto& entry : walked) {
            if (entry->active && entry->callback) entry->callback();
        }
    }

    std::size_t listenerCount() const { return m_state->hooks.size(); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Engine
