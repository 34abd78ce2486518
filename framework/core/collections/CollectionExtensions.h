#pragma once
// CollectionExtensions: list and sequence operations shared across the system: random
// shuffles through the active randomizer, lazy restriction filters, text-to-identifier
// conversion, dictionaries built by a key function, and disposal of whole collections.
//
// Filters and conversions are lazy views: nothing is asked until they are walked, and
// each walk asks again (no cached results). An lvalue input is borrowed, so it must
// outlive the view; an rvalue input is moved into the view. Main thread.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <queue>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/base/CoreExceptions.h"
#include "core/base/HashedString.h"
#include "core/collections/IRestriction.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuRandomizer.h"

namespace Hexling::Core {

// A filtered view that re-evaluates its predicate on every walk (std::views::filter caches
// its first match). Forward and common, so it works with range-for, std::distance and
// container constructors.
template <std::ranges::view V, class Pred>
    requires std::ranges::forward_range<V> && std::ranges::common_range<V>
class LazyFilterView : public std::ranges::view_interface<LazyFilterView<V, Pred>> {
public:
    LazyFilterView(V base, Pred pred) : m_base(std::move(base)), m_pred(std::move(pred)) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = std::ranges::range_value_t<V>;
        using difference_type = std::ptrdiff_t;
        using reference = std::ranges::range_reference_t<V>;
        using pointer = void;

        Iterator() = default;
        Iterator(LazyFilterView* parent, std::ranges::iterator_t<V> current) : m_parent(parent), m_current(current) {
            Satisfy();
        }
        reference operator*() const { return *m_current; }
        Iterator& operator++() {
            ++m_current;
            Satisfy();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_current == other.m_current; }

    private:
        void Satisfy() {
            const auto end = std::ranges::end(m_parent->m_base);
            while (m_current != end && !m_parent->m_pred(*m_current)) ++m_current;
        }
        LazyFilterView* m_parent = nullptr;
        std::ranges::iterator_t<V> m_current{};
    };

    Iterator begin() { return Iterator(this, std::ranges::begin(m_base)); }
    Iterator end() { return Iterator(this, std::ranges::end(m_base)); }

private:
    V m_base;
    Pred m_pred;
};

namespace detail {
// A restriction held directly, by reference wrapper or by any pointer.
template <class R, class I>
bool Accepts(const R& r, const I& item) {
    if constexpr (requires { r.CanUseItem(item); }) return r.CanUseItem(item);
    else if constexpr (requires { r.get().CanUseItem(item); }) return r.get().CanUseItem(item);
    else return (*r).CanUseItem(item);
}

template <class E>
concept DirectlyDisposable = requires(E& e) { e.Dispose(); };
template <class E>
void DisposeElement(E& element) {
    if constexpr (DirectlyDisposable<E>) {
        element.Dispose();
    } else if constexpr (requires { *element; element == nullptr; }) {
        if constexpr (DirectlyDisposable<std::remove_reference_t<decltype(*element)>>)
            if (element != nullptr) (*element).Dispose();
    }
}
}  // namespace detail

class CollectionExtensions {
public:
    // Shuffles in place by random exchanges of two distinct positions: `shuffles` swaps, or
    // Range(2n, 4n) swaps through the active randomizer when absent. Fewer than 2 items or a
    // count of 0 or less draws nothing. Draws that repeat a position are drawn again; after
    // 64 such draws in a row the second position is drawn from the other n - 1 positions,
    // so a randomizer that always answers the same still ends.
    template <class T, class A>
    static void Shuffle(std::vector<T, A>& list, std::optional<int> shuffles = std::nullopt,
                        Math::IRandomizer* randomizer = nullptr) {
        const auto n = static_cast<std::int32_t>(list.size());
        if (n < 2) return;
        auto range = [randomizer](std::int32_t lo, std::int32_t hi) {
            return randomizer ? randomizer->Range(lo, hi) : Math::VuRandomizer::Range(lo, hi);
        };
        const std::int32_t swaps = shuffles ? *shuffles : range(2 * n, 4 * n);
        constexpr int kMaxRedraws = 64;
        for (std::int32_t done = 0; done < swaps;) {
            int redraws = 0;
            std::int32_t i = 0, j = 0;
            for (;;) {
                i = range(0, n);
                j = range(0, n);
                if (i != j && i >= 0 && j >= 0 && i < n && j < n) break;
                if (++redraws >= kMaxRedraws) {
                    i = std::clamp<std::int32_t>(i, 0, n - 1);
                    j = std::clamp<std::int32_t>(range(0, n - 1), 0, n - 2);
                    if (j >= i) ++j;
                    break;
                }
            }
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
            ++done;
        }
    }

