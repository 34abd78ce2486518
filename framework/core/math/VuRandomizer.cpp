/*
 * Keeps the active randomizer in one shared slot, created on first use, which seeding and scoped
 * replacement both overwrite.
 */
#include "core/math/VuRandomizer.h"

#include <utility>

#include "core/math/Randomizers.h"

namespace Hexling::Core::Math {

namespace {
std::shared_ptr<IRandomizer>& Slot() {
    static std::shared_ptr<IRandomizer> active = std::make_shared<VuSystemRandomizer>();
    return active;
}
}  // namespace

std::shared_ptr<IRandomizer> VuRandomizer::activeRandomizer() { return Slot(); }

void VuRandomizer::SetActiveRandomizer(std::shared_ptr<IRandomizer> next) {
    Slot() = next ? std::move(next) : std::make_shared<VuSystemRandomizer>();
}

void VuRandomizer::Seed(std::uint64_t seed) { Slot() = std::make_shared<VuSystemRandomizer>(seed); }

IRandomizer& VuRandomizer::Active() { return *Slot(); }

// The previous randomizer is saved in the initializer list, before the body replaces it.
ScopedRandomizer::ScopedRandomizer(std::shared_ptr<IRandomizer> randomizer) : m_previous(VuRandomizer::activeRandomizer()) {
    VuRandomizer::SetActiveRandomizer(std::move(randomizer));
}

// Nested scopes must end in reverse order, or an outer one's randomizer would be put back too
// late.
ScopedRandomizer::~ScopedRandomizer() { VuRandomizer::SetActiveRandomizer(std::move(m_previous)); }

}  // namespace Hexling::Core::Math
