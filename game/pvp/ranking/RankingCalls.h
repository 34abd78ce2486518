#pragma once
// The shared steps of the ranking state's backend calls: one cloud-function call whose answer
// is applied and whose end (answer or error, applied or not) completes the queued operation.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "pvp/operations/PlayFabControl.h"

namespace Zeph::RankingCalls {

using Apply = std::function<void(const nlohmann::json& functionResult)>;
using Failed = std::function<void()>;

// Runs the function on the queue's object; `apply` sees a present function result only, and
// an exception it throws is logged; backend errors are written to the debug log as
// "<errorPrefix>: <report>" and reach `failed`. `done` is completed last in every case.
void Run(const std::string& function, nlohmann::json parameter, const std::string& errorPrefix, Apply apply,
         Hexling::Server::PlayFabControl::Completion done, Failed failed = {});

}  // namespace Zeph::RankingCalls
