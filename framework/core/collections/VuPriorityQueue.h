#pragma once
// VuPriorityQueue<T>: a binary min-heap (it holds the delayed main-menu popups). The item
// type alone decides the order: its CompareTo(other) when it has one, else <=>.
// Trap: the heap is not stable. Items that need first-in-first-out among equal priorities
// carry an arrival number in their comparison. Enumeration walks storage order, which is
// not priority order. Main thread, no locks.

#include <compare>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Hexling::Core {

namespace detail {
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};
template <class T>
int CompareItems(const T& a, const T& b) {
    if constexpr (HasCompareTo<T>) {
        return a.CompareTo(b);
    } else {
        const auto order = a <=> b;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
}
}  // namespace detail

template <class T>
class VuPriorityQueue {
public:
    VuPriorityQueue() = default;
    template <class Range>
    explicit VuPriorityQueue(const Range& items) {                  // Enqueue of each item in order
        for (const auto& item : items) Enqueue(item);
    }

    void Enqueue(T item);                                            // adds the item
    T Dequeue();                                                     // removes the smallest; std::out_of_range when empty
    const T& Peek() const;                                           // the smallest; std::out_of_range when empty
    std::size_t Count() const noexcept { return data.size(); }       // number of items
    bool Remove(const T& item);                                      // removes the first equal item in storage order
    bool IsConsistent() const;                                       // the heap order holds everywhere

    auto begin() const noexcept { return data.begin(); }             // storage (heap array) order
    auto end() const noexcept { return data.end(); }

private:
    void SiftDown(std::size_t p);
    void SiftUp(std::size_t c);
    std::vector<T> data;
};

template <class T>
void VuPriorityQueue<T>::Enqueue(T item) {
    data.push_back(std::move(item));
    SiftUp(data.size() - 1);
}

template <class T>
void VuPriorityQueue<T>::SiftUp(std::size_t c) {
    while (c > 0) {
        const std::size_t p = (c - 1) / 2;
        if (detail::CompareItems(data[c], data[p]) >= 0) break;
        std::swap(data[c], data[p]);
        c = p;
    }
}

template <class T>
void VuPriorityQueue<T>::SiftDown(std::size_t p) {
    if (data.empty()) return;
    const std::size_t last = data.size() - 1;
    for (;;) {
        std::size_t c = 2 * p + 1;
        if (c > last) break;
        if (c + 1 <= last && detail::CompareItems(data[c + 1], data[c]) < 0) ++c;
        if (detail::CompareItems(data[p], data[c]) <= 0) break;
        std::swap(data[p], data[c]);
        p = c;
    }
}

template <class T>
T VuPriorityQueue<T>::Dequeue() {
    if (data.empty()) throw std::out_of_range("VuPriorityQueue is empty");
    T result = std::move(data.front());
    data.front() = std::move(data.back());
    data.pop_back();
    SiftDown(0);
    return result;
}

template <class T>
const T& VuPriorityQueue<T>::Peek() const {
    if (data.empty()) throw std::out_of_range("VuPriorityQueue is empty");
    return data.front();
}

template <class T>
bool VuPriorityQueue<T>::Remove(const T& item) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!(data[i] == item)) continue;
        data[i] = std::move(data.back());
        data.pop_back();
        if (i < data.size()) {
            SiftDown(i);
            SiftUp(i);
        }
        return true;
    }
    return false;
}

template <class T>
bool VuPriorityQueue<T>::IsConsistent() const {
    for (std::size_t i = 1; i < data.size(); ++i)
        if (detail::CompareItems(data[i], data[(i - 1) / 2]) < 0) return false;
    return true;
}

}  // namespace Hexling::Core
