/*
 * Splits a resource address in one pass, cutting off the scheme, then the layers, then the id and
 * extension.
 */
#include "ui/manager/VuResourceUtility.h"

#include <algorithm>

#include "core/text/TextSplit.h"

namespace Pemble::Core {

void VuResourceUtility::ParseResourceURI(std::string_view resourceURI, std::optional<std::string>& scheme,
                                         std::optional<std::string>& resourceID, std::optional<std::string>& extension,
                                         std::optional<std::string>& uriWithoutScheme,
                                         std::optional<std::vector<std::string>>& layers) {
    // Clears results left from an earlier call, since the early returns below write nothing.
    scheme.reset();
    resourceID.reset();
    extension.reset();
    uriWithoutScheme.reset();
    layers.reset();
    if (resourceURI.empty()) return;

    std::string uri(resourceURI);
    std::replace(uri.begin(), uri.end(), '\\', '/');
    const auto schemeEnd = uri.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return;
    scheme = uri.substr(0, schemeEnd);
    uriWithoutScheme = uri.substr(schemeEnd + 3);

    auto pieces = Hexling::Core::SplitText(*uriWithoutScheme, "/");
    std::string resourcePiece = pieces.back();
    if (pieces.size() > 1) {
        pieces.pop_back();
        layers = std::move(pieces);
    }
    // Only the first two dot parts are used: "Shade.min.blocker" gives id Shade and extension min,
    // and the full text survives only in uriWithoutScheme.
    const auto parts = Hexling::Core::SplitText(resourcePiece, ".");
    if (parts.size() > 1) {
        resourceID = parts[0];
        extension = parts[1];
    } else {
        resourceID = resourcePiece;
    }
}

ParsedResourceURI VuResourceUtility::ParseResourceURI(std::string_view resourceURI) {
    ParsedResourceURI out;
    ParseResourceURI(resourceURI, out.scheme, out.resourceID, out.extension, out.uriWithoutScheme, out.layers);
    return out;
}

} // namespace Pemble::Core
