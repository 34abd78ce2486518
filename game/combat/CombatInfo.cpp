/*
 * Names a battle type; any value but PVP reads "PVE".
 */
#include "combat/CombatInfo.h"

namespace Zeph {

const char* ToString(CombatType type) { return type == CombatType::PVP ? "PVP" : "PVE"; }

}  // namespace Zeph
