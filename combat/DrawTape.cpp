/*
 * Answers replayed integer draws from the tape in recorded order, then from the live source; the
 * tape's list is borrowed at construction and given back at destruction.
 */
#include "combat/DrawTape.h"

#include "combat/state/RecycledLists.h"
#include "core/base/VuLogger.h"

namespace Zeph {

DrawTape::DrawTape(std::shared_ptr<Hexling::Core::Math::IRandomizer> source) : m_source(std::move(source)) {
    RecycledLists<Draw>::Take(m_draws);
    m_draws.reserve(256);  // a battle's set-up draws about 160 (once, then kept)
}

DrawTape::~DrawTape() { RecycledLists<Draw>::Give(m_draws); }

std::int32_t DrawTape::Replay::Range(std::int32_t min, std::int32_t max) {
    if (!m_diverged && m_next < m_tape.m_draws.size()) {
        const Draw& draw = m_tape.m_draws[m_next++];
        if (draw.min == min && draw.max == max) return draw.value;
        // Divergence is permanent: every later integer draw goes to the source, so the error is
        // logged once per replay.
        m_diverged = true;
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "A replayed draw was asked in [{0}, {1}), recorded in [{2}, {3})",
                                                min, max, draw.min, draw.max);
    }
    return m_tape.m_source->Range(min, max);
}

}  // namespace Zeph
