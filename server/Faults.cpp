// Faults read from JSON: the stand-alone server's --faults file and the "SetFaults" server call.
#include <nlohmann/json.hpp>

#include "server/LocalBackendServer.h"
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

// One fault's object; nothing, with the reason, when a field is unknown, of the wrong type or out of range.
std::optional<Fault> FaultOf(const std::string& call, const nlohmann::json& fields, std::string& error) {
    if (!fields.is_object()) {
        error = "the fault of " + call + " is not an object";
        return std::nullopt;
    }
    Fault fault;
    // The first bad field ends the loop, so error must be empty on entry; FaultsOf calls this only
    // while its own reason is empty.
    for (auto item = fields.begin(); item != fields.end(); ++item) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        const std::string where = call + "." + key;
        // Checks one bounded integer: an httpStatus of 200 is below 400, so error says it must be
        // a whole number from 400 to 599 and nothing is returned.
        auto whole = [&](int lowest, int highest) -> std::optional<int> {
            const auto number = WholeNumber<int>(value);
            if (!number || *number < lowest || *number > highest)
                error = where + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
            return number && *number >= lowest && *number <= highest ? number : std::nullopt;
        };
        auto flag = [&](bool& field) {
            if (!value.is_boolean()) error = where + " must be true or false";
            else field = value.get<bool>();
        };
        // The fallback 0 never leaves this function: a bad delay has set error, and the check
        // after the chain returns nothing.
        if (key == "delayMilliseconds") fault.delayMilliseconds = whole(0, Fault::kLongestDelayMilliseconds).value_or(0);
        else if (key == "errorCode") fault.errorCode = whole(1, 99'999);
        else if (key == "httpStatus") fault.httpStatus = whole(400, 599);
        else if (key == "garbageBody") flag(fault.garbageBody);
        else if (key == "closeConnection") flag(fault.closeConnection);
        else if (key == "scriptError") flag(fault.scriptError);
        else error = where + " is not a fault's field";
        if (!error.empty()) return std::nullopt;
    }
    return fault;
}

} // namespace

// All or nothing: one bad call name or fault rejects the whole document, and error, which may be
// null, is written only then. An empty object is valid and gives an empty map.
std::optional<std::map<std::string, Fault>> FaultsOf(const nlohmann::json& document, std::string* error) {
    std::string reason;
    std::map<std::string, Fault> faults;
    if (!document.is_object()) reason = "the faults are not an object of call names";
    // A document that is not an object has already set reason, so the loop never asks its iterator
    // for a key.
    for (auto it = document.begin(); reason.empty() && document.is_object() && it != document.end(); ++it) {
        // The name is checked before its fields, so a bad name is the reason reported even when
        // its fault is bad too.
        if (it.key().empty() || it.key().size() > 128) reason = "a call name is 1 to 128 characters";
        else if (auto fault = FaultOf(it.key(), it.value(), reason)) faults[it.key()] = *fault;
    }
    if (!reason.empty()) {
        if (error) *error = reason;
        return std::nullopt;
    }
    return faults;
}

std::optional<std::map<std::string, Fault>> ParseFaults(std::string_view text, std::string* error) {
    const auto document = ParseBounded(text);
    if (document.is_discarded()) {
        if (error) *error = "the faults are not JSON";
        return std::nullopt;
    }
    // JSON of the wrong shape gets this far and is refused by FaultsOf with a more exact reason.
    return FaultsOf(document, error);
}

} // namespace Zeph::Server
