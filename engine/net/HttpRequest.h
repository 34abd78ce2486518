#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post, Put, Delete, Head };

std::string_view ToString(HttpMethod method);   // "GET", "POST", ...

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What to send. Every request has a time-out and a bound on the answer's size;
// neither can be switched off (zero or less means the default).
struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 15.0;
    static constexpr std::size_t kDefaultMaxResponseBytes = 32u * 1024u * 1024u;

    HttpMethod method = HttpMethod::Get;
    std::string url;                                     // http://, https:// or file:// (application folders only)
    HttpHeaders headers;
    std::string body;                                    // sent with POST and PUT
    double timeoutSeconds = kDefaultTimeoutSeconds;      // whole transfer, connection included
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::string body, std::string contentType = "application/json");
};

// How a request ended.
enum class HttpResult {
    InProgress,   // not answered yet
    Success,      // an HTTP status below 400 (or a file read)
    HttpError,    // the server answered with a status of 400 or more; the body is kept
    ConnectionError,
    TimedOut,
    TooLarge,     // the answer passed maxResponseBytes; nothing of it is kept
    Cancelled,    // cancelled by the caller or by the client shutting down
    Refused,      // not sent: a bad URL, a scheme we do not speak, a file outside the application's folders
};

std::string_view ToString(HttpResult result);

// The answer. Exactly one per request.
struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;               // the HTTP status; 0 when no answer came
    std::string error;                   // what went wrong, empty on success
    HttpHeaders headers;                 // names as received
    std::string body;

    bool ok() const { return result == HttpResult::Success; }
    const std::string& text() const { return body; }
    std::vector<unsigned char> bytes() const { return {body.begin(), body.end()}; }
    const std::string* GetHeader(std::string_view name) const;   // first header of that name (any case); null when absent
};

} // namespace Engine
