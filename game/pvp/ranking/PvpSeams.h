#pragma once
// Seams through which the PvP ranking state reaches clients that sit beside it or above it in
// the build: the advert-watch control (which holds the backend's PvP energy count), the
// login-reward calendars and the main scene's PvP battle entry. Each owner installs its
// adapter and keeps the token while it lives. With none installed, energy answers are not
// passed on, no calendar refresh starts and no PvP battle opens (logged). Main thread.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "combat/CombatInfo.h"
#include "core/base/Seam.h"

namespace Zeph {

class IPvpAdWatch {
public:
    virtual ~IPvpAdWatch() = default;
    virtual void UpdateStatus(int energy, std::int64_t nextAdd) = 0;   // the backend's PvP energy and next point (ms)
    virtual void GetStatus(bool force) = 0;                            // asks for the status (queued)
    virtual nlohmann::json State() const = 0;                          // the client's public state, for the save
    virtual void Restore(const nlohmann::json& state) = 0;
};

class IPvpLoginRewards {
public:
    virtual ~IPvpLoginRewards() = default;
    virtual void RenewAndInitialize() = 0;   // a fresh calendar client, initialized with no calendar list
};

// The main scene's way into a PvP battle, installed by the front end.
class IPvpBattleEntry {
public:
    virtual ~IPvpBattleEntry() = default;
    // Makes `battle` the current battle setup (a challenge when `isChallenge`) and opens it
    // through the main scene's PvP entry; false when the battle did not start.
    virtual bool GoPVP(const CombatInfo& battle, bool isChallenge) = 0;
};

class PvpSeams {
public:
    static Hexling::Core::Seam<IPvpAdWatch>& adWatch();
    static Hexling::Core::Seam<IPvpLoginRewards>& loginRewards();
    static Hexling::Core::Seam<IPvpBattleEntry>& battleEntry();
};

}  // namespace Zeph
