#pragma once

// Lists a battle object fills all battle long (a side's deck, hand and field, its tallies):
// when the object goes, it gives them back, capacity and all, and the next battle's object
// on the same thread takes them, so a battle after the first grows none of them from
// nothing. A handful of spare lists per element type are kept; a list given back beyond
// that is freed.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zeph {

// The same for the nodes of a small map a battle refills (a paragon's team reputations), keyed
// by small numbers. `Park` takes all of a map's nodes aside in one piece, kept for that map (the
// map is left empty); `Refill` writes a set of keys with their values into the map: when it is
// empty and its parked nodes hold exactly those keys, in those nodes themselves (one walk, no
// search, no rebalancing), else key by key. `Set` writes one value, a new key in a kept node (a
// spare one, else a parked one, the map's own first).
template <typename Map>
class RecycledNodes {
public:
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    static void Park(Map& map) {
        if (map.empty()) return;
        if (t_gone) {
            map.clear();
            return;
        }
        Spares& spares = Spare();
        Parked& slot = spares.SlotOf(&map);
        if (!slot.nodes.empty()) GiveAll(slot.nodes, spares);  // another map's nodes, loose now
        slot.owner = &map;
        slot.nodes.swap(map);
    }
    // keys: bit k set for key k; values[k] its value.
    static void Refill(Map& map, std::uint64_t keys, const Value* values) {
        if (keys != 0 && map.empty() && !t_gone) {
            Parked& slot = Spare().SlotOf(&map);
            if (slot.owner == &map && !slot.nodes.empty()) {
                // The parked keys, in order, against the bits from the lowest.
                std::uint64_t left = keys;
                auto it = slot.nodes.begin();
                std::size_t n = slot.nodes.size();
                for (;;) {
                    const int key = std::countr_zero(left);
                    if (it->first != static_cast<Key>(key)) break;
                    it->second = values[key];
                    left &= left - 1;
                    if (--n == 0 || left == 0) break;
                    ++it;
                }
                if (left == 0 && n == 0) {
                    map.swap(slot.nodes);
                    slot.owner = nullptr;
                    return;
                }
                GiveAll(slot.nodes, Spare());  // other keys: the nodes serve key by key
            }
        }
        for (std::uint64_t left = keys; left != 0; left &= left - 1) {
            const int key = std::countr_zero(left);
            Set(map, static_cast<Key>(key), values[key]);
        }
    }
    static void Set(Map& map, const Key& key, const Value& value) {
        if (auto it = map.find(key); it != map.end()) {
            it->second = value;
            return;
        }
        typename Map::node_type node;
        if (!t_gone) {
            Spares& spares = Spare();
            if (!spares.nodes.empty()) {
                node = std::move(spares.nodes.back());
                spares.nodes.pop_back();
            } else if (Parked* slot = spares.WithNodes(&map)) {
                node = slot->nodes.extract(slot->nodes.begin());
            }
        }
        if (node.empty()) {
            map.emplace(key, value);
            return;
        }
        node.key() = key;
        node.mapped() = value;
        map.insert(std::move(node));
    }

private:
    static constexpr std::size_t kKept = 32;
    static constexpr std::size_t kParked = 4;
    static inline thread_local bool t_gone = false;
    struct Parked {
        const Map* owner = nullptr;
        Map nodes;
    };
    struct Spares {
        std::vector<typename Map::node_type> nodes;
        std::array<Parked, kParked> parked{};
        Spares() { nodes.reserve(kKept); }
        ~Spares() { t_gone = true; }
        // A map's place among the parked ones, by its address.
        Parked& SlotOf(const Map* map) { return parked[(reinterpret_cast<std::uintptr_t>(map) >> 4) % kParked]; }
        // Parked nodes to take one from: the map's own, else any map's (so a battle takes a new
        // node only when every kept one is in use).
        Parked* WithNodes(const Map* map) {
            if (Parked& own = SlotOf(map); own.owner == map && !own.nodes.empty()) return &own;
            for (Parked& slot : parked)
                if (!slot.nodes.empty()) return &slot;
            return nullptr;
        }
    };
    static Spares& Spare() {
        thread_local Spares spares;
        return spares;
    }
    static void GiveAll(Map& map, Spares& spares) {
        while (!map.empty()) {
            auto node = map.extract(map.begin());
            if (spares.nodes.size() < kKept) spares.nodes.push_back(std::move(node));
        }
    }
};

template <typename T>
class RecycledLists {
public:
    // Replaces the (empty) list by a spare one, emptied, when there is one.
    static void Take(std::vector<T>& list) {
        if (t_gone) return;
        auto& spare = Spare().lists;
        if (!spare.empty()) {
            list.swap(spare.back());
            spare.pop_back();
        }
        list.clear();
    }
    // Empties the list and keeps its storage for the next taker; the list is left empty.
    static void Give(std::vector<T>& list) {
        list.clear();
        if (list.capacity() == 0 || t_gone) return;
        auto& spare = Spare().lists;
        if (spare.size() < kKept) spare.push_back(std::move(list));
        std::vector<T>().swap(list);
    }

private:
    static constexpr std::size_t kKept = 16;
    // Set once the thread's spares are destroyed at thread or program exit: objects that
    // outlive them (held by statics destroyed later) keep and free their own lists.
    static inline thread_local bool t_gone = false;
    struct Spares {
        std::vector<std::vector<T>> lists;
        Spares() { lists.reserve(kKept); }
        ~Spares() { t_gone = true; }
    };
    static Spares& Spare() {
        thread_local Spares spares;
        return spares;
    }
};

}  // namespace Zeph
