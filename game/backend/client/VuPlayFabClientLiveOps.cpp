// Live-ops: the login report, dashboard commands, compensations and the
// cross-promotions kept in the player's publisher data.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"

#include <algorithm>
#include <cctype>

namespace Hexling::Unity {

using Core::VuLogger;
using namespace Hexling::Core::LiveOps;

namespace {

// Runs server functions for the login report, dashboard commands and compensations, and edits the
// list of cross-promotions held as JSON text in publisherData. The cloud calls share one path: a
// request record becomes JSON through AsParameter, and the answer is checked for a request error,
// then for an error inside the script. The two cross-promotion edits download the data, change the
// whole list and upload it again, in that order. Serializer supplies the JSON converter and looks
// it up anew at each call, so an installed one takes over from the built-in fallback at once.
const Core::IJsonSerializer& Serializer() {
    static const VuUnityJsonSerializer fallback;
    const auto& installed = Core::VuTextTools::jsonSerializer;
    if (installed) return *installed;
    return fallback;
}

// The function's answer as JSON text; throws when there is none to read.
std::string AnswerText(const VuPlayFabClient::ExecuteCloudScriptResult& result) {
    // An array, a plain string or a null is refused as well as a missing answer, because the
    // callers read an object. They run this inside a try block, where the exception is logged and
    // becomes a failed result.
    if (!result.FunctionResult.is_object()) throw std::runtime_error("The cloud function gave no answer to read");
    return result.FunctionResult.dump();
}

// Goes through text so that the serializer in use decides the field names in both directions; the
// parse then yields the json value the cloud call takes. Text that is not valid JSON makes parse
// throw.
template <class T> nlohmann::json AsParameter(const T& record) { return nlohmann::json::parse(Serializer().Serialize(record)); }

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a non-ASCII byte held in a plain char can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Engine::Routine VuPlayFabClient::GetLiveOpsStatementAsync(GetLoginReportCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, GetLoginReportCallback callback) -> Engine::Routine {
        auto inner = self->ExecuteCloudScriptAsync(
            self->getLoginReportCloudScript, AsParameter(GetLiveOpsStatementRequest()), true,
            [self, callback](const Maybe<ExecuteCloudScriptResult>& result, const Error& error) {
                // error is tested first because the later branches dereference result, which must
                // therefore be present when error is not. result->Error is a second kind of
                // failure: the request went through, but the function itself reported an error.
                if (error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not get login report. Error {0}: {1}", ErrorCodeName(*error), error->ErrorMessage);
                } else if (result->Error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not get login report. Error {0}: {1}\n{2}", result->Error->Error,
                                             result->Error->Message, result->Error->StackTrace);
                } else {
                    try {
                        // One object is shared between the client and LiveOpsStatement::last, so a
                        // command erased later by AcknowledgeLiveOpsCommandsAsync is gone from
                        // both. Neither is assigned until parsing has succeeded.
                        auto statement = std::make_shared<LiveOpsStatement>(Serializer().Deserialize<LiveOpsStatement>(AnswerText(*result)));
                        self->liveOpsStatement = statement;
                        LiveOpsStatement::last = statement;
                    } catch (const std::exception& e) {
                        VuLogger::LogException(e);
                        // An unreadable answer drops the held statement and the callback gets
                        // null. After a request or script error the earlier statement stays, and
                        // the callback gets that one.
                        self->liveOpsStatement = nullptr;
                    }
                }
                if (callback) callback(self->liveOpsStatement);
            });
        Engine::YieldInstruction nested(std::move(inner));
        co_yield nested;
    }(shared_from_this(), std::move(callback));
}

