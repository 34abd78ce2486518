/*
 * Escapes raw paths segment by segment and tidies whole URLs through libcurl's URL parser.
 * EncodePath expects unescaped input, so a "%" in it becomes "%25"; Normalize is the one for text
 * that may already be encoded.
 */
#include "engine/net/UrlEncoding.h"

#include <curl/curl.h>

#include <limits>
#include <memory>

namespace Engine::Url {

namespace {
// Text allocated by libcurl must go back through curl_free.
struct CurlFree {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
} // namespace

std::string EncodePath(std::string_view rawPath) {
    std::string encoded;
    encoded.reserve(rawPath.size() + rawPath.size() / 4);
    std::size_t start = 0;
    while (true) {
        const auto slash = rawPath.find('/', start);
        const auto segment = rawPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // curl_easy_escape takes an int length and reads 0 as "use strlen", which would run past
        // an empty segment into the rest of the path.
        if (!segment.empty() && segment.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            // A null handle is allowed since libcurl 7.82; the escaping does not depend on one.
            CurlText escaped(curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size())));
            if (escaped) encoded += escaped.get();
        }
        // Checked before the slash is added, so "a b/c" gives "a%20b/c" and a trailing slash
        // survives.
        if (slash == std::string_view::npos) break;
        encoded += '/';
        start = slash + 1;
    }
    return encoded;
}

std::string Normalize(std::string_view url) {
    // libcurl needs a terminated string, which a view does not promise.
    const std::string given(url);
    std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
    if (!parsed) return given;
    if (curl_url_set(parsed.get(), CURLUPART_URL, given.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
        return given;
    char* text = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return given;
    CurlText owned(text);
    return std::string(owned.get());
}

} // namespace Engine::Url
