/*
 * Steps a coroutine from yield to yield, rethrowing what its body threw.
 */
#include "engine/frame/Routine.h"

namespace Engine {

bool Routine::MoveNext() {
    if (!m_handle || m_handle.done()) return false;
    m_handle.resume();
    if (auto error = m_handle.promise().error) {
        m_handle.promise().error = nullptr;
        std::rethrow_exception(error);
    }
    return !m_handle.done();
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction none;
    return m_handle ? m_handle.promise().current : none;
}

void Routine::Reset() {
    if (m_handle) {
        // Nulled before destroy, so a local's destructor that reaches this Routine finds it empty
        // and cannot destroy the frame twice.
        auto handle = std::exchange(m_handle, nullptr);
        handle.destroy();
    }
}

} // namespace Engine
