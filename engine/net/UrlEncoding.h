#pragma once

// Percent-encoding for URLs built from file paths. Asset ids and cache files are paths
// that may hold spaces, "%", "#", "?", "+" or non-ASCII letters; put into a URL as they
// are, the request is refused as malformed or reaches a different object. Both routines
// lean on libcurl's own escaping so the client and the transfer agree on the rules.

#include <string>
#include <string_view>

namespace Engine::Url {

// Each "/"-separated segment of a raw path percent-encoded (all but A-Z a-z 0-9 - . _ ~); the "/" are kept.
std::string EncodePath(std::string_view rawPath);

// A URL written by hand or read from data, with spaces and non-ASCII bytes encoded; what is already encoded is kept. Unparseable: returned as given.
std::string Normalize(std::string_view url);

} // namespace Engine::Url
