#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/Routine.h"
#include "persistence/liveops/LiveOpsRecords.h"
#include "services/backend/operator/ServerModels.h"

namespace Hexling::Unity {

// An operator's client of the backend's server API: acts on any player's
// account by PlayFab ID, authorised by the title secret instead of a player's
// session. Only operator builds and tools have it; the game never does.
//
// Every operation returns a routine that sends nothing until it runs and ends
// by calling its callback once. The title and secret come from whoever builds
// the object (an operator tool's settings or environment); they are never
// logged or written anywhere. Main thread only.
//
// Trap: ApplyCredentials sets the credentials for every later server call of
// the process, whoever makes it; and the object must outlive its routines.
class VuPlayFabServer {
public:
    static constexpr const char* DASHBOARD_COMMANDS_READONLY_KEY = "DashboardCommands";
    static constexpr const char* DASHBOARD_COMPENSATIONS_READONLY_KEY = "DashboardCompensations";

    using StringTable = std::map<std::string, std::string>;
    using ItemInstance = PlayFab::ServerModels::ItemInstance;
    using VuCompensation = Hexling::Core::LiveOps::VuCompensation;
    using ServerRequestCallback = std::function<void(bool successful, const std::optional<std::string>& errorMessage)>;
    using ProfileCallback = std::function<void(const std::optional<PlayFab::ServerModels::PlayerProfileModel>&)>;
    using DictionaryCallback = std::function<void(const std::optional<StringTable>&)>;
    using ItemsCallback = std::function<void(const std::optional<std::vector<ItemInstance>>&)>;
    using BoolCallback = std::function<void(bool)>;
    using CommandsCallback = std::function<void(const std::optional<std::vector<std::string>>&)>;
    using CompensationsCallback = std::function<void(const std::optional<std::vector<VuCompensation>>&)>;

    VuPlayFabServer();                                                   // no credentials: never applies any
    VuPlayFabServer(std::string titleID, std::string titleSecret);

    const std::string& titleID() const { return m_titleID; }
    const std::optional<std::vector<ItemInstance>>& inventoryItems() const { return m_state->inventoryItems; }

    void ApplyCredentials();                                             // both set: make them the process's server credentials

    Engine::Routine GetPlayerProfileAsync(std::string playFabID, ProfileCallback callback);
    Engine::Routine GetUserDataAsync(std::string playFabID, std::vector<std::string> keys, DictionaryCallback callback);
    Engine::Routine GetReadonlyDataAsync(std::string playFabID, DictionaryCallback callback);
    Engine::Routine UpdateReadonlyDataAsync(std::string playFabID, StringTable data, ServerRequestCallback callback);
    Engine::Routine GetTitleInternalDataAsync(std::vector<std::string> keys, DictionaryCallback callback);
    Engine::Routine GetUserInventory(std::string playFabID, ItemsCallback callback);
    Engine::Routine RevokeUserInventoryItem(std::string playFabID, std::string itemInstanceID, BoolCallback callback);

    Engine::Routine GetCommands(std::string playFabID, CommandsCallback callback);
    Engine::Routine AddLiveOpsCommandAsync(std::string playFabID, std::string command, ServerRequestCallback callback);
    Engine::Routine RemoveLiveOpsCommandAsync(std::string playFabID, std::string command, ServerRequestCallback callback);
    Engine::Routine GetCompensations(std::string playFabID, CompensationsCallback callback);
    Engine::Routine AddCompensation(std::string playFabID, VuCompensation compensation, ServerRequestCallback callback);
    Engine::Routine RevokeCompensations(std::string playFabID, std::uint32_t guid, ServerRequestCallback callback);

    struct State {
        std::optional<std::vector<ItemInstance>> inventoryItems;
    };

private:
    std::string m_titleID;
    std::string m_titleSecret;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Hexling::Unity
