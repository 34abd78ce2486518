#pragma once

// The running strength of every (modifier kind, target) pair of one battle's modifier group.
//
// The battle reads a card's strengths (frozen, shielded, silenced, attack bonus...) many times
// per event, and the group answers by scanning the kind's whole list. Nearly every entry the
// battle adds is a plain flat amount aimed at one card, and plain flats combine by addition in
// insertion order, so the battle keeps that fold per pair: an added entry is added to its
// pair, a removal recounts its pair from the group's list in the group's own order. The
// answer is the same number the group's scan gives, bit for bit.
//
// A kind that ever receives an entry the fold cannot follow (untargeted, or with a percentage,
// factor or flag) is no longer tracked; its reads go back to the group for the rest of the
// battle. The group stays the record of every effect.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/modifiers/VuModifierGroup.h"
#include "rules/modifiers/VuTargetedModifier.h"

namespace Zeph {

class BattleModifierSums {
public:
    BattleModifierSums();

    void Added(const Pemble::Core::VuTargetedModifier& entry);  // after the group took it
    // After the group removed the entry: its pair is recounted from the group.
    void Removed(const Pemble::Core::VuTargetedModifier& entry, const Pemble::Core::VuModifierGroup& group);
    // The strength of the kind for one target when the kind is tracked; false: ask the group.
    // (Inline: the battle reads strengths many times per event.)
    bool Find(std::uint32_t kind, std::uint32_t target, double& strength) const {
        if (!m_untrackedKinds.empty() && IsUntracked(kind)) return false;
        const Slot* slot = FindSlot(Key(kind, target));
        // The group's answer: the identity combined with the fold of the entries.
        strength = 0.0 + (slot ? slot->fold : 0.0);
        return true;
    }
    void Clear();  // no entries, every kind tracked again

private:
    struct Slot {
        std::uint64_t key = 0;
        double fold = 0.0;  // 0.0 + flat1 + flat2 + ... in insertion order
        bool used = false;
    };
    static std::uint64_t Key(std::uint32_t kind, std::uint32_t target) {
        return (static_cast<std::uint64_t>(kind) << 32) | target;
    }
    static std::size_t Spread(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20); }
    static bool IsPlain(const Pemble::Core::VuTargetedModifier& entry);
    bool IsUntracked(std::uint32_t kind) const;
    Slot& SlotFor(std::uint64_t key);            // found or newly used
    const Slot* FindSlot(std::uint64_t key) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot;
        }
    }
    void Grow();

    std::vector<Slot> m_slots;  // open addressing, linear probing, size a power of two
    std::size_t m_used = 0;
    std::vector<std::uint32_t> m_untrackedKinds;
};

}  // namespace Zeph
