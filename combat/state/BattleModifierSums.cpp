/*
 * Keeps one running sum per kind and target in a hash table that doubles when half full. Added
 * extends a pair's sum, while Removed rebuilds it from the group, because subtracting a double
 * need not restore the earlier value. Both must therefore be called after the group has changed.
 */
#include "combat/state/BattleModifierSums.h"

#include <algorithm>

namespace Zeph {

using Pemble::Core::VuModifier;
using Pemble::Core::VuModifierGroup;
using Pemble::Core::VuTargetedModifier;

namespace {
constexpr std::size_t kInitialSlots = 512;  // a battle uses a few hundred pairs at most
}  // namespace

BattleModifierSums::BattleModifierSums() : m_slots(kInitialSlots) { m_untrackedKinds.reserve(4); }

bool BattleModifierSums::IsPlain(const VuTargetedModifier& entry) {
    const VuModifier& m = entry.strength;
    return !entry.IsUntargeted() && m.flags == VuModifier::BitFlags::None && m.percentIncrementing == 0.0 &&
           m.percentCompounding == 1.0;
}

bool BattleModifierSums::IsUntracked(std::uint32_t kind) const {
    return std::find(m_untrackedKinds.begin(), m_untrackedKinds.end(), kind) != m_untrackedKinds.end();
}

BattleModifierSums::Slot& BattleModifierSums::SlotFor(std::uint64_t key) {
    // Probing stops only at a free slot, so at least half are kept free. With 512 slots and 256 in
    // use, the next call doubles the table.
    if (2 * (m_used + 1) > m_slots.size()) Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.used && slot.key == key) return slot;
        if (!slot.used) {
            slot.used = true;
            slot.key = key;
            slot.fold = 0.0;
            ++m_used;
            return slot;
        }
    }
}

void BattleModifierSums::Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    // SlotFor counts every pair again as it is put back, at a place that depends on the new size.
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.used) SlotFor(slot.key).fold = slot.fold;
}

void BattleModifierSums::Added(const VuTargetedModifier& entry) {
    const std::uint32_t kind = entry.kind.AsUInt();
    if (IsUntracked(kind)) return;
    if (!IsPlain(entry)) {
        // Sums already stored for this kind go stale but are no longer read, since Find tests the
        // kind first.
        m_untrackedKinds.push_back(kind);
        return;
    }
    Slot& slot = SlotFor(Key(kind, entry.target.AsUInt()));
    slot.fold = slot.fold + entry.strength.flat;
}

void BattleModifierSums::Removed(const VuTargetedModifier& entry, const VuModifierGroup& group) {
    const std::uint32_t kind = entry.kind.AsUInt();
    if (IsUntracked(kind) || entry.IsUntargeted()) return;
    const std::uint32_t target = entry.target.AsUInt();
    double fold = 0.0;
    if (const VuModifierGroup::ModifierTable* table = group.FindTable(entry.kind))
        for (const VuTargetedModifier& e : table->targetedModifiers)
            if (e.target.AsUInt() == target) fold = fold + e.strength.flat;
    // A zero sum for an unknown pair needs no slot, as Find answers zero for it anyway.
    if (fold == 0.0 && !FindSlot(Key(kind, target))) return;  // nothing was ever counted there
    SlotFor(Key(kind, target)).fold = fold;
}

void BattleModifierSums::Clear() {
    if (m_used == 0 && m_untrackedKinds.empty()) return;  // nothing to clear (a battle the core played)
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
    m_untrackedKinds.clear();
}

}  // namespace Zeph
