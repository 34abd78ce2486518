/*
 * Splits a bucket address into scheme, hostname and bucket, then writes them into a sideloader as
 * its single source and as URL templates whose placeholders are filled in at request time.
 */
#include "content/sideloader/ContentSource.h"

#include "content/sideloader/VuSideloader.h"

namespace Pemble::Unity::Sideloading {

std::optional<ContentSource> ContentSource::Parse(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    ContentSource source;
    source.scheme = std::string(url.substr(0, schemeEnd));
    if (source.scheme != "http" && source.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const auto slash = rest.find_last_of('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rest.size()) return std::nullopt;
    source.hostname = std::string(rest.substr(0, slash));
    source.bucket = std::string(rest.substr(slash + 1));
    return source;
}

void ContentSource::ApplyTo(VuSideloader& sideloader) const {
    sideloader.selfServeSources = {{hostname, bucket}};
    // Only the scheme is fixed here; the placeholders stay for FormatURL.
    sideloader.endpointRoutingPath = scheme + "://{hostname}/{bucket}/GAME/{appVersion}/endpointRouting.json?t={random}";
    sideloader.primaryCataloguePath = scheme + "://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json?t={random}";
    sideloader.isSideloadingEnabled = true;
}

}  // namespace Pemble::Unity::Sideloading
