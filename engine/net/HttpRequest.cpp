/*
 * Names the methods and results, builds GET and POST requests and looks up answer headers. The
 * returned names are views of string literals, so they stay valid for the whole run.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace Engine {

std::string_view ToString(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Head: return "HEAD";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "GET";
}

std::string_view ToString(HttpResult result) {
    switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::HttpError: return "HttpError";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::TimedOut: return "TimedOut";
    case HttpResult::TooLarge: return "TooLarge";
    case HttpResult::Cancelled: return "Cancelled";
    case HttpResult::Refused: return "Refused";
    }
    return "InProgress";
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    // An empty type leaves the header out altogether instead of sending it blank.
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

const std::string* HttpResponse::GetHeader(std::string_view name) const {
    // The four-iterator std::equal also compares lengths, so "Content" does not match
    // "Content-Type". The casts matter because std::tolower is undefined for negative char values.
    auto sameName = [name](const std::string& candidate) {
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const auto& [key, value] : headers) {
        // Points into this response's headers, so it is good only while they are neither changed
        // nor destroyed.
        if (sameName(key)) return &value;
    }
    return nullptr;
}

} // namespace Engine
