/*
 * Adapts the engine's HTTP operations to the content request interface. Get copies the limits into
 * an engine request, sends it and wraps the running operation. The wrapper asks the operation for
 * its state until it is done, then copies the outcome once into its own error or body.
 */
#include "content/net/EngineContentHttp.h"

#include "engine/net/HttpClient.h"

namespace Pemble::Unity::Sideloading {

namespace {
class EngineContentRequest final : public IContentRequest {
public:
    EngineContentRequest(std::string url, std::shared_ptr<Engine::HttpOperation> operation)
        : m_url(std::move(url)), m_operation(std::move(operation)) {}

    bool isDone() const override { return m_operation->isDone(); }
    float progress() const override { return isDone() ? 1.0f : m_operation->downloadProgress(); }
    // While the request runs this returns an empty text, the same as on success, so callers must
    // check isDone first.
    const std::string& error() const override {
        static const std::string none;
        if (!isDone()) return none;
        Settle();
        return m_error;
    }
    const std::vector<std::uint8_t>& bytes() const override {
        if (isDone()) Settle();
        return m_bytes;
    }
    std::string text() const override {
        const auto& body = bytes();
        return {body.begin(), body.end()};
    }
    const std::string& url() const override { return m_url; }
    void Release() override {
        if (!m_operation->isDone()) m_operation->Cancel();
    }

private:
    // Runs from const getters, hence the mutable fields. The flag makes the copy happen once, so
    // references handed out by error and bytes keep their contents.
    void Settle() const {
        if (m_settled) return;
        m_settled = true;
        const auto& response = m_operation->response();
        if (response.ok()) {
            m_bytes.assign(response.body.begin(), response.body.end());
        } else {
            // An empty error would read as success, so a failure without a text takes the name of
            // its result.
            m_error = response.error.empty() ? std::string(Engine::ToString(response.result)) : response.error;
        }
    }

    std::string m_url;
    std::shared_ptr<Engine::HttpOperation> m_operation;
    mutable bool m_settled = false;
    mutable std::string m_error;
    mutable std::vector<std::uint8_t> m_bytes;
};
}  // namespace

EngineContentHttp::EngineContentHttp() : m_client(std::make_unique<Engine::HttpClient>()) {}

// Defined here because destroying the unique_ptr needs the complete HttpClient type, which the
// header only declares.
EngineContentHttp::~EngineContentHttp() = default;

std::shared_ptr<IContentRequest> EngineContentHttp::Get(const std::string& url, const ContentRequestLimits& limits) {
    auto request = Engine::HttpRequest::Get(url);
    request.timeoutSeconds = limits.timeoutSeconds;
    request.maxResponseBytes = limits.maxBytes;
    return std::make_shared<EngineContentRequest>(url, m_client->Send(std::move(request)));
}

}  // namespace Pemble::Unity::Sideloading
