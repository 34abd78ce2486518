#pragma once
// The HTTP client content delivery downloads through: a GET with a finished flag,
// progress, an error text that is empty on success (a transport failure and an error
// status both count as failure), the body as bytes and text, and the request's address.
//
// The engine's HTTP layer provides it; until one is installed (VuContentHttp::Install)
// every download fails at once with an error, so a client without a network stack still
// starts on its built-in content. Every request carries a time-out and a bound on the
// answer's size, and finishes exactly once.
//
//   auto request = VuContentHttp::Get(url);
//   Engine::WaitUntil finished([request] { return request->isDone(); });
//   co_yield finished;

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Pemble::Unity::Sideloading {

struct ContentRequestLimits {
    double timeoutSeconds = 30.0;                 // the whole request, connection included
    std::size_t maxBytes = 64u * 1024u * 1024u;   // a larger answer fails
};

class IContentRequest {
public:
    virtual ~IContentRequest() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;                          // 0 to 1
    virtual const std::string& error() const = 0;                // empty on success
    virtual const std::vector<std::uint8_t>& bytes() const = 0;  // the body; empty on failure
    virtual std::string text() const = 0;                        // the body as UTF-8 text
    virtual const std::string& url() const = 0;
    virtual void Release() = 0;                                  // abandons a running request; idempotent
};

class IContentHttp {
public:
    virtual ~IContentHttp() = default;
    virtual std::shared_ptr<IContentRequest> Get(const std::string& url, const ContentRequestLimits& limits) = 0;
};

// A request that is already finished (used when no client is installed, and by tests).
class FinishedContentRequest final : public IContentRequest {
public:
    FinishedContentRequest(std::string url, std::string error, std::vector<std::uint8_t> body = {})
        : m_url(std::move(url)), m_error(std::move(error)), m_body(std::move(body)) {}
    bool isDone() const override { return true; }
    float progress() const override { return 1.0f; }
    const std::string& error() const override { return m_error; }
    const std::vector<std::uint8_t>& bytes() const override { return m_body; }
    std::string text() const override { return std::string(m_body.begin(), m_body.end()); }
    const std::string& url() const override { return m_url; }
    void Release() override {}

private:
    std::string m_url;
    std::string m_error;
    std::vector<std::uint8_t> m_body;
};

class VuContentHttp {
public:
    static void Install(std::shared_ptr<IContentHttp> client);   // null uninstalls
    static std::shared_ptr<IContentHttp> installed();
    // A GET through the installed client; without one, a request failed with an error.
    static std::shared_ptr<IContentRequest> Get(const std::string& url, const ContentRequestLimits& limits = {});
};

}  // namespace Pemble::Unity::Sideloading
