#pragma once

// What the battle-time lookups of `CombatServices` (`GetSkillData`, `GetTeamSkill`) answer
// from: the tables a battle's core plays from (`KeptCore`), so a battle has one source of skill
// definitions and team-skill answers. Each battle's shell holds one `BattleLookups` over its
// kept core while it lives; a lookup answers from the latest built of the thread's live
// battles (an earlier one again once a later one goes), and outside any battle from the
// catalogue. The shell's own lookups ask its kept core directly.
//
// Per thread, like the kept cores: a battle replayed on a worker thread answers that thread's
// lookups only.

namespace Zeph {

class KeptCore;

class BattleLookups {
public:
    explicit BattleLookups(KeptCore& core);  // the thread's lookups answer from this core's tables
    ~BattleLookups();                        // back to the earlier live battle's, or the catalogue
    BattleLookups(const BattleLookups&) = delete;
    BattleLookups& operator=(const BattleLookups&) = delete;

    static KeptCore* Latest();  // the latest live battle's kept core on this thread; none outside any battle

private:
    KeptCore& m_core;
    BattleLookups* m_earlier = nullptr;
    BattleLookups* m_later = nullptr;
};

}  // namespace Zeph
