/*
 * Creates a bot account in four backend steps run one after another by a single coroutine. Each
 * step starts a request and returns a wait on a shared outcome, which the answer or error handler
 * fills in and releases. The steps share that one outcome, and the first error ends the routine,
 * so a later step never starts with an old error in it. The avatar and profile steps act through
 * the global client session ticket, which is switched to the new account for them and then set
 * back.
 */
#include "pvp/tools/PlayFabBotCreator.h"

#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/locks/NamedLock.h"
#include "core/math/Randomizers.h"
#include "core/math/VuRandomizer.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "pvp/operations/ServerJson.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabSettings.h"
#include "services/backend/operator/PlayFabServerAPI.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

// Holds the wait popup and the save lock for one creation and lets both go however it ends.
class Hold {
public:
    // Without a UI manager or save system the matching part is skipped, and the destructor makes
    // the same checks again.
    Hold() : m_lock("Creating bot user") {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) m_popup = manager->Spawn("ui_simple_wait_popup");
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->saveLock().Lock(m_lock);
    }
    // The save lock is released in the destructor body, while m_lock still exists; members are
    // destroyed only after the body ends.
    ~Hold() {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && m_popup) manager->DespawnHandle(m_popup);
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->saveLock().Unlock(m_lock);
    }
    // A copy would despawn the popup and release the lock a second time.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Hexling::Core::NamedLock m_lock;
    Pemble::Unity::UI::VuUIHandlePtr m_popup;
};

void Fail(const std::string& message) {
    PlayFabBotCreator::lastError = message;
    VuLogger::LogError("PVP", "[PlayFabBotCreator] " + message);
}

}  // namespace

namespace {
// For steps where only the arrival of an answer matters; its content is dropped.
template <class Answer> auto Answered(const PlayFabBotCreator::Outcome& outcome) {
    return [outcome](const Answer&) { outcome->waiting = false; };
}
// With reportOnly true the plain ErrorMessage is stored, otherwise the full generated report. The
// error is written before waiting is cleared, because the cleared flag is what lets the routine go
// on and read it.
auto Failed(const PlayFabBotCreator::Outcome& outcome, bool reportOnly) {
    return [outcome, reportOnly](const PlayFab::PlayFabError& error) {
        outcome->error = reportOnly ? error.ErrorMessage : error.GenerateErrorReport();
        outcome->waiting = false;
    };
}
// The predicate holds its own share of the outcome, as the handlers do, so an answer that comes
// after the routine was stopped still writes to live memory.
Engine::WaitWhile WaitFor(const PlayFabBotCreator::Outcome& outcome) {
    return Engine::WaitWhile([outcome] { return outcome->waiting; });
}
}  // namespace

Engine::WaitWhile PlayFabBotCreator::RegisterUser(const std::string& displayName, const std::string& titleID, const Outcome& outcome) {
    outcome->waiting = true;
    // "BotUser" and a number of at least four digits; a password nobody keeps.
    const int number = Hexling::Core::Math::VuRandomizer::Range(1000, 10000000);
    Hexling::Core::Math::VuCryptoRandomizer crypto;
    // The unsigned casts keep the password to digits: a draw of -1 would read 4294967295, with no
    // minus sign.
    const std::string password = std::to_string(static_cast<std::uint32_t>(crypto.Next())) + std::to_string(static_cast<std::uint32_t>(crypto.Next()));
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>(
        "RegisterPlayFabUser",
        nlohmann::json{{"Username", "BotUser" + std::to_string(number)}, {"Password", password}, {"RequireBothUsernameAndEmail", false},
                       {"TitleId", titleID}, {"DisplayName", displayName}},
        [outcome](const nlohmann::json& answer) {
            // The ID goes to the static field, which the ranking step reads later, while the
            // ticket stays in the outcome for this creation alone.
            lastCreatedPlayFabID = answer.value("PlayFabId", std::string());
            outcome->sessionTicket = answer.value("SessionTicket", std::string());
            outcome->waiting = false;
        },
        Failed(outcome, false), PlayFab::AuthKind::None);
    return WaitFor(outcome);
}

Engine::WaitWhile PlayFabBotCreator::UpdateAvatar(const std::string& avatarURL, const Outcome& outcome) {
    outcome->waiting = true;
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>("UpdateAvatarUrl", nlohmann::json{{"ImageUrl", avatarURL}}, Answered<nlohmann::json>(outcome),
                                                    Failed(outcome, false));
    return WaitFor(outcome);
}

