#pragma once
// PvpOpponentBackend: what the card catalogue's opponent query needs of PvP: the backend's
// "GetPVPs050", the ranking's easy-opponent rule and the profile's recent opponents, the
// answer's streak and energy stored in the ranking state and the advert-watch client, the
// minimum version kept in the profile, and the start of a battle. Installed with the
// ranking state (`PlayerRanking::Get()`). A battle starts through the hook the battle front
// end sets, or else through the main scene's PvP entry (`PvpSeams::battleEntry()`). Main
// thread only.
#include <functional>

#include "cards/CardModelSeams.h"

namespace Zeph {

class PvpOpponentBackend : public IPvpOpponentBackend {
public:
    bool IsLoggedIn() const override;
    bool ForceBot() const override;
    std::vector<std::string> History() const override;
    Engine::Routine CallGetPVPs(nlohmann::json request, std::function<void(const std::optional<nlohmann::json>&)> answer) override;
    void StoreAnswer(int winStreak, std::int64_t streakTimer, int energy, std::int64_t nextAdd) override;
    void StoreMinimumVersion(const Hexling::Core::Version& version) override;
    void StartBattle(const Server::PVPOpponent& opponent) override;

    // A normal (non-challenge) PvP battle against the opponent, through the battle front end's
    // hook or else the main scene's PvP entry; false when the battle did not start.
    static bool Fight(const Server::PVPOpponent& opponent);
    // A challenge battle against the opponent (a ladder row's player), the same two ways.
    static bool FightChallenge(const Server::PVPOpponent& opponent);
    static inline std::function<bool(const Server::PVPOpponent&)> startBattle;            // set by the battle front end
    static inline std::function<bool(const Server::PVPOpponent&)> startChallengeBattle;   // set by the battle front end
};

}  // namespace Zeph
