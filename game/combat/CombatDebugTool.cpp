/*
 * Ties the tool to a battle as its observer. Detach clears the stored pointer, so the destructor's
 * repeat call does nothing.
 */
#include "combat/CombatInstance.h"
#include "combat/ICombatObserver.h"

namespace Zeph::Debugging {

CombatDebugTool::~CombatDebugTool() { Detach(); }

void CombatDebugTool::Attach(CombatInstance& instance) {
    combatInstance = &instance;
    instance.RegisterCombatObserver(this);
}

void CombatDebugTool::Detach() {
    if (!combatInstance) return;
    combatInstance->RemoveCombatObserver(this);
    combatInstance = nullptr;
}

}  // namespace Zeph::Debugging
