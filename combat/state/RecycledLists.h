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
