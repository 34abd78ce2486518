#pragma once
// Cost: the price of a purchase item and the record of what a purchase spent:
// amounts per currency identifier (a wallet currency name), or an in-app
// product, or an advert campaign. Equality and the comparisons look at the
// amounts only. JSON: exactly "adCampaign", "iapID" and "_currencies".
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/json/JsonRecord.h"

namespace Hexling::Core::Store {

class Cost {
public:
    enum class Kind : std::int32_t { Free = 0, VirtualCurrency = 1, IAP = 2, Ad = 3 };
    using Currencies = std::map<std::string, double>;

    Cost() = default;                                    // no product, no campaign, no amounts
    Cost(const Cost& other) = default;                   // a copy with a map of its own
    Cost& operator=(const Cost& other) = default;
    explicit Cost(std::string iapMasterID) : iapID(std::move(iapMasterID)) {}

    std::optional<std::string> iapID;                    // the in-app product's master identifier
    std::optional<std::string> adCampaign;               // the advert campaign that pays

    double Get(const std::string& currency) const;       // 0 when absent
    void Set(const std::string& currency, double amount); // an empty identifier is ignored
    Currencies currencies() const { return _currencies; }  // a copy
    void SetCurrencies(const Currencies& amounts);       // writes each entry; others keep their amounts

    Kind kind() const;
    bool IsFree() const;                                 // no product and every amount 0; the campaign takes no part

    friend bool operator==(const Cost& lhs, const Cost& rhs);
    friend bool operator>(const Cost& lhs, const Cost& rhs);
    friend bool operator<(const Cost& lhs, const Cost& rhs);
    friend bool operator>=(const Cost& lhs, const Cost& rhs);
    friend bool operator<=(const Cost& lhs, const Cost& rhs);
    friend Cost operator+(const Cost& lhs, const Cost& rhs);
    friend Cost operator-(const Cost& lhs, const Cost& rhs);
    friend Cost operator*(const Cost& cost, double scalar);
    friend Cost operator*(double scalar, const Cost& cost) { return cost * scalar; }
    friend Cost operator/(const Cost& cost, double scalar);

    friend auto ZephJsonMembers(const Cost*) {
        using Hexling::Core::Json::Field;
        return std::make_tuple(Field("adCampaign", &Cost::adCampaign), Field("iapID", &Cost::iapID),
                               Field("_currencies", &Cost::_currencies));
    }

private:
    template <typename Compare>
    static bool CompareAll(const Cost& lhs, const Cost& rhs, Compare compare);

    Currencies _currencies;
};

// Comparisons with an absent cost: both absent are equal, one absent is not.
bool Equals(const Cost* lhs, const Cost* rhs);

} // namespace Hexling::Core::Store