Engine::Routine VuPlayFabClient::AcknowledgeLiveOpsCommandsAsync(std::vector<std::string> commands, AcknowledgeDashboardCommandsCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, std::vector<std::string> commands, AcknowledgeDashboardCommandsCallback callback) -> Engine::Routine {
        AcknowledgeLiveOpsCommandsRequest request;
        request.commands = commands;
        auto inner = self->ExecuteCloudScriptAsync(
            self->acknowledgeDashboardCommandsCloudScript, AsParameter(request), true,
            [self, commands, callback](const Maybe<ExecuteCloudScriptResult>& result, const Error& error) {
                bool ok = false;
                if (error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could acknowledge dashboard commands. Error {0}: {1}", ErrorCodeName(*error),
                                             error->ErrorMessage);
                } else if (result->Error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could acknowledge dashboard commands {0}: {1}\n{2}", result->Error->Error,
                                             result->Error->Message, result->Error->StackTrace);
                } else {
                    if (self->liveOpsStatement) {
                        auto& held = self->liveOpsStatement->dashboardCommands;
                        for (const auto& command : commands) {
                            // One match is erased per acknowledged name: with a, a and b held,
                            // acknowledging a leaves a and b. A name not held is skipped.
                            auto it = std::find(held.begin(), held.end(), command);
                            if (it != held.end()) held.erase(it);
                        }
                    }
                    // The server's answer without an error decides the outcome, so this is true
                    // even when no statement is held locally.
                    ok = true;
                }
                if (callback) callback(ok);
            });
        Engine::YieldInstruction nested(std::move(inner));
        co_yield nested;
    }(shared_from_this(), std::move(commands), std::move(callback));
}

Engine::Routine VuPlayFabClient::GetCompensationsAsync(GetCompensationsCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, GetCompensationsCallback callback) -> Engine::Routine {
        auto inner = self->ExecuteCloudScriptAsync(
            self->getCompensationsCloudScript, AsParameter(GetCompensationsRequest()), false,
            [self, callback](const Maybe<ExecuteCloudScriptResult>& result, const Error& error) {
                // Stays empty on each failure below, so the callback can tell a failed request
                // from a successful one with no compensations, which gives a present but empty
                // vector.
                Maybe<std::vector<VuCompensation>> answer;
                if (error) {
                    // Of the cloud calls here, this one alone also passes a request error to
                    // ErrorOccured.
                    self->ErrorOccured(*error);
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not get compensations. Error {0}: {1}", ErrorCodeName(*error), error->ErrorMessage);
                } else if (result->Error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not get compensations. Error {0}: {1}\n{2}", result->Error->Error,
                                             result->Error->Message, result->Error->StackTrace);
                } else {
                    try {
                        answer = Serializer().Deserialize<GetCompensationsResult>(AnswerText(*result)).data;
                    } catch (const std::exception& e) {
                        VuLogger::LogException(e);
                    }
                }
                if (callback) callback(answer);
            });
        Engine::YieldInstruction nested(std::move(inner));
        co_yield nested;
    }(shared_from_this(), std::move(callback));
}

Engine::Routine VuPlayFabClient::ClaimCompensationAsync(std::shared_ptr<const VuCompensation> compensation, ClaimCompensationCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, std::shared_ptr<const VuCompensation> compensation, ClaimCompensationCallback callback) -> Engine::Routine {
        // A null record ends the routine before a request is built, as its guid is read below; the
        // callback still gets its answer.
        if (!compensation) {
            VuLogger::LogError(kCategory, "[VuPlayFabClient] ClaimCompensation: provided compensation is null");
            if (callback) callback(false);
            co_return;
        }
        ClaimCompensationRequest request;
        request.guid = compensation->guid;
        auto inner = self->ExecuteCloudScriptAsync(
            self->claimCompensationCloudScript, AsParameter(request), true, [callback](const Maybe<ExecuteCloudScriptResult>& result, const Error& error) {
                bool ok = false;
                if (error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not claim compensation. Error {0}: {1}", ErrorCodeName(*error), error->ErrorMessage);
                } else if (result->Error) {
                    VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Could not claim compensation. Error {0}: {1}\n{2}", result->Error->Error,
                                             result->Error->Message, result->Error->StackTrace);
                } else {
                    try {
                        // A function that ran without error can still refuse the claim, so the
                        // result comes from its own successful field and not from the absence of
                        // an error.
                        ok = Serializer().Deserialize<ClaimCompensationResult>(AnswerText(*result)).successful;
                    } catch (const std::exception& e) {
                        VuLogger::LogException(e);
                    }
                }
                if (callback) callback(ok);
            });
        Engine::YieldInstruction nested(std::move(inner));
        co_yield nested;
    }(shared_from_this(), std::move(compensation), std::move(callback));
}

