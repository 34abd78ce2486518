#pragma once
// The purchase manager's developer buttons (category "Shop"): buy a catalogue entry through
// the ordinary purchase path (price, store sheet, receipt check and grant, exactly as a
// player's tap) and print the wallet. Added only in development builds and only where a
// debugger is installed into `IDebugButtons::seam()`; they grant nothing a purchase would not.
#include <string>

class PurchaseManager;

struct ShopDebugButtons {
    static constexpr const char* BUY_SHOP_ITEM = "Buy Shop Item";
    static constexpr const char* PRINT_WALLET = "Print Wallet";
    static void Add(PurchaseManager& manager);          // no effect in production or without a debugger
    static bool Buy(PurchaseManager& manager, const std::string& shopItemKey);   // false (logged) for an unknown entry
    static std::string DescribeWallet();                // the text "Print Wallet" logs
};
