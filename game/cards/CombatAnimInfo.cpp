/*
 * Splits a numbered animation name into a prefix and a count, and later draws one variant from
 * them. The constructor and SetAnimName pass non-empty names to CalcRandomAmount, whose two stored
 * results GetRandomAnimName reads, so a draw varies only after that derivation.
 */
#include "cards/CombatAnimInfo.h"

#include <charconv>
#include <cstdint>

#include "core/base/VuLogger.h"
#include "core/math/VuRandomizer.h"

namespace Zeph {

CombatAnimInfo::CombatAnimInfo(CombatAnimID entryID, std::string name, AnimActionID action, int priority, float start, bool damageReaction)
    : id(entryID), animName(std::move(name)), animActionID(action), startTime(start), isDamageReaction(damageReaction), mPriority(priority) {
    if (!animName.empty()) CalcRandomAmount(animName);
}

void CombatAnimInfo::SetAnimName(const std::string& name) {
    if (!name.empty()) CalcRandomAmount(name);
}

void CombatAnimInfo::CalcRandomAmount(const std::string& name) {
    // Set first so that the early returns below leave a name without variants. "Hit_4" goes on to
    // count 4 and prefix "Hit_", while "Hit_4b" stops because the number must reach the end.
    randomVariantCount = 0;
    randomAnimPrefix = name;
    if (name.empty()) {
        Hexling::Core::VuLogger::LogError("CalcRandomAmount called with a NULL animName");
        return;
    }
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos) return;
    const char* first = name.data() + underscore + 1;
    const char* last = name.data() + name.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number <= 1) return;
    randomVariantCount = number;
    randomAnimPrefix = name.substr(0, underscore + 1);
}

std::string CombatAnimInfo::GetRandomAnimName() const {
    if (randomVariantCount < 1) return animName;
    // The integer range excludes its upper end: the count itself is never drawn.
    return randomAnimPrefix + std::to_string(Hexling::Core::Math::VuRandomizer::Range(std::int32_t{1}, std::int32_t{randomVariantCount}));
}

}  // namespace Zeph
