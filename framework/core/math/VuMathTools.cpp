/*
 * Maps an operator value to a ready-made comparison, with one static table per operand type that
 * is built on first use and shared by later calls.
 */
#include "core/math/VuMathTools.h"

namespace Hexling::Core::Math {

namespace {
template <class T>
const ValueComparator<T>* Comparator(MathOperator op) {
    // Rows follow the numbering of MathOperator, so 3 selects lhs < rhs; reordering either side
    // alone would swap tests silently.
    static const ValueComparator<T> table[] = {
        [](T lhs, T rhs) { return lhs >= rhs; }, [](T lhs, T rhs) { return lhs > rhs; },
        [](T lhs, T rhs) { return lhs <= rhs; }, [](T lhs, T rhs) { return lhs < rhs; },
        [](T lhs, T rhs) { return lhs == rhs; },
    };
    const auto index = static_cast<std::int32_t>(op);
    return (index >= 0 && index < 5) ? &table[index] : nullptr;
}
}  // namespace

const ValueComparator<double>* VuMathTools::GetMathOperator(MathOperator op) { return Comparator<double>(op); }

const ValueComparator<std::int64_t>* VuMathTools::GetMathOperatorLong(MathOperator op) {
    return Comparator<std::int64_t>(op);
}

}  // namespace Hexling::Core::Math
