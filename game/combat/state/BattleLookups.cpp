#include "combat/state/BattleLookups.h"

namespace Zeph {
namespace {

thread_local BattleLookups* t_latest = nullptr;  // the thread's live battles, latest first

}  // namespace

BattleLookups::BattleLookups(KeptCore& core) : m_core(core), m_earlier(t_latest) {
    if (m_earlier) m_earlier->m_later = this;
    t_latest = this;
}

BattleLookups::~BattleLookups() {
    // Battles may go in any order: unlinked from wherever this one stands.
    if (m_earlier) m_earlier->m_later = m_later;
    if (m_later) {
        m_later->m_earlier = m_earlier;
    } else {
        t_latest = m_earlier;
    }
}

KeptCore* BattleLookups::Latest() { return t_latest ? &t_latest->m_core : nullptr; }

}  // namespace Zeph
