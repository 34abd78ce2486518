#pragma once
// The opponent query before a PvP battle: asks "GetPVPs050" for opponents (client version,
// the renew flags, the easy-opponent flag of the ranking's retry counter and the profile's
// recent opponents), stores the win streak, energy and minimum version the answer carries,
// and hands back the opponents and the offered shard. Other players' records are checked
// before they are handed on (bounded deck, known PvP cards, paragon level at least 1, a skin
// the paragon has) and their names escaped for rich text; records that fail are dropped.
// Without a login the callback runs at once with nothing. Main thread only.
#include <functional>
#include <optional>
#include <vector>

#include "core/base/Version.h"
#include "engine/frame/Routine.h"
#include "profile/PVPOpponent.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class PvpOpponentQuery {
public:
    using GetPVPOpponentsCallback = std::function<void(const std::optional<Hexling::Core::Version>& minimumVersion,
                                                       const std::optional<std::vector<Server::PVPOpponent>>& opponents,
                                                       const Hexling::Core::VuReward& shard)>;

    static Engine::Routine GetPVPOpponentsAsync(GetPVPOpponentsCallback callback, bool forceNew, bool requestedChange);
    // Whether another player's record may be fought here; corrects a skin the paragon lacks.
    static bool CheckOpponent(Server::PVPOpponent& opponent);
};

}  // namespace Zeph
