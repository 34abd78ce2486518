#pragma once

// Lists a battle object fills all battle long (a side's deck, hand and field, its tallies):
// when the object goes, it gives them back, capacity and all, and the next battle's object
// on the same thread takes them, so a battle after the first grows none of them from
// nothing. A handful of spare lists per element type are kept; a list given back beyond
// that is freed.

#include <cstddef>
#include <utility>
#include <vector>

namespace Zeph {

// The same for the nodes of a small map a battle refills (a paragon's team reputations):
// `GiveAll` takes every node out of the map and keeps it, `Set` writes a value and takes a
// kept node for a new key.
template <typename Map>
class RecycledNodes {
public:
    static void GiveAll(Map& map) {
        auto& spare = Spare().nodes;
        while (!map.empty()) {
            auto node = map.extract(map.begin());
            if (!t_gone && spare.size() < kKept) spare.push_back(std::move(node));
        }
    }
    static void Set(Map& map, const typename Map::key_type& key, const typename Map::mapped_type& value) {
        if (auto it = map.find(key); it != map.end()) {
            it->second = value;
            return;
        }
        auto& spare = Spare().nodes;
        if (t_gone || spare.empty()) {
            map.emplace(key, value);
            return;
        }
        auto node = std::move(spare.back());
        spare.pop_back();
        node.key() = key;
        node.mapped() = value;
        map.insert(std::move(node));
    }

private:
    static constexpr std::size_t kKept = 32;
    static inline thread_local bool t_gone = false;
    struct Spares {
        std::vector<typename Map::node_type> nodes;
        Spares() { nodes.reserve(kKept); }
        ~Spares() { t_gone = true; }
    };
    static Spares& Spare() {
        thread_local Spares spares;
        return spares;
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
