/*
 * Both functions cut the text between separator characters in one pass and finish with the piece
 * after the last separator. SplitText returns a new list, while SplitTextInto overwrites the
 * caller's.
 */
#include "core/text/TextSplit.h"

namespace Hexling::Core {

std::vector<std::string> SplitText(std::string_view text, std::string_view separators, EmptyParts empty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find_first_of(separators, start);
        const std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (empty == EmptyParts::Keep || !part.empty()) parts.emplace_back(part);
        if (at == std::string_view::npos) return parts;
        // After a trailing separator this equals the text's length, which substr accepts, so "a,"
        // ends with an empty part.
        start = at + 1;
    }
}

std::size_t SplitTextInto(std::string_view text, std::string_view separators, std::vector<std::string>& parts, EmptyParts empty) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find_first_of(separators, start);
        const std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (empty == EmptyParts::Keep || !part.empty()) {
            // The list never shrinks: two parts written over five leave three old ones, so callers
            // must go by the returned count.
            if (count < parts.size()) parts[count].assign(part);
            else parts.emplace_back(part);
            ++count;
        }
        if (at == std::string_view::npos) return count;
        start = at + 1;
    }
}

}  // namespace Hexling::Core