    // Lazy HashedString per text, in order.
    template <std::ranges::viewable_range R>
    static auto ToHash(R&& strings) {
        return std::views::all(std::forward<R>(strings)) |
               std::views::transform([](const auto& text) { return HashedString(text); });
    }

    // A new dictionary of the items keyed by key(item); a key produced twice throws
    // ArgumentException and no dictionary is returned.
    template <class Range, class KeyFn,
              class Item = std::ranges::range_value_t<const Range&>,
              class Key = std::decay_t<std::invoke_result_t<KeyFn&, const Item&>>,
              class Map = std::unordered_map<Key, Item>>
    static Map ToDictionary(const Range& list, KeyFn valueToKeyFunctor) {
        Map map;
        for (const auto& item : list) {
            if (!map.emplace(valueToKeyFunctor(item), item).second)
                throw ArgumentException("An item with the same key has already been added.");
        }
        return map;
    }

    // Lazy: the items at least one restriction accepts (restrictions asked in order until one accepts).
    template <std::ranges::viewable_range In, std::ranges::viewable_range Rs>
    static auto FilterInclusively(In&& input, Rs&& restrictions) {
        auto rs = std::views::all(std::forward<Rs>(restrictions));
        auto pred = [rs](const auto& item) mutable {
            for (const auto& r : rs)
                if (detail::Accepts(r, item)) return true;
            return false;
        };
        return LazyFilterView(std::views::all(std::forward<In>(input)), std::move(pred));
    }

    // Lazy: the items every restriction accepts; every restriction is asked even after a refusal.
    template <std::ranges::viewable_range In, std::ranges::viewable_range Rs>
    static auto FilterExclusively(In&& input, Rs&& restrictions) {
        auto rs = std::views::all(std::forward<Rs>(restrictions));
        auto pred = [rs](const auto& item) mutable {
            bool all = true;
            for (const auto& r : rs)
                if (!detail::Accepts(r, item)) all = false;
            return all;
        };
        return LazyFilterView(std::views::all(std::forward<In>(input)), std::move(pred));
    }

    // Disposes each disposable element in order (map entries are pairs, so map values are not
    // disposed), clears the collection and empties the caller's owner. When a disposal throws,
    // the failure passes on: later elements are not disposed, nothing is cleared, the owner stays.
    template <class C>
    static void SafeDispose(std::unique_ptr<C>& collection) {
        if (!collection) return;
        DisposeAll(*collection);
        collection.reset();
    }
    template <class C>
    static void SafeDispose(std::shared_ptr<C>& collection) {
        if (!collection) return;
        DisposeAll(*collection);
        collection.reset();
    }
    template <class C>
    static void SafeDispose(std::optional<C>& collection) {
        if (!collection) return;
        DisposeAll(*collection);
        collection.reset();
    }

private:
    template <class C>
    static void DisposeAll(C& collection) {
        if constexpr (requires { collection.front(); collection.pop(); collection.size(); } &&
                      !std::ranges::range<C>) {
            C copy = collection;  // a queue: walk a copy in order so a failure leaves it whole
            while (!copy.empty()) {
                detail::DisposeElement(copy.front());
                copy.pop();
            }
        } else {
            for (auto& element : collection) detail::DisposeElement(element);
        }
        collection = C{};
    }
};

}  // namespace Hexling::Core
