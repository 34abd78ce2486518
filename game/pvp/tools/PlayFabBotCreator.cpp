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
    Hold() : m_lock("Creating bot user") {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) m_popup = manager->Spawn("ui_simple_wait_popup");
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->saveLock().Lock(m_lock);
    }
    ~Hold() {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && m_popup) manager->DespawnHandle(m_popup);
        if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->saveLock().Unlock(m_lock);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Hexling::Core::NamedLock m_lock;
    Pemble::Unity::UI::VuUIHandlePtr m_popup;
};

struct Waiter {
    bool waiting = true;
    std::optional<std::string> error;
};

void Fail(const std::string& message) {
    PlayFabBotCreator::lastError = message;
    VuLogger::LogError("PVP", "[PlayFabBotCreator] " + message);
}

}  // namespace

Engine::Routine PlayFabBotCreator::CreateBotUser(std::string displayName, int ranking, Settings settings) {
    if (Hexling::Core::HexlingConstants::isProductionBuild) co_return;
    const auto hold = std::make_shared<Hold>();   // released when the routine ends or is stopped
    lastError.reset();
    lastStep = Step::None;
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const std::string titleID = client ? client->titleID() : PlayFab::PlayFabSettings::TitleId;

    // 1. Register: "BotUser" and a number of at least four digits; a password nobody keeps.
    auto step = std::make_shared<Waiter>();
    const int number = Hexling::Core::Math::VuRandomizer::Range(1000, 10000000);
    Hexling::Core::Math::VuCryptoRandomizer crypto;
    const std::string password = std::to_string(static_cast<std::uint32_t>(crypto.Next())) + std::to_string(static_cast<std::uint32_t>(crypto.Next()));
    auto session = std::make_shared<std::string>();
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>(
        "RegisterPlayFabUser",
        nlohmann::json{{"Username", "BotUser" + std::to_string(number)}, {"Password", password}, {"RequireBothUsernameAndEmail", false},
                       {"TitleId", titleID}, {"DisplayName", displayName}},
        [step, session](const nlohmann::json& answer) {
            lastCreatedPlayFabID = answer.value("PlayFabId", std::string());
            *session = answer.value("SessionTicket", std::string());
            step->waiting = false;
        },
        [step](const PlayFab::PlayFabError& error) {
            step->error = error.GenerateErrorReport();
            step->waiting = false;
        },
        PlayFab::AuthKind::None);
    auto registered = Engine::WaitWhile([step] { return step->waiting; });
    co_yield registered;
    if (step->error) co_return Fail("Unable to register user");
    lastStep = Step::Registered;

    // The next two calls act on the account just registered.
    const std::string playerTicket = PlayFab::PlayFabSettings::ClientSessionTicket;
    PlayFab::PlayFabSettings::ClientSessionTicket = *session;
    step = std::make_shared<Waiter>();
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>(
        "UpdateAvatarUrl", nlohmann::json{{"ImageUrl", settings.botAvatarURL}}, [step](const nlohmann::json&) { step->waiting = false; },
        [step](const PlayFab::PlayFabError& error) {
            step->error = error.GenerateErrorReport();
            step->waiting = false;
        });
    auto avatar = Engine::WaitWhile([step] { return step->waiting; });
    co_yield avatar;
    if (step->error) {
        PlayFab::PlayFabSettings::ClientSessionTicket = playerTicket;
        co_return Fail("Unable to update avatar");
    }
    lastStep = Step::AvatarSet;

    step = std::make_shared<Waiter>();
    const auto profile = PlayerInfo::Get();
    const std::string record = profile ? Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr)).dump() : std::string("{}");
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>(
        "UpdateUserData", nlohmann::json{{"Data", {{"PVP-Deck", record}}}, {"Permission", "Public"}},
        [step](const nlohmann::json&) { step->waiting = false; },
        [step](const PlayFab::PlayFabError& error) {
            step->error = error.GenerateErrorReport();
            step->waiting = false;
        });
    auto uploaded = Engine::WaitWhile([step] { return step->waiting; });
    co_yield uploaded;
    PlayFab::PlayFabSettings::ClientSessionTicket = playerTicket;   // the player's own session again
    if (step->error) co_return Fail("Unable to upload PVP profile");
    lastStep = Step::ProfileUploaded;

    step = std::make_shared<Waiter>();
    PlayFab::PlayFabServerSettings::DeveloperSecretKey = settings.serverSecret;
    PlayFab::PlayFabServerAPI::Call<nlohmann::json>(
        "UpdatePlayerStatistics",
        nlohmann::json{{"PlayFabId", lastCreatedPlayFabID.value_or("")},
                       {"Statistics", {{{"StatisticName", "Ranking"}, {"Value", ranking}}, {{"StatisticName", "Ranking2"}, {"Value", ranking}}}}},
        [step](const nlohmann::json&) { step->waiting = false; },
        [step](const PlayFab::PlayFabError& error) {
            step->error = error.ErrorMessage;
            step->waiting = false;
        });
    auto ranked = Engine::WaitWhile([step] { return step->waiting; });
    co_yield ranked;
    if (step->error) co_return Fail("Unable to set ranking" + *step->error);
    lastStep = Step::RankingSet;
}

void ResetUserLeaderboards::Start() {
    VuBaseMonoBehaviour::Start();
    auto nothing = []() -> Engine::Routine { co_return; };
    StartCoroutine(nothing(), "ResetUserLeaderboards");
}

}  // namespace Zeph
