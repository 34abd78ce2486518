#pragma once
// One store transaction as reported to revenue analytics. Prices are exact
// decimals. Lives in the core because the analytics fan-out reports it; the
// store module fills it.

#include "core/json/JsonRecord.h"
#include "core/store/VuDecimal.h"
#include "core/base/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hexling::Core::Store {

// One store transaction as reported for revenue analytics. Prices are exact decimals.
struct VuRevenueEvent {
    enum class Kind : std::int32_t { Unknown = 0, Purchase = 1, Restore = 2 };

    std::optional<std::string> productMasterID;
    std::optional<std::string> unmodifiedProductMasterID;
    std::optional<std::string> productStoreID;
    std::optional<std::string> rawReceiptSource;
    std::optional<std::string> transactionID;
    std::optional<std::string> discountGroupID;
    Kind kind = Kind::Unknown;
    std::optional<Hexling::Core::DateTime> purchaseDate;
    VuDecimal referencePrice;
    VuDecimal metaLocalizedPrice;
    std::optional<std::string> metaLocalizedPriceString;
    std::optional<std::string> metaLocalizedTitle;
    std::optional<std::string> metaLocalizedDescription;
    std::optional<std::string> metaISOCurrencyCode;
    std::optional<std::string> receiptPayload;
    std::optional<std::string> androidReceiptJson;
    std::optional<std::string> androidReceiptSignature;
};
ZEPH_JSON_RECORD(VuRevenueEvent, productMasterID, unmodifiedProductMasterID, productStoreID, rawReceiptSource, transactionID,
                 discountGroupID, kind, purchaseDate, referencePrice, metaLocalizedPrice, metaLocalizedPriceString,
                 metaLocalizedTitle, metaLocalizedDescription, metaISOCurrencyCode, receiptPayload, androidReceiptJson,
                 androidReceiptSignature)

} // namespace Hexling::Core::Store
