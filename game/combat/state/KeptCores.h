#pragma once

// The battle core's tables and battles, kept between the battles of one thread.
//
// The tables (`BattleCore::BattleTables`) are made once per catalogue content and tuning
// table and made afresh as soon as either has changed: the catalogue counts its loads and
// the tuning table the pairs it takes (`contentGeneration`, `generation`), and a battle's
// core is taken only with tables of the current values, so no battle reads an entry of
// content that is gone. The tables key their entries by the definitions' addresses; they
// hold every definition they made an entry for, so no other definition can come to that
// address while they live. With a profile installed the paragons' team levels follow the
// player's experience, so they are read again for every battle.
//
// A battle takes a core (`Take`) and gives it back when it goes; the next battle on the
// thread takes the same one, with its lists' room, so a battle once set up takes no heap
// memory. Two battles alive at once take two cores over the same tables.
//
// Per thread, like the battles (see ThreadBattles, BattleLookups).

#include <memory>

#include "cards/SkillData.h"
#include "cards/TeamSkillData.h"
#include "combat/battlecore/BattleTables.h"
#include "combat/battlecore/Battle.h"

namespace Zeph {

class CharacterManager;
class CombatAnimInfo;
enum class CombatAnimID : int;

class KeptCore {
public:
    struct GiveBack {
        void operator()(KeptCore* core) const noexcept;  // kept for the next battle, or freed
    };
    using Ptr = std::unique_ptr<KeptCore, GiveBack>;
    // A core over the tables of the catalogue and the tuning table as they are now (the tables
    // hold each card and paragon definition a battle looks up, for their life).
    static Ptr Take(const CharacterManager& catalogue);

    BattleCore::Battle& battle() { return *m_battle; }
    BattleCore::BattleTables& tables();
    // What a lookup during the battle answers (CombatServices, the shell's shown events): the
    // catalogue's definition of a skill as the tables were made, held by them for their life
    // (none without one), and the team skills a team reaches at a reputation, as the core reads them.
    const SkillData* SkillDefinition(Skills skill) const;
    const TeamSkillSet& TeamSkills(int reputation, CardTeam team);
    // The catalogue's animation entry as the tables were made, a copy held for their life
    // (none without one).
    const CombatAnimInfo* AnimInfo(CombatAnimID id) const;

    struct Tables;  // the tables with their key and the definitions they hold
    explicit KeptCore(std::shared_ptr<Tables> tables);
    ~KeptCore();
    KeptCore(const KeptCore&) = delete;
    KeptCore& operator=(const KeptCore&) = delete;

private:
    std::shared_ptr<Tables> m_tables;
    std::unique_ptr<BattleCore::Battle> m_battle;
};

}  // namespace Zeph
