#include "services/collector/EngageClient.h"

#include "engine/net/HttpClient.h"

namespace Collector {

namespace {
constexpr std::size_t kMaxAnswerBytes = 256u * 1024u;
}

EngageClient::EngageClient() = default;
EngageClient::~EngageClient() = default;   // the HTTP client answers what is in flight as Cancelled

void EngageClient::Request(const std::string& baseUrl, const std::string& sessionTicket, const nlohmann::json& engagement,
                           Answer answer) {
    if (!m_http) m_http = std::make_unique<Engine::HttpClient>();
    auto request = Engine::HttpRequest::Post(baseUrl + "/Client/GetEngagement", engagement.dump());
    if (baseUrl.empty()) request.url.clear();   // refused by the client: answered as an error, later
    request.headers.emplace_back("X-Authorization", sessionTicket);
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    m_http->Send(std::move(request), [answer = std::move(answer)](const Engine::HttpResponse& response) {
        if (!answer) return;
        if (!response.ok()) {
            answer(std::nullopt, std::string(Engine::ToString(response.result)) + " " + std::to_string(response.responseCode));
            return;
        }
        const auto document = nlohmann::json::parse(response.body, nullptr, false);
        if (document.is_discarded() || !document.is_object() || !document.contains("data") || !document["data"].is_object()) {
            answer(std::nullopt, "The engagement answer is not a JSON object");
            return;
        }
        const auto& data = document["data"];
        answer(data.contains("engagement") && data["engagement"].is_object() ? data["engagement"] : nlohmann::json::object(), "");
    });
}

} // namespace Collector
