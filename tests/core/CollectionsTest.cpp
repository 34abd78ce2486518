/*
 * Checks the collection helpers: the heap-based queue, the lazy filters, shuffling, conversion,
 * disposal, and the small nullable, weak reference and comparer types. The tests lean on helpers
 * that leave a trace, such as restrictions that count their questions and objects that log their
 * disposal, so they can tell how a result was reached and not only what it was. Shuffles are
 * driven by randomizers with fixed or seeded output, which makes the exact order or the replay
 * predictable. Several cases pin down what happens on empty, absent or failing input.
 */
#include "core/collections/CollectionExtensions.h"
#include "core/collections/TWeakReference.h"
#include "core/collections/VuNullable.h"
#include "core/collections/VuPriorityQueue.h"
#include "core/collections/ZeroAllocIntComparer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/math/Randomizers.h"

using namespace Hexling::Core;
using Hexling::Core::Math::VuCycledResultRandomizer;
using Hexling::Core::Math::VuFixedResultRandomizer;

namespace {

// A popup-like request: priority first, then arrival order.
struct Request {
    // The smaller number comes out of the queue first.
    int priority = 0;
    // Breaks ties between equal priorities. A binary heap does not keep the order of equal items
    // by itself, so first come, first served holds only because this number is part of the
    // comparison.
    int arrival = 0;
    int CompareTo(const Request& other) const {
        if (priority != other.priority) return priority < other.priority ? -1 : 1;
        return arrival < other.arrival ? -1 : (arrival > other.arrival ? 1 : 0);
    }
    bool operator==(const Request&) const = default;
};

TEST(VuPriorityQueueTest, SmallestFirstAndArrivalOrderOnTies) {
    VuPriorityQueue<Request> queue;
    int arrival = 0;
    for (int p : {5, 1, 3, 1, 2}) {
        queue.Enqueue({p, arrival++});
        // The heap rule is checked after each single step, so a fault shows at the operation that
        // caused it and not only in the final order.
        EXPECT_TRUE(queue.IsConsistent());
    }
    std::vector<Request> out;
    while (queue.Count() > 0) {
        out.push_back(queue.Dequeue());
        EXPECT_TRUE(queue.IsConsistent());
    }
    // The two requests of priority 1 arrived as numbers 1 and 3 and leave in that order; priority
    // 5 arrived first and leaves last.
    const std::vector<Request> expected{{1, 1}, {1, 3}, {2, 4}, {3, 2}, {5, 0}};
    EXPECT_EQ(out, expected);
}

TEST(VuPriorityQueueTest, EnumeratesInStorageOrder) {
    const std::vector<int> items{3, 2, 1};
    VuPriorityQueue<int> queue(items);
    // The items are sifted up one by one: 3, then 2 3, then 1 3 2. Building the heap from the
    // bottom up would give 1 2 3, equally valid as a heap but a different walk. Iteration shows
    // this storage order, not the sorted one.
    EXPECT_EQ(std::vector<int>(queue.begin(), queue.end()), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(queue.Peek(), 1);
}

TEST(VuPriorityQueueTest, RemoveKeepsHeapOrder) {
    VuPriorityQueue<int> queue;
    for (int v : {8, 3, 9, 1, 7, 4, 6, 2, 5}) queue.Enqueue(v);
    // 4 sits inside the heap and not at its top, so the gap has to be filled and the order
    // repaired. Removing a value that is not there returns false and changes nothing.
    EXPECT_TRUE(queue.Remove(4));
    EXPECT_FALSE(queue.Remove(42));
    EXPECT_TRUE(queue.IsConsistent());
    std::vector<int> out;
    while (queue.Count()) out.push_back(queue.Dequeue());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
}

TEST(VuPriorityQueueTest, EmptyQueueFailsAsProgrammingError) {
    VuPriorityQueue<int> queue;
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);
    EXPECT_THROW(queue.Peek(), std::out_of_range);
    EXPECT_TRUE(queue.IsConsistent());
}

class CountingRestriction : public IRestriction<int> {
public:
    explicit CountingRestriction(std::function<bool(int)> accept) : m_accept(std::move(accept)) {}
    bool CanUseItem(const int& item) const override {
        ++asked;
        return m_accept(item);
    }
    // Mutable because CanUseItem is const, yet each question must be counted.
    mutable int asked = 0;

private:
    std::function<bool(int)> m_accept;
};

TEST(CollectionExtensionsTest, FiltersWithAndWithoutRestrictions) {
    const std::vector<int> input{1, 2, 3, 4, 5, 6};
    const std::vector<const IRestriction<int>*> none;
    auto inclusiveNone = CollectionExtensions::FilterInclusively(input, none);
    auto exclusiveNone = CollectionExtensions::FilterExclusively(input, none);
    // The two filters differ when there are no restrictions: the inclusive one needs some
    // restriction to accept an item and yields nothing, while the exclusive one needs none to
    // refuse it and yields everything.
    EXPECT_EQ(std::distance(inclusiveNone.begin(), inclusiveNone.end()), 0);
    EXPECT_EQ(std::vector<int>(exclusiveNone.begin(), exclusiveNone.end()), input);

    auto even = std::make_shared<CountingRestriction>([](int v) { return v % 2 == 0; });
    auto big = std::make_shared<CountingRestriction>([](int v) { return v > 3; });
    const std::vector<std::shared_ptr<CountingRestriction>> both{even, big};
    std::vector<int> inclusive;
    for (int v : CollectionExtensions::FilterInclusively(input, both)) inclusive.push_back(v);
    EXPECT_EQ(inclusive, (std::vector<int>{2, 4, 5, 6}));
    // The first restriction is asked about all six items; the second only about 1, 3 and 5, of
    // which it accepts 5.
    EXPECT_EQ(even->asked, 6);
    EXPECT_EQ(big->asked, 3);  // asked only for the items the first refused
}

TEST(CollectionExtensionsTest, ExclusiveFilterAsksEveryRestrictionAndIsLazy) {
    std::vector<int> input{1, 2, 3};
    CountingRestriction never([](int) { return false; }), a([](int) { return true; }), b([](int) { return true; });
    const std::vector<const IRestriction<int>*> three{&never, &a, &b};
    auto view = CollectionExtensions::FilterExclusively(input, three);
    EXPECT_EQ(never.asked + a.asked + b.asked, 0);  // nothing asked before the walk
    EXPECT_EQ(std::distance(view.begin(), view.end()), 0);
    // The first restriction already refuses each item, yet the other two are asked as well.
    // Callers may thus count on every restriction seeing every item, which stopping at the first
    // refusal would break.
    EXPECT_EQ(never.asked, 3);
    EXPECT_EQ(a.asked, 3);
    EXPECT_EQ(b.asked, 3);
    // A second walk asks again and sees the input as it is now.
    input.push_back(4);
    (void)std::distance(view.begin(), view.end());
    // Three questions from the first walk and four from the second, as the view reads the vector
    // anew and finds the added item.
    EXPECT_EQ(a.asked, 7);
}

TEST(CollectionExtensionsTest, ShuffleSwapCounts) {
    auto fixed = std::make_shared<VuFixedResultRandomizer>();
    std::vector<int> one{1};
    // With one item no two distinct positions exist, so the call has to return without looking for
    // a partner.
    CollectionExtensions::Shuffle(one, std::nullopt, fixed.get());
    EXPECT_EQ(one, std::vector<int>{1});

    VuCycledResultRandomizer cycled;
    cycled.valueDouble = {0.0, 0.2, 0.4, 0.6, 0.8};  // positions 1, 2, 3, 4, 0 of five
    std::vector<int> five{0, 1, 2, 3, 4};
    // A count of 0 must neither move an item nor draw a number; a draw would shift the cycle that
    // the next call depends on.
    CollectionExtensions::Shuffle(five, 0, &cycled);
    EXPECT_EQ(five, (std::vector<int>{0, 1, 2, 3, 4}));
    CollectionExtensions::Shuffle(five, 3, &cycled);
    // swaps (1,2), (3,4), (0,1): exactly three exchanges of distinct positions
    EXPECT_EQ(five, (std::vector<int>{2, 0, 1, 4, 3}));
}

TEST(CollectionExtensionsTest, ShuffleEndsWithARandomizerThatRepeatsItself) {
    VuFixedResultRandomizer fixed;  // every range gives its last index
    std::vector<int> items{1, 2, 3, 4};
    // A randomizer that repeats one position can never offer two distinct ones, so a shuffle that
    // redraws until they differ would not end. Only termination and an unchanged set of items are
    // checked, not the order.
    CollectionExtensions::Shuffle(items, std::nullopt, &fixed);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
    fixed.valueDouble = 0.0;  // always position 0: never two distinct positions
    CollectionExtensions::Shuffle(items, 5, &fixed);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CollectionExtensionsTest, ShuffleOfManyItemsUsesTheActiveRandomizerAndReplays) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    // The shuffle without a randomizer argument draws from the shared one, so seeding it alike
    // before both calls must give the same order twice.
    Math::VuRandomizer::Seed(5);
    CollectionExtensions::Shuffle(a);
    Math::VuRandomizer::Seed(5);
    CollectionExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // The lambda rebuilds the unshuffled sequence 0 to 19, so a shuffle that does nothing cannot
    // pass.
    EXPECT_NE(a, [] { std::vector<int> v(20); std::iota(v.begin(), v.end(), 0); return v; }());
}

