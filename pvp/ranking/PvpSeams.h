#pragma once
// Seams through which the PvP ranking state reaches clients that sit beside it in the build:
// the advert-watch control (which holds the backend's PvP energy count) and the login-reward
// calendars. Each owner installs its adapter and keeps the token while it lives. With none
// installed, energy answers are not passed on and no calendar refresh starts. Main thread.
#include <cstdint>

#include <nlohmann/json.hpp>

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

class PvpSeams {
public:
    static Hexling::Core::Seam<IPvpAdWatch>& adWatch();
    static Hexling::Core::Seam<IPvpLoginRewards>& loginRewards();
};

}  // namespace Zeph
