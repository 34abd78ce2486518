#pragma once
// PlayFabBotCreator: an operator tool that makes a PvP bot account: registers it, gives it the
// bot avatar, uploads the player's equipped deck as its "PVP-Deck" and sets its "Ranking" and
// "Ranking2" statistics. Nothing happens in a production build. The bot avatar address and the
// server secret are settings handed in (never built in); the password is drawn from the
// cryptographic randomizer and kept nowhere. While a creation runs, a wait popup shows and a
// named lock holds the save system's save lock; both are released when the creation ends,
// fails at a step or is stopped. Operator builds only; main thread.
//
// ResetUserLeaderboards: a tool component whose task ends at once without any effect.
#include <optional>
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"

namespace Zeph {

class PlayFabBotCreator {
public:
    struct Settings {
        std::string botAvatarURL;
        std::string serverSecret;
    };
    enum class Step { None, Registered, AvatarSet, ProfileUploaded, RankingSet };

    static inline std::optional<std::string> lastCreatedPlayFabID;
    static inline std::optional<std::string> lastError;   // the message of the step that failed last
    static inline Step lastStep = Step::None;              // how far the last creation got

    // What one backend step answered: it waits until the answer; error is the backend's report.
    struct StepOutcome {
        bool waiting = true;
        std::optional<std::string> error;
        std::string sessionTicket;   // RegisterUser: the new account's session (kept in memory only)
    };
    using Outcome = std::shared_ptr<StepOutcome>;

    static Engine::Routine CreateBotUser(std::string displayName, int ranking, Settings settings);

    // The four steps of a creation; each returns a wait that lasts until its answer.
    static Engine::WaitWhile RegisterUser(const std::string& displayName, const std::string& titleID, const Outcome& outcome);
    static Engine::WaitWhile UpdateAvatar(const std::string& avatarURL, const Outcome& outcome);   // as the signed-in account
    static Engine::WaitWhile UploadPVPProfile(const Outcome& outcome);                            // as the signed-in account
    static Engine::WaitWhile SetStatistics(const std::string& playFabID, int ranking, const std::string& serverSecret, const Outcome& outcome);
};

class ResetUserLeaderboards : public Hexling::Unity::VuBaseMonoBehaviour {
protected:
    void Start() override;
};

}  // namespace Zeph
