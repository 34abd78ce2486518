/*
 * Stores modifiers in one table per kind hash and turns a table into a single number on request. A
 * strength query folds the entries that match the targets into one modifier, combines the caller's
 * base with it, evaluates that and applies the kind's bounds last. Nothing is cached, so each
 * query walks the kind's whole list and sees earlier additions and removals at once.
 */
#include "rules/modifiers/VuModifierGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Pemble::Core {

using Hexling::Core::HashedString;

namespace {

// A GUID as two machine words, so comparing entries' identities is two compares rather than
// a byte-wise comparison call.
struct GuidWords {
    std::uint64_t high = 0, low = 0;
    friend bool operator==(const GuidWords&, const GuidWords&) = default;
};

// Copying with memcpy avoids alignment and aliasing trouble. The word values depend on the
// machine's byte order, so they serve for equality only, not for sorting or storage.
GuidWords Words(const Hexling::Core::Guid& guid) {
    GuidWords words;
    std::memcpy(&words.high, guid.bytes().data(), sizeof words.high);
    std::memcpy(&words.low, guid.bytes().data() + sizeof words.high, sizeof words.low);
    return words;
}

// With an empty target list only untargeted entries apply. One matching target is enough, and an
// entry counts once however many targets match.
bool AppliesTo(const VuTargetedModifier& entry, VuModifierGroup::Targets targets) {
    if (entry.IsUntargeted()) return true;
    const std::uint32_t hash = entry.target.AsUInt();
    return std::any_of(targets.begin(), targets.end(), [hash](const HashedString& t) { return t.AsUInt() == hash; });
}

}  // namespace

VuModifierGroup::ModifierTable& VuModifierGroup::GetTable(const HashedString& kind) {
    return m_modifierTables[kind.AsUInt()];
}

// Unlike GetTable, this lookup leaves the map unchanged, which lets the const queries ask for
// unknown kinds without creating tables.
const VuModifierGroup::ModifierTable* VuModifierGroup::FindTable(const HashedString& kind) const {
    const auto it = m_modifierTables.find(kind.AsUInt());
    return it == m_modifierTables.end() ? nullptr : &it->second;
}

void VuModifierGroup::AddModifier(const VuTargetedModifier& targetedModifier) {
    auto& list = GetTable(targetedModifier.kind).targetedModifiers;
    // A kind's list starts with room for a run of entries and grows fourfold when full: a
    // battle's effects come in long runs, and every growth moves the whole list.
    if (list.size() == list.capacity()) list.reserve(list.capacity() == 0 ? 8 : list.capacity() * 4);
    list.push_back(targetedModifier);
}

void VuModifierGroup::RemoveModifier(const VuTargetedModifier& targetedModifier) {
    auto& list = GetTable(targetedModifier.kind).targetedModifiers;
    // The identity is copied before erasing because the argument may itself be an entry of this
    // list, whose contents change as erase_if shifts elements. Only the list of the argument's own
    // kind is searched.
    const GuidWords removed = Words(targetedModifier.guid);
    std::erase_if(list, [&](const VuTargetedModifier& e) { return Words(e.guid) == removed; });
}

void VuModifierGroup::ClearAllModifiers() {
    for (auto& [hash, table] : m_modifierTables) table.targetedModifiers.clear();
}

void VuModifierGroup::ClearAllModifiers(const HashedString& kind) {
    GetTable(kind).targetedModifiers.clear();
}

void VuModifierGroup::SetMinimum(const HashedString& kind, std::optional<double> value) {
    GetTable(kind).minimumValue = value;
}

void VuModifierGroup::SetMaximum(const HashedString& kind, std::optional<double> value) {
    GetTable(kind).maximumValue = value;
}

VuModifier VuModifierGroup::GetModifierWithoutPostProcessing(const HashedString& kind, Targets targets) const {
    VuModifier accumulator = VuModifier::Identity();
    if (const ModifierTable* table = FindTable(kind)) {
        for (const VuTargetedModifier& entry : table->targetedModifiers)
            if (AppliesTo(entry, targets)) accumulator = accumulator * entry.strength;
    }
    return accumulator;
}

// The identity base has flat 0, so flat amounts must come from the entries; increments and factors
// alone evaluate to 0 before the bounds.
double VuModifierGroup::GetModifierStrength(const HashedString& kind, Targets targets) const {
    return GetModifierStrength(kind, VuModifier::Identity(), targets);
}

double VuModifierGroup::GetModifierStrength(const HashedString& kind, const VuModifier& modifierBase,
                                            Targets targets) const {
    // The base stands on the left, so its flags already govern how the folded entries join it.
    const VuModifier m = modifierBase * GetModifierWithoutPostProcessing(kind, targets);
    double r = m.result();
    if (const ModifierTable* table = FindTable(kind)) {
        // The maximum is applied last and so has the final word: a result of 3 with minimum 10 and
        // maximum 5 becomes 10, then 5.
        if (table->minimumValue) r = std::max(r, *table->minimumValue);
        if (table->maximumValue) r = std::min(r, *table->maximumValue);
    }
    return r;
}

}  // namespace Pemble::Core
