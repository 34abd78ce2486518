#pragma once
// VuMathTools: small stateless helpers: comparison operators chosen by data, the weighted
// random pick, iteration over enumerations and chained sequences, byte-order reversal.
// VuMathExtensions: tolerant float comparison. VuSteppedProgress: progress of stepped work.
//
// The weighted pick gives each option a chance of exactly its weight over the total of the
// options' weights; options with a weight of 0 (or below, or not a number) are never chosen.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/JsonRecord.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuRandomizer.h"

namespace Hexling::Core::Math {

enum class MathOperator : std::int32_t {
    GreaterThanEqual = 0,  // lhs >= rhs
    GreaterThan = 1,       // lhs > rhs
    LessThanEqual = 2,     // lhs <= rhs
    LessThan = 3,          // lhs < rhs
    Equal = 4,             // lhs == rhs (exact)
};
ZEPH_JSON_ENUM(MathOperator, GreaterThanEqual, GreaterThan, LessThanEqual, LessThan, Equal)

template <class T>
using ValueComparator = std::function<bool(T lhs, T rhs)>;

class VuMathTools {
public:
    // The comparator performing the operator's test; the same object on every request; null
    // for a value that names no operator.
    static const ValueComparator<double>* GetMathOperator(MathOperator op);
    static const ValueComparator<std::int64_t>* GetMathOperatorLong(MathOperator op);

    // Position of a weighted pick among the first `count` weights, or none when there are
    // fewer weights than items or no positive weight. Weights beyond `count` are ignored.
    template <std::ranges::input_range Weights>
    static std::optional<std::size_t> GetRandomIndex(const Weights& weights, std::size_t count,
                                                     IRandomizer* randomizer = nullptr);

    // The picked item, or null (see GetRandomIndex). Uses the active randomizer when none is given.
    template <std::ranges::random_access_range Items, std::ranges::input_range Weights>
    static const std::ranges::range_value_t<Items>* GetRandom(const Items& items, const Weights& weights,
                                                              IRandomizer* randomizer = nullptr) {
        const auto count = static_cast<std::size_t>(std::ranges::size(items));
        const auto index = GetRandomIndex(weights, count, randomizer);
        return index ? &items[*index] : nullptr;
    }

    // Takes the options in order, asks each one's weight, picks one (copied out).
    template <std::ranges::input_range Options, class WeightFn>
        requires std::invocable<WeightFn&, const std::ranges::range_value_t<Options>&>
    static std::optional<std::ranges::range_value_t<Options>> GetRandom(const Options& options, WeightFn getWeightForItem,
                                                                        IRandomizer* randomizer = nullptr) {
        std::vector<std::ranges::range_value_t<Options>> items(std::ranges::begin(options), std::ranges::end(options));
        std::vector<double> weights;
        weights.reserve(items.size());
        for (const auto& item : items) weights.push_back(static_cast<double>(getWeightForItem(item)));
        const auto index = GetRandomIndex(weights, items.size(), randomizer);
        if (!index) return std::nullopt;
        return std::move(items[*index]);
    }

    // Calls action(value) for every declared value of E (ZEPH_JSON_ENUM), ascending as unsigned.
    template <class E, class Action>
    static void EnumForEach(Action&& action);

    // One lazy sequence of every item of each sequence in turn (each walked once).
    template <class Range>
    static auto CombineEnumerators(std::vector<Range> enumerators) {
        return std::views::join(std::move(enumerators));
    }

    static constexpr std::uint32_t SwapEndianness(std::uint32_t x) noexcept {
        return (x >> 24) | ((x >> 8) & 0x0000FF00u) | ((x << 8) & 0x00FF0000u) | (x << 24);
    }
    static constexpr std::int32_t SwapEndianness(std::int32_t x) noexcept {
        return static_cast<std::int32_t>(SwapEndianness(static_cast<std::uint32_t>(x)));
    }
};

class VuMathExtensions {
public:
    // |lhs - rhs| <= epsilon; a difference that is not a number gives false.
    static bool EpsilonCompare(float lhs, float rhs, float epsilon) { return std::fabs(lhs - rhs) <= epsilon; }
    static bool EpsilonCompare(double lhs, double rhs, double epsilon) { return std::fabs(lhs - rhs) <= epsilon; }
};

struct VuSteppedProgress {
    std::int32_t currentStepIndex = 0;  // steps finished
    std::int32_t totalSteps = 0;        // number of steps
    float currentStepProgress = 0.0f;   // fraction of the current step, 0 to 1

    // 0 with fewer than 1 step; else Clamp01(Clamp01(index / total) + Clamp01(progress / total)).
    float overallProgress() const {
        if (totalSteps < 1) return 0.0f;
        const auto total = static_cast<float>(totalSteps);
        return Clamp01(Clamp01(static_cast<float>(currentStepIndex) / total) + Clamp01(currentStepProgress / total));
    }

private:
    static float Clamp01(float valueToClamp) { return std::max(0.0f, std::min(1.0f, valueToClamp)); }
};

// ---- templates ----

template <std::ranges::input_range Weights>
std::optional<std::size_t> VuMathTools::GetRandomIndex(const Weights& weights, std::size_t count,
                                                       IRandomizer* randomizer) {
    if (count == 0) return std::nullopt;
    std::vector<double> positive;
    positive.reserve(count);
    for (const auto& w : weights) {
        if (positive.size() == count) break;
        const auto v = static_cast<double>(w);
        positive.push_back(v > 0.0 ? v : 0.0);  // NaN and negatives count as 0
    }
    if (positive.size() < count) return std::nullopt;
    double total = 0.0;
    for (double v : positive) total += v;
    if (!(total > 0.0) || !std::isfinite(total)) return std::nullopt;

    double d = randomizer ? randomizer->NextDouble() : VuRandomizer::NextDouble();
    if (!(d >= 0.0)) d = 0.0;  // scripted randomizers may answer outside [0, 1]
    if (d > 1.0) d = 1.0;
    const double draw = total * d;
    double accumulated = 0.0;
    std::optional<std::size_t> lastPositive;
    for (std::size_t i = 0; i < count; ++i) {
        if (positive[i] <= 0.0) continue;
        accumulated += positive[i];
        lastPositive = i;
        if (draw < accumulated) return i;
    }
    return lastPositive;  // a fraction of 1 (or rounding) lands on the last positive option
}

template <class E, class Action>
void VuMathTools::EnumForEach(Action&& action) {
    auto names = ZephJsonEnumNames(static_cast<const E*>(nullptr));
    using U = std::make_unsigned_t<std::underlying_type_t<E>>;
    std::vector<E> values;
    for (const auto& entry : names) values.push_back(entry.first);
    std::sort(values.begin(), values.end(), [](E a, E b) { return static_cast<U>(a) < static_cast<U>(b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (E v : values) action(v);
}

}  // namespace Hexling::Core::Math

namespace Hexling::Core {
using Math::MathOperator;
}
