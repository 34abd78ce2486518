// The server-side client: single calls (send, wait, answer) and the composite
// edits of the two operator lists in a player's read-only data.
#include "backend/operator/VuPlayFabServer.h"

#include <algorithm>

#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "services/backend/operator/PlayFabServerAPI.h"

namespace Hexling::Unity {

using namespace PlayFab::ServerModels;
using Core::VuLogger;

namespace {

// Picks the serializer at every call, so one installed later is used from then on. The reference
// points into the installed object: use it at once and do not keep it across a yield.
const Core::IJsonSerializer& Serializer() {
    static const VuUnityJsonSerializer fallback;
    const auto& installed = Core::VuTextTools::jsonSerializer;
    if (installed) return *installed;
    return fallback;
}

// In the patterns {0} is the name of the error code and {1} the backend's message.
void LogFailure(const char* pattern, const PlayFab::PlayFabError& error) {
    VuLogger::LogErrorFormat(kCategory, Core::LogPattern(std::string_view(pattern)), ErrorCodeName(error), error.ErrorMessage);
}

// One server call: send, then wait until a handler has run.
template <class Result, class Request>
Engine::Routine Send(std::string name, Request request, std::function<void(const Result&)> onAnswer, std::function<void(const PlayFab::PlayFabError&)> onError) {
    // The flag is shared with both handlers, so whichever runs can still write to it even if this
    // routine has been dropped by then.
    auto waiting = std::make_shared<bool>(true);
    PlayFab::PlayFabServerAPI::Call<Result>(
        name, request,
        [waiting, onAnswer](const Result& result) {
            *waiting = false;
            // The flag is cleared before the handler is called, so a handler that throws cannot
            // leave the routine waiting forever.
            onAnswer(result);
        },
        [waiting, onError](const PlayFab::PlayFabError& error) {
            *waiting = false;
            onError(error);
        });
    // If a handler has already run inside Call, the loop is not entered and the routine ends
    // without yielding. Otherwise the flag is checked again after each resume.
    auto wait = Engine::WaitWhile([waiting] { return *waiting; });
    while (*waiting) co_yield wait;
}

// Keeps just the text of each record under its key; the record's other fields are dropped.
std::map<std::string, std::string> Values(const std::map<std::string, UserDataRecord>& records) {
    std::map<std::string, std::string> out;
    for (const auto& [key, record] : records) out[key] = record.Value;
    return out;
}

// A stored list under a read-only key: empty when absent; a list that does not parse is logged and read as empty.
template <class T> std::vector<T> StoredList(const std::map<std::string, std::string>& data, const char* key) {
    auto it = data.find(key);
    // An empty string counts as no list, which keeps it away from the parser and out of the error
    // log.
    if (it == data.end() || it->second.empty()) return {};
    try {
        return Serializer().Deserialize<std::vector<T>>(it->second);
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return {};
    }
}

// Reported by the list edits whenever the read gave no data, which covers a failed call as well as
// an unknown player. The precise error is in the log.
constexpr const char* kNoPlayer = "Unable to find player and get readonly data";

} // namespace

VuPlayFabServer::VuPlayFabServer() = default;
// Only stores the pair; the process-wide settings change when a method calls ApplyCredentials.
VuPlayFabServer::VuPlayFabServer(std::string titleID, std::string titleSecret) : m_titleID(std::move(titleID)), m_titleSecret(std::move(titleSecret)) {}

void VuPlayFabServer::ApplyCredentials() {
    // Half a pair is ignored as a whole, so a title is never combined with the secret of another.
    // An object without credentials then works with whatever the process has set already.
    if (m_titleID.empty() || m_titleSecret.empty()) return;
    PlayFab::PlayFabServerSettings::TitleId = m_titleID;
    PlayFab::PlayFabServerSettings::DeveloperSecretKey = m_titleSecret;
}

// The callback receives nullopt both when the call failed and when the answer held no profile;
// only the first case is logged as an error.
Engine::Routine VuPlayFabServer::GetPlayerProfileAsync(std::string playFabID, ProfileCallback callback) {
    ApplyCredentials();
    // The result lives in shared memory because the answer handler and this routine both use it,
    // and the handler may run while the routine is suspended.
    auto result = std::make_shared<std::optional<PlayerProfileModel>>();
    GetPlayerProfileRequest request{std::move(playFabID), PlayerProfileViewConstraints{true, true, true, true, true}};
    Engine::YieldInstruction call(Send<GetPlayerProfileResult>(
        "GetPlayerProfile", std::move(request),
        [result](const GetPlayerProfileResult& answer) {
            *result = answer.PlayerProfile;
            VuLogger::LogFormat(kCategory, "[VuPlayFabServer] Successfully found profile for player \"{0}\"", answer.PlayerProfile ? answer.PlayerProfile->PlayerId : "");
        },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Error getting player's profile: {0}, \"{1}\"", error); }));
    // The outer routine resumes once the nested call has ended, so *result is final from here on.
    // The other single calls follow the same pattern.
    co_yield call;
    if (callback) callback(*result);
}

// The callback can tell two cases apart: nullopt means that the call failed or the answer carried
// no data, an empty table that the answer came with no values in it.
Engine::Routine VuPlayFabServer::GetUserDataAsync(std::string playFabID, std::vector<std::string> keys, DictionaryCallback callback) {
    ApplyCredentials();
    auto result = std::make_shared<std::optional<StringTable>>();
    Engine::YieldInstruction call(Send<GetUserDataResult>(
        "GetUserData", GetUserDataRequest{std::move(playFabID), std::move(keys)},
        [result](const GetUserDataResult& answer) {
            if (answer.Data) *result = Values(*answer.Data);
        },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Unable to find user: {0}, \"{1}\"", error); }));
    co_yield call;
    if (callback) callback(*result);
}

// Reads through the combined-info call with only the read-only data switched on. GetCommands and
// GetCompensations build on it, and through them every list edit, so this is also where those
// edits get their credentials applied.
Engine::Routine VuPlayFabServer::GetReadonlyDataAsync(std::string playFabID, DictionaryCallback callback) {
    ApplyCredentials();
    auto result = std::make_shared<std::optional<StringTable>>();
    GetPlayerCombinedInfoRequest request;
    request.PlayFabId = std::move(playFabID);
    request.InfoRequestParameters.GetUserReadOnlyData = true;
    Engine::YieldInstruction call(Send<GetPlayerCombinedInfoResult>(
        "GetPlayerCombinedInfo", std::move(request),
        [result](const GetPlayerCombinedInfoResult& answer) {
            // Both the payload and the data inside it are optional; if either is absent the result
            // stays nullopt, which the list edits report as a player not found.
            if (answer.InfoResultPayload && answer.InfoResultPayload->UserReadOnlyData) *result = Values(*answer.InfoResultPayload->UserReadOnlyData);
        },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Unable to find user: {0}, \"{1}\"", error); }));
    co_yield call;
    if (callback) callback(*result);
}