Engine::WaitWhile PlayFabBotCreator::UploadPVPProfile(const Outcome& outcome) {
    outcome->waiting = true;
    const auto profile = PlayerInfo::Get();
    // Without a profile an empty JSON object is uploaded and the step can still succeed. The
    // record is stored as JSON text inside the request, so a reader has to parse it again.
    const std::string record = profile ? Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr)).dump() : std::string("{}");
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>("UpdateUserData", nlohmann::json{{"Data", {{"PVP-Deck", record}}}, {"Permission", "Public"}},
                                                    Answered<nlohmann::json>(outcome), Failed(outcome, false));
    return WaitFor(outcome);
}

Engine::WaitWhile PlayFabBotCreator::SetStatistics(const std::string& playFabID, int ranking, const std::string& serverSecret,
                                                   const Outcome& outcome) {
    outcome->waiting = true;
    // The server API takes its secret from this global setting, so it is set before the call. The
    // request names the account by ID, since this step does not go through a client session.
    PlayFab::PlayFabServerSettings::DeveloperSecretKey = serverSecret;
    PlayFab::PlayFabServerAPI::Call<nlohmann::json>(
        "UpdatePlayerStatistics",
        nlohmann::json{{"PlayFabId", playFabID},
                       {"Statistics", {{{"StatisticName", "Ranking"}, {"Value", ranking}}, {{"StatisticName", "Ranking2"}, {"Value", ranking}}}}},
        Answered<nlohmann::json>(outcome), Failed(outcome, true));
    return WaitFor(outcome);
}

// The parameters are taken by value because the routine reads them after its first wait, when the
// caller's own strings may be gone.
Engine::Routine PlayFabBotCreator::CreateBotUser(std::string displayName, int ranking, Settings settings) {
    if (Hexling::Core::HexlingConstants::isProductionBuild) co_return;
    const auto hold = std::make_shared<Hold>();   // released when the routine ends or is stopped
    lastError.reset();
    // After a failure lastStep names the last step that succeeded: a refused avatar leaves
    // Registered here and the message in lastError.
    lastStep = Step::None;
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const std::string titleID = client ? client->titleID() : PlayFab::PlayFabSettings::TitleId;

    auto outcome = std::make_shared<StepOutcome>();
    auto registered = RegisterUser(displayName, titleID, outcome);
    co_yield registered;
    if (outcome->error) co_return Fail("Unable to register user");
    lastStep = Step::Registered;

    // The next two calls act on the account just registered.
    const std::string playerTicket = PlayFab::PlayFabSettings::ClientSessionTicket;
    // The ticket must be swapped before the avatar call; with the old one the avatar and deck
    // would go to the player's own account.
    PlayFab::PlayFabSettings::ClientSessionTicket = outcome->sessionTicket;
    auto avatar = UpdateAvatar(settings.botAvatarURL, outcome);
    co_yield avatar;
    if (outcome->error) {
        // This path leaves before the common restore further down, so it has to put the player's
        // ticket back itself.
        PlayFab::PlayFabSettings::ClientSessionTicket = playerTicket;
        co_return Fail("Unable to update avatar");
    }
    lastStep = Step::AvatarSet;

    auto uploaded = UploadPVPProfile(outcome);
    co_yield uploaded;
    // Restoring comes before the error check so that a failed upload also gives the player's
    // session back.
    PlayFab::PlayFabSettings::ClientSessionTicket = playerTicket;   // the player's own session again
    if (outcome->error) co_return Fail("Unable to upload PVP profile");
    lastStep = Step::ProfileUploaded;

    // This step works by account ID and secret, so it can run after the player's session is back.
    auto ranked = SetStatistics(lastCreatedPlayFabID.value_or(""), ranking, settings.serverSecret, outcome);
    co_yield ranked;
    if (outcome->error) co_return Fail("Unable to set ranking" + *outcome->error);
    lastStep = Step::RankingSet;
}

void ResetUserLeaderboards::Start() {
    VuBaseMonoBehaviour::Start();
    // The lambda captures nothing, so the routine does not depend on the lambda object, which ends
    // with Start.
    auto nothing = []() -> Engine::Routine { co_return; };
    StartCoroutine(nothing(), "ResetUserLeaderboards");
}

}  // namespace Zeph
