/*
 * Implements prices as a sparse map from currency to amount. Get reads a missing currency as 0,
 * and the comparisons, sums and differences rely on that to combine costs with different
 * currencies. They walk the right-hand cost's entries, so the order of the operands matters.
 */
#include "persistence/store/Cost.h"

namespace Hexling::Core::Store {

double Cost::Get(const std::string& currency) const {
    const auto found = _currencies.find(currency);
    return found == _currencies.end() ? 0.0 : found->second;
}

void Cost::Set(const std::string& currency, double amount) {
    if (currency.empty()) return;
    _currencies[currency] = amount;
}

void Cost::SetCurrencies(const Currencies& amounts) {
    for (const auto& [currency, amount] : amounts) Set(currency, amount);
}

// The order of the tests decides mixed cases. IsFree ignores the campaign, so a cost with a
// campaign and no amounts would come out as Free if that test ran before the Ad one.
Cost::Kind Cost::kind() const {
    if (iapID && !iapID->empty()) return Kind::IAP;
    if (adCampaign && !adCampaign->empty()) return Kind::Ad;
    if (IsFree()) return Kind::Free;
    return Kind::VirtualCurrency;
}

bool Cost::IsFree() const {
    if (iapID && !iapID->empty()) return false;
    for (const auto& [currency, amount] : _currencies) {
        if (amount != 0) return false;
    }
    return true;
}

bool operator==(const Cost& lhs, const Cost& rhs) {
    // A stored zero counts as an entry, so a cost holding gold 0 does not equal one with no
    // amounts.
    if (lhs._currencies.size() != rhs._currencies.size()) return false;
    for (const auto& [currency, amount] : rhs._currencies) {
        if (lhs.Get(currency) != amount) return false;
    }
    return true;
}

bool Equals(const Cost* lhs, const Cost* rhs) {
    if (!lhs || !rhs) return !lhs && !rhs;
    return *lhs == *rhs;
}

// Only currencies on the right are tested, and an empty right side makes every comparison true.
// This is no total order: gold 5, gems 1 against gold 3, gems 4 is neither greater nor less, so it
// cannot serve as a sort key.
template <typename Compare>
bool Cost::CompareAll(const Cost& lhs, const Cost& rhs, Compare compare) {
    for (const auto& [currency, amount] : rhs._currencies) {
        if (!compare(lhs.Get(currency), amount)) return false;
    }
    return true;
}

bool operator>(const Cost& lhs, const Cost& rhs) { return Cost::CompareAll(lhs, rhs, [](double a, double b) { return a > b; }); }
bool operator<(const Cost& lhs, const Cost& rhs) { return Cost::CompareAll(lhs, rhs, [](double a, double b) { return a < b; }); }
bool operator>=(const Cost& lhs, const Cost& rhs) { return Cost::CompareAll(lhs, rhs, [](double a, double b) { return a >= b; }); }
bool operator<=(const Cost& lhs, const Cost& rhs) { return Cost::CompareAll(lhs, rhs, [](double a, double b) { return a <= b; }); }

Cost operator+(const Cost& lhs, const Cost& rhs) {
    // Copying the left cost also keeps its iapID and adCampaign; those of the right cost are
    // dropped.
    Cost sum(lhs);
    for (const auto& [currency, amount] : rhs._currencies) sum.Set(currency, sum.Get(currency) + amount);
    return sum;
}

Cost operator-(const Cost& lhs, const Cost& rhs) {
    Cost difference(lhs);
    // Amounts may go below zero: gold 5 minus gold 8, gems 2 gives gold -3, gems -2.
    for (const auto& [currency, amount] : rhs._currencies) difference.Set(currency, difference.Get(currency) - amount);
    return difference;
}

// Scaling changes the amounts only: an in-app product or an advert price stays what it is.
Cost operator*(const Cost& cost, double scalar) {
    Cost scaled = cost;
    for (auto& [currency, amount] : scaled._currencies) amount *= scalar;
    return scaled;
}

Cost operator/(const Cost& cost, double scalar) {
    Cost scaled = cost;
    for (auto& [currency, amount] : scaled._currencies) amount /= scalar;
    return scaled;
}

} // namespace Hexling::Core::Store
