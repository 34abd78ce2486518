#pragma once
// SplitText: a text cut at every separator character, the one splitting helper of the system
// (resource addresses, tag properties, stat lists, reward variant names, tool options). With
// the parts kept, n separators give n + 1 parts, empty ones included, so an empty text is one
// empty part; with empty parts skipped, an empty text gives none. Any thread.

#include <string>
#include <string_view>
#include <vector>

namespace Hexling::Core {

enum class EmptyParts { Keep, Skip };

// Cuts at each character of `separators` (",", "_", "=:", ...).
std::vector<std::string> SplitText(std::string_view text, std::string_view separators, EmptyParts empty = EmptyParts::Keep);

// The same parts written into `parts` from its start, reusing the texts already there (their
// room is kept); returns how many there are. Entries after them are left as they were.
std::size_t SplitTextInto(std::string_view text, std::string_view separators, std::vector<std::string>& parts,
                          EmptyParts empty = EmptyParts::Keep);

}  // namespace Hexling::Core