TEST(CollectionExtensionsTest, ToHashAndToDictionary) {
    const std::vector<std::string> texts{"a", "abc"};
    std::vector<HashedString> hashed;
    for (const auto& h : CollectionExtensions::ToHash(texts)) hashed.push_back(h);
    ASSERT_EQ(hashed.size(), 2u);
    EXPECT_EQ(hashed[0].AsUInt(), 177670u);
    EXPECT_EQ(hashed[1].AsString(), "abc");

    const auto byLength = CollectionExtensions::ToDictionary(texts, [](const std::string& s) { return s.size(); });
    EXPECT_EQ(byLength.at(3), "abc");
    const std::vector<std::string> clash{"x", "y"};
    // Both texts have length 1 and so the same key; a duplicate is an error rather than a silent
    // overwrite.
    EXPECT_THROW(CollectionExtensions::ToDictionary(clash, [](const std::string& s) { return s.size(); }), ArgumentException);
}

struct Disposable {
    explicit Disposable(std::vector<int>* log, int id, bool fails = false) : log(log), id(id), fails(fails) {}
    void Dispose() {
        // Throws before logging, so the log lists only the objects whose disposal succeeded.
        if (fails) throw std::runtime_error("dispose failed");
        log->push_back(id);
    }
    std::vector<int>* log;
    int id;
    bool fails;
};