namespace {

// Absent and Unreadable are kept apart because adding may start a list from nothing, while a list
// that failed to parse has to stay as it is.
enum class StoredList { Absent, Parsed, Unreadable };

// Parses the text under CROSS_PROMOTIONS_KEY as it stands in publisherData, so callers download
// first. An empty text counts as Absent. out is assigned in the Parsed case alone; a failing parse
// throws before the assignment.
StoredList ReadCrossPromotions(const VuPlayFabClient& client, std::vector<VuCrossPromotion>& out) {
    auto it = client.publisherData.find(VuPlayFabClient::CROSS_PROMOTIONS_KEY);
    if (it == client.publisherData.end() || it->second.empty()) return StoredList::Absent;
    try {
        out = Serializer().Deserialize<std::vector<VuCrossPromotion>>(it->second);
        return StoredList::Parsed;
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return StoredList::Unreadable;
    }
}

} // namespace

Engine::Routine VuPlayFabClient::AddCrossPromotionsForTargetAsync(VuCrossPromotion crossPromotion, AddCrossPromotionCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, VuCrossPromotion promotion, AddCrossPromotionCallback callback) -> Engine::Routine {
        // Held through a shared pointer because both the routine and the handler use it; it stays
        // false unless the handler ran without an error.
        auto downloaded = std::make_shared<bool>(false);
        Engine::YieldInstruction download(self->DownloadUserPublisherDataAsync([downloaded](const auto&, const Error& error) { *downloaded = !error; }));
        co_yield download;
        // Without a fresh copy, or with a stored list we cannot read, an upload would
        // replace entries we never saw: the edit fails instead.
        std::vector<VuCrossPromotion> list;
        const auto stored = *downloaded ? ReadCrossPromotions(*self, list) : StoredList::Unreadable;
        if (stored == StoredList::Unreadable) {
            VuLogger::LogError(kCategory, "[VuPlayFabClient] Cannot add the cross-promotion: the stored list could not be read");
            if (callback) callback(false);
            co_return;
        }
        // guid identifies a promotion: with x and y stored, adding y again answers false without
        // an upload, while adding z uploads all three.
        if (std::any_of(list.begin(), list.end(), [&](const VuCrossPromotion& p) { return p.guid == promotion.guid; })) {
            if (callback) callback(false);
            co_return;
        }
        list.push_back(promotion);
        auto uploaded = std::make_shared<bool>(false);
        Engine::YieldInstruction upload(self->UploadPublisherDataAsync([uploaded](const auto& result, const Error& error) { *uploaded = result && !error; },
                                                                       StringTable{{CROSS_PROMOTIONS_KEY, Serializer().Serialize(list)}}));
        co_yield upload;
        if (callback) callback(*uploaded);
    }(shared_from_this(), std::move(crossPromotion), std::move(callback));
}

Engine::Routine VuPlayFabClient::AcknowledgeCrossPromotionsForTargetAsync(std::string target, AcknowledgeDashboardCommandsCallback callback) {
    return [](std::shared_ptr<VuPlayFabClient> self, std::string target, AcknowledgeDashboardCommandsCallback callback) -> Engine::Routine {
        auto downloaded = std::make_shared<bool>(false);
        Engine::YieldInstruction download(self->DownloadUserPublisherDataAsync([downloaded](const auto&, const Error& error) { *downloaded = !error; }));
        co_yield download;
        std::vector<VuCrossPromotion> list;
        // Unlike an addition, this edit also fails when no list is stored, since there is nothing
        // to remove.
        if (!*downloaded || ReadCrossPromotions(*self, list) != StoredList::Parsed) {
            if (callback) callback(false);
            co_return;
        }
        const auto wanted = Lower(target);
        const auto before = list.size();
        // Targets are compared without regard to letter case, so "MyGame" matches "mygame".
        // Entries with an empty target are kept, even when the target asked for is empty.
        std::erase_if(list, [&](const VuCrossPromotion& p) { return !p.target.empty() && Lower(p.target) == wanted; });
        // An unchanged size means no entry matched: the answer is false and no upload is made.
        if (list.size() == before) {
            if (callback) callback(false);
            co_return;
        }
        auto uploaded = std::make_shared<bool>(false);
        Engine::YieldInstruction upload(self->UploadPublisherDataAsync([uploaded](const auto& result, const Error& error) { *uploaded = result && !error; },
                                                                       StringTable{{CROSS_PROMOTIONS_KEY, Serializer().Serialize(list)}}));
        co_yield upload;
        if (callback) callback(*uploaded);
    }(shared_from_this(), std::move(target), std::move(callback));
}

} // namespace Hexling::Unity
