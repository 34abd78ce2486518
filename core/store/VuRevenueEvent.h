#pragma once
// One store transaction as reported to revenue analytics. Prices are exact
// decimals. Lives in the core because the analytics fan-out reports it; the
// store module fills it.

#include "core/Decimal.h"
#include "core/json/DecimalCodec.h"
#include "core/json/JsonRecord.h"
#include "core/time/DateTime.h"

#include <optional>
#include <string>

namespace Hexling::Core::Store {

struct VuRevenueEvent {
    enum class Kind { Unknown = 0, Purchase = 1, Restore = 2 };

    std::string productMasterID;
    std::string unmodifiedProductMasterID;
    std::string productStoreID;
    std::string rawReceiptSource;
    std::string transactionID;
    std::string discountGroupID;
    Kind kind = Kind::Unknown;
    std::optional<DateTime> purchaseDate;
    Decimal referencePrice;
    Decimal metaLocalizedPrice;
    std::string metaLocalizedPriceString;
    std::string metaLocalizedTitle;
    std::string metaLocalizedDescription;
    std::string metaISOCurrencyCode;
    std::string receiptPayload;
    std::string androidReceiptJson;
    std::string androidReceiptSignature;
};

ZEPH_JSON_RECORD(VuRevenueEvent, productMasterID, unmodifiedProductMasterID, productStoreID, rawReceiptSource,
                 transactionID, discountGroupID, kind, purchaseDate, referencePrice, metaLocalizedPrice,
                 metaLocalizedPriceString, metaLocalizedTitle, metaLocalizedDescription, metaISOCurrencyCode,
                 receiptPayload, androidReceiptJson, androidReceiptSignature)

} // namespace Hexling::Core::Store
