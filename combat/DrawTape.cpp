#include "combat/DrawTape.h"

#include "core/base/VuLogger.h"

namespace Zeph {

std::int32_t DrawTape::Replay::Range(std::int32_t min, std::int32_t max) {
    if (!m_diverged && m_next < m_tape.m_draws.size()) {
        const Draw& draw = m_tape.m_draws[m_next++];
        if (draw.min == min && draw.max == max) return draw.value;
        m_diverged = true;
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "A replayed draw was asked in [{0}, {1}), recorded in [{2}, {3})",
                                                min, max, draw.min, draw.max);
    }
    return m_tape.m_source->Range(min, max);
}

}  // namespace Zeph