// Sends the given table as private data. The callback gets true with no message or false with a
// fixed text; the backend's own error goes to the log alone. The list edits rely on the message
// being absent on success.
Engine::Routine VuPlayFabServer::UpdateReadonlyDataAsync(std::string playFabID, StringTable data, ServerRequestCallback callback) {
    // Only the error handler sets this, so an update counts as successful unless an error arrived.
    auto failed = std::make_shared<bool>(false);
    UpdateUserDataRequest request{std::move(playFabID), std::move(data), std::nullopt, UserDataPermission::Private};
    Engine::YieldInstruction call(Send<UpdateUserDataResult>(
        "UpdateUserReadOnlyData", std::move(request), [](const UpdateUserDataResult&) {},
        [failed](const PlayFab::PlayFabError& error) {
            *failed = true;
            LogFailure("[VuPlayFabServer] Unable to update user's readonly data: {0}, \"{1}\"", error);
        }));
    co_yield call;
    if (callback) {
        if (*failed) callback(false, std::string("Unable to update player's readonly data"));
        else callback(true, std::nullopt);
    }
}

// Reads data of the title rather than of a player, hence no PlayFab ID. A failed call gives the
// callback nullopt.
Engine::Routine VuPlayFabServer::GetTitleInternalDataAsync(std::vector<std::string> keys, DictionaryCallback callback) {
    ApplyCredentials();
    auto result = std::make_shared<std::optional<StringTable>>();
    Engine::YieldInstruction call(Send<GetTitleDataResult>(
        "GetTitleInternalData", GetTitleDataRequest{std::move(keys)}, [result](const GetTitleDataResult& answer) { *result = answer.Data; },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Unable to download internal title data: {0}, \"{1}\"", error); }));
    co_yield call;
    if (callback) callback(*result);
}