TEST(CollectionExtensionsTest, SafeDisposeDisposesListsButNotDictionaryValues) {
    std::vector<int> log;
    auto list = std::make_unique<std::vector<std::shared_ptr<Disposable>>>();
    for (int i = 1; i <= 3; ++i) list->push_back(std::make_shared<Disposable>(&log, i));
    CollectionExtensions::SafeDispose(list);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list, nullptr);
    CollectionExtensions::SafeDispose(list);  // already none: nothing happens

    auto map = std::make_shared<std::map<int, std::shared_ptr<Disposable>>>();
    (*map)[1] = std::make_shared<Disposable>(&log, 9);
    // A second owner keeps the map alive after SafeDispose resets the first, so its emptied
    // content can still be inspected.
    auto keep = map;
    CollectionExtensions::SafeDispose(map);
    // The log still holds the three list entries, so the map's value 9 was dropped without its
    // Dispose being called.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(map, nullptr);
    EXPECT_TRUE(keep->empty());
}

TEST(CollectionExtensionsTest, SafeDisposeFailureLeavesCollectionAndOwner) {
    std::vector<int> log;
    std::optional<std::vector<Disposable>> list(std::in_place);
    list->emplace_back(&log, 1);
    list->emplace_back(&log, 2, true);
    list->emplace_back(&log, 3);
    // Item 1 is disposed, item 2 throws and item 3 is not reached. The exception passes to the
    // caller before the list is cleared or its owner reset, so all three items are still there.
    EXPECT_THROW(CollectionExtensions::SafeDispose(list), std::runtime_error);
    EXPECT_EQ(log, std::vector<int>{1});
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 3u);
}

TEST(VuNullableTest, AbsentAndPresentValues) {
    const VuNullable<int> absent(std::optional<int>{});
    EXPECT_FALSE(absent.HasValue());
    EXPECT_EQ(absent.ToString(), "null");
    EXPECT_EQ(absent.GetHashCode(), 0u);
    // The conversion yields the default value when absent, whereas Value throws; only the latter
    // reveals that nothing was there.
    EXPECT_EQ(static_cast<int>(absent), 0);
    EXPECT_THROW((void)absent.Value(), InvalidOperationException);
    try {
        (void)absent.Value();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Value is null");
    }
    EXPECT_TRUE(absent.Equals(std::nullopt));
    // An absent value equals a missing argument but not another absent VuNullable, so Equals is no
    // test for two absent values; HasValue is.
    EXPECT_FALSE(absent.Equals(VuNullable<int>()));

    const VuNullable<int> five = 5;
    EXPECT_EQ(five.Value(), 5);
    EXPECT_EQ(five.ToString(), "5");
    EXPECT_TRUE(five.Equals(5));
    EXPECT_TRUE(five.Equals(std::optional<int>(5)));
    EXPECT_TRUE(five.Equals(VuNullable<int>(5)));
    EXPECT_FALSE(five.Equals(VuNullable<int>()));
    const std::optional<int> back = five;
    EXPECT_EQ(back, 5);
}

TEST(TWeakReferenceTest, TargetIsNoneOnceDestroyed) {
    auto target = std::make_shared<int>(3);
    TWeakReference<int> weak(target);
    EXPECT_TRUE(weak.IsAlive());
    EXPECT_EQ(*weak.Target(), 3);
    // The test held the only strong reference, so this destroys the target; the weak one did not
    // keep it alive.
    target.reset();
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_EQ(weak.Target(), nullptr);
    EXPECT_EQ(weak.TargetOrDefault(), nullptr);
}

TEST(ZeroAllocIntComparerTest, OrdersAndHashesIntegers) {
    EXPECT_EQ(ZeroAllocIntComparer::Compare(-5, 3), -1);
    EXPECT_EQ(ZeroAllocIntComparer::Compare(3, 3), 0);
    EXPECT_TRUE(ZeroAllocIntComparer::Equals(7, 7));
    EXPECT_EQ(ZeroAllocIntComparer::GetHashCode(-9), -9);
    enum class Currency { Soft, Hard };
    // The same type serves as hash and as equality, and scoped enum keys work without a conversion
    // at the call.
    std::unordered_map<Currency, double, ZeroAllocIntComparer, ZeroAllocIntComparer> wallet;
    wallet[Currency::Hard] = 2;
    EXPECT_EQ(wallet.at(Currency::Hard), 2);
}

}  // namespace
