/*
 * Holds one function-local static seam per interface, created on first use, so clients can install
 * adapters without depending on static initialization order.
 */
#include "pvp/ranking/PvpSeams.h"

namespace Zeph {

Hexling::Core::Seam<IPvpAdWatch>& PvpSeams::adWatch() {
    static Hexling::Core::Seam<IPvpAdWatch> seam;
    return seam;
}

Hexling::Core::Seam<IPvpLoginRewards>& PvpSeams::loginRewards() {
    static Hexling::Core::Seam<IPvpLoginRewards> seam;
    return seam;
}

Hexling::Core::Seam<IPvpBattleEntry>& PvpSeams::battleEntry() {
    static Hexling::Core::Seam<IPvpBattleEntry> seam;
    return seam;
}

}  // namespace Zeph