// Unlike the other reads, this one stores its answer in the object's state, where inventoryItems()
// finds it after the routine has ended.
Engine::Routine VuPlayFabServer::GetUserInventory(std::string playFabID, ItemsCallback callback) {
    auto state = m_state;
    // Cleared before sending, so a failed call leaves nullopt and not the items of the player
    // asked about before.
    state->inventoryItems.reset();
    Engine::YieldInstruction call(Send<GetUserInventoryResult>(
        "GetUserInventory", GetUserInventoryRequest{std::move(playFabID)},
        [state](const GetUserInventoryResult& answer) {
            state->inventoryItems = answer.Inventory;
            VuLogger::Log(kCategory, "[VuPlayFabServer] Successfully got player's inventory");
        },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Error getting player's inventory: {0}, \"{1}\"", error); }));
    co_yield call;
    // The callback is given the object's stored inventory itself, the same value inventoryItems()
    // returns, and not a private result.
    if (callback) callback(state->inventoryItems);
}

Engine::Routine VuPlayFabServer::RevokeUserInventoryItem(std::string playFabID, std::string itemInstanceID, BoolCallback callback) {
    // The stored inventory may still list the item, so it is dropped up front, even if the
    // revocation then fails. Call GetUserInventory again to refill it.
    m_state->inventoryItems.reset();
    auto ok = std::make_shared<bool>(false);
    Engine::YieldInstruction call(Send<RevokeInventoryResult>(
        "RevokeInventoryItem", RevokeInventoryItemRequest{std::move(playFabID), std::move(itemInstanceID)},
        [ok](const RevokeInventoryResult&) {
            *ok = true;
            VuLogger::Log(kCategory, "[VuPlayFabServer] Successfully revoked player's inventory item");
        },
        [](const PlayFab::PlayFabError& error) { LogFailure("[VuPlayFabServer] Error revoking player's inventory item: {0}, \"{1}\"", error); }));
    co_yield call;
    if (callback) callback(*ok);
}

// Gives the callback nullopt when the data could not be read and an empty list when the player
// simply has no commands. Keep the two apart: AddLiveOpsCommandAsync refuses to write in the first
// case and starts a new list in the second.
Engine::Routine VuPlayFabServer::GetCommands(std::string playFabID, CommandsCallback callback) {
    auto data = std::make_shared<std::optional<StringTable>>();
    Engine::YieldInstruction read(GetReadonlyDataAsync(std::move(playFabID), [data](const std::optional<StringTable>& d) { *data = d; }));
    co_yield read;
    // Without a callback the read has still been sent; its result is just not parsed.
    if (!callback) co_return;
    if (!*data) callback(std::nullopt);
    else callback(StoredList<std::string>(**data, DASHBOARD_COMMANDS_READONLY_KEY));
}

// Reads the stored list, checks it, then writes it back whole. With ["a","b"] stored, adding "c"
// writes ["a","b","c"], while adding "b" answers with an error and writes nothing. Let one edit of
// a player's list finish before starting the next, since each one writes back the entire list it
// has read.
Engine::Routine VuPlayFabServer::AddLiveOpsCommandAsync(std::string playFabID, std::string command, ServerRequestCallback callback) {
    auto commands = std::make_shared<std::optional<std::vector<std::string>>>();
    // The ID is copied here, not moved, because the write below needs it again.
    Engine::YieldInstruction read(GetCommands(playFabID, [commands](const auto& list) { *commands = list; }));
    co_yield read;
    std::optional<std::string> error;
    if (!*commands) error = kNoPlayer;
    else if (std::find((*commands)->begin(), (*commands)->end(), command) != (*commands)->end()) error = "Command already in player's list";
    // Any error found so far skips the write. After a failed read this matters most: writing then
    // would replace a list nobody has seen.
    if (!error) {
        (*commands)->push_back(command);
        auto outcome = std::make_shared<std::optional<std::string>>();
        // Only the message is kept from the update, as it is absent exactly when the update
        // succeeded; it becomes this routine's own error.
        Engine::YieldInstruction write(UpdateReadonlyDataAsync(playFabID, StringTable{{DASHBOARD_COMMANDS_READONLY_KEY, Serializer().Serialize(**commands)}},
                                                               [outcome](bool, const std::optional<std::string>& message) { *outcome = message; }));
        co_yield write;
        error = *outcome;
    }
    // Success is derived from the absence of an error, so the flag and the message cannot
    // contradict each other.
    if (callback) callback(!error, error);
}

// The counterpart of AddLiveOpsCommandAsync, with the same read, check and write. It erases the
// first match only, which is enough for lists built by Add, since that refuses duplicates.
Engine::Routine VuPlayFabServer::RemoveLiveOpsCommandAsync(std::string playFabID, std::string command, ServerRequestCallback callback) {
    auto commands = std::make_shared<std::optional<std::vector<std::string>>>();
    Engine::YieldInstruction read(GetCommands(playFabID, [commands](const auto& list) { *commands = list; }));
    co_yield read;
    std::optional<std::string> error;
    if (!*commands) {
        error = kNoPlayer;
    } else {
        auto it = std::find((*commands)->begin(), (*commands)->end(), command);
        // Nothing would change, so the routine answers with an error and saves the write.
        if (it == (*commands)->end()) {
            error = "Command not in player's list";
        } else {
            (*commands)->erase(it);
            auto outcome = std::make_shared<std::optional<std::string>>();
            Engine::YieldInstruction write(UpdateReadonlyDataAsync(playFabID,
                                                                   StringTable{{DASHBOARD_COMMANDS_READONLY_KEY, Serializer().Serialize(**commands, true)}},
                                                                   [outcome](bool, const std::optional<std::string>& message) { *outcome = message; }));
            co_yield write;
            error = *outcome;
        }
    }
    if (callback) callback(!error, error);
}

// Works as GetCommands does, under the other key and with structured entries: nullopt for a failed
// read, an empty list when none are stored.
Engine::Routine VuPlayFabServer::GetCompensations(std::string playFabID, CompensationsCallback callback) {
    auto data = std::make_shared<std::optional<StringTable>>();
    Engine::YieldInstruction read(GetReadonlyDataAsync(std::move(playFabID), [data](const std::optional<StringTable>& d) { *data = d; }));
    co_yield read;
    if (!callback) co_return;
    if (!*data) callback(std::nullopt);
    else callback(StoredList<VuCompensation>(**data, DASHBOARD_COMPENSATIONS_READONLY_KEY));
}

// The guid alone identifies a compensation. One with a known guid is refused even if its other
// contents differ, so changing an entry takes RevokeCompensations first and then this.
Engine::Routine VuPlayFabServer::AddCompensation(std::string playFabID, VuCompensation compensation, ServerRequestCallback callback) {
    auto list = std::make_shared<std::optional<std::vector<VuCompensation>>>();
    Engine::YieldInstruction read(GetCompensations(playFabID, [list](const auto& l) { *list = l; }));
    co_yield read;
    std::optional<std::string> error;
    if (!*list) error = kNoPlayer;
    else if (std::any_of((*list)->begin(), (*list)->end(), [&](const VuCompensation& c) { return c.guid == compensation.guid; }))
        error = "Player already has a compensation with the provided guid";
    if (!error) {
        (*list)->push_back(compensation);
        auto outcome = std::make_shared<std::optional<std::string>>();
        Engine::YieldInstruction write(UpdateReadonlyDataAsync(playFabID, StringTable{{DASHBOARD_COMPENSATIONS_READONLY_KEY, Serializer().Serialize(**list)}},
                                                               [outcome](bool, const std::optional<std::string>& message) { *outcome = message; }));
        co_yield write;
        error = *outcome;
    }
    if (callback) callback(!error, error);
}

// Removes every entry with the guid, not just the first, and writes the remaining list back. With
// guids 7, 9, 7 stored, revoking 7 leaves only 9.
Engine::Routine VuPlayFabServer::RevokeCompensations(std::string playFabID, std::uint32_t guid, ServerRequestCallback callback) {
    auto list = std::make_shared<std::optional<std::vector<VuCompensation>>>();
    Engine::YieldInstruction read(GetCompensations(playFabID, [list](const auto& l) { *list = l; }));
    co_yield read;
    std::optional<std::string> error;
    if (!*list) {
        error = kNoPlayer;
    } else {
        const auto before = (*list)->size();
        std::erase_if(**list, [guid](const VuCompensation& c) { return c.guid == guid; });
        // An unchanged size means nothing matched: revoking 5 from 7, 9, 7 keeps three entries, so
        // the error is reported and no write is sent.
        if ((*list)->size() == before) {
            error = "Player does not have a compensation with the provided guid";
        } else {
            auto outcome = std::make_shared<std::optional<std::string>>();
            Engine::YieldInstruction write(UpdateReadonlyDataAsync(playFabID,
                                                                   StringTable{{DASHBOARD_COMPENSATIONS_READONLY_KEY, Serializer().Serialize(**list)}},
                                                                   [outcome](bool, const std::optional<std::string>& message) { *outcome = message; }));
            co_yield write;
            error = *outcome;
        }
    }
    if (callback) callback(!error, error);
}

} // namespace Hexling::Unity
