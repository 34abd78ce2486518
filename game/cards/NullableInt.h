#pragma once
// Optional integers of the per-level data tables (health, attack and duration per upgrade
// level, required team-skill levels, paragon health per level): the core optional value,
// written as an object with the members "value" and "hasValue".

#include <vector>

#include "core/collections/VuNullable.h"

namespace Zeph {

using NullableInt = Hexling::Core::VuNullable<int>;

// The entry at index, or an absent entry when the index lies outside the list.
inline NullableInt NullableAt(const std::vector<NullableInt>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Zeph
