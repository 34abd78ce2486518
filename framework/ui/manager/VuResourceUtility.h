#pragma once
// VuResourceUtility: splits the "ui://" addresses of layers, entities and
// content blockers ("ui://Fullscreen/Popups/Shade.blocker") into scheme,
// layer path, id and extension. Pure text work; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pemble::Core {

struct ParsedResourceURI {
    std::optional<std::string> scheme;                     // before "://"
    std::optional<std::string> resourceID;                 // the last piece before its first "."
    std::optional<std::string> extension;                  // the last piece's second dot part
    std::optional<std::string> uriWithoutScheme;           // after "://"
    std::optional<std::vector<std::string>> layers;        // the pieces before the last one, top first
};

class VuResourceUtility {
public:
    // Every output stays none for an empty address or one without a scheme; backslashes count as slashes.
    static void ParseResourceURI(std::string_view resourceURI, std::optional<std::string>& scheme,
                                 std::optional<std::string>& resourceID, std::optional<std::string>& extension,
                                 std::optional<std::string>& uriWithoutScheme,
                                 std::optional<std::vector<std::string>>& layers);
    static ParsedResourceURI ParseResourceURI(std::string_view resourceURI);   // the same as one record
};

} // namespace Pemble::Core
