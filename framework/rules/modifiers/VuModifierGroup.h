#pragma once

// VuModifierGroup: ordered lists of targeted modifiers per modifier kind, and the combined,
// clamped strength of a kind for a set of targets. The combat engine keeps every status effect
// of a battle in one group; card and reward bonuses are computed the same way.
// Owned by its user (a battle, a card), main thread, no locks.
// Trap: entries combine in insertion order, and Min/Max flags accumulate, so with flags the
// order of AddModifier calls changes the strength.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "rules/modifiers/VuModifier.h"
#include "rules/modifiers/VuTargetedModifier.h"

namespace Pemble::Core {

class VuModifierGroup {
public:
    struct ModifierTable {
        std::optional<double> minimumValue;                // lower bound of the kind's strength
        std::optional<double> maximumValue;                // upper bound (wins over a higher minimum)
        std::vector<VuTargetedModifier> targetedModifiers; // insertion order
    };

    using Targets = std::span<const Hexling::Core::HashedString>;

    VuModifierGroup() = default;

    void AddModifier(const VuTargetedModifier& targetedModifier);     // appends to its kind's list (duplicates allowed)
    void RemoveModifier(const VuTargetedModifier& targetedModifier);  // removes every entry with the same GUID
    void ClearAllModifiers();                                         // empties every list; bounds stay
    void ClearAllModifiers(const Hexling::Core::HashedString& kind);  // empties one kind's list; bounds stay
    void SetMinimum(const Hexling::Core::HashedString& kind, std::optional<double> value);  // sets or clears
    void SetMaximum(const Hexling::Core::HashedString& kind, std::optional<double> value);  // sets or clears

    // The kind's entries for these targets combined in insertion order, unclamped.
    VuModifier GetModifierWithoutPostProcessing(const Hexling::Core::HashedString& kind, Targets targets) const;
    // Identity base combined with the kind's modifier; its result clamped to the kind's bounds.
    double GetModifierStrength(const Hexling::Core::HashedString& kind, Targets targets) const;
    double GetModifierStrength(const Hexling::Core::HashedString& kind, const VuModifier& modifierBase,
                               Targets targets) const;

    // The kind's table, created empty and unbounded on first use.
    ModifierTable& GetTable(const Hexling::Core::HashedString& kind);
    const ModifierTable* FindTable(const Hexling::Core::HashedString& kind) const;  // null when never used
    const std::unordered_map<std::uint32_t, ModifierTable>& modifierTables() const { return m_modifierTables; }

private:
    std::unordered_map<std::uint32_t, ModifierTable> m_modifierTables;  // keyed by the kind's hash
};

}  // namespace Pemble::Core
