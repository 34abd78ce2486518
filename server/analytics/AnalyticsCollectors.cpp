// The analytics side of the local backend:
//   - "/Client/GetEngagement": the engagement of a decision point, answered
//     from "Engagements.json" of the seed folder ({decisionPoint: answer});
//     an unknown decision point answers an empty engagement.
//   - "/Server/GetCollectedEvents": what the collectors received, so a
//     developer (or a test) can read back what the game reported: every
//     event of one collector, oldest first, from the batches it was sent in.

#include <algorithm>
#include <filesystem>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server {
namespace {

constexpr std::size_t kMaxEngagementFileBytes = 1024u * 1024u;
constexpr int kMaxCollectedEvents = 10000;

nlohmann::json GetEngagement(CallContext& context) {
    const auto decisionPoint = TextOf(context.request, "decisionPoint");
    if (decisionPoint.empty()) throw ApiError::InvalidParams("decisionPoint is required");
    nlohmann::json answer = {{"decisionPoint", decisionPoint}, {"engagement", nlohmann::json::object()}};
    if (context.options.seedFolder.empty()) return answer;
    const auto path = context.options.seedFolder / "Engagements.json";
    if (!std::filesystem::exists(path)) return answer;
    const auto text = Engine::FileUtil::ReadFile(path, kMaxEngagementFileBytes);
    const auto document = text ? ParseBounded(*text) : nlohmann::json();
    if (!document.is_object()) {
        Engine::Log::Error("[LocalBackend] Engagements.json is not a JSON object; no engagements are answered");
        return answer;
    }
    if (auto found = document.find(decisionPoint); found != document.end() && found->is_object()) answer["engagement"] = *found;
    return answer;
}

nlohmann::json GetCollectedEvents(CallContext& context) {
    const auto collector = TextOf(context.request, "collector");
    if (collector.empty()) throw ApiError::InvalidParams("collector is required");
    const int limit = std::clamp(IntOf(context.request, "limit").value_or(kMaxCollectedEvents), 1, kMaxCollectedEvents);
    auto statement = context.db.Prepare("SELECT body FROM collected WHERE collector = ? ORDER BY id");
    statement.Bind(1, collector);
    nlohmann::json events = nlohmann::json::array();
    while (statement.Step() && static_cast<int>(events.size()) < limit) {
        const auto batch = ParseBounded(statement.Text(0));
        if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) continue;
        for (const auto& event : batch["events"]) {
            if (static_cast<int>(events.size()) >= limit) break;
            events.push_back(event);
        }
    }
    return {{"collector", collector}, {"events", std::move(events)}};
}

void AddAnalyticsClientCalls(CallTable& calls) { calls["GetEngagement"] = GetEngagement; }
void AddAnalyticsServerCalls(CallTable& calls) { calls["GetCollectedEvents"] = GetCollectedEvents; }

const bool registered = RegisterExtension({
    .name = "analytics",
    .schema = {},
    .addClientCalls = AddAnalyticsClientCalls,
    .addServerCalls = AddAnalyticsServerCalls,
    .cloudFunctions = {},
    .seed = nullptr,
});

} // namespace
} // namespace Zeph::Server
