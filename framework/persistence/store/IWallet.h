#pragma once
// IWallet: currency balances addressed by a key.
#include <cstddef>

namespace Hexling::Core::Store {

template <typename TLookup>
class IWallet {
public:
    virtual ~IWallet() = default;
    virtual double minimumValue() const = 0;
    virtual void setMinimumValue(double value) = 0;
    virtual double maximumValue() const = 0;
    virtual void setMaximumValue(double value) = 0;
    virtual double Get(const TLookup& key) const = 0;                       // the amount; 0 when absent
    virtual void Set(const TLookup& key, double value) = 0;                 // stores within the bounds
    virtual bool ContainsCurrency(const TLookup& key) const = 0;            // whether the key holds an amount
    virtual bool ImposeAddPositiveCurrency(const TLookup& key, double amount) = 0;  // refuses a negative amount
    virtual bool ImposeAddNegativeCurrency(const TLookup& key, double amount) = 0;  // refuses a positive amount
};

} // namespace Hexling::Core::Store
